/*
 * Runs the level as a loop of waves. StartWave resets the kill counter and starts the
 * ToCreateEnemy routine, which places enemies one by one; their deaths come back through
 * KillEnemyCount, and the call that fills the bar advances Curwave and opens the skill selection,
 * from which StartWave is called again. Curwave and killcount carry the state between these calls,
 * and a Curwave outside levelwave means that no wave is current.
 */
#include "flow/enemy_creator.h"

#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "player/health_controller_player.h"
#include "player/skill_manager.h"

namespace {
const eng::Name kStartWave{"StartWave"};

// Index of the fourth wave: it wakes the boss, and it is the last whose full bar counts.
constexpr int kFourthWave = 3;
constexpr int kUsedSpawnPoints = 3;
constexpr int kCardsPerSelection = 3;
constexpr float kBloodsuckBonus = 10;

}  // namespace

void EnemyCreator::answers(eng::AnswerTable& t) { t.on<&EnemyCreator::StartWave>(kStartWave); }

void EnemyCreator::onCreate() {
    if (!Instance) Instance = this;
}

void EnemyCreator::onFirstFrame() {
    // Curwave is also a content field; a value loaded from there is overridden, so play begins at
    // wave 0.
    Curwave = 0;
    showWaveNumber();
}

const Wave* EnemyCreator::currentWave() const {
    if (Curwave < 0 || static_cast<std::size_t>(Curwave) >= levelwave.size()) return nullptr;
    return &levelwave[static_cast<std::size_t>(Curwave)];
}

void EnemyCreator::showWaveNumber() {
    if (wave_txt) wave_txt->text = "当前回合:" + std::to_string(Curwave + 1) + "/4";
}

void EnemyCreator::StartWave() {
    const Wave* wave = currentWave();
    if (!wave) return;
    showWaveNumber();
    if (Curwave == kFourthWave && Boss) Boss->setActive(true);
    // Zero goes through the full kill update so that the bar resets too; an open bloodsuck card
    // pays its bonus here as well.
    KillEnemyCount(0);
    startRoutine(ToCreateEnemy(static_cast<float>(wave->CreateEnemyCount), wave->CreateDelay, wave->Enemy1probability));
    // The previous selection's cards.
    if (SkillManager* skills = SkillManager::Instance.get(); skills && skills->SkillParent) {
        eng::Transform& parent = skills->SkillParent->transform();
        // k moves on after each destroy, so the loop relies on a destroyed card staying in the
        // parent's child list until the loop is done. At most the first three children go.
        for (std::size_t k = 0; k < kCardsPerSelection && k < parent.childCount(); ++k)
            engine().destroy(parent.child(k).object());
    }
}

void EnemyCreator::KillEnemyCount(float v) {
    killcount = v;
    const Wave* wave = currentWave();
    float progress = 0;
    if (wave) {
        // v is the new total, not an increment: with 8 enemies, 6 gives 0.75 and 8 gives 1, which
        // ends the wave.
        progress = eng::clamp01(v / static_cast<float>(wave->CreateEnemyCount));
        if (pbar) pbar->setValue(progress);
        engine().log("进度条的值" + eng::formatFloat(progress));
    }
    SkillManager* skills = SkillManager::Instance.get();
    if (skills && skills->bloodsuckOpen && skills->health) skills->health->hitPoints += kBloodsuckBonus;
    if (wave && progress >= 1 && Curwave <= kFourthWave) {
        // The last wave opens none: there is nothing left to start. The wave
        // moves on first, so a failing ad request cannot hold it back.
        const bool waveFollows = static_cast<std::size_t>(Curwave) + 1 < levelwave.size();
        // waveFollows must be taken before this line: with four waves, a Curwave of 3 gives false
        // and then becomes 4, where currentWave returns null.
        ++Curwave;
        if (waveFollows && skills) skills->StartSkillSelect();
    }
}

eng::Routine EnemyCreator::ToCreateEnemy(float totalcount, float delay, float Enemy1probability) {
    float created = 0;
    while (created < totalcount) {
        const float r = engine().random().range(0.f, 10.f);
        // With a probability of 7, a draw of 6.4 gives kind 0 and one of 8.1 gives kind 1.
        CreateEnemy(r <= Enemy1probability ? 0 : 1);
        created += 1;
        co_await eng::seconds(delay);
    }
}

void EnemyCreator::CreateEnemy(int i) {
    // The upper bound is exclusive, giving 0 to 2. The draw comes before the checks, so a missing
    // enemy or point still uses up a random number.
    const int p = engine().random().range(0, kUsedSpawnPoints);
    if (i < 0 || static_cast<std::size_t>(i) >= Enemy.size() || !Enemy[static_cast<std::size_t>(i)]) return;
    if (static_cast<std::size_t>(p) >= CreatPoint.size() || !CreatPoint[static_cast<std::size_t>(p)]) return;
    engine().spawn(Enemy[static_cast<std::size_t>(i)], CreatPoint[static_cast<std::size_t>(p)]->transform());
}

void EnemyCreator::fields(eng::FieldTable& t) {
    t.field<&EnemyCreator::Enemy>("Enemy");
    t.field<&EnemyCreator::Boss>("Boss");
    t.field<&EnemyCreator::CurEnemyCount>("CurEnemyCount");
    t.field<&EnemyCreator::CreatPoint>("CreatPoint");
    t.field<&EnemyCreator::pbar>("pbar");
    t.field<&EnemyCreator::levelwave>("levelwave");
    t.field<&EnemyCreator::isCreateEnemy>("isCreateEnemy");
    t.field<&EnemyCreator::Curwave>("Curwave");
    t.field<&EnemyCreator::wave_txt>("wave_txt");
    t.field<&EnemyCreator::killcount>("killcount");
}

void Wave::fields(eng::FieldTable& t) {
    t.field<&Wave::curWave>("curWave");
    t.field<&Wave::CreateEnemyCount>("CreateEnemyCount").range(0, 1000).unit("enemies").about("enemies the wave makes");
    t.field<&Wave::Enemy1probability>("Enemy1probability")
        .range(0, 10)
        .unit("tenths")
        .about("chance of the first kind of enemy");
    t.field<&Wave::Enemy2probability>("Enemy2probability").range(0, 10).unit("tenths");
    t.field<&Wave::CreateDelay>("CreateDelay").atLeast(0).unit("s").about("time between two enemies of the wave");
}
