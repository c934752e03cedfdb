// Vaults over and onto marked obstacles and wall jumps off plain walls, on
// the movement course, driven through input and frames.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "combat/shot.h"
#include "course.h"
#include "engine/media/render.h"

namespace course {
namespace {

// Frames the vault's turn takes: its factor grows by 0.02 × 3.3333 a frame until it reaches 1.
constexpr int kTurnFrames = 15;

TEST(Parkour, CrouchedNothingHappensStandingUpWithJumpHeldVaults) {
    Course c(kBeforeBox);
    EXPECT_FALSE(c.boxVolume->getComponent<eng::Renderer>()->enabled());
    c.press(kCrouch);
    c.seconds(0.5f);
    ASSERT_EQ(c.motor->state, 1);
    // The ray saw the volume while standing; crouched, it keeps what it saw.
    EXPECT_TRUE(c.parkour->canClimb);
    const Vec3 start = c.position();
    c.hold(eng::Key::Space);
    c.seconds(1);
    EXPECT_FALSE(c.parkour->climbing);
    EXPECT_TRUE(c.parkour->canClimb);
    EXPECT_TRUE(c.motor->enabled());
    EXPECT_EQ(c.position(), start);

    // The jump button stands the player up; the vault waits for the standing eye height.
    c.hold(kJump);
    ASSERT_GT(c.framesUntil([&] { return c.parkour->climbing; }), 1);
    EXPECT_EQ(c.motor->state, 0);
    EXPECT_EQ(c.eyeHeight(), c.motor->normalHeight);
    EXPECT_TRUE(c.parkour->canClimb);
    EXPECT_FALSE(c.parkour->hitConfig);
    EXPECT_FALSE(c.motor->enabled());
}

// From the start of the vault: frames until the glide moves the player,
// until it arrives, and until the weapon is drawn again.
TEST(Parkour, AGroundVaultPutsTheWeaponAwayGlidesOntoTheBoxAndDrawsTheWeaponAgain) {
    struct Case {
        const char* name;
        bool gadgetSlot;
        int glideStarts;  // frames after the vault starts
    } cases[] = {
        {"a rifle in slot 0: put away for 0.4 s first", false, 20 + kTurnFrames + 1},
        {"slot 2: no weapon change", true, kTurnFrames + 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Course c(kBeforeBox);
        if (k.gadgetSlot) {
            c.press(eng::Key::Alpha3);
            c.seconds(1);
            ASSERT_EQ(c.inventory->currentWeapon, WeaponsPlayer::kGadgetSlot);
        }
        const bool selectedBefore = c.heldEntry().selected;
        const Vec3 start = c.position();
        c.hold(eng::Key::Space);
        c.frames(1);
        ASSERT_TRUE(c.parkour->climbing);
        c.hold(eng::Key::Space, false);
        EXPECT_FALSE(c.legs->enabled());
        EXPECT_FALSE(c.shadowLegs->enabled());
        EXPECT_EQ(c.inventory->switching, !k.gadgetSlot);
        EXPECT_EQ(c.heldEntry().selected, k.gadgetSlot && selectedBefore);

        const int glide = c.framesUntil([&] { return c.position() != start; });
        EXPECT_EQ(glide, k.glideStarts);
        // 0.6 s of glide, plus at most one frame.
        const int arrival = c.framesUntil([&] { return !c.parkour->climbing; });
        EXPECT_GE(arrival, 29);
        EXPECT_LE(arrival, 31);
        const Vec3 exit = start + kOntoBox;
        EXPECT_NEAR(eng::distance(c.position(), exit), 0, 1e-4f);
        EXPECT_TRUE(c.motor->enabled());
        EXPECT_EQ(c.motor->state, 1);

        if (k.gadgetSlot) {
            c.seconds(0.5f);
            EXPECT_FALSE(c.inventory->switching);
            EXPECT_EQ(c.heldEntry().selected, selectedBefore);
        } else {
            const int drawn = c.framesUntil([&] { return c.heldEntry().selected; });
            EXPECT_EQ(drawn, 15);
        }
        EXPECT_EQ(c.motor->state, 0);
        EXPECT_TRUE(c.legs->enabled());
        EXPECT_TRUE(c.shadowLegs->enabled());
        c.seconds(0.5f);
        EXPECT_TRUE(c.motor->grounded);
        EXPECT_NEAR(c.feet().y, kBoxTop, 0.1f);
    }
}

// A volume set to a glide of no time (or less) puts the player at the exit
// in one frame, with its sound, instead of gliding for ever.
TEST(Parkour, AGlideOfNoTimeArrivesInOneFrame) {
    for (float climbTime : {0.f, -1.f}) {
        SCOPED_TRACE(climbTime);
        Course c(kBeforeBox);
        c.boxVolume->climbTime = climbTime;
        c.press(eng::Key::Space);
        ASSERT_TRUE(c.parkour->climbing);
        const Vec3 start = c.position();
        ASSERT_GT(c.framesUntil([&] { return c.position() != start; }), 0);
        EXPECT_NEAR(eng::distance(c.position(), start + kOntoBox), 0, 1e-4f);
        EXPECT_EQ(c.oneShots("ClimbOnto").size(), 1u);
        EXPECT_EQ(c.framesUntil([&] { return !c.parkour->climbing; }), 1);
    }
}

// Approached at an angle, the vault turns the player square to the obstacle
// and glides along its normal; the view's own yaw comes back afterwards.
TEST(Parkour, AnAngledApproachTurnsSquareToTheObstacleAndGlidesStraightOver) {
    Course c(kBeforeBox, 20);
    const Vec3 start = c.position();
    c.hold(eng::Key::Space);
    c.frames(1);
    c.hold(eng::Key::Space, false);
    ASSERT_TRUE(c.parkour->climbing);
    EXPECT_EQ(c.parkour->endRot, eng::Quat::identity());
    float closest = 180;
    while (c.parkour->climbing) {
        c.frames(1);
        closest = std::min(closest, eng::angle(c.player->transform().rotation(), c.parkour->endRot));
    }
    EXPECT_LT(closest, 1.f);
    EXPECT_NEAR(eng::distance(c.position(), start + kOntoBox), 0, 1e-4f);
    c.frames(1);
    EXPECT_NEAR(c.player->transform().eulerAngles().y, 20, 1e-3f);
}

TEST(Parkour, TheSoundAndCameraEffectComeAtATenthOfTheGlideByKindOfVault) {
    struct Case {
        const char* name;
        Vec3 from;
        bool jump;
        const char* sound;
        float volume;
        bool kicked;  // a camera effect starts at the tenth of the glide
        bool rolled;  // it is the roll of a vault over the obstacle
    } cases[] = {
        {"climbing onto the box", kBeforeBox, false, "ClimbOnto", 1, true, false},
        {"over the high wall from the ground", kBeforeHighWall + Vec3{0, 0, 0.7f}, false, "VaultOver", 0.8f, true,
         true},
        {"from the air with empty hands", kBeforeHighWall, true, "VaultOver", 0.8f, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Course c(k.from);
        if (k.jump) {
            c.press(eng::Key::F);  // drop the rifle: empty hands
            c.seconds(0.5f);
            c.axes(0, 1);
            c.press(kJump);
        }
        c.hold(eng::Key::Space);
        ASSERT_GT(c.framesUntil([&] { return c.parkour->climbing; }, 100), 0);
        EXPECT_EQ(c.motor->grounded, !k.jump);
        c.axes(0, 0);
        ASSERT_GT(c.framesUntil([&] { return !c.oneShots(k.sound).empty(); }, 100), 0);
        c.hold(eng::Key::Space, false);
        ASSERT_EQ(c.oneShots(k.sound).size(), 1u);
        EXPECT_EQ(c.oneShots(k.sound).front().volume, k.volume);
        // Without a new kick the camera's kick pivot only settles back toward
        // rest; a kick takes it off that way (by the detour it makes).
        const eng::Quat atTenth = c.cameraPivot->localRotation();
        const float rollAtTenth = c.cameraPivot->localEulerAngles().z;
        float detour = 0, roll = 0;
        for (int i = 0; i < 10; ++i) {
            c.frames(1);
            const eng::Quat r = c.cameraPivot->localRotation();
            detour = std::max(detour, eng::angle(r, atTenth) + eng::angle(r, eng::Quat::identity()) -
                                          eng::angle(atTenth, eng::Quat::identity()));
            roll = std::max(roll, std::fabs(eng::angleDifference(rollAtTenth, c.cameraPivot->localEulerAngles().z)));
        }
        EXPECT_EQ(detour > 2, k.kicked) << detour;
        EXPECT_EQ(roll > 10, k.rolled) << roll;
    }
}

TEST(Parkour, AnAirborneVaultNeedsEmptyHands) {
    Course c(kBeforeHighWall);
    c.axes(0, 1);
    c.press(kJump);
    c.hold(eng::Key::Space);
    bool tried = false;
    while (!c.motor->grounded) {
        c.frames(1);
        tried = tried || c.parkour->canClimb;
        EXPECT_TRUE(c.motor->enabled());
        EXPECT_FALSE(c.parkour->climbing);
    }
    EXPECT_TRUE(tried);
    EXPECT_TRUE(c.oneShots("VaultOver").empty());
}

TEST(Parkour, PressingJumpAtAPlainWallWhileMovingJumpsOffIt) {
    struct Case {
        const char* name;
        float v;
        bool holdW;
        Vec3 velocity;  // of the move in the frame of the press
        const char* sound;
    } cases[] = {
        {"W held: straight up", 1, true, {0, 10.5f, 0}, "JumpUp"},
        {"without W: back off the wall and up", 1, false, {0, 17.5f, -7}, "JumpBack"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Course c(kBeforeWall);
        c.axes(0, k.v);
        // Walk until the ray reaches the wall, 1 m ahead of the capsule's middle.
        ASSERT_GT(c.framesUntil([&] { return c.position().z > 3.6f; }), 0);
        if (k.holdW) c.hold(eng::Key::W);
        c.press(eng::Key::Space);
        EXPECT_NEAR(eng::distance(c.mover->velocity(), k.velocity), 0, 1e-3f);
        EXPECT_EQ(c.oneShots(k.sound).size(), 1u);
        if (!k.holdW) continue;
        // Once per time in the air: a second press meets the wall and adds nothing.
        c.frames(5);
        const float rising = c.mover->velocity().y;
        c.press(eng::Key::Space);
        EXPECT_LT(c.mover->velocity().y, rising);
        EXPECT_EQ(c.motor->jumpUp, 1);
        EXPECT_EQ(c.oneShots(k.sound).size(), 1u);
        ASSERT_GT(c.framesUntil([&] { return c.motor->grounded; }), 0);
        c.frames(1);
        EXPECT_EQ(c.motor->jumpUp, 0);
    }
}

TEST(Parkour, StandingStillAtAWallOrOnALadderAPressDoesNotJump) {
    Course c(kBeforeWall + Vec3{0, 0, 1});
    c.hold(eng::Key::W);
    c.press(eng::Key::Space);
    EXPECT_TRUE(c.motor->grounded);
    EXPECT_TRUE(c.oneShots("JumpUp").empty());

    c.motor->OnLadder();
    c.motor->velMagnitude = 1;
    c.motor->JumpFromWall();
    EXPECT_EQ(c.motor->moveDirection, Vec3::zero());
}

// The vault hides and shows only the gun in hand: its firearm puts it away
// and draws it again, whichever slot is drawn, and no other gun's model
// comes out with it.
TEST(Parkour, AfterAVaultOnlyTheDrawnGunShows) {
    for (eng::Key slot : {eng::Key::Alpha1, eng::Key::Alpha2}) {
        SCOPED_TRACE(static_cast<int>(slot));
        Course c(kBeforeBox + Vec3{0, 0, -3});
        c.press(slot);
        c.seconds(1.5f);
        ASSERT_TRUE(c.ready());
        const ScriptWeapon* drawn = c.heldEntry().weapon.get();
        ASSERT_NE(drawn, nullptr);
        c.axes(0, 1);
        ASSERT_GT(c.framesUntil([&] { return c.parkour->canClimb; }, 200), 0);
        c.axes(0, 0);
        c.hold(eng::Key::Space);
        ASSERT_GT(c.framesUntil([&] { return c.parkour->climbing; }, 5), 0);
        c.hold(eng::Key::Space, false);
        ASSERT_GT(c.framesUntil([&] { return !c.parkour->climbing; }), 0);
        ASSERT_GT(c.framesUntil([&] { return c.ready() && c.legs->enabled(); }), 0);
        c.seconds(0.5f);
        for (ScriptWeapon* gun : c.player->getComponentsInChildren<ScriptWeapon>(true)) {
            eng::Transform* model = gun->transform().find("Kick/Model");
            if (!model) continue;
            EXPECT_EQ(model->object().getComponent<eng::Renderer>()->enabled(), gun == drawn) << gun->object().name();
        }
    }
}

// Bullets leave the parkour layer out: a shot through the box's volume
// strikes the box behind it, and leaves nothing on the volume.
TEST(Parkour, BulletsPassTheVolumeAndStrikeTheObstacleBehindIt) {
    struct Case {
        const char* bullet;
        std::variant<SimpleBulletSetUp, BulletSetUp> setUp;
        const char* mark;  // what the strike leaves
    } cases[] = {
        {"combat/bullet-simple", SimpleBulletSetUp{.damage = 20, .speed = 200}, "Concrete impact"},
        {"combat/bullet", BulletSetUp{.damage = 20, .maxHits = 1, .speed = 200}, "Bullet mark"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bullet);
        Course c(kOpenGround);
        std::visit(
            [&](const auto& setUp) {
                fireBullet(c.engine, game_content::named(k.bullet), {0, 0.75f, 1}, eng::Quat::identity(), setUp);
            },
            k.setUp);
        c.frames(10);
        std::vector<float> struck;
        for (const auto& o : c.engine.allObjects())
            if (o->name() == k.mark) struck.push_back(o->transform().position().z);
        ASSERT_EQ(struck.size(), 1u);
        // A mark sits a hair off the surface.
        EXPECT_NEAR(struck[0], kBoxFront, 0.05f);
    }
}

}  // namespace
}  // namespace course
