// A scripted fight through the wave level: between waves the player taps a
// card and the start button; during a wave the player turns toward the
// nearest enemy in sight with the look axes and holds "Fire1" while the
// crosshair is on it. Four waves are cleared, four selections open, the boss
// wakes with the fourth wave and dies, and the level is won once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/monster_solider.h"
#include "enemies/zombie.h"
#include "engine/core/store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "player/skill_manager.h"

namespace fight_test {
namespace {

using eng::Vec3;

constexpr float kFrame = 0.02f;
constexpr float kDegrees = 57.2957795f;
// The look's turn per unit of axis and frame at the default sensitivity and
// field of view: fov × sensitivity / 30 for yaw, / 60 for pitch.
constexpr float kYawPerUnit = 4, kPitchPerUnit = 2;
// Cards in the order this player likes them: staying alive first.
constexpr int kLiking[] = {0, 5, 1, 3, 4, 2};

const eng::Name kFire1{"Fire1"}, kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kMainCameraTag{"MainCamera"};

float yawOf(Vec3 v) { return std::atan2(v.x, v.z) * kDegrees; }
float pitchOf(Vec3 v) { return std::atan2(v.y, std::hypot(v.x, v.z)) * kDegrees; }
float angleDiff(float from, float to) { return std::remainder(to - from, 360.f); }

class Fight : public GameScene {
public:
    // The wave level's parts in the game scene.
    struct Parts {
        eng::Handle<eng::SceneObject> player, boss, panel, startButton, cards;
        eng::Handle<SkillManager> skills;
        eng::Handle<EnemyCreator> creator;
    } level;
    std::vector<int> chosen;
    std::vector<std::string> labels;

    Fight() : GameScene(kFrame) {
        // The gun shop's rifle in slot 0.
        engine.store().setInt("SelectedWeapon", 2);
        engine.store().setInt("SelectedLevel", LevelManager::kWaveLevel);
        loadGameScene(1, "Game");
        using game_content::at;
        level.player = &at(engine, "PlayerController");
        level.boss = &at(engine, "Wave Level/Boss");
        level.panel = &at(engine, "Wave Level/Skill Select");
        level.startButton = &at(engine, "Wave Level/Skill Select/Start Wave Button");
        level.cards = &at(engine, "Wave Level/Skill Select/Skill Parent");
        level.skills = level.player->getComponent<SkillManager>();
        level.creator = at(engine, "Wave Level/Enemy Creator").getComponent<EnemyCreator>();
        camera = engine.findWithTag(kMainCameraTag);
    }
    // The level flow marks "SurLock" in the store when the level is won.
    bool completed() { return engine.store().getInt("SurLock") == 1; }

    HealthControllerPlayer& health() const { return *level.player->getComponent<HealthControllerPlayer>(); }
    MonsterSolider& boss() const { return *level.boss->getComponent<MonsterSolider>(); }
    bool bossDead() const { return boss().MonState == State::Death; }
    // One frame of the player's hands, then the frame.
    void step() {
        if (!between()) aimAndFire();
        engine.frame(kFrame);
        const std::string& label = level.creator->wave_txt->text;
        if (labels.empty() || labels.back() != label) labels.push_back(label);
    }

private:
    eng::SceneObject* camera = nullptr;

    // The panel is up: tap the best card on screen, then the start button.
    bool between() {
        if (!level.panel->activeInHierarchy()) return false;
        release();
        auto* start = level.startButton->getComponent<eng::UiButton>();
        if (start->click()) return true;
        const auto& shown = level.skills->curCreateSkill;
        eng::Transform& cards = level.cards->transform();
        for (int id : kLiking)
            for (std::size_t k = 0; k < shown.size() && k < cards.childCount(); ++k)
                if (shown[k] == id && cards.child(k).object().getComponent<eng::UiButton>()->click()) {
                    chosen.push_back(id);
                    return true;
                }
        return true;
    }

    void release() {
        engine.input().setButton(kFire1, false);
        engine.input().setAxis(kMouseX, 0);
        engine.input().setAxis(kMouseY, 0);
    }

