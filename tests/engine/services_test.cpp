// Sound emitters, the one-shot sound object, the clip player and particle
// emitters, driven through frames.
#include <gtest/gtest.h>

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/scene/engine.h"
#include "engine_scene.h"

namespace eng {
namespace {

// Quarter-second frames add up exactly, so "after the length" is a frame count.
constexpr float kFrame = 0.25f;

class ServicesTest : public engine_test::EngineScene {
protected:
    ServicesTest() : EngineScene(kFrame) {}
    template <class T>
    T& add() {
        // Each use makes a new object, so the cases of a loop do not share a component. The name
        // "Host" turns up again in the clip player's log message.
        return engine.createObject("Host").addComponent<T>();
    }
};

// --- Sound emitter ---------------------------------------------------------------

using SoundEmitterTest = ServicesTest;

TEST_F(SoundEmitterTest, PlaysForItsLengthOverPitchInRealTimeThenStops) {
    // The frames to the end are the clip length divided by pitch and frame length: 1 s at pitch
    // 0.5 lasts 2 s, which is 8 frames. The time scale does not enter.
    struct Case {
        float pitch;
        float timeScale;
        int framesToEnd;  // of 0.25 s, for a clip of 1 s
    } cases[] = {
        {1, 1, 4},       {2, 1, 2}, {0.5f, 1, 8}, {1, 0.5f, 4},  // slow motion alone does not slow a sound
        {0.5f, 0.5f, 8},                                         // the pitch does
        {1, 0, 4},                                               // nor does a paused game stop it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
        engine.time().timeScale = c.timeScale;
        auto& sound = add<SoundEmitter>();
        sound.clip = makeSound("shot", 1);
        sound.pitch = c.pitch;
        sound.play();
        // Stopping one frame short pins the end to an exact frame. At pitch 0.5 that is 7 frames,
        // and the position is 7 * 0.25 * 0.5 = 0.875 s.
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(sound.isPlaying());
        EXPECT_DOUBLE_EQ(sound.time(), (c.framesToEnd - 1) * kFrame * c.pitch);
        frames(1);
        EXPECT_FALSE(sound.isPlaying());
        // Reaching the end also rewinds, so the position reads 0 and not the clip's length.
        EXPECT_EQ(sound.time(), 0);
    }
}

TEST_F(SoundEmitterTest, LoopingPlaysOnUntilStopped) {
    auto& sound = add<SoundEmitter>();
    sound.clip = makeSound("engine", 1);
    sound.loop = true;
    sound.play();
    frames(10);
    EXPECT_TRUE(sound.isPlaying());
    // Ten frames are 2.5 s; two full rounds of the 1 s clip leave 0.5.
    EXPECT_DOUBLE_EQ(sound.time(), 0.5);
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SoundEmitterTest, PauseHoldsThePositionAndResumeGoesOn) {
    auto& sound = add<SoundEmitter>();
    sound.clip = makeSound("music", 1);
    sound.play();
    frames(1);
    sound.pause();
    // The pause lasts 2 s, longer than the whole clip, so a position that kept moving would show.
    frames(8);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_DOUBLE_EQ(sound.time(), 0.25);
    sound.resume();
    // From 0.25 s two frames reach 0.75 s; the third reaches the clip's length and ends it.
    frames(2);
    EXPECT_TRUE(sound.isPlaying());
    frames(1);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SoundEmitterTest, OneShotsKeepItPlayingUntilTheLastEnds) {
    auto& sound = add<SoundEmitter>();
    sound.volume = 0.5f;
    sound.playOneShot(makeSound("click", 0.5f), 0.3f);
    sound.playOneShot(makeSound("pump", 1), 1);
    // A null clip is passed over and leaves no entry in the history.
    sound.playOneShot(nullptr, 1);
    ASSERT_EQ(sound.history().size(), 2u);
    EXPECT_EQ(sound.history()[0].clip->name, "click");
    // The history keeps the volume given to the call, not its product with the emitter's 0.5.
    EXPECT_FLOAT_EQ(sound.history()[0].volume, 0.3f);
    EXPECT_TRUE(sound.history()[0].oneShot);
    // At 0.75 s the 0.5 s click is over and the 1 s pump is not, so the longer one alone keeps the
    // emitter playing.
    frames(3);
    EXPECT_TRUE(sound.isPlaying());
    frames(1);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.time(), 0);  // the main clip never moved
}

TEST_F(SoundEmitterTest, HeardVolumeIsVolumeTimesGlobalVolumeEachClamped) {
    auto& sound = add<SoundEmitter>();
    sound.volume = 0.8f;
    engine.setGlobalVolume(0.5f);
    EXPECT_FLOAT_EQ(sound.heardVolume(), 0.4f);
    sound.volume = 1.25f;  // kept as written, heard at most at full volume
    EXPECT_FLOAT_EQ(sound.volume, 1.25f);
    // 1.25 is cut to 1 before the global 0.5 is applied; cutting only the product would give
    // 0.625.
    EXPECT_FLOAT_EQ(sound.heardVolume(), 0.5f);
}

TEST_F(SoundEmitterTest, HistoryKeepsOnlyTheLatestPlays) {
    auto& sound = add<SoundEmitter>();
    sound.clip = makeSound("step", 0.1f);
    for (int i = 0; i < 20; ++i) {
        // Each play gets its own volume, i / 20, which later tells which plays were kept.
        sound.volume = i / 20.f;
        sound.play();
        frames(1);
    }
    const auto history = sound.history();
    EXPECT_EQ(sound.playCount(), 20);
    ASSERT_EQ(history.size(), SoundEmitter::kHistorySize);
    // The oldest entry kept is play 4 and the newest play 19, sixteen in all; the four earliest
    // were pushed out.
    EXPECT_FLOAT_EQ(history.front().volume, 4 / 20.f);
    EXPECT_FLOAT_EQ(history.back().volume, 19 / 20.f);
    // Play 19 starts after 19 frames, at 4.75 s.
    EXPECT_DOUBLE_EQ(history.back().time, 19 * kFrame);
}

TEST_F(SoundEmitterTest, ADisabledEmitterIsSilent) {
    auto& sound = add<SoundEmitter>();
    sound.clip = makeSound("alarm", 1);
    sound.loop = true;
    sound.play();
    sound.setEnabled(false);
    // Disabling ends even a looping clip, and the calls made while disabled neither sound nor
    // raise the play count above 1.
    EXPECT_FALSE(sound.isPlaying());
    sound.play();
    sound.playOneShot(sound.clip);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.playCount(), 1);
}

