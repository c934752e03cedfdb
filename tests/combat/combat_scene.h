// A tiny combat scene: walls and targets as box colliders with tags, the
// score manager object, a receiver that records the damage it is sent, and
// a muzzle that fires bullet templates the way the firearm does.
#pragma once

#include <string>
#include <vector>

#include "combat/manager_score.h"
#include "combat/shot.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_scene.h"

namespace combat_test {

// Fifty frames a second: one physics step per frame.
inline constexpr float kFrame = 0.02f;

// Records every "ApplyDamage" amount that reaches its object.
struct DamageLog : eng::Component {
    std::vector<float> got;
    void ApplyDamage(float d) { got.push_back(d); }
    static void answers(eng::AnswerTable& t) { t.on<&DamageLog::ApplyDamage>(msg::ApplyDamage); }
};

struct CombatScene : GameScene {
    CombatScene() : GameScene(kFrame) {}

    // A box collider of `size` centred at `at`, tagged `tag`.
    using GameScene::box;
    eng::SceneObject& box(const std::string& name, eng::Name tag, eng::Vec3 at, eng::Vec3 size,
                          eng::Transform* parent = nullptr) {
        eng::SceneObject& o = box(name, at, size, parent);
        o.setTag(tag);
        return o;
    }
    // A wall across the +Z axis whose near face is at z = `front`.
    eng::SceneObject& wall(const std::string& name, eng::Name tag, float front, float thickness = 0.2f) {
        return box(name, tag, {0, 0, front + thickness / 2}, {10, 10, thickness});
    }

    // The object tagged "ScoreManager" with the score keeper and its own emitter.
    ManagerScore& scoreManager() {
        eng::SceneObject& o = engine.createObject("Score");
        o.setTag(tag::ScoreManager);
        o.addComponent<eng::SoundEmitter>();
        return o.addComponent<ManagerScore>();
    }

    // Fires `bullet` from the origin along +Z, as the firearm does.
    template <class T>
    eng::SceneObject& fire(const eng::Template& bullet, const T& setUp, eng::Vec3 from = {0, 0, 0},
                           eng::Quat along = {}) {
        return fireBullet(engine, bullet, from, along, setUp);
    }
};

}  // namespace combat_test