    // Where to shoot each enemy that still fights: the zombie's torso, the boss's head (last).
    std::vector<std::pair<eng::SceneObject*, Vec3>> targets() const {
        std::vector<std::pair<eng::SceneObject*, Vec3>> out;
        for (zombie* z : engine.findComponents<zombie>())
            if (z->acticon) out.emplace_back(&z->object(), z->transform().find("Torso")->position());
        // The boss only once the last wave is out and no zombie is left, so the
        // waves are cleared first even when cover hides the zombies from view.
        if (out.empty() && level.creator->Curwave == 4 && level.boss->activeInHierarchy() && !bossDead())
            out.emplace_back(level.boss.get(), level.boss->transform().find("Head")->position());
        return out;
    }

    bool inSight(Vec3 eye, eng::SceneObject& target, Vec3 at) {
        eng::RayHit hit;
        const Vec3 d = at - eye;
        if (!engine.part<eng::Physics>().raycast(eye, d.normalized(), d.length() + 1, hit)) return false;
        return hit.transform().isChildOf(target.transform());
    }

    void aimAndFire() {
        const Vec3 eye = camera->transform().position();
        eng::SceneObject* best = nullptr;
        Vec3 aim;
        float nearest = 1e9f;
        // Zombies first: the boss only when none is in sight, so the waves are cleared.
        for (const auto& [target, at] : targets()) {
            const float d = (at - eye).length();
            if (best && target == level.boss.get()) break;
            if (d < nearest && inSight(eye, *target, at)) nearest = d, best = target, aim = at;
        }
        if (!best) {
            release();
            return;
        }
        const Vec3 forward = camera->transform().forward(), want = aim - eye;
        const float yaw = angleDiff(yawOf(forward), yawOf(want));
        const float pitch = pitchOf(want) - pitchOf(forward);
        engine.input().setAxis(kMouseX, std::clamp(yaw / kYawPerUnit, -5.f, 5.f));
        engine.input().setAxis(kMouseY, std::clamp(pitch / kPitchPerUnit, -5.f, 5.f));
        // Within the target's width at its distance.
        const float tolerance = std::max(1.f, std::atan2(0.2f, nearest) * kDegrees);
        engine.input().setButton(kFire1, std::abs(yaw) < tolerance && std::abs(pitch) < tolerance);
    }
};

// Fights until the level is won (or the player falls), then three seconds more.
void fightToTheEnd(Fight& f) {
    const int limit = static_cast<int>(600 / kFrame);
    for (int i = 0; i < limit && !f.completed() && f.level.player->activeSelf(); ++i) f.step();
    for (int i = 0; i < static_cast<int>(3 / kFrame); ++i) f.step();
}

TEST(WaveFight, FourWavesFourSelectionsTheBossDiesAndTheRunRepeats) {
    std::vector<std::string> firstLog;
    double firstEnd = 0;
    {
        Fight f;
        EXPECT_EQ(f.calls("TeShuCha"), 1);
        fightToTheEnd(f);
        EXPECT_TRUE(f.level.player->activeSelf()) << "the player died at " << f.engine.time().time << " s";
        EXPECT_EQ(f.level.creator->Curwave, 4);
        EXPECT_EQ(f.labels, (std::vector<std::string>{"当前回合:1/4", "当前回合:2/4", "当前回合:3/4", "当前回合:4/4"}));
        EXPECT_EQ(f.chosen.size(), 4u);
        EXPECT_EQ(f.calls("TeShuCha"), 4);
        EXPECT_TRUE(f.bossDead());
        EXPECT_TRUE(f.completed());
        EXPECT_EQ(f.engine.log().countStartingWith("Fault"), 0u);
        firstLog = f.engine.log().lines();
        firstEnd = f.engine.time().time;
    }
    // The same seed and the same hands: the same fight, line for line.
    Fight again;
    fightToTheEnd(again);
    EXPECT_EQ(again.engine.log().lines(), firstLog);
    EXPECT_EQ(again.engine.time().time, firstEnd);
}

}  // namespace
}  // namespace fight_test