TEST_F(SoundEmitterTest, PlayOnCreateStartsTheClip) {
    SceneObject& o = engine.createObject("Radio");
    SoundEmitter* sound = nullptr;
    {
        // The clip and the flag are written before the scope closes, and the sound is already
        // playing when it has closed, without a frame in between.
        Engine::BuildScope build(engine);
        sound = &o.addComponent<SoundEmitter>();
        sound->clip = makeSound("song", 1);
        sound->playOnCreate = true;
    }
    EXPECT_TRUE(sound->isPlaying());
}

// --- One-shot sound object ----------------------------------------------------------

TEST_F(SoundEmitterTest, OneShotObjectPlaysAtThePositionAndGoesAfterTheClipLength) {
    // The object lives for the clip's length in game time: 0.5 s at time scale 0.5 takes 1 s of
    // real time, or 4 frames. A pitch of 0.5 stretches the sound to the same 4 frames.
    struct Case {
        float timeScale;
        float pitch;
        int frames;  // of 0.25 s until the object goes, for a clip of 0.5 s
    } cases[] = {
        {1, 1, 2}, {0.5f, 0.5f, 4},  // pitch = time scale: the sound ends as the object goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
        engine.time().timeScale = c.timeScale;
        SoundEmitter* sound = playClipAt(engine, makeSound("boom", 0.5f), {1, 2, 3}, 0.7f, c.pitch);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->name(), "One shot audio");
        EXPECT_EQ(sound->transform().position(), (Vec3{1, 2, 3}));
        EXPECT_FLOAT_EQ(sound->volume, 0.7f);
        EXPECT_FLOAT_EQ(sound->pitch, c.pitch);
        EXPECT_TRUE(sound->isPlaying());
        // The object is destroyed within the loop, so the raw pointer must not be used after that;
        // the handle turns false instead of dangling.
        Handle<SoundEmitter> handle(sound);
        frames(c.frames - 1);
        ASSERT_TRUE(handle);
        EXPECT_TRUE(handle->isPlaying());
        frames(1);
        EXPECT_FALSE(handle);
        // The object must also be gone by name, or the next case would run beside a leftover.
        EXPECT_EQ(engine.findObject("One shot audio"), nullptr);
    }
}

