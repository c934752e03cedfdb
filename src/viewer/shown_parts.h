// What shows this frame, found in one pass over the engine's objects, so
// the window looks at each component once a frame. The engine's classes
// are matched exactly (none is subclassed): a new subclass of one of them
// must be added here to be drawn.
#pragma once

#include <vector>

namespace eng {
class Camera;
class Engine;
class LightSource;
class LineRenderer;
class ProgressBar;
class Renderer;
class SceneObject;
}  // namespace eng

namespace viewer {

struct ShownParts {
    // Running, on objects active in the hierarchy and not being destroyed;
    // those under the held camera are in `heldRenderers` instead.
    std::vector<const eng::Renderer*> renderers, heldRenderers;
    std::vector<const eng::LineRenderer*> lines;
    std::vector<const eng::LightSource*> lights;
    // Objects with a playing particle emitter.
    std::vector<const eng::SceneObject*> particles;
    // Objects on the usable vehicles' layer without a renderer: a vehicle's
    // body, drawn by its solid colliders.
    std::vector<const eng::SceneObject*> vehicles;
    // Running progress bars on objects in the world, under no canvas: a
    // bar above a head (the boss's, shown while it is awake).
    std::vector<const eng::ProgressBar*> worldBars;
    // Canvases not under another canvas, in drawing order: by sorting order,
    // then creation order.
    std::vector<const eng::SceneObject*> canvases;
    // Cameras on active objects that draw into a part of the screen only (a
    // minimap), running or not: a camera that is not running shows when the
    // game draws it at once (eng::Camera::drawNow).
    std::vector<const eng::Camera*> insets;
    // Of the running cameras that cover the whole screen, the one of lowest
    // depth; of equal ones the newest (a vehicle's camera switched on over
    // the player's). Null when none runs.
    const eng::Camera* camera = nullptr;
    // Of the running cameras that cover the screen at a greater depth than
    // `camera`, the deepest: the weapon camera, which draws what is under its
    // object (the gun in hand) and under the viewing camera's (the knife, a
    // grenade in hand) over the main view, from its own near clip.
    // Null when none runs.
    const eng::Camera* held = nullptr;
    // The active object tagged "Player", which the minimap marks; null when none.
    const eng::SceneObject* player = nullptr;
    // The running cameras that cover the screen, while they are found.
    std::vector<const eng::Camera*> covering;
};

// The layer the use ray finds vehicles on.
inline constexpr int kVehicleLayer = 8;

// Refills `out` (its vectors keep their room).
void findShown(eng::Engine& engine, ShownParts& out);
// The camera the scene is seen from now, as ShownParts::camera.
const eng::Camera* viewingCamera(eng::Engine& engine);

}  // namespace viewer
