// The 3D scene as the window draws it: one batch of coloured vertices per
// frame, gathered from the engine's state and never writing to it.
//
// Each shown renderer is drawn with its mesh, or else with the shapes of
// the colliders on its object (boxes, spheres, capsules, character movers,
// meshes), in its material's colour (viewer/looks.h). A face is lit by a
// fixed sun and sky light, plus the scene's running lights by their colour,
// intensity and range; both sides of a face are lit alike, so a mesh's
// winding does not matter. The fog is worked into each face's colour here,
// where software OpenGL's own would cost every pixel.
// Closed shapes are wound outward, so their back faces can be culled. Line renderers are lines, playing particle emitters points.
//
// A renderer with neither mesh nor collider stands for a model that was
// never imported; a few are drawn as boxes by their object's name: "Model"
// beside a "Muzzle" is a held gun (receiver, barrel to the muzzle, grip,
// magazine, the hand and sleeve holding it), another "Model" under the held
// camera the bare hands (a grenade or mine in a "... Hand" but the C4's),
// "MuzzleFlash" a bright star, "Knife" a blade, "Legs" the player's own legs
// and hips (kept below the eye; the shadow-only body is not drawn), a
// "Wheel" a tyre, "Blades" a rotor's. An object on the vehicles' layer with
// no renderer (a vehicle's body) is drawn by its solid colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace viewer {

struct Vertex {
    float x, y, z;
    std::uint8_t r, g, b, a;
};

struct SceneBatch {
    // Triangles, three vertices each. Closed shapes (boxes, spheres,
    // capsules) wound so that their outside is clockwise on the screen, whose
    // insides need not be drawn; meshes, whose winding is the designer's;
    // see-through ones of either kind (drawn last, without writing depth).
    std::vector<Vertex> closed, open, seeThrough;
    // Quads of closed shapes, four vertices each, wound as `closed`.
    std::vector<Vertex> closedQuads;
    // Lines, two vertices each; points.
    std::vector<Vertex> lines, points;
    // The scene's lights, as the faces are lit by them.
    struct Light {
        eng::Vec3 at;
        eng::Color color;
        float range;
    };
    std::vector<Light> lights;
};

struct ShownParts;

// Where the scene is seen from, to leave out what it cannot see; without a
// camera everything is gathered.
struct ViewPoint {
    const eng::Camera* camera = nullptr;
    // Width over height of the picture it makes.
    float aspect = 1;
    // The held layer (ShownParts::heldRenderers) instead of the scene.
    bool held = false;
    // A map from above: the player is marked by an arrow along its heading.
    bool map = false;
    // Faces fade into this colour with their distance from the camera, from
    // a quarter of `fogWhole` (metres) to whole at it; none when 0.
    eng::Color fogColour{};
    float fogWhole = 0;
};

// Refills `batch` with the shown parts seen from `view` (its vectors keep their room).
void gatherScene(const ShownParts& shown, ViewPoint view, SceneBatch& batch);

}  // namespace viewer
