// The slash stroke on the main camera, started by "KnifeAttack" the way the
// firearm starts it, against tagged targets in front of the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_scene.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "weapons/melee_knife_new.h"

namespace {

using combat_test::DamageLog;
using eng::Vec3;

// The main camera at the origin looking along +Z, with its own emitter, the
// knife model, and the aim point 10 m ahead.
struct SlashRig : combat_test::CombatScene {
    eng::SceneObject* camera = nullptr;
    eng::SceneObject* aim = nullptr;
    eng::Renderer* blade = nullptr;
    eng::SoundEmitter* voice = nullptr;
    MeleeKnifeNew* knife = nullptr;

    SlashRig() {
        camera = &engine.createObject("Main Camera");
        voice = &camera->addComponent<eng::SoundEmitter>();
        aim = &engine.createObject("Aim", &camera->transform());
        aim->transform().setLocalPosition({0, 0, 10});
        eng::SceneObject& model = engine.createObject("Knife", &camera->transform());
        blade = &model.addComponent<eng::Renderer>();
        knife = &camera->addComponent<MeleeKnifeNew>();
        knife->go = aim;
        knife->knifeGO = &model;
        knife->slash = eng::makeSound("Swish", 0.3f);
        knife->audioEnemy = eng::makeSound("Flesh", 0.5f);
        knife->audioMetal = eng::makeSound("Clang", 0.5f);
        knife->audioConcrete = eng::makeSound("Scrape", 0.05f);
        knife->bloodParticles = marker("Blood");
        knife->woodParticles = marker("Splinters");
        knife->metalParticles = marker("Sparks");
        knife->concreteParticles = marker("Dust");
        frames(1);
    }

