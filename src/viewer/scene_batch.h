// The 3D scene as the window draws it: one batch of coloured vertices per
// frame, gathered from the engine's state and never writing to it.
//
// Each shown renderer is drawn with its mesh, or else with the shapes of
// the colliders on its object (boxes, spheres, capsules, character movers,
// meshes), in its material's colour. A face is lit by a fixed sun and
// sky light, plus the scene's running lights by their colour, intensity
// and range; both sides of a face are lit alike, so a mesh's winding does
// not matter. Line renderers are lines, playing particle emitters points.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng {
class Camera;
class Engine;
}  // namespace eng

namespace viewer {

struct Vertex {
    float x, y, z;
    std::uint8_t r, g, b, a;
};

struct SceneBatch {
    // Triangles, three vertices each: opaque ones, then see-through ones
    // (drawn after, without writing depth).
    std::vector<Vertex> solid, seeThrough;
    // Lines, two vertices each; points.
    std::vector<Vertex> lines, points;
};

// The camera the scene is seen from: of the running cameras that cover
// the whole screen, the one of lowest depth; of equal ones the newest (a
// vehicle's camera switched on over the player's). Null when none runs.
const eng::Camera* viewingCamera(eng::Engine& engine);

// Refills `batch` with what shows this frame (its vectors keep their room).
void gatherScene(eng::Engine& engine, SceneBatch& batch);

}  // namespace viewer
