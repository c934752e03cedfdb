#include "app/autopilot.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/objective_pilot.h"
#include "app/pilot_moves.h"
#include "app/scene_indices.h"
#include "combat/enemy_damage_new.h"
#include "enemies/monster_solider.h"
#include "enemies/zombie.h"
#include "engine/core/store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "flow/level_manager.h"
#include "flow/mainmenu_manager.h"
#include "flow/renwu.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"
#include "player/skill_manager.h"
#include "weapons/script_weapon.h"
#include "weapons/throwables.h"
#include "weapons/weapon_list_new.h"
#include "weapons/weapons_player.h"

namespace app {

using namespace pilot;

namespace {

const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kHorizontal{"Horizontal"}, kVertical{"Vertical"},
    kFire1{"Fire1"};
const eng::Name kPlayerTag{"Player"}, kMainCameraTag{"MainCamera"}, kEnemyTag{"Enemy"}, kHitBoxTag{"HitBox"};

// A person's pace: reading a panel before tapping it, between two taps, and
// how often the eyes sweep the arena.
constexpr double kReadPanel = 0.8, kSweep = 0.25;
// Past the reward delay, how long a video is waited for before giving up on it.
constexpr double kVideoMargin = 1;
// Closer than this on the ground plane, the autopilot steps away from the
// enemies within kCrowd; with none nearer than kCrowd it walks back toward
// where the level started it, farther than kHome from there.
constexpr float kKeepAway = 3.5f, kCrowd = 7, kHome = 4;
// How hard fleeing leans toward home.
constexpr float kHomePull = 0.6f;
// Looking for a way to see a hidden target, the side is changed this often.
constexpr double kSeekTurn = 3;
// The slash's reach (the blade reaches 3 m from the eye) and how squarely the enemy must stand before it.
constexpr float kSlashReach = 2.5f, kSlashAngle = 20;
// A grenade goes at a crowd of at least kGrenadeCrowd enemies within
// kGrenadeReach while none is nearer than kGrenadeSafe (the blast's reach).
constexpr int kGrenadeCrowd = 3;
constexpr float kGrenadeReach = 14, kGrenadeSafe = 5;
// The card preferred first: more health, health per kill, one rescue, damage, speed, explosions.
constexpr int kCardPreference[] = {0, 1, 5, 3, 4, 2};

bool isEnemyPart(const eng::SceneObject& o) {
    return o.hasTag(kEnemyTag) || o.getComponent<zombie>() || o.getComponent<MonsterSolider>();
}

// One enemy is the outermost of its parts: a figure's tagged body and head belong to its tagged root.
bool isEnemy(const eng::SceneObject& o) {
    if (!isEnemyPart(o)) return false;
    for (const eng::Transform* t = o.transform().parent(); t; t = t->parent())
        if (isEnemyPart(t->object())) return false;
    return true;
}

void addHitBoxes(const eng::Transform& t, eng::Vec3& sum, int& count) {
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const eng::Transform& c = t.child(i);
        if (!c.object().activeInHierarchy()) continue;
        if (c.object().hasTag(kHitBoxTag)) {
            sum = sum + c.position();
            ++count;
        }
        addHitBoxes(c, sum, count);
    }
}

// Where to shoot: the middle of the enemy's hit boxes, else a metre above its origin.
eng::Vec3 aimPoint(const eng::SceneObject& enemy) {
    eng::Vec3 sum;
    int count = 0;
    addHitBoxes(enemy.transform(), sum, count);
    if (count == 0) return enemy.transform().position() + eng::Vec3::up();
    return sum * (1.f / static_cast<float>(count));
}

// Nothing stands between `from` and `enemy`'s aim point.
bool clearLine(eng::Engine& engine, eng::Vec3 from, const eng::SceneObject& enemy) {
    const eng::Vec3 want = aimPoint(enemy) - from;
    const float range = want.length();
    eng::RayHit hit;
    return range > 0 && engine.part<eng::Physics>().raycast(from, want * (1.f / range), range + 1, hit) &&
           hit.transform().isChildOf(enemy.transform());
}

// Where the view and the shots start: the eye and, with a firearm in hand, its muzzle.
struct Lines {
    eng::Vec3 eye;
    std::optional<eng::Vec3> muzzle;
};

// The eye sees `enemy` and a shot would reach it: a wreck the eye sees over
// still stops the bullets from a muzzle below it.
bool inSight(eng::Engine& engine, const Lines& from, const eng::SceneObject& enemy) {
    return clearLine(engine, from.eye, enemy) && (!from.muzzle || clearLine(engine, *from.muzzle, enemy));
}

}  // namespace