TEST_F(SoundEmitterTest, OneShotObjectOfAnEmptyClipIsNotMade) {
    EXPECT_EQ(playClipAt(engine, nullptr, {}), nullptr);
    EXPECT_EQ(engine.findObject("One shot audio"), nullptr);
}

// --- Clip player ------------------------------------------------------------------

class ClipPlayerTest : public ServicesTest {
protected:
    ClipPlayer& player = add<ClipPlayer>();
};

TEST_F(ClipPlayerTest, ClipsAdvanceByTheirSpeedAndEndAsTheirWrapSays) {
    // Time grows by 0.25 * speed per frame on a 1 s clip. Five looping frames give 1.25, wrapped
    // to 0.25; six clamped frames give 1.5, which is kept past the end.
    struct Case {
        Wrap wrap;
        float speed;
        int frames;
        bool playing;
        double time;
    } cases[] = {
        {Wrap::Once, 1, 3, true, 0.75}, {Wrap::Once, 1, 4, false, 0},  // a once clip stops and rewinds at its end
        {Wrap::Once, 2, 1, true, 0.5},  {Wrap::Once, 2, 2, false, 0},          {Wrap::Loop, 1, 5, true, 0.25},
        {Wrap::Loop, 2, 3, true, 0.5},  {Wrap::ClampForever, 1, 6, true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << int(c.wrap) << " speed " << c.speed << " frames " << c.frames);
        // The cases share one player, so the clip of the last case is stopped before "Walk" is
        // added again with the new wrap.
        player.stop();
        player.addClip(makeAnimation("Walk", 1, c.wrap));
        player.setSpeed("Walk", c.speed);
        EXPECT_TRUE(player.play("Walk"));
        frames(c.frames);
        EXPECT_EQ(player.isPlaying("Walk"), c.playing);
        EXPECT_DOUBLE_EQ(player.state("Walk").time, c.time);
        // The clip is 1 s long, so its normalized time equals its time in seconds.
        EXPECT_FLOAT_EQ(player.state("Walk").normalizedTime(), static_cast<float>(c.time));
    }
}

TEST_F(ClipPlayerTest, CrossFadeMovesWeightsLinearlyAndStopsTheFadedClip) {
    player.addClip(makeAnimation("Idle", 2, Wrap::Loop));
    player.addClip(makeAnimation("Run", 2, Wrap::Loop));
    player.play("Idle");
    player.crossFade("Run", 1);
    frames(2);
    // Two frames are half of the 1 s fade, so both weights stand at 0.5 and both clips still play.
    EXPECT_FLOAT_EQ(player.state("Idle").weight, 0.5f);
    EXPECT_FLOAT_EQ(player.state("Run").weight, 0.5f);
    EXPECT_TRUE(player.isPlaying("Idle"));
    frames(2);
    EXPECT_FALSE(player.isPlaying("Idle"));
    EXPECT_FLOAT_EQ(player.state("Run").weight, 1);
    // The incoming clip plays from the start of the fade, so after four frames it is 1 s in.
    EXPECT_DOUBLE_EQ(player.state("Run").time, 1);
}

