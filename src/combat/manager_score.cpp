/*
 * Collects points in a short window, then books them as one gain that the displayed score catches
 * up with. addScore fills the window, onFrame runs it down, and addFinalScore moves its contents
 * into the reached score and sets off the gain text and sounds. countUp and animateGain then work
 * through that gain frame by frame, while the hit marker fades on its own timer.
 */
#include "combat/manager_score.h"

#include <algorithm>

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void ManagerScore::addScore(std::int32_t points) {
    waitTime = 1;
    finalScore += static_cast<float>(points);
    // Counts calls, not deaths: a ragdoll enemy's body and head hits also raise it and so help
    // towards the bonus.
    killedEnemies += 1;
}

void ManagerScore::DrawCrosshair() {
    if (auto* emitter = getComponent<eng::SoundEmitter>()) {
        emitter->volume = 0.3f;
        playOwn(hitSound);
    }
    time = 1;
}

void ManagerScore::DecreaseScore(std::int32_t amount) {
    // Taking the same amount from both scores keeps the gap between them, so a count in progress
    // goes on undisturbed.
    currentScore -= static_cast<float>(amount);
    tempScore -= static_cast<float>(amount);
    playOwn(buySound);
}

void ManagerScore::onFirstFrame() { scoreSize = baseSize; }

void ManagerScore::onFrame() {
    const float dt = engine().time().deltaTime;
    // Runs before the window closes below, so a new gain starts counting in the next frame.
    countUp(dt);
    if (show) animateGain(dt);
    if (waitTime > 0) {
        waitTime -= dt;
        // Reached once per window, because waitTime is then no longer above 0 until addScore sets
        // it again.
        if (waitTime <= 0) addFinalScore();
    }
    if (time > 0) time -= dt;
    alphaHit = time;
}

void ManagerScore::countUp(float dt) {
    if (currentScore < tempScore) {
        updatingScore = true;
        // A lone gain of 300 sets tempSpeed to 300, so the display climbs 100 per second and
        // arrives after 3 s. Gains that overlap add their speeds.
        currentScore += (tempSpeed / 3) * dt;
        if (currentScore >= tempScore) {
            currentScore = tempScore;
            // Without this reset the next gain would add to the old speed and count too fast.
            tempSpeed = 0;
        }
    } else {
        updatingScore = false;
    }
}

// The gain text swells for its first 0.3 s, then shrinks back to the base size.
void ManagerScore::animateGain(float dt) {
    if (tempTimeToShow > 0) {
        tempTimeToShow -= dt;
        if (tempTimeToShow > secondsToShow - 0.3f) scoreSize += dt * 200;
        else if (scoreSize > baseSize) scoreSize -= dt * 100;
    } else {
        scoreSize = baseSize;
        show = false;
    }
    // At the default sizes the text grows from 40 at 200 per second and meets this cap of 60 after
    // about 0.1 s; uncapped, 0.3 s would take it to 100.
    scoreSize = std::min(scoreSize, baseSize + 20);
    alpha = tempTimeToShow;
}

void ManagerScore::addFinalScore() {
    // Two scores of 50 give a bonus of 200 and a gain of 300; a single one gets no bonus.
    const float bonus = killedEnemies >= 2 ? static_cast<float>(killedEnemies) * 100 : 0.f;
    show = true;
    if (aSource) aSource->playOneShot(rewardSound, 1);
    tempTimeToShow = secondsToShow;
    pointToAdd = static_cast<std::int32_t>(bonus + finalScore);
    tempSpeed += finalScore + bonus;
    tempScore += finalScore + bonus;
    finalScore = 0;
    // More kills in one window than announcer clips: no announcer rather than a read past the list.
    const std::size_t clip = static_cast<std::size_t>(killedEnemies - 2);
    // Two scores play clip 0. For a single one the index wraps to a huge value, which the count
    // test keeps from being used.
    if (killedEnemies >= 2 && quakeASource && clip < UTKillSounds.size())
        quakeASource->playOneShot(UTKillSounds[clip], 0.7f);
    killedEnemies = 0;
}

void ManagerScore::playOwn(const eng::SoundClipRef& clip) {
    if (auto* emitter = getComponent<eng::SoundEmitter>()) {
        emitter->clip = clip;
        emitter->play();
    }
}

// Null both when no object has the tag and when the tagged object lacks the component, so callers
// test the result.
ManagerScore* findScoreManager(eng::Engine& engine) {
    eng::SceneObject* o = engine.findWithTag(tag::ScoreManager);
    return o ? o->getComponent<ManagerScore>() : nullptr;
}

void ManagerScore::fields(eng::FieldTable& t) {
    t.field<&ManagerScore::baseSize>("baseSize");
    t.field<&ManagerScore::scoreSize>("scoreSize").atLeast(0);
    t.field<&ManagerScore::secondsToShow>("secondsToShow");
    t.field<&ManagerScore::tempTimeToShow>("tempTimeToShow");
    t.field<&ManagerScore::show>("show");
    t.field<&ManagerScore::currentScore>("currentScore");
    t.field<&ManagerScore::tempScore>("tempScore");
    t.field<&ManagerScore::pointToAdd>("pointToAdd");
    t.field<&ManagerScore::tempSpeed>("tempSpeed");
    t.field<&ManagerScore::alpha>("alpha");
    t.field<&ManagerScore::rewardSound>("rewardSound");
    t.field<&ManagerScore::hitSound>("hitSound");
    t.field<&ManagerScore::buySound>("buySound");
    t.field<&ManagerScore::aSource>("aSource");
    t.field<&ManagerScore::time>("time");
    t.field<&ManagerScore::crosshairSize>("crosshairSize");
    t.field<&ManagerScore::hitCrosshairTexture>("hitCrosshairTexture");
    t.field<&ManagerScore::alphaHit>("alphaHit");
    t.field<&ManagerScore::updatingScore>("updatingScore");
    t.field<&ManagerScore::waitTime>("waitTime");
    t.field<&ManagerScore::finalScore>("finalScore");
    t.field<&ManagerScore::killedEnemies>("killedEnemies");
    t.field<&ManagerScore::UTKillSounds>("UTKillSounds");
    t.field<&ManagerScore::quakeASource>("quakeASource");
    t.field<&ManagerScore::roundNR>("roundNR");
}
