// The wave spawner of the wave level: four waves of enemies, each started by
// the start button of the between-wave skill selection, spawned one after
// another at random spawn points, counted on a progress bar; a full bar opens
// the next selection. The fourth wave wakes the boss. Every kill passes
// through the kill counter, which is also where the bloodsuck card pays.
//
// Other components reach it through `Instance`; enemies report their deaths
// by writing `KillEnemyCount(killcount + 1)`.
//
// After the last wave:
// - its full bar opens no selection: no wave is left to start and the deck
//   has only two cards by then; `Curwave` still moves past it, which marks
//   the waves as done (the label, written at a start, keeps the last one);
// - a start with no wave left does nothing (no label, reset, bonus or
//   spawning); kills still count and still pay the bloodsuck bonus.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class ProgressBar;
class UiText;
}  // namespace eng

// One wave's spawn settings.
struct Wave {
    static void fields(eng::FieldTable& t);
    // The designer's label; not read.
    std::int32_t curWave = 0;
    // Enemies spawned, and the kills that fill the bar.
    std::int32_t CreateEnemyCount = 0;
    // Chance of the first enemy kind, 0 to 10 (10: always the first kind).
    float Enemy1probability = 0;
    // Not read: the second kind gets the remaining chance.
    float Enemy2probability = 0;
    // Seconds waited after each spawn.
    float CreateDelay = 0;
};

class EnemyCreator : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The level's spawner: the first one created wins.
    static inline eng::Handle<EnemyCreator> Instance;

    // --- Editor fields, in the designer's order -----------------------------
    // Enemy kinds; only 0 and 1 are spawned.
    std::vector<eng::Template> Enemy;
    // Kept inactive until the fourth wave starts.
    eng::Handle<eng::SceneObject> Boss;
    // Not read.
    std::int32_t CurEnemyCount = 0;
    // Spawn points; only the first three are used.
    std::vector<eng::Handle<eng::SceneObject>> CreatPoint;
    // The current wave's progress, 0 to 1.
    eng::Handle<eng::ProgressBar> pbar;
    // The settings of each wave, by `Curwave`.
    std::vector<Wave> levelwave;
    // Not read.
    bool isCreateEnemy = false;
    // 0-based index of the current wave.
    std::int32_t Curwave = 0;
    // "当前回合:<Curwave + 1>/4".
    eng::Handle<eng::UiText> wave_txt;
    // Kills counted in the current wave.
    float killcount = 0;

    // --- Operations -----------------------------------------------------------
    float KillEnemyCount() const { return killcount; }
    // The kill update: counts `v`, sets the bar to v / the wave's count and
    // logs "进度条的值<bar>", pays the bloodsuck bonus (10 hit points), and
    // on a full bar of one of the first four waves moves to the next wave and
    // opens the next selection (the wave moves on first: the selection's ad
    // request may fail, and that failure ends the call).
    void KillEnemyCount(float v);
    // Starts wave `Curwave` (bound to the start button): label, the boss at
    // the fourth wave, the count reset, the spawn routine, and the removal of
    // the previous selection's cards.
    void StartWave();
    // The spawn routine: `totalcount` enemies, one at once and then one every
    // `delay` seconds; the first kind when a draw from 0 to 10 is at most
    // `Enemy1probability`.
    eng::Routine ToCreateEnemy(float totalcount, float delay, float Enemy1probability);
    // One enemy of kind `i` at one of the first three spawn points, as its
    // child, keeping the local position and rotation its template gives it.
    void CreateEnemy(int i);

    void onCreate() override;
    void onFirstFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    // The `levelwave` entry of `Curwave`; null once every wave is past.
    const Wave* currentWave() const;
    void showWaveNumber();
};
