// The player's bodily feedback through frames: the landing kick and its
// sounds, fall damage, the climb motion, kicks sharing one pivot and the
// shake, paused and running.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/player_rig.h"

using namespace eng;
using player_test::PlayerRig;

namespace {

// Pitch of a pivot's local rotation, signed degrees.
float pitchOf(const SceneObject& pivot) {
    float x = pivot.transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
}

TEST(PlayerFeedback, LandingKicksTheCameraDownForASecondAndTheWeaponForLessThenBothReturn) {
    PlayerRig rig;
    rig.health.kbamount = 12;  // a 4 degree landing kick
    rig.health.minOffset = rig.health.maxoffset = 0;
    rig.frames(1, 0.25f);

    rig.health.Grounded(1);
    std::vector<float> camera{pitchOf(rig.cameraPivot)}, weapon{pitchOf(rig.weaponPivot)};
    for (int i = 0; i < 5; ++i) {
        rig.frames(1, 0.25f);
        camera.push_back(pitchOf(rig.cameraPivot));
        weapon.push_back(pitchOf(rig.weaponPivot));
    }
    // The camera kick lasts kbtime / 0.3 = 1 s, the weapon's kbtime × 2 = 0.6 s;
    // the return pulls the camera by a quarter and the weapon by an eighth a frame.
    const std::vector<float> cameraWant{1, 2, 3, 4, 3, 2.25f};
    const std::vector<float> weaponWant{4 / 2.4f, 4 / 1.2f, 4, 3.5f, 3.0625f, 2.6796875f};
    for (std::size_t i = 0; i < cameraWant.size(); ++i) {
        EXPECT_NEAR(camera[i], cameraWant[i], 1e-3) << "camera, step " << i;
        EXPECT_NEAR(weapon[i], weaponWant[i], 1e-3) << "weapon, step " << i;
    }
    // A positive kick tilts the view down.
    EXPECT_LT((rig.cameraPivot.transform().localRotation() * Vec3::forward()).y, 0);
}

struct LandingCase {
    int note;
    bool body;
};

class PlayerLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(PlayerLanding, NoteTwoIsTheBodyEveryOtherTheFeet) {
    const LandingCase& c = GetParam();
    PlayerRig rig;
    rig.engine.time().timeScale = 0.5f;
    rig.frames(1, 0.02f);

    rig.health.Grounded(c.note);

    std::vector<SoundEmitter*> feet = rig.oneShots();
    if (c.body) {
        ASSERT_EQ(rig.voice.history().size(), 1u);
        EXPECT_EQ(rig.voice.history()[0].clip, player_test::kBody);
        EXPECT_FLOAT_EQ(rig.voice.history()[0].volume, 0.8f);
        EXPECT_TRUE(feet.empty());
        EXPECT_EQ(rig.stepsVoice.playCount(), 0);
    } else {
        EXPECT_EQ(rig.voice.playCount(), 0);
        ASSERT_EQ(feet.size(), 1u);
        EXPECT_EQ(feet[0]->clip, player_test::kLegs);
        EXPECT_FLOAT_EQ(feet[0]->volume, 0.1f);
        EXPECT_FLOAT_EQ(feet[0]->pitch, 0.5f);
        ASSERT_EQ(rig.stepsVoice.history().size(), 1u);
        EXPECT_EQ(rig.stepsVoice.history()[0].clip, player_test::kLand);
    }
}

INSTANTIATE_TEST_SUITE_P(Notes, PlayerLanding,
                         ::testing::Values(LandingCase{2, true}, LandingCase{1, false}, LandingCase{0, false},
                                           LandingCase{3, false}),
                         [](const auto& info) { return "Note" + std::to_string(info.param.note); });

struct FallCase {
    const char* name;
    float hitPoints;
    int damage;
    float after;
    bool lethal;
};

class PlayerFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(PlayerFall, DamageKillsOnlyBelowZero) {
    const FallCase& c = GetParam();
    PlayerRig rig;
    rig.health.hitPoints = c.hitPoints;
    rig.health.minOffset = rig.health.maxoffset = 0;
    rig.frames(1, 0.02f);

    rig.health.PlayerFallDamage(c.damage);

