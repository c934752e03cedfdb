/*
 * Measures a run by comparing the game scene after each frame with the values remembered from the
 * frame before. afterFrame() lets sweep() look for the player, firearms and enemies at intervals,
 * then counts the falls in hit points, clip rounds and enemy health, and last passes the level
 * time to readMilestones(). Whatever sweep() finds is remembered with its value at that moment, so
 * changes before it was found are not counted. A small table turns outcomes into names and back.
 */
#include "app/run_record.h"

#include <algorithm>
#include <array>

#include "app/scene_indices.h"
#include "combat/enemy_damage_new.h"
#include "enemies/base_monster.h"
#include "engine/scene/engine.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"
#include "player/health_controller_player.h"
#include "weapons/script_weapon.h"

namespace app {

namespace {

// Enemies and firearms appear as a level goes on; a person glances often
// enough to catch every one before it is hit or fires twice.
constexpr double kSweep = 0.25;

constexpr std::array<std::pair<RunOutcome, const char*>, 6> kOutcomeNames{{{RunOutcome::Completed, "completed"},
                                                                           {RunOutcome::Failed, "failed"},
                                                                           {RunOutcome::TimeUp, "time up"},
                                                                           {RunOutcome::Stuck, "stuck"},
                                                                           {RunOutcome::Stopped, "stopped"},
                                                                           {RunOutcome::Quit, "quit"}}};

}  // namespace

const char* outcomeName(RunOutcome outcome) {
    for (const auto& [o, name] : kOutcomeNames)
        if (o == outcome) return name;
    return "";
}

std::optional<RunOutcome> outcomeNamed(std::string_view name) {
    for (const auto& [o, n] : kOutcomeNames)
        if (name == n) return o;
    return std::nullopt;
}

struct RunRecorder::Firearm {
    eng::Handle<ScriptWeapon> weapon;
    int bulletsLeft = 0;
};

struct RunRecorder::Enemy {
    eng::Handle<BaseMonster> monster;
    eng::Handle<EnemyDamageNew> health;
    float last = 0;
    // Once both components are gone the last value stands, so an enemy that merely disappears
    // counts as neither a hit nor a kill.
    float now() const {
        if (const BaseMonster* m = monster.get()) return m->curHealth;
        if (const EnemyDamageNew* h = health.get()) return h->hitPoints;
        return last;
    }
};

RunRecorder::RunRecorder(int level) {
    record_.level = level;
    record_.milestones.assign(kMilestones, std::nullopt);
}
// Defined here, where Firearm and Enemy are complete, because destroying the vectors needs the
// whole types.
RunRecorder::~RunRecorder() = default;

void RunRecorder::afterFrame(eng::Engine& engine) {
    if (engine.activeScene() != kGameScene) return;
    const double now = engine.time().unscaledTime;
    // Set once and not reset, so the level time keeps running from the first frame seen in the
    // game scene.
    if (!levelStart_) levelStart_ = now;
    if (LevelManager::m_instance) record_.level = LevelManager::m_CurrentLevel;
    const float levelTime = static_cast<float>(now - *levelStart_);
    record_.levelSeconds = levelTime;
    if (now >= nextSweep_) {
        nextSweep_ = now + kSweep;
        sweep(engine);
    }
    if (const HealthControllerPlayer* p = player_.get()) {
        // Healing gives a negative difference and counts as 0, but the remembered value still
        // follows it: 90, 70, 80, 60 adds 20 and 20, so 40 in all.
        const float lost = std::max(0.f, playerHitPoints_ - p->hitPoints);
        if (lost > 0) {
            const eng::Vec3 at = p->transform().position();
            record_.damageTaken += lost;
            record_.spots.push_back({Spot::Kind::Damage, at.x, at.z, lost});
            // Needs a fall from above 0, so a player who stays dead is marked once.
            if (playerHitPoints_ > 0 && p->hitPoints <= 0) record_.spots.push_back({Spot::Kind::Death, at.x, at.z, 1});
        }
        playerHitPoints_ = p->hitPoints;
    }
    record_.hitPointsLeft = player_ ? std::max(0.f, playerHitPoints_) : 0.f;
    for (Firearm& f : firearms_) {
        const ScriptWeapon* w = f.weapon.get();
        if (!w) continue;
        // A reload raises the count and only moves the remembered value: 30 to 28 adds two shots,
        // back to 30 adds none.
        if (w->bulletsLeft < f.bulletsLeft) record_.shotsFired += f.bulletsLeft - w->bulletsLeft;
        f.bulletsLeft = w->bulletsLeft;
    }
    for (Enemy& e : enemies_) {
        const float health = e.now();
        if (health < e.last) ++record_.hits;
        if (health <= 0 && e.last > 0) {
            const eng::Component* c = e.monster ? static_cast<const eng::Component*>(e.monster.get()) : e.health.get();
            if (c) {
                const eng::Vec3 at = c->transform().position();
                record_.spots.push_back({Spot::Kind::Kill, at.x, at.z, 1});
            }
        }
        e.last = health;
    }
    // Dropped only after the loop above has read them, and only when neither component is left.
    std::erase_if(enemies_, [](const Enemy& e) { return !e.monster && !e.health; });
    readMilestones(levelTime);
}

void RunRecorder::sweep(eng::Engine& engine) {
    if (!player_) {
        player_ = engine.findComponent<HealthControllerPlayer>();
        if (const HealthControllerPlayer* p = player_.get()) playerHitPoints_ = p->hitPoints;
    }
    // Inactive firearms too: the one drawn next must be known before it fires.
    // They are the player's, once it is known: a look over its own parts.
    auto note = [&](ScriptWeapon* w) {
        // A firearm already listed keeps its old count; replacing it here would lose the shots
        // fired since the last frame, as the sweep runs before the comparison.
        if (std::none_of(firearms_.begin(), firearms_.end(), [&](const Firearm& f) { return f.weapon.get() == w; }))
            firearms_.push_back({w, w->bulletsLeft});
    };
    if (HealthControllerPlayer* p = player_.get()) {
        found_.clear();
        // Starts at the root of the player's hierarchy, so firearms outside the component's own
        // branch are found too.
        p->object().transform().root().object().appendComponentsInChildren(found_, true);
        for (ScriptWeapon* w : found_) note(w);
    } else {
        for (const auto& o : engine.allObjects())
            if (!o->destroyRequested())
                for (ScriptWeapon* w : o->getComponents<ScriptWeapon>()) note(w);
    }
    std::erase_if(firearms_, [](const Firearm& f) { return !f.weapon; });
    // Takes a plain address, so one test serves both kinds of component.
    auto known = [&](const void* c) {
        return std::any_of(enemies_.begin(), enemies_.end(),
                           [&](const Enemy& e) { return e.monster.get() == c || e.health.get() == c; });
    };
    for (BaseMonster* m : engine.findComponents<BaseMonster>())
        if (!known(m)) enemies_.push_back({m, {}, m->curHealth});
    for (EnemyDamageNew* h : engine.findComponents<EnemyDamageNew>())
        if (!known(h)) enemies_.push_back({{}, h, h->hitPoints});
}

void RunRecorder::readMilestones(float levelTime) {
    auto meet = [&](std::size_t i, bool met) {
        // The first time stays, so the same milestone can be reported every frame; an index past
        // the list, such as a fifth wave, is ignored.
        if (met && i < record_.milestones.size() && !record_.milestones[i]) record_.milestones[i] = levelTime;
    };
    if (record_.level == LevelManager::kWaveLevel) {
        const EnemyCreator* spawner = EnemyCreator::Instance.get();
        if (!spawner) return;
        // With Curwave at 2, entries 0 and 1 are met; when it becomes 3, only entry 2 takes the
        // new time.
        for (int i = 0; i < spawner->Curwave; ++i) meet(static_cast<std::size_t>(i), true);
        return;
    }
    LevelManager* flow = LevelManager::m_instance.get();
    const Levels* level = flow ? flow->currentLevel() : nullptr;
    if (!level) return;
    meet(0, level->Parashot);
    meet(1, level->GetinCar);
    meet(2, level->GoCity);
    meet(3, level->GetHeli);
}

}  // namespace app