// --- The menu ------------------------------------------------------------------------

class Autopilot::MenuTaps {
public:
    explicit MenuTaps(const AutopilotPlan& plan) : plan_(plan) {}
    void feed(eng::Engine& engine, double time, AutopilotTally& tally);
    std::optional<std::string> stuck;

private:
    void mainPanel(MainmenuManager& menu, double time);
    void gunShop(eng::Engine& engine, MainmenuManager& menu, double time);
    void levelSelect(MainmenuManager& menu, double time, AutopilotTally& tally);
    eng::UiButton* named(const MainmenuManager& menu, int panel, const char* name) const;
    double videoWait() const { return plan_.rewardDelay + kVideoMargin; }

    const AutopilotPlan& plan_;
    Finger finger_;
    bool started_ = false;
    bool gunDone_ = false;
    bool videoAsked_ = false;
    bool unlockAsked_ = false;
};

eng::UiButton* Autopilot::MenuTaps::named(const MainmenuManager& menu, int panel, const char* name) const {
    if (panel < 0 || panel >= static_cast<int>(menu.MainmenuPanels.size())) return nullptr;
    eng::SceneObject* p = menu.MainmenuPanels[static_cast<std::size_t>(panel)].get();
    eng::Transform* t = p ? p->transform().find(name) : nullptr;
    return t ? buttonOf(&t->object()) : nullptr;
}

void Autopilot::MenuTaps::feed(eng::Engine& engine, double time, AutopilotTally& tally) {
    MainmenuManager* menu = MainmenuManager::m_instance.get();
    if (!menu || stuck) return;
    if (!started_) {
        started_ = true;
        finger_.pause(time, kReadPanel);
    }
    if (!finger_.ready(time)) return;
    switch (menu->m_currentpanel) {
        case MainmenuManager::kHome: finger_.tap(named(*menu, MainmenuManager::kHome, "Play"), time); break;
        case MainmenuManager::kMain: mainPanel(*menu, time); break;
        case MainmenuManager::kGunShop: gunShop(engine, *menu, time); break;
        case MainmenuManager::kLevelSelect: levelSelect(*menu, time, tally); break;
        case MainmenuManager::kBriefing: finger_.tap(named(*menu, MainmenuManager::kBriefing, "Play"), time); break;
        case MainmenuManager::kLoading: break;
        default: finger_.tap(buttonOf(engine.findObject("Back")), time); break;
    }
}

void Autopilot::MenuTaps::mainPanel(MainmenuManager& menu, double time) {
    // A gun video's reward selects the gun and returns here by itself.
    const bool toShop = plan_.gun && !gunDone_ && !videoAsked_;
    finger_.tap(named(menu, MainmenuManager::kMain, toShop ? "Guns Mode" : "Campaign"), time);
}