// A time set on a clip is kept through another clip's cross-fade of the
// same frame (which stops the weightless clip), until a stop on purpose.
TEST_F(ClipPlayerTest, ASetTimeSticksUntilTheClipIsStoppedOnPurpose) {
    player.addClip(makeAnimation("Stand", 2));
    player.addClip(makeAnimation("Run", 2));
    // On a clip of 2 s, 0.4 stands for 0.8 s.
    player.state("Stand").setNormalizedTime(0.4f);
    player.crossFade("Stand", 0.8f);
    player.state("Run").setNormalizedTime(0.4f);
    // No frame has passed since the fade to "Stand" began, so its weight is still 0 and this call
    // stops it at once. Its set time must survive that.
    player.crossFade("Run", 0.2f);
    EXPECT_FALSE(player.isPlaying("Stand"));
    EXPECT_FLOAT_EQ(player.state("Stand").normalizedTime(), 0.4f);
    EXPECT_FLOAT_EQ(player.state("Run").normalizedTime(), 0.4f);
    frames(1);
    EXPECT_FLOAT_EQ(player.state("Stand").normalizedTime(), 0.4f);
    // A stop by name does rewind, unlike the stop caused by the fade above.
    player.stop("Stand");
    EXPECT_FLOAT_EQ(player.state("Stand").normalizedTime(), 0);
    // A clip that has played on from its set time rewinds when it fades out.
    player.crossFade("Stand", 0.2f);
    // Two frames outlast the 0.2 s fade and move the clip on from its start; the 0.1 s fade to
    // "Run" then ends within one frame.
    frames(2);
    player.crossFade("Run", 0.1f);
    frames(2);
    EXPECT_FALSE(player.isPlaying("Stand"));
    EXPECT_DOUBLE_EQ(player.state("Stand").time, 0);
}

TEST_F(ClipPlayerTest, PlayStopsOnlyClipsOfTheSameLayerAndBlendTouchesOnlyItsClip) {
    player.addClip(makeAnimation("Idle", 1, Wrap::Loop));
    player.addClip(makeAnimation("Walk", 1, Wrap::Loop));
    // Adding a clip returns its state, through which the layer is set; the other two stay on the
    // default layer.
    player.addClip(makeAnimation("Aim", 1, Wrap::Loop)).layer = 1;
    player.play("Idle");
    player.play("Aim");
    player.blend("Walk", 0.5f, 0.5f);
    frames(1);
    // Halfway through 0.5 s the weight is half of the target 0.5, and "Idle" keeps its full weight
    // because a blend takes nothing from the others.
    EXPECT_FLOAT_EQ(player.state("Walk").weight, 0.25f);
    EXPECT_FLOAT_EQ(player.state("Idle").weight, 1);
    player.play("Walk");
    EXPECT_FALSE(player.isPlaying("Idle"));
    EXPECT_TRUE(player.isPlaying("Aim"));
    // Playing sets the weight to 1 outright, without finishing the blend to 0.5.
    EXPECT_FLOAT_EQ(player.state("Walk").weight, 1);
}

TEST_F(ClipPlayerTest, QueuedClipsStartFromTheirBeginningOneAfterAnother) {
    player.addClip(makeAnimation("Start", 0.5f));
    player.addClip(makeAnimation("Insert", 0.5f));
    player.addClip(makeAnimation("Idle", 1, Wrap::Loop));
    // A leftover time that the queue has to throw away when the clip's turn comes.
    player.state("Insert").time = 0.25;
    player.play("Start");
    player.queue("Insert");
    player.queue("Idle", 0.5f);
    EXPECT_FALSE(player.isPlaying("Insert"));
    frames(2);
    EXPECT_TRUE(player.isPlaying("Insert"));
    // Two frames end "Start" exactly, and "Insert" begins in that same frame without moving yet.
    EXPECT_DOUBLE_EQ(player.state("Insert").time, 0);
    frames(2);
    EXPECT_TRUE(player.isPlaying("Idle"));
    // The 0.5 s passed when queuing is a fade that starts with the clip's turn, so its weight
    // reaches 1 two frames later.
    EXPECT_FLOAT_EQ(player.state("Idle").weight, 0);  // fading in
    frames(2);
    EXPECT_FLOAT_EQ(player.state("Idle").weight, 1);
}