    // A 1 m target whose near face is `front` metres ahead, recording its damage.
    DamageLog& target(const std::string& name, eng::Name tag, float front, float x = 0) {
        return box(name, tag, {x, 0, front + 0.5f}, {1, 1, 1}).addComponent<DamageLog>();
    }
    void aimAt(float x) { aim->transform().setLocalPosition({x, 0, 10}); }
    void startStroke() { camera->send(msg::KnifeAttack); }
    // Runs the live part of a started stroke; returns its frames.
    int live() {
        int n = 0;
        while (knife->attack && n < 100) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Effects of that name parented to `target`.
    std::size_t effectsOn(const std::string& name, const eng::SceneObject& target) const {
        std::size_t n = 0;
        for (eng::SceneObject* o : named(name)) n += o->transform().parent() == &target.transform();
        return n;
    }
};

TEST(MeleeKnifeNewTest, WhatTheBladeDoesByTagWithinReach) {
    struct Case {
        const char* name;
        eng::Name tag;
        const char* object;
        int layer;
        float front;
        float damage;        // each time it is dealt; 0: none
        bool everyFrame;     // dealt on every frame of contact, not once
        const char* effect;  // spawned every frame of contact; null: none
    };
    const Case cases[] = {
        {"hit box within reach", tag::HitBox, "Hit Box", 0, 2, 400, false, "Blood"},
        {"hit box just within reach", tag::HitBox, "Hit Box", 0, 2.99f, 400, false, "Blood"},
        {"hit box at exactly the reach", tag::HitBox, "Hit Box", 0, 3, 0, false, nullptr},
        {"hit box on layer 24", tag::HitBox, "Hit Box", 24, 2, 0, false, nullptr},
        {"damage receiver on layer 24", tag::HitBox, "DamageReceiver", 24, 2, 400, false, "Blood"},
        {"enemy", tag::Enemy, "Soldier", 0, 2, 200, false, nullptr},
        {"wood", tag::Wood, "Crate", 0, 2, 300, false, "Splinters"},
        {"metal", tag::Metal, "Barrel", 0, 2, 300, false, "Sparks"},
        {"sentry gun", tag::SentryGun, "Sentry", 0, 2, 300, false, "Sparks"},
        {"glass", tag::Glass, "Window", 0, 2, 10000, true, nullptr},
        {"concrete", tag::Concrete, "Wall", 0, 2, 0, false, "Dust"},
        {"untagged", tag::Untagged, "Rock", 0, 2, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlashRig rig;
        DamageLog& log = rig.target(c.object, c.tag, c.front);
        log.object().setLayer(c.layer);
        rig.startStroke();
        const int frames = rig.live();
        EXPECT_EQ(frames, 15);  // 0.3 s

        std::vector<float> expected;
        if (c.damage > 0) expected.assign(c.everyFrame ? frames : 1, c.damage);
        EXPECT_EQ(log.got, expected);
        for (const char* effect : {"Blood", "Splinters", "Sparks", "Dust"}) {
            SCOPED_TRACE(effect);
            const bool spawned = c.effect && std::string(c.effect) == effect;
            EXPECT_EQ(rig.effectsOn(effect, log.object()), spawned ? static_cast<std::size_t>(frames) : 0u);
        }
    }
}

TEST(MeleeKnifeNewTest, EachStrokeShowsTheKnifeDamagesAgainAndPushesAlongTheCameraRight) {
    SlashRig rig;
    rig.knife->force = 50;
    DamageLog& log = rig.target("Hit Box", tag::HitBox, 1.5f);
    eng::RigidBody& body = log.object().addComponent<eng::RigidBody>();
    body.setUseGravity(false);
    EXPECT_FALSE(rig.blade->enabled());

    rig.startStroke();
    EXPECT_EQ(rig.named("One shot audio").size(), 1u);  // the swish
    rig.frames(1);
    EXPECT_TRUE(rig.blade->enabled());
    EXPECT_EQ(log.got, (std::vector<float>{400}));
    rig.live();
    rig.frames(5);
    EXPECT_GT(body.velocity().x, 0);
    EXPECT_TRUE(rig.blade->enabled());
    rig.runFor(1);  // `waitTime` after the stroke
    EXPECT_FALSE(rig.blade->enabled());

    // Back in front of the blade for the next stroke.
    body.setVelocity({});
    log.object().transform().setPosition({0, 0, 2});
    rig.startStroke();
    rig.live();
    EXPECT_EQ(log.got, (std::vector<float>{400, 400}));
}

TEST(MeleeKnifeNewTest, TwoHitBoxesTouchedInTurnTake400Each) {
    SlashRig rig;
    DamageLog& left = rig.target("Left Hit Box", tag::HitBox, 2, -1);
    DamageLog& right = rig.target("Right Hit Box", tag::HitBox, 2, 1);
    rig.startStroke();
    for (float x : {-1.f, 1.f, -1.f}) {
        rig.aimAt(x * 5);  // the ray from the camera through x at 2.5 m ahead
        rig.frames(3);
    }
    rig.live();
    // Only the last collider damaged is remembered: back on the first, it takes damage again.
    EXPECT_EQ(left.got, (std::vector<float>{400, 400}));
    EXPECT_EQ(right.got, (std::vector<float>{400}));
}

TEST(MeleeKnifeNewTest, ConcreteLoopsItsSoundOnTheCameraUntilTheStrokeEnds) {
    SlashRig rig;
    rig.target("Wall", tag::Concrete, 2);
    rig.startStroke();
    rig.frames(10);  // 0.2 s, four times the scrape's length
    EXPECT_TRUE(rig.voice->isPlaying());
    EXPECT_EQ(rig.voice->clip, rig.knife->audioConcrete);
    EXPECT_TRUE(rig.voice->loop);
    EXPECT_FLOAT_EQ(rig.voice->volume, 0.3f);
    EXPECT_EQ(rig.voice->playCount(), 1);
    rig.live();
    EXPECT_FALSE(rig.voice->isPlaying());
}

TEST(MeleeKnifeNewTest, MovingOutOfReachSilencesTheCamerasEmitter) {
    SlashRig rig;
    DamageLog& near = rig.target("Barrel", tag::Metal, 2, -1);
    rig.target("Far Wall", tag::Concrete, 6);
    rig.startStroke();
    rig.aimAt(-5);
    rig.frames(2);
    EXPECT_TRUE(rig.voice->isPlaying());
    EXPECT_EQ(rig.voice->clip, rig.knife->audioMetal);
    rig.aimAt(0);  // past the barrel, onto the far wall
    rig.frames(1);
    EXPECT_FALSE(rig.voice->isPlaying());
    rig.live();
    EXPECT_EQ(near.got, (std::vector<float>{300}));
}

}  // namespace