void Autopilot::MenuTaps::gunShop(eng::Engine& engine, MainmenuManager& menu, double time) {
    eng::SceneObject* select = menu.SelectGunButton.get();
    eng::SceneObject* buy = menu.BuyGunButton.get();
    if (!plan_.gun || gunDone_) {
        finger_.tap(buttonOf(engine.findObject("Back")), time);
        return;
    }
    if (menu.m_currentGun != *plan_.gun) {
        finger_.tap(named(menu, MainmenuManager::kGunShop, "Next"), time);
        return;
    }
    // Owned: select it (which returns to the main panel).
    if (select && select->activeInHierarchy()) {
        if (finger_.tap(buttonOf(select), time)) gunDone_ = true;
        return;
    }
    // Locked: buy it with gold, or ask for the one video a visit allows;
    // once that is over, leave with the gun selected before.
    const int gold = engine.store().getInt("TotalGold");
    const bool affordable = (*plan_.gun == 4 && gold >= MainmenuManager::kGun4Price) ||
                            (*plan_.gun == 5 && gold >= MainmenuManager::kGun5Price);
    if (affordable) {
        if (finger_.tap(buttonOf(buy), time)) gunDone_ = true;
        return;
    }
    if (!videoAsked_) {
        if (finger_.tap(buttonOf(buy), time)) {
            videoAsked_ = true;
            if (plan_.rewards) finger_.pause(time, videoWait());
        }
        return;
    }
    gunDone_ = true;
}

void Autopilot::MenuTaps::levelSelect(MainmenuManager& menu, double time, AutopilotTally& tally) {
    eng::SceneObject* levels = menu.LevelObj.get();
    if (!levels || plan_.level >= static_cast<int>(levels->transform().childCount())) {
        stuck = "the level select has no button for level " + std::to_string(plan_.level);
        return;
    }
    eng::SceneObject& level = levels->transform().child(static_cast<std::size_t>(plan_.level)).object();
    if (finger_.tap(buttonOf(&level), time)) {
        tally.level = level.name();
        return;
    }
    // The locked mode's lock asks for its video; any other lock waits for progress.
    eng::SceneObject* lock = menu.SurLock.get();
    const bool lockedMode = lock && lock->transform().parent() == &level.transform();
    if (lockedMode && !unlockAsked_) {
        if (finger_.tap(buttonOf(lock), time)) {
            unlockAsked_ = true;
            finger_.pause(time, plan_.rewards ? videoWait() : kBetweenTaps);
        }
        return;
    }
    stuck = lockedMode ? "level " + std::to_string(plan_.level) + " stays locked: its unlocking video was refused"
                       : "level " + std::to_string(plan_.level) + " is locked: level " +
                             std::to_string(plan_.level - 1) + " has not been completed";
}

// --- The card panel --------------------------------------------------------------------

class Autopilot::PanelTaps {
public:
    void feed(double time, AutopilotTally& tally);

private:
    Finger finger_;
    bool panelShown_ = false;
    bool cardChosen_ = false;
};

void Autopilot::PanelTaps::feed(double time, AutopilotTally& tally) {
    SkillManager* skills = SkillManager::Instance.get();
    eng::SceneObject* panel = skills ? skills->SkillSelect.get() : nullptr;
    const bool shown = panel && panel->activeInHierarchy();
    if (shown && !panelShown_) {
        finger_.pause(time, kReadPanel);
        cardChosen_ = false;
    }
    panelShown_ = shown;
    if (!shown) return;

    if (cardChosen_) {
        finger_.tap(buttonOf(skills->StartWaveBtn.get()), time);
        return;
    }
    eng::SceneObject* cards = skills->SkillParent.get();
    if (!cards) return;
    const std::size_t shownCards = cards->transform().childCount();
    for (int wanted : kCardPreference) {
        for (std::size_t slot = 0; slot < skills->curCreateSkill.size() && slot < shownCards; ++slot) {
            if (skills->curCreateSkill[slot] != wanted) continue;
            auto* card = cards->transform().child(slot).object().getComponent<SkillContent>();
            if (card && finger_.tap(card->SkillBtn.get(), time)) {
                cardChosen_ = true;
                ++tally.cardsChosen;
            }
            // The preferred card is not tappable yet: wait for it rather than take another.
            return;
        }
    }
}

// --- The briefing ------------------------------------------------------------------------