TEST_F(ClipPlayerTest, DisabledPlayerIsFrozenAndGoesOnWhenEnabled) {
    player.addClip(makeAnimation("Walk", 1, Wrap::Loop));
    player.play("Walk");
    frames(1);
    player.setEnabled(false);
    frames(2);
    EXPECT_DOUBLE_EQ(player.state("Walk").time, 0.25);
    // A disabled player still reports the clip as playing, unlike a sound emitter, which stops;
    // enabling it goes on from 0.25 s.
    EXPECT_TRUE(player.isPlaying("Walk"));
    player.setEnabled(true);
    frames(1);
    EXPECT_DOUBLE_EQ(player.state("Walk").time, 0.5);
}

TEST_F(ClipPlayerTest, AnUnknownClipIsLoggedOnceAndChangesNothing) {
    player.addClip(makeAnimation("Walk", 1, Wrap::Loop));
    player.play("Walk");
    EXPECT_FALSE(player.play("Fly"));
    // A fade to an unknown clip must not fade out "Walk" on the way.
    player.crossFade("Fly");
    player.queue("Fly");
    EXPECT_TRUE(player.isPlaying("Walk"));
    EXPECT_FALSE(player.isPlaying("Fly"));
    // Three calls name the missing clip and leave one line.
    EXPECT_EQ(engine.log().lines(), std::vector<std::string>{"ClipPlayer on \"Host\" has no clip \"Fly\""});
    // Looking for a state gives null for an unknown clip, while asking for it directly throws.
    EXPECT_EQ(player.findState("Fly"), nullptr);
    EXPECT_THROW(player.state("Fly"), std::out_of_range);
}

// --- Particles --------------------------------------------------------------------

using ParticleEmitterTest = ServicesTest;

TEST_F(ParticleEmitterTest, PlaysOnCreateEmitsAtItsRateAndStopsAfterItsDuration) {
    auto& particles = add<ParticleEmitter>();
    particles.loop = false;
    particles.duration = 1;
    particles.emissionRate = 6;
    EXPECT_TRUE(particles.isPlaying());
    frames(3);
    EXPECT_TRUE(particles.isPlaying());
    // 0.75 s at 6 a second owes 4.5 particles; the half is carried over, not lost, so the full
    // second makes 6.
    EXPECT_EQ(particles.emittedCount(), 4);  // 4.5 owed so far
    frames(1);
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_EQ(particles.emittedCount(), 6);
    frames(4);
    EXPECT_EQ(particles.emittedCount(), 6);
    // Emitting by hand works on a stopped emitter too, and counts.
    particles.emit(3);
    EXPECT_EQ(particles.emittedCount(), 9);
}

TEST_F(ParticleEmitterTest, LoopingRunsUntilStoppedAndPlayStartsAgain) {
    SceneObject& o = engine.createObject("Smoke");
    ParticleEmitter* made = nullptr;
    {
        Engine::BuildScope build(engine);
        made = &o.addComponent<ParticleEmitter>();
        // An added emitter otherwise plays at once, as in the test above, so the flag is cleared
        // before the scope closes.
        made->playOnCreate = false;
        made->duration = 1;
    }
    ParticleEmitter& particles = *made;
    EXPECT_FALSE(particles.isPlaying());
    particles.play();
    frames(10);
    EXPECT_TRUE(particles.isPlaying());
    // 2.5 s wrap at the 1 s duration to 0.5, while the emitted count runs on across the rounds: 25
    // is 10 a second.
    EXPECT_DOUBLE_EQ(particles.time(), 0.5);
    EXPECT_EQ(particles.emittedCount(), 25);
    particles.stop();
    frames(1);
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_EQ(particles.emittedCount(), 25);
    particles.play();
    frames(1);
    EXPECT_TRUE(particles.isPlaying());
    // Playing after a stop begins at 0, so one frame gives 0.25 and not 0.75.
    EXPECT_DOUBLE_EQ(particles.time(), 0.25);
}

}  // namespace
}  // namespace eng