    EXPECT_FLOAT_EQ(rig.health.hitPoints, c.after);
    EXPECT_EQ(rig.player.activeSelf(), !c.lethal);
    std::vector<SoundEmitter*> oneShots = rig.oneShots();
    if (c.lethal) {
        // The lethal fall sound, then the death's own.
        ASSERT_EQ(oneShots.size(), 2u);
        EXPECT_EQ(oneShots[0]->clip, player_test::kDeadFall);
        EXPECT_EQ(oneShots[1]->clip, player_test::kDie);
        EXPECT_EQ(rig.voice.playCount(), 0);
        EXPECT_FLOAT_EQ(rig.health.time, 0);
        EXPECT_FLOAT_EQ(pitchOf(rig.cameraPivot), 0);
    } else {
        EXPECT_TRUE(oneShots.empty());
        ASSERT_EQ(rig.voice.history().size(), 1u);
        EXPECT_EQ(rig.voice.history()[0].clip, player_test::kFall);
        EXPECT_FLOAT_EQ(rig.voice.history()[0].volume, 1);
        EXPECT_FLOAT_EQ(rig.health.time, 4);
        EXPECT_GT(pitchOf(rig.cameraPivot), 0);
        EXPECT_GT(pitchOf(rig.weaponPivot), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFall,
                         ::testing::Values(FallCase{"Below", 50, 10, 40, false},
                                           FallCase{"AtTheHitPointsLeavesZeroAlive", 50, 50, 0, false},
                                           FallCase{"AboveTheHitPointsKills", 50, 51, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClimbCase {
    int effect;
    float pitch, roll;  // degrees, exact
    float yawLimit;     // |yaw| at most this
    bool wholeYaw;      // the yaw is a whole number
};

class PlayerClimb : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(PlayerClimb, CameraAndWeaponEndAtTheKick) {
    const ClimbCase& c = GetParam();
    PlayerRig rig;
    rig.health.returnSpeed = 0;  // hold the kick where it ends
    rig.frames(1, 0.05f);

    rig.health.ClimbEffect(c.effect);
    rig.frames(20, 0.05f);

    for (const SceneObject* pivot : {&rig.cameraPivot, &rig.weaponPivot}) {
        SCOPED_TRACE(pivot->name());
        Vec3 e = pivot->transform().localEulerAngles();
        float yaw = e.y > 180 ? e.y - 360 : e.y;
        EXPECT_NEAR(e.x, c.pitch, 1e-3);
        EXPECT_NEAR(e.z, c.roll, 1e-3);
        EXPECT_LE(std::fabs(yaw), c.yawLimit + 1e-3f);
        if (c.wholeYaw) {
            EXPECT_NEAR(yaw, std::round(yaw), 1e-3);
        }
        if (c.yawLimit == 0) {
            EXPECT_NEAR(yaw, 0, 1e-3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, PlayerClimb,
                         ::testing::Values(ClimbCase{1, 40, 0, 6, false}, ClimbCase{2, 0, 40, 0, false},
                                           ClimbCase{7, 15, 10, 5, true}),
                         [](const auto& info) { return "Effect" + std::to_string(info.param.effect); });

TEST(PlayerFeedback, KicksShareAPivotEachFromItsOwnStartTheLaterWritingLast) {
    PlayerRig rig;
    rig.health.returnSpeed = 0;  // hold every pose the kicks write
    rig.health.minOffset = rig.health.maxoffset = 0;
    rig.frames(1, 0.1f);
    const Transform& camera = rig.cameraPivot.transform();

    rig.health.ClimbEffect(2);  // a 40 degree roll over 0.6 s
    rig.frames(1, 0.1f);
    const Quat rollSoFar = Quat::euler(0, 0, 40.f / 3);
    EXPECT_LT(angle(camera.localRotation(), rollSoFar), 1e-3f);

    rig.health.ClimbEffect(1);  // a 40 degree pitch over 0.3 s, on top of the roll so far
    rig.frames(1, 0.1f);
    EXPECT_LT(angle(camera.localRotation(), rollSoFar * Quat::euler(80.f / 3, 0, 0)), 1e-3f);
    rig.frames(1, 0.1f);
    EXPECT_LT(angle(camera.localRotation(), rollSoFar * Quat::euler(40, 0, 0)), 1e-3f);

    // The pitch is over; the roll goes on alone from where it had got to.
    rig.frames(1, 0.1f);
    EXPECT_LT(angle(camera.localRotation(), Quat::euler(0, 0, 100.f / 3)), 1e-3f);
    rig.frames(3, 0.1f);
    EXPECT_LT(angle(camera.localRotation(), Quat::euler(0, 0, 40)), 1e-3f);
}

TEST(PlayerFeedback, ShakeWaitsOutAPauseThenJittersTheTargetForItsTime) {
    PlayerRig rig;
    rig.engine.time().timeScale = 0;
    rig.frames(1, 0.125f);
    const Quat rest = rig.shakeTarget.transform().rotation();

    rig.health.startRoutine(rig.health.Shake(0.5f));
    rig.frames(8, 0.125f);
    EXPECT_EQ(rig.shakeTarget.transform().rotation(), rest);

    // 0.5 s at 0.125 s a frame: the fade is 0.75, 0.5, 0.25, then 0, which shakes no more.
    rig.engine.time().timeScale = 1;
    std::vector<bool> moved;
    Quat before = rest;
    for (int i = 0; i < 6; ++i) {
        rig.frames(1, 0.125f);
        const Quat now = rig.shakeTarget.transform().rotation();
        moved.push_back(!(now == before));
        before = now;
    }
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true, false, false, false}));
}

}  // namespace