class Autopilot::BriefingTaps {
public:
    void feed(eng::Engine& engine, double time);

private:
    eng::Handle<renwu> briefing_;
    Finger finger_;
    bool looked_ = false, read_ = false;
};

void Autopilot::BriefingTaps::feed(eng::Engine& engine, double time) {
    if (engine.activeScene() != kGameScene) return;
    // The window shows from the scene's start, or never.
    if (!looked_) {
        looked_ = true;
        briefing_ = engine.findComponent<renwu>();
    }
    eng::SceneObject* window = briefing_ ? briefing_->Iamgeobj.get() : nullptr;
    if (!window || !window->activeInHierarchy()) return;
    if (!read_) {
        read_ = true;
        finger_.pause(time, kReadPanel);
    }
    eng::Transform* close = window->transform().find("Close");
    finger_.tap(close ? buttonOf(&close->object()) : nullptr, time);
}

// --- The enemies ------------------------------------------------------------------------

class Autopilot::EnemyWatch {
public:
    // Looks the scene over now and then; counts the enemies seen dying.
    void feed(eng::Engine& engine, double time, AutopilotTally& tally);
    // Which enemies are in sight from `from` (nothing between it and their aim point).
    void look(eng::Engine& engine, const Lines& from);
    // The nearest enemy in sight to `from` (a zombie before the boss), else
    // the nearest of all; the last one is kept unless another is clearly
    // nearer. `seen` tells which it was.
    eng::SceneObject* nearest(eng::Vec3 from, bool& seen);
    template <class F>
    void eachAlive(F f) const {
        for (const Enemy& e : enemies_)
            if (e.fighting) f(*e.object);
    }

private:
    struct Enemy {
        eng::Handle<eng::SceneObject> object;
        // What tells whether it is dead, taken when it is first seen.
        eng::Handle<zombie> walker;
        eng::Handle<MonsterSolider> boss;
        eng::Handle<EnemyDamageNew> health;
        bool dead = false;
        // Alive and on the field (not hidden with its level).
        bool fighting = false;
        bool inSight = false;
        // Dead by its health, or removed (as the dead are).
        bool killed() const;
    };
    std::vector<Enemy> enemies_;
    double nextSweep_ = 0;
    eng::Handle<eng::SceneObject> target_;
};

void Autopilot::EnemyWatch::feed(eng::Engine& engine, double time, AutopilotTally& tally) {
    if (time >= nextSweep_) {
        nextSweep_ = time + kSweep;
        for (const auto& o : engine.allObjects()) {
            if (!o->activeInHierarchy() || o->destroyRequested() || !isEnemy(*o)) continue;
            bool known = false;
            for (const Enemy& e : enemies_) known |= e.object.get() == o.get();
            if (!known)
                enemies_.push_back({o.get(), o->getComponent<zombie>(), o->getComponent<MonsterSolider>(),
                                    o->getComponent<EnemyDamageNew>()});
        }
    }
    for (Enemy& e : enemies_) {
        if (!e.dead && e.killed()) {
            e.dead = true;
            ++tally.kills;
        }
        const eng::SceneObject* o = e.object.get();
        e.fighting = !e.dead && o->activeInHierarchy();
    }
    std::erase_if(enemies_, [](const Enemy& e) { return !e.object; });
}

bool Autopilot::EnemyWatch::Enemy::killed() const {
    const eng::SceneObject* o = object.get();
    if (!o || o->destroyRequested()) return true;
    if (const zombie* z = walker.get()) return !z->acticon || z->curHealth <= 0;
    if (const MonsterSolider* b = boss.get()) return b->MonState == State::Death || b->curHealth <= 0;
    if (const EnemyDamageNew* h = health.get()) return h->hitPoints <= 0;
    return false;
}

void Autopilot::EnemyWatch::look(eng::Engine& engine, const Lines& from) {
    for (Enemy& e : enemies_) e.inSight = e.fighting && inSight(engine, from, *e.object);
}

