// The sound and effect helpers: one-shot sounds and their pitch in slow
// motion, shell drops, fading lights, the screen fade, self-removing
// objects, the spinning prop and the cable.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/media/animation.h"
#include "engine/media/render.h"
#include "engine/ui/ui.h"
#include "player/player_controller.h"
#include "world/fades.h"
#include "world/props.h"
#include "world/self_removal.h"
#include "world/sound_helpers.h"
#include "world_scene.h"

namespace {

using namespace world_test;

// A shell casing with a body of its own, dropped from `height` over the ground.
eng::SceneObject& shell(WorldScene& s, float height) {
    // The shell starts at rest and falls by itself. With its radius of 0.05, a height of 0.3
    // leaves it 0.25 units to drop before it touches the ground.
    eng::SceneObject& o = s.engine.createObject("Shell");
    o.transform().setPosition({2, height, 0});
    o.addComponent<eng::SphereCollider>().setRadius(0.05f);
    o.addComponent<eng::RigidBody>().setMass(0.01f);
    // Long enough to outlast the test, so every drop heard is still there.
    o.addComponent<PlayShellDropSoundNew>().shellDropSound = {eng::makeSound("ShellDrop", 5)};
    return o;
}

TEST(OneShotPitchTest, WhizAndShellSoundsFollowTheTimeScaleThePlayersOwnKeepPitchOne) {
    WorldScene s;
    // Slow motion is set before any sound starts, so each one-shot below is made under a scale of
    // 0.3.
    s.engine.time().timeScale = 0.3f;

    eng::SceneObject& whizzer = s.box("Whiz zone", {0, 1, 0}, {2, 2, 2}, true);
    whizzer.addComponent<PlayAudioNew>().bulletWhizSound = {eng::makeSound("Whiz", 0.5f)};
    shell(s, 0.5f);
    eng::SceneObject& ejector = s.engine.createObject("Ejector");
    ejector.transform().setPosition({-5, 1, 0});
    // The clip player and the `anim` list get separate animation objects with the same name,
    // "Eject", and the check below asks for the clip by that name.
    ejector.addComponent<eng::ClipPlayer>().addClip(eng::makeAnimation("Eject", 0.3f));
    eng::SceneObject& spent = s.engine.createObject("Spent shell");
    auto& animations = ejector.addComponent<PlayRandomAnimationsNew>();
    animations.anim = {eng::makeAnimation("Eject", 0.3f)};
    animations.shellObj = &spent;
    animations.shellHit = eng::makeSound("ShellHit", 0.2f);
    auto& motor = s.engine.createObject("Motor").addComponent<PlayerController>();
    // Disabled, so the motor does no work of its own each frame; its sound method can still be
    // called directly.
    motor.setEnabled(false);

    // The components start on this frame, before the bullet is thrown; the ejector plays its
    // animation without being asked.
    s.frames(1, kStepFrame);
    EXPECT_TRUE(ejector.getComponent<eng::ClipPlayer>()->isPlaying("Eject"));
    // A bullet passing through the whiz zone, and the player jumping.
    s.ball("Bullet", {0, 1, -2}, {0, 0, 20}, 0.05f);
    motor.PlayJumpSounds(eng::makeSound("Jump", 1), {0, 0, 0}, 1);
    // At a scale of 0.3, 0.4 s of game time takes 0.4 / 0.3 = 1.33 s of real time, and 0.1 s is
    // added as a margin. In all about 0.43 s of game time passes, in which the shell must land and
    // the spent shell must go.
    s.seconds(0.4f / 0.3f + 0.1f, kStepFrame);

    std::map<std::string, const eng::SoundEmitter*> heard;
    // Keyed by clip name, so the order in which the sounds started doesn't matter; of two sounds
    // with the same clip, the later one in the list would be kept.
    for (const eng::SoundEmitter* e : s.oneShots()) heard[e->clip->name] = e;
    const struct Case {
        const char* clip;
        float pitch, volume;
    } cases[] = {{"Whiz", 0.3f, 0.3f}, {"ShellDrop", 0.3f, 0.7f}, {"ShellHit", 0.3f, 0.2f}, {"Jump", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // This has to come before the lookups, because operator[] on a missing clip would insert a
        // null pointer that is then dereferenced.
        ASSERT_TRUE(heard.count(c.clip));
        EXPECT_FLOAT_EQ(heard[c.clip]->pitch, c.pitch);
        EXPECT_FLOAT_EQ(heard[c.clip]->volume, c.volume);
    }
    // The ejector stands at (-5, 1, 0), and 5 units along X from there is (0, 1, 0).
    EXPECT_EQ(heard["ShellHit"]->transform().position(), eng::Vec3(0, 1, 0)) << "5 units along +X";
    EXPECT_EQ(s.find("Spent shell"), nullptr);
}

TEST(OneShotPitchTest, ThePlayerDoesNotSetOffTheWhiz) {
    WorldScene s;
    eng::SceneObject& whizzer = s.box("Whiz zone", {0, 1, 0}, {2, 2, 2}, true);
    whizzer.addComponent<PlayAudioNew>().bulletWhizSound = {eng::makeSound("Whiz", 0.5f)};
    s.frames(1, kStepFrame);
    // The player is put right in the middle of the same kind of zone that sounds for a bullet, so
    // the silence comes from who entered, not from a missed contact.
    s.player->transform().setPosition({0, 1, 0});
    s.frames(3, kStepFrame);
    EXPECT_TRUE(s.oneShots().empty());
}

TEST(PlayShellDropSoundNewTest, AShellBouncingThreeTimesOnTheGroundIsHeardOnce) {
    WorldScene s;
    eng::SceneObject& casing = shell(s, 0.3f);
    for (int bounce = 0; bounce < 3; ++bounce) {
        s.seconds(0.5f, kStepFrame);
        // Lifting the shell back to 0.3 gives it another landing to report. The lift after the
        // last round is not followed by any frames, so three landings are tested.
        casing.transform().setPosition({2, 0.3f, 0});
    }
    EXPECT_EQ(s.oneShots().size(), 1u);
    auto* sound = casing.getComponent<PlayShellDropSoundNew>();
    // The first landing sets `once` and switches the component off, so later landings find it
    // already done.
    EXPECT_TRUE(sound->once);
    EXPECT_FALSE(sound->enabled());
}

TEST(FadeLightNewTest, HoldsForTheDelayThenFadesOverTheFadeTimesSize) {
    WorldScene s;
    eng::SceneObject& flash = s.engine.createObject("Flash");
    flash.addComponent<eng::LightSource>().intensity = 2;
    auto& fade = flash.addComponent<FadeLightNew>();
    // A negative time is given on purpose: its size counts, so it must read 4 once started. The
    // speed is then intensity over time, 2 / 4 = 0.5 a second.
    fade.fadeTime = -4;
    fade.delay = 1;
    const eng::LightSource& light = *flash.getComponent<eng::LightSource>();
    s.seconds(1);
    EXPECT_FLOAT_EQ(fade.fadeTime, 4);
    EXPECT_FLOAT_EQ(fade.fadeSpeed, 0.5f);
    EXPECT_FLOAT_EQ(light.intensity, 2) << "held for the delay";
    s.seconds(2);
    // Two seconds into the fade at 0.5 a second: 2 - 1 = 1.
    EXPECT_FLOAT_EQ(light.intensity, 1);
    s.seconds(1.75f);
    // After 3.75 s of fading, 2 - 3.75 x 0.5 = 0.125 is left, just short of dark.
    EXPECT_FLOAT_EQ(light.intensity, 0.125f);
    s.seconds(0.25f);
    EXPECT_NEAR(light.intensity, 0, 1e-6f) << "out four seconds after the delay";
    s.seconds(1);
    // The intensity must stop at zero and not run on into negative values.
    EXPECT_NEAR(light.intensity, 0, 1e-6f) << "and stays out";
}

TEST(FadeLightNewTest, WithoutALightItRemovesItselfAndWithFadeTimeZeroFadesInASecond) {
    WorldScene s;
    eng::SceneObject& dark = s.engine.createObject("Dark");
    dark.addComponent<FadeLightNew>();
    eng::SceneObject& flash = s.engine.createObject("Flash");
    flash.addComponent<eng::LightSource>().intensity = 3;
    flash.addComponent<FadeLightNew>();
    s.frames(1);
    // The component alone is removed; its object stays, which is why it can still be asked here.
    EXPECT_EQ(dark.getComponent<FadeLightNew>(), nullptr);
    // Dividing by a fade time of zero would give no usable speed, so the speed equals the
    // intensity: 3 a second, dark after one second.
    EXPECT_FLOAT_EQ(flash.getComponent<FadeLightNew>()->fadeSpeed, 3);
    s.seconds(0.75f);
    EXPECT_NEAR(flash.getComponent<eng::LightSource>()->intensity, 0, 1e-6f);
}

// The two rows compare a two-second fade, half clear after one second (1 - 1 / 2 = 0.5), with a
// fade time of zero, which is already over by then.
TEST(FadeOutNewTest, TheFadeImageClearsOverFadeTimeWhileTheSoundPlaysThenItSwitchesOff) {
    const struct Case {
        float fadeTime;
        float alphaAfterOneSecond;
        bool onAfterOneSecond;
    } cases[] = {{2, 0.5f, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeTime);
        WorldScene s;
        auto& image = s.engine.createObject("Fade").addComponent<eng::UiImage>();
        // The image is given to the HUD alone. The fade has to find the HUD by itself and reach
        // the image through it, as the check on `fade.HUD` confirms.
        s.hud->FadeTexture = &image;
        eng::SceneObject& o = s.engine.createObject("Screen fade");
        auto& emitter = o.addComponent<eng::SoundEmitter>();
        auto& fade = o.addComponent<FadeOutNew>();
        fade.fadeTime = c.fadeTime;
        fade.fadeOutSound = eng::makeSound("Wind", 3);
        s.seconds(1);
        EXPECT_EQ(fade.HUD, s.hud);
        // The clip lasts 3 s, so it is still playing even in the row where the fade has already
        // switched itself off.
        EXPECT_TRUE(emitter.isPlaying());
        EXPECT_EQ(emitter.clip, fade.fadeOutSound);
        EXPECT_FLOAT_EQ(image.color.a, c.alphaAfterOneSecond);
        // The fade changes alpha alone; the colour has to stay as it was.
        EXPECT_EQ(image.color.r, 1);
        EXPECT_EQ(fade.enabled(), c.onAfterOneSecond);
        // At 1.75 s the two-second fade must still be on, so the check after the next quarter
        // second catches it switching off at its time and not early.
        s.seconds(0.75f);
        EXPECT_EQ(fade.enabled(), c.onAfterOneSecond);
        s.seconds(0.25f);
        EXPECT_FALSE(fade.enabled()) << "switched off at the fade time";
        EXPECT_FLOAT_EQ(image.color.a, 0);
    }
}

TEST(SelfRemovalTest, EachHelperRemovesItsObjectAtItsTime) {
    const struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and one loop can
        // run different component types.
        void (*add)(eng::SceneObject&);
        float after;
    } cases[] = {
        {"RandomSoundNew", [](eng::SceneObject& o) { o.addComponent<RandomSoundNew>(); }, 10},
        {"PlayShellDropSoundNew", [](eng::SceneObject& o) { o.addComponent<PlayShellDropSoundNew>(); }, 10},
        {"SelfDestroy", [](eng::SceneObject& o) { o.addComponent<SelfDestroy>(); }, 10},
        {"DestryAfterNew", [](eng::SceneObject& o) { o.addComponent<DestryAfterNew>(); }, 10},
        {"DestryAfterNew 3", [](eng::SceneObject& o) { o.addComponent<DestryAfterNew>().destroyAfter = 3; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldScene s;
        eng::SceneObject& o = s.engine.createObject("Prop");
        // The object gets an emitter because some of these helpers play a sound through the one on
        // their own object.
        o.addComponent<eng::SoundEmitter>();
        c.add(o);
        s.frames(1);
        // The first frame plus this wait add up to exactly the removal time, when the object is
        // still there; one frame more and it is gone. For 3 s that is 0.25 + 2.75 = 3 s, then 3.25
        // s.
        s.seconds(c.after - kFrame);
        EXPECT_NE(s.find("Prop"), nullptr);
        s.frames(1);
        EXPECT_EQ(s.find("Prop"), nullptr);
    }
}

TEST(SelfDestroyTest, PlaysAClipOtherThanTheFirstAndNothingWithFewerThanTwo) {
    const eng::SoundClipRef a = eng::makeSound("A", 1), b = eng::makeSound("B", 1), c = eng::makeSound("C", 1);
    const struct Case {
        std::vector<eng::SoundClipRef> clips;
        std::set<std::string> heard;
    } cases[] = {{{a, b}, {"B"}}, {{a, b, c}, {"B", "C"}}, {{a}, {}}, {{}, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clips.size());
        WorldScene s;
        std::vector<eng::SoundEmitter*> emitters;
        // The pick is random, so twenty objects are made for each row. If both clips are equally
        // likely, the chance that one of B and C is never heard is 2 / 2^20, about one in 500,000.
        for (int i = 0; i < 20; ++i) {
            eng::SceneObject& o = s.engine.createObject("Crash");
            emitters.push_back(&o.addComponent<eng::SoundEmitter>());
            o.addComponent<SelfDestroy>().crashsound = k.clips;
        }
        s.frames(1);
        std::set<std::string> heard;
        for (eng::SoundEmitter* e : emitters) {
            // The component fills in `aSource` itself from its own object, even when it has no
            // clip to play.
            EXPECT_EQ(e->object().getComponent<SelfDestroy>()->aSource, e);
            if (e->isPlaying()) heard.insert(e->clip->name);
        }
        EXPECT_EQ(heard, k.heard);
    }
}

TEST(EmitterSoundsTest, EachPlaysOnItsOwnEmitterAtItsMoment) {
    WorldScene s;
    eng::SceneObject& radio = s.engine.createObject("Radio");
    auto& radioSound = radio.addComponent<eng::SoundEmitter>();
    radio.addComponent<PlaySoundNew>().playSound = eng::makeSound("Music", 5);
    eng::SceneObject& ricochet = s.engine.createObject("Ricochet");
    auto& ricochetSound = ricochet.addComponent<eng::SoundEmitter>();
    // A list of one clip makes the random choice certain, so the name can be checked.
    ricochet.addComponent<RandomSoundNew>().bulletSounds = {eng::makeSound("Ricochet", 0.5f)};
    eng::SceneObject& bell = s.box("Bell", {0, 1, 0}, {1, 1, 1}, true);
    auto& bellSound = bell.addComponent<eng::SoundEmitter>();
    bell.addComponent<TriggerPlaySoundNew>().hitSounds = {eng::makeSound("Ding", 1)};
    s.frames(1, kStepFrame);
    EXPECT_EQ(radioSound.clip->name, "Music");
    EXPECT_TRUE(radioSound.isPlaying());
    EXPECT_EQ(ricochetSound.clip->name, "Ricochet");
    EXPECT_TRUE(ricochetSound.isPlaying());
    // The first two helpers play on starting; the bell must wait for something to enter its
    // volume.
    EXPECT_EQ(bellSound.playCount(), 0);
    s.player->transform().setPosition({0, 1, 0});
    s.frames(3, kStepFrame);
    EXPECT_EQ(bellSound.playCount(), 1) << "once on entering, not while staying";
    EXPECT_EQ(bellSound.clip->name, "Ding");
}

TEST(PropsTest, TheSpinnerTurnsFortyDegreesASecondInPlaceAndTheCableFollowsItsEnds) {
    WorldScene s;
    eng::SceneObject& fan = s.engine.createObject("Fan");
    fan.transform().setPosition({1, 2, 3});
    fan.addComponent<RotateAroundNew>();
    eng::SceneObject& a = s.engine.createObject("Pole A");
    eng::SceneObject& b = s.engine.createObject("Pole B");
    eng::SceneObject& wire = s.engine.createObject("Wire");
    auto& line = wire.addComponent<eng::LineRenderer>();
    auto& cable = wire.addComponent<CableRenderer>();
    cable.cableStart = &a;
    cable.cableEnd = &b;
    // The ends are placed after being handed to the cable, which is fine because it reads their
    // positions while running.
    a.transform().setPosition({0, 5, 0});
    b.transform().setPosition({10, 6, 0});
    s.seconds(2.25f);
    // 40 degrees a second for 2.25 s gives 90 degrees. The position must not change, as the fan
    // turns about itself.
    EXPECT_NEAR(fan.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(fan.transform().position(), eng::Vec3(1, 2, 3));
    // The test never assigns `cable`; the component finds the line renderer on its own object.
    EXPECT_EQ(cable.cable, &line);
    ASSERT_EQ(line.positionCount(), 2u);
    EXPECT_EQ(line.position(0), eng::Vec3(0, 5, 0));
    b.transform().setPosition({12, 4, 1});
    s.frames(1);
    // Moving an end after the start shows that the line is updated each frame and not just set
    // once.
    EXPECT_EQ(line.position(1), eng::Vec3(12, 4, 1));
}

}  // namespace
