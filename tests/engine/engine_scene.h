// The base of the engine tests' small scenes: an engine alone, with no game
// content and no host, driven in frames of one fixed length, and the static
// boxes most of those scenes stand on. Each test file extends it with what
// its own service needs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

namespace engine_test {

class EngineScene : public ::testing::Test {
protected:
    explicit EngineScene(float frame) : frame_(frame) {}

    eng::Engine engine;

    float frameLength() const { return frame_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(frame_);
    }
    // A static box collider of `size` centred at `at`, on `layer`.
    eng::SceneObject& box(const std::string& name, eng::Vec3 at, eng::Vec3 size = eng::Vec3::one(), int layer = 0) {
        eng::SceneObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }

private:
    float frame_;
};

}  // namespace engine_test