eng::SceneObject* Autopilot::EnemyWatch::nearest(eng::Vec3 from, bool& seen) {
    // The boss waits while a zombie in sight still fights, so the waves are cleared.
    bool walkerInSight = false;
    for (const Enemy& e : enemies_) walkerInSight |= e.fighting && e.inSight && !e.boss;
    eng::SceneObject* best = nullptr;
    float bestDistance = 0;
    bool bestInSight = false;
    for (const Enemy& e : enemies_) {
        if (!e.fighting || (bestInSight && !e.inSight) || (walkerInSight && e.boss)) continue;
        eng::SceneObject* o = e.object.get();
        float d = eng::distance(flat(o->transform().position()), flat(from));
        if (o == target_.get()) d *= 0.7f;
        if (!best || (e.inSight && !bestInSight) || d < bestDistance) {
            best = o;
            bestDistance = d;
            bestInSight = e.inSight;
        }
    }
    target_ = best;
    seen = bestInSight;
    return best;
}

// --- The controls ------------------------------------------------------------------------

class Autopilot::Controls {
public:
    void feed(eng::Engine& engine, eng::Input& input, double time, EnemyWatch& enemies);
    // Lets go of everything held, when other hands take the controls.
    void release(eng::Input& input);

private:
    // This frame's controls.
    struct Hands {
        float lookX = 0, lookY = 0, walk = 0, strafe = 0;
        bool fire = false;
        eng::Key key = eng::Key::None;
    };
    // The player, its eye, its inventory and its looks; looked for again
    // (now and then) while one is missing, as after the player's death.
    bool see(eng::Engine& engine, double time);
    // Reload, or switch to the other firearm once this one is spent.
    void manageAmmo(const WeaponsPlayer& inventory, bool fighting, Hands& hands);
    // Turn toward `enemy`, shoot it when on target, slash it within reach.
    // True when it wants to close in on `enemy` (no rounds left).
    bool engage(eng::Engine& engine, const eng::SceneObject& enemy, double time, Hands& hands);
    // Away from the enemies crowding in; else, with the target out of sight,
    // sideways (turning back every few seconds) until it comes into view;
    // else back toward the start. The clear way that goes most that way.
    void move(eng::Engine& engine, const EnemyWatch& enemies, bool seekTarget, double time, Hands& hands);
    void slash(eng::Engine& engine, double time);
    // A grenade in hand and a crowd close enough to throw it at.
    bool crowdToThrowAt(const EnemyWatch& enemies) const;
    // The eye and the muzzle of the firearm in hand.
    Lines lines() const;
    static const ScriptWeapon* firearmIn(const WeaponsPlayer& inventory, int slot);
    static bool hasAmmo(const WeaponsPlayer& inventory, int slot);
    static bool reloading(const WeaponsPlayer& inventory);
    void apply(eng::Input& input, const Hands& hands);

    eng::Handle<eng::SceneObject> player_, eye_;
    eng::Handle<WeaponsPlayer> inventory_;
    eng::Handle<ScriptExplosives> throwables_;
    // Where the level started the player: the open ground it returns to.
    std::optional<eng::Vec3> home_;
    eng::Handle<MouseLookNew> yawLook_, pitchLook_;
    double nextSearch_ = 0, nextLook_ = 0, nextTurnBack_ = 0;
    float seekSide_ = 1;
    Hands held_;
    Finger slashFinger_;
    bool askedForSlash_ = false;
    int fullClip_ = 0;
    bool active_ = false;
    CoverPilot cover_;
};

void Autopilot::Controls::release(eng::Input& input) {
    if (!active_) return;
    input.releaseAll();
    held_ = {};
    active_ = false;
}

