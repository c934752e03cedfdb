// The player's score keeper and hit feedback.
//
// Kills and head hits add points through addScore; they are collected for
// one second after the latest one and then added at once, with a bonus of
// 100 per kill when two or more came in, the reward sound and a multi-kill
// announcer clip. The shown score counts up to the reached one. Purchases
// subtract at once. Every damage receiver that is hit calls DrawCrosshair:
// the hit sound and the hit marker, whose alpha `alphaHit` fades from 1 to 0
// over one second. Found by the tag "ScoreManager" (findScoreManager).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/media/audio.h"
#include "engine/scene/component.h"

namespace eng {
class Engine;
}

class ManagerScore : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Normal and current size of the score text.
    float baseSize = 40;
    float scoreSize = 0;
    // How long a gain is shown, and what is left of it.
    float secondsToShow = 2;
    float tempTimeToShow = 0;
    bool show = false;
    // Score shown (counting up) and score reached.
    float currentScore = 0;
    float tempScore = 0;
    // Last gain.
    std::int32_t pointToAdd = 0;
    // Counting speed.
    float tempSpeed = 0;
    // Fade of the gain text.
    float alpha = 0;
    eng::SoundClipRef rewardSound, hitSound, buySound;
    // Plays the reward sound.
    eng::Handle<eng::SoundEmitter> aSource;
    // Hit-marker time left.
    float time = 0;
    std::int32_t crosshairSize = 40;
    eng::TextureRef hitCrosshairTexture;
    float alphaHit = 0;
    bool updatingScore = false;
    // Collecting window left, the points and the scores collected in it.
    float waitTime = 0;
    float finalScore = 0;
    std::int32_t killedEnemies = 0;
    // Multi-kill announcer clips: index 0 for two in one window, 1 for three...
    std::vector<eng::SoundClipRef> UTKillSounds;
    // Plays the announcer clip.
    eng::Handle<eng::SoundEmitter> quakeASource;
    // No behaviour reads it.
    std::int32_t roundNR = 0;

    // Collects `points` and one score into the window, which starts over.
    void addScore(std::int32_t points);
    // Hit sound (volume 0.3, on this object's emitter) and the hit marker.
    void DrawCrosshair();
    // Lowers the shown and the reached score at once; the buy sound.
    void DecreaseScore(std::int32_t amount);

    void onFirstFrame() override;
    void onFrame() override;

private:
    void countUp(float dt);
    void animateGain(float dt);
    // The collected window goes into the score.
    void addFinalScore();
    // This object's emitter with `clip`, played.
    void playOwn(const eng::SoundClipRef& clip);
};

// The score manager on the object tagged "ScoreManager", or null.
ManagerScore* findScoreManager(eng::Engine& engine);
