// A part of the engine that sits above the scene, in a room of its own
// (physics, navigation). The scene cannot name the parts above it, so it
// drives them through this interface at fixed points of the frame (see
// engine.h), and the engine owns them. A part is made on its first use by
// Engine::part<T>(), through `static std::unique_ptr<T> T::create(Engine&)`,
// and lives until the engine goes, after the scene's objects.
#pragma once

namespace eng {

class SceneObject;

class EnginePart {
public:
    virtual ~EnginePart() = default;

    // Frame step 4: one fixed step of `dt`, after the components' physics-step hooks.
    virtual void physicsStep(float dt) {}
    // Frame step 7: after the routines and delayed calls, with the frame's scaled time.
    virtual void frameStep(float dt) {}
    // A scene is loading and its objects are gone (those kept across loads stay).
    virtual void sceneUnloaded() {}
    // A loading scene's build has run and its held-back hooks with it. A part
    // made while a scene is loaded and no load is under way hears it at once.
    virtual void sceneBuilt() {}
    // The pose or layer of an object that keeps physics bookkeeping changed
    // (SceneObject::physicsState); heard by the one part that asked for it
    // with Engine::watchMoves.
    virtual void objectMoved(SceneObject& object) {}
};

}  // namespace eng