bool Autopilot::Controls::see(eng::Engine& engine, double time) {
    auto shown = [](const eng::SceneObject* o) { return o && o->activeInHierarchy(); };
    if (shown(player_.get()) && shown(eye_.get()) && inventory_) return true;
    if (time < nextSearch_) return false;
    nextSearch_ = time + kSweep;
    eng::SceneObject* player = engine.findWithTag(kPlayerTag);
    player_ = player;
    eye_ = engine.findWithTag(kMainCameraTag);
    inventory_ = player ? player->getComponentInChildren<WeaponsPlayer>() : nullptr;
    throwables_ = player ? player->getComponentInChildren<ScriptExplosives>() : nullptr;
    yawLook_ = player ? lookOf(*player, true) : nullptr;
    pitchLook_ = player ? lookOf(*player, false) : nullptr;
    return player_ && eye_ && inventory_;
}

void Autopilot::Controls::feed(eng::Engine& engine, eng::Input& input, double time, EnemyWatch& enemies) {
    if (!see(engine, time)) return release(input);
    active_ = true;
    if (time >= nextLook_) {
        nextLook_ = time + kSweep;
        enemies.look(engine, lines());
    }
    bool seen = false;
    eng::SceneObject* enemy = enemies.nearest(player_->transform().position(), seen);
    // The fight starts where the level put the player.
    if (!home_ && enemy) home_ = player_->transform().position();
    Hands hands;
    manageAmmo(*inventory_, enemy != nullptr, hands);
    const bool closeIn = enemy && engage(engine, *enemy, time, hands);
    // Key G pulls; the tap's release throws once the grenade is ready.
    if (hands.key == eng::Key::None && seen && crowdToThrowAt(enemies)) hands.key = eng::Key::G;
    if (!closeIn) move(engine, enemies, enemy && !seen, time, hands);
    apply(input, hands);
}

void Autopilot::Controls::manageAmmo(const WeaponsPlayer& inventory, bool fighting, Hands& hands) {
    const int bullets = inventory.bullets;
    if (bullets > fullClip_) fullClip_ = bullets;
    if (inventory.switching) return;
    const int slot = inventory.currentWeapon;
    if (!hasAmmo(inventory, slot)) {
        for (int other : {0, 1})
            if (other != slot && hasAmmo(inventory, other))
                hands.key = other == 0 ? eng::Key::Alpha1 : eng::Key::Alpha2;
        return;
    }
    if (inventory.mags > 0 && (bullets == 0 || (!fighting && bullets < fullClip_))) hands.key = eng::Key::R;
}

bool Autopilot::Controls::engage(eng::Engine& engine, const eng::SceneObject& enemy, double time, Hands& hands) {
    const WeaponsPlayer& inventory = *inventory_;
    const eng::Vec3 eyeAt = eye_->transform().position();
    const eng::Vec3 want = aimPoint(enemy) - eyeAt;
    const eng::Vec3 view = eye_->transform().forward();
    const float yawError = eng::angleDifference(yawOf(view), yawOf(want));
    const float pitchError = pitchOf(want) - pitchOf(view);
    const float yawGain = turnPerUnit(engine, yawLook_.get());
    const float pitchGain = turnPerUnit(engine, pitchLook_.get());
    hands.lookX = lookInput(yawError, yawGain);
    hands.lookY = lookInput(pitchError, pitchGain);

    // On target: within the angle half a metre spans at its range, and nothing in between.
    const float tolerance = std::fmax(1.f, degrees(std::atan2(0.25f, want.length())));
    const bool onTarget =
        std::fabs(yawError) <= tolerance && std::fabs(pitchError) <= tolerance && inSight(engine, lines(), enemy);
    // Taps, so single-shot guns fire as well as automatic ones.
    hands.fire = onTarget && inventory.bullets > 0 && !held_.fire;

    // Within the blade's reach the slash button, unless it would cut a
    // reload short (a slash stops the reload); with no rounds left, walk up to use it.
    const float gap = eng::distance(flat(enemy.transform().position()), flat(player_->transform().position()));
    if (gap < kSlashReach && std::fabs(yawError) < kSlashAngle && !reloading(inventory)) slash(engine, time);
    const bool armed = hasAmmo(inventory, 0) || hasAmmo(inventory, 1);
    if (!armed && gap > kSlashReach * 0.6f) hands.walk = 1;
    return !armed;
}

