// A small physics scene for the physics tests: an engine, helpers that make
// objects with colliders and bodies, and frames of one physics step each.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine_scene.h"

namespace physics_scene {

using namespace eng;

// Writes every trigger and collision hook its object receives.
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // enter hooks only

    void onTriggerEnter(Collider& other) override { lines.push_back("trigger enter " + other.name()); }
    void onTriggerStay(Collider& other) override { lines.push_back("trigger stay " + other.name()); }
    void onTriggerExit(Collider& other) override { lines.push_back("trigger exit " + other.name()); }
    void onCollisionEnter(const Collision& c) override {
        lines.push_back("collision enter " + c.collider->name());
        collisions.push_back(c);
    }
    void onCollisionStay(const Collision& c) override { lines.push_back("collision stay " + c.collider->name()); }
    void onCollisionExit(const Collision& c) override { lines.push_back("collision exit " + c.collider->name()); }

    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

class PhysicsScene : public engine_test::EngineScene {
protected:
    static constexpr float kStep = 0.02f;

    // Frames of exactly one physics step each.
    PhysicsScene() : EngineScene(kStep) {}

    Physics& physics() { return engine.part<eng::Physics>(); }

    SceneObject& object(const std::string& name, Vec3 position, int layer = 0) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }
    // A 40 x 1 x 40 floor whose top is at y = 0.
    SceneObject& ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
    RigidBody& body(SceneObject& o, float mass = 1) {
        auto& b = o.addComponent<RigidBody>();
        b.setMass(mass);
        return b;
    }
};

}  // namespace physics_scene