void Autopilot::Controls::move(eng::Engine& engine, const EnemyWatch& enemies, bool seekTarget, double time,
                               Hands& hands) {
    const eng::Transform& player = player_->transform();
    const eng::Vec3 at = flat(player.position());
    // Each enemy near pushes the harder the nearer it is.
    eng::Vec3 away;
    float nearest = kCrowd;
    enemies.eachAlive([&](const eng::SceneObject& enemy) {
        const eng::Vec3 from = at - flat(enemy.transform().position());
        const float d = from.length();
        if (d >= kCrowd || d <= 0) return;
        nearest = std::fmin(nearest, d);
        away = away + from * (1 / (d * d));
    });
    const eng::Vec3 forward = flat(eye_->transform().forward()).normalized();
    if (auto cover = cover_.step(engine, *player_, forward, reloading(*inventory_), time)) {
        hands.walk = cover->walk;
        hands.strafe = cover->strafe;
        return;
    }
    const eng::Vec3 right{forward.z, 0, -forward.x};
    if (time >= nextTurnBack_) {
        nextTurnBack_ = time + kSeekTurn;
        seekSide_ = -seekSide_;
    }
    // Home is open ground: fleeing leans toward it, so a crowd does not drive the player into a corner.
    const eng::Vec3 homeward =
        home_ && eng::distance(at, flat(*home_)) > kHome ? (flat(*home_) - at).normalized() : eng::Vec3{};
    eng::Vec3 wanted;
    if (nearest < kKeepAway) wanted = away.normalized() + homeward * kHomePull;
    else if (seekTarget) wanted = right * seekSide_;
    else if (nearest >= kCrowd) wanted = homeward;

    const Steps steps = clearWay(engine, player, wanted, forward);
    hands.walk = steps.walk;
    hands.strafe = steps.strafe;
}

void Autopilot::Controls::slash(eng::Engine& engine, double time) {
    // The slash button carries its cooldown bar.
    eng::ProgressBar* cooldown = inventory_->PBP.get();
    eng::Transform* button = cooldown ? cooldown->transform().parent() : nullptr;
    if (!button) return;
    // Locked, the button asks for the video; once is enough, the reward unlocks it.
    const bool unlocked = engine.store().getInt("zhanji") == 1;
    if (!unlocked && askedForSlash_) return;
    if (unlocked && cooldown->value() < 1) return;
    if (slashFinger_.tap(buttonOf(&button->object()), time)) askedForSlash_ |= !unlocked;
}

bool Autopilot::Controls::crowdToThrowAt(const EnemyWatch& enemies) const {
    if (!throwables_ || !throwables_->canPull() || inventory_->switching) return false;
    const eng::Vec3 at = flat(player_->transform().position());
    int inReach = 0;
    bool tooNear = false;
    enemies.eachAlive([&](const eng::SceneObject& enemy) {
        const float d = eng::distance(at, flat(enemy.transform().position()));
        if (d < kGrenadeSafe) tooNear = true;
        else if (d <= kGrenadeReach) ++inReach;
    });
    return !tooNear && inReach >= kGrenadeCrowd;
}

Lines Autopilot::Controls::lines() const {
    Lines l{eye_->transform().position(), std::nullopt};
    const ScriptWeapon* firearm = firearmIn(*inventory_, inventory_->currentWeapon);
    if (const eng::SceneObject* muzzle = firearm ? firearm->bulletPosition.get() : nullptr)
        l.muzzle = muzzle->transform().position();
    return l;
}

const ScriptWeapon* Autopilot::Controls::firearmIn(const WeaponsPlayer& inventory, int slot) {
    if (slot < 0 || slot >= static_cast<int>(inventory.weaponsInUse.size())) return nullptr;
    const WeaponListNew* entry = inventory.weaponsInUse[static_cast<std::size_t>(slot)].get();
    const ScriptWeapon* firearm = entry ? entry->weapon.get() : nullptr;
    return firearm && firearm->typeOfFireMode != FireModeGun::NoWeapon ? firearm : nullptr;
}

bool Autopilot::Controls::hasAmmo(const WeaponsPlayer& inventory, int slot) {
    const ScriptWeapon* firearm = firearmIn(inventory, slot);
    return firearm && (firearm->bulletsLeft > 0 || firearm->numberOfClips > 0);
}

bool Autopilot::Controls::reloading(const WeaponsPlayer& inventory) {
    const ScriptWeapon* firearm = firearmIn(inventory, inventory.currentWeapon);
    return firearm && firearm->reloading;
}

void Autopilot::Controls::apply(eng::Input& input, const Hands& hands) {
    input.setAxis(kMouseX, hands.lookX);
    input.setAxis(kMouseY, hands.lookY);
    input.setAxis(kVertical, hands.walk);
    input.setAxis(kHorizontal, hands.strafe);
    input.setButton(kFire1, hands.fire);
    // A key is a tap: down in one frame, up in the next.
    if (held_.key != eng::Key::None) input.setKey(held_.key, false);
    const eng::Key key = held_.key == eng::Key::None ? hands.key : eng::Key::None;
    if (key != eng::Key::None) input.setKey(key, true);
    held_ = hands;
    held_.key = key;
}

// --- Autopilot ------------------------------------------------------------------------------

Autopilot::Autopilot(eng::Engine& engine, AutopilotPlan plan) : engine_(engine), plan_(std::move(plan)) {
    menu_ = std::make_unique<MenuTaps>(plan_);
}

Autopilot::~Autopilot() = default;

const std::optional<std::string>& Autopilot::stuck() const { return menu_->stuck; }

void Autopilot::feed(eng::Input& input, double time) {
    if (engine_.activeScene() != scene_) {
        // A new scene: what the hands held and the eyes knew belongs to the last one.
        scene_ = engine_.activeScene();
        if (controls_ && plan_.controls) input.releaseAll();
        panel_ = std::make_unique<PanelTaps>();
        briefing_ = std::make_unique<BriefingTaps>();
        controls_ = std::make_unique<Controls>();
        enemies_ = std::make_unique<EnemyWatch>();
        objectives_ = std::make_unique<ObjectivePilot>();
        leaving_ &= scene_ != kMenuScene;
    }
    if (leaving_) {
        if (plan_.controls) input.releaseAll();
        return leave(time);
    }
    if (plan_.taps) {
        menu_->feed(engine_, time, tally_);
        panel_->feed(time, tally_);
        briefing_->feed(engine_, time);
    }
    enemies_->feed(engine_, time, tally_);
    const ObjectivePilot::Stage stage = objectives_->decide(engine_, time, tally_.vehicles);
    if (!plan_.controls) return;
    if (stage == ObjectivePilot::Stage::None) {
        objectives_->play(engine_, input, time, stage);
        controls_->feed(engine_, input, time, *enemies_);
    } else {
        controls_->release(input);
        objectives_->play(engine_, input, time, stage);
    }
}

void Autopilot::playNext(int level) {
    plan_.level = level;
    tally_ = {};
    menu_ = std::make_unique<MenuTaps>(plan_);
    leaving_ = true;
    leaveFinger_.pause(engine_.time().unscaledTime, kReadPanel);
}

void Autopilot::leave(double time) {
    const LevelManager* flow = LevelManager::m_instance.get();
    if (!flow || LevelManager::kCompletePanel >= static_cast<int>(flow->m_LevelPanels.size())) return;
    eng::SceneObject* panel = flow->m_LevelPanels[LevelManager::kCompletePanel].get();
    eng::Transform* next = panel ? panel->transform().find("Next") : nullptr;
    leaveFinger_.tap(next ? buttonOf(&next->object()) : nullptr, time);
}

}  // namespace app
