#include "app/autopilot.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "enemies/monster_solider.h"
#include "enemies/zombie.h"
#include "flow/skill_manager.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"
#include "weapons/script_weapon.h"
#include "weapons/weapon_list_new.h"
#include "weapons/weapons_player.h"

namespace app {

namespace {

const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kHorizontal{"Horizontal"}, kVertical{"Vertical"},
    kFire1{"Fire1"};
const eng::Name kPlayerTag{"Player"}, kMainCameraTag{"MainCamera"}, kEnemyTag{"Enemy"}, kHitBoxTag{"HitBox"};

// A person's pace: reading a panel before tapping it, and how often the eyes sweep the arena.
constexpr double kReadPanel = 0.8, kReadStart = 0.5, kSweep = 0.25;
// The largest look input of one frame: a quick swipe.
constexpr float kMaxLook = 1.5f;
// Closer than this on the ground plane, the autopilot backs away.
constexpr float kKeepAway = 3.5f;
// The slash's reach (the blade reaches 3 m from the eye) and how squarely the enemy must stand before it.
constexpr float kSlashReach = 2.5f, kSlashAngle = 20;
// A person does not hammer the slash button while it refills.
constexpr double kSlashPause = 0.5;
// Backing away: how far ahead a way must be clear, looked for at knee height.
constexpr float kClearance = 2, kKneeBelowCentre = 0.5f;
// The card preferred first: more health, health per kill, one rescue, damage, speed, explosions.
constexpr int kCardPreference[] = {0, 1, 5, 3, 4, 2};

float degrees(float radians) { return radians * 57.2957795f; }
float yawOf(eng::Vec3 d) { return degrees(std::atan2(d.x, d.z)); }
float pitchOf(eng::Vec3 d) { return degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))); }
eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

bool isAlive(const eng::SceneObject& o) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return false;
    if (const auto* z = o.getComponent<zombie>()) return z->acticon && z->curHealth > 0;
    if (const auto* boss = o.getComponent<MonsterSolider>()) return boss->MonState != State::Death && boss->curHealth > 0;
    return true;
}

bool isEnemy(const eng::SceneObject& o) {
    return o.hasTag(kEnemyTag) || o.getComponent<zombie>() || o.getComponent<MonsterSolider>();
}

// Where to shoot: the middle of the hit boxes the enemy carries, else a metre above its origin.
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

eng::Vec3 aimPoint(const eng::SceneObject& enemy) {
    eng::Vec3 sum;
    int count = 0;
    addHitBoxes(enemy.transform(), sum, count);
    if (count == 0) return enemy.transform().position() + eng::Vec3::up();
    return sum * (1.f / static_cast<float>(count));
}

// Degrees the view turns for one unit of look input this frame, by the look of that axis.
float turnPerUnit(eng::Engine& engine, const eng::SceneObject& holder, MouseLookNew::RotationAxes axis) {
    for (const auto* look : holder.getComponentsInChildren<MouseLookNew>()) {
        if (look->axes != axis || !look->FirstCamera || !look->HUD) continue;
        const float perFrame = axis == MouseLookNew::RotationAxes::MouseX ? 30.f : 60.f;
        return look->FirstCamera->fieldOfView * look->HUD->sensitivity * engine.time().timeScale / perFrame;
    }
    return 0;
}

}  // namespace

// --- Autopilot ------------------------------------------------------------------

Autopilot::Autopilot(eng::Engine& engine, AutopilotPlan plan) : engine_(engine), plan_(std::move(plan)) {}

void Autopilot::feed(eng::Input& input, double time) {
    if (engine_.activeScene() != scene_) {
        scene_ = engine_.activeScene();
        panel_ = {};
        controls_ = {};
    }
    panel_.feed(engine_, time, tally_);
    if (plan_.controls) controls_.feed(engine_, input, time, tally_);
}

bool Autopilot::Finger::tap(eng::UiButton* button, double time) {
    if (!button || time < notBefore_) return false;
    return button->click();
}

// --- The card panel -------------------------------------------------------------------

void Autopilot::PanelTaps::feed(eng::Engine& engine, double time, AutopilotTally& tally) {
    SkillManager* skills = SkillManager::Instance.get();
    eng::SceneObject* panel = skills ? skills->SkillSelect.get() : nullptr;
    const bool shown = panel && panel->activeInHierarchy();
    if (shown && !panelShown_) {
        finger_.pause(time, kReadPanel);
        cardChosen_ = false;
    }
    panelShown_ = shown;
    if (!shown) return;

    if (!cardChosen_) {
        eng::SceneObject* cards = skills->SkillParent.get();
        if (!cards) return;
        for (int wanted : kCardPreference) {
            for (std::size_t slot = 0; slot < skills->curCreateSkill.size(); ++slot) {
                if (skills->curCreateSkill[slot] != wanted || slot >= cards->transform().childCount()) continue;
                auto* card = cards->transform().child(slot).object().getComponent<SkillContent>();
                if (card && finger_.tap(card->SkillBtn.get(), time)) {
                    cardChosen_ = true;
                    ++tally.cardsChosen;
                    finger_.pause(time, kReadStart);
                }
                if (cardChosen_ || card) break;
            }
            if (cardChosen_) break;
        }
        return;
    }
    eng::SceneObject* start = skills->StartWaveBtn.get();
    if (start && finger_.tap(start->getComponent<eng::UiButton>(), time)) ++tally.wavesStarted;
}

// --- The controls ---------------------------------------------------------------------

void Autopilot::Controls::lookForEnemies(eng::Engine& engine) {
    for (const auto& o : engine.allObjects()) {
        if (!o->activeInHierarchy() || o->destroyRequested() || !isEnemy(*o)) continue;
        bool known = false;
        for (const Enemy& e : enemies_) known |= e.object.get() == o.get();
        if (!known) enemies_.push_back({o.get(), true});
    }
}

eng::SceneObject* Autopilot::Controls::nearestEnemy(eng::Vec3 from, AutopilotTally& tally) {
    eng::SceneObject* best = nullptr;
    float bestDistance = 0;
    for (Enemy& e : enemies_) {
        eng::SceneObject* o = e.object.get();
        const bool alive = o && isAlive(*o);
        if (e.alive && !alive && o) ++tally.kills;
        e.alive = alive;
        if (!alive) continue;
        float d = eng::distance(flat(o->transform().position()), flat(from));
        // Keep the current target unless another is clearly nearer.
        if (o == target_.get()) d *= 0.7f;
        if (!best || d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    std::erase_if(enemies_, [](const Enemy& e) { return !e.object; });
    return best;
}

void Autopilot::Controls::release(eng::Input& input) {
    if (!active_) return;
    input.releaseAll();
    held_ = {};
    active_ = false;
}

void Autopilot::Controls::feed(eng::Engine& engine, eng::Input& input, double time, AutopilotTally& tally) {
    eng::SceneObject* player = engine.findWithTag(kPlayerTag);
    eng::SceneObject* eye = engine.findWithTag(kMainCameraTag);
    auto* inventory = player ? player->getComponentInChildren<WeaponsPlayer>() : nullptr;
    if (!player || !eye || !inventory) return release(input);
    active_ = true;

    if (time >= nextLook_) {
        lookForEnemies(engine);
        nextLook_ = time + kSweep;
    }
    eng::SceneObject* enemy = nearestEnemy(player->transform().position(), tally);
    target_ = enemy;

    Hands hands;
    manageAmmo(*inventory, enemy != nullptr, hands);
    if (enemy) engage(engine, *player, *eye, *enemy, *inventory, time, hands);
    apply(input, hands);
}

void Autopilot::Controls::manageAmmo(const WeaponsPlayer& inventory, bool fighting, Hands& hands) {
    const int bullets = inventory.bullets;
    if (bullets > fullClip_) fullClip_ = bullets;
    if (inventory.switching) return;
    const int slot = inventory.currentWeapon;
    if (!hasAmmo(inventory, slot)) {
        // The other firearm, if it has rounds left.
        for (int other : {0, 1})
            if (other != slot && hasAmmo(inventory, other)) hands.key = other == 0 ? eng::Key::Alpha1 : eng::Key::Alpha2;
        return;
    }
    if (inventory.mags > 0 && (bullets == 0 || (!fighting && bullets < fullClip_))) hands.key = eng::Key::R;
}

void Autopilot::Controls::engage(eng::Engine& engine, const eng::SceneObject& player, const eng::SceneObject& eye,
                                 const eng::SceneObject& enemy, const WeaponsPlayer& inventory, double time,
                                 Hands& hands) {
    const eng::Vec3 eyeAt = eye.transform().position();
    const eng::Vec3 want = aimPoint(enemy) - eyeAt;
    const eng::Vec3 view = eye.transform().forward();
    const float yawError = eng::deltaAngle(yawOf(view), yawOf(want));
    const float pitchError = pitchOf(want) - pitchOf(view);
    const float yawGain = turnPerUnit(engine, player, MouseLookNew::RotationAxes::MouseX);
    const float pitchGain = turnPerUnit(engine, player, MouseLookNew::RotationAxes::MouseY);
    hands.lookX = yawGain > 0 ? eng::clamp(yawError / yawGain, -kMaxLook, kMaxLook) : 0.f;
    hands.lookY = pitchGain > 0 ? eng::clamp(pitchError / pitchGain, -kMaxLook, kMaxLook) : 0.f;

    // On target: within the angle a hit box of half a metre spans, and nothing in between.
    const float range = want.length();
    const float tolerance = std::fmax(1.f, degrees(std::atan2(0.25f, range)));
    bool onTarget = std::fabs(yawError) <= tolerance && std::fabs(pitchError) <= tolerance;
    if (onTarget) {
        eng::RayHit hit;
        if (engine.physics().raycast(eyeAt, want * (1.f / range), range + 1, hit))
            onTarget = hit.transform().isChildOf(enemy.transform());
    }
    const bool armed = hasAmmo(inventory, inventory.currentWeapon) || hasAmmo(inventory, 1 - inventory.currentWeapon);
    // Taps, so single-shot guns fire as well as automatic ones.
    hands.fire = onTarget && inventory.bullets > 0 && !held_.fire;

    // Within the blade's reach the slash button, unless it would cut a reload
    // short; with no rounds left, walk up to use it.
    const float gap = eng::distance(flat(enemy.transform().position()), flat(player.transform().position()));
    if (gap < kSlashReach && std::fabs(yawError) < kSlashAngle && !reloading(inventory))
        slash(engine, inventory, time);
    if (!armed) hands.walk = gap > kSlashReach * 0.6f ? 1.f : 0.f;
    else if (gap < kKeepAway) stepAway(engine, player, eye, hands);
}

void Autopilot::Controls::stepAway(eng::Engine& engine, const eng::SceneObject& player, const eng::SceneObject& eye,
                                   Hands& hands) {
    // Straight back, else back and aside, else aside: the first way a short
    // ray at knee height finds clear.
    static constexpr eng::Vec2 kWays[] = {{0, -1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-1, 0}, {1, 0}};
    const eng::Vec3 forward = flat(eye.transform().forward()).normalized();
    const eng::Vec3 right{forward.z, 0, -forward.x};
    const eng::Vec3 knee = player.transform().position() - eng::Vec3{0, kKneeBelowCentre, 0};
    eng::RayHit hit;
    for (eng::Vec2 way : kWays) {
        const eng::Vec3 direction = right * way.x + forward * way.y;
        if (engine.physics().raycast(knee, direction, kClearance, hit) && !hit.transform().isChildOf(player.transform()))
            continue;
        hands.strafe = way.x;
        hands.walk = way.y;
        return;
    }
}

bool Autopilot::Controls::reloading(const WeaponsPlayer& inventory) {
    const ScriptWeapon* firearm = firearmIn(inventory, inventory.currentWeapon);
    return firearm && firearm->reloading;
}

void Autopilot::Controls::slash(eng::Engine& engine, const WeaponsPlayer& inventory, double time) {
    eng::ProgressBar* cooldown = inventory.PBP.get();
    eng::Transform* button = cooldown ? cooldown->transform().parent() : nullptr;
    if (!button) return;
    // Locked, the button asks for the video once; the reward unlocks it.
    const bool unlocked = engine.store().getInt("zhanji") == 1;
    if (!unlocked && askedForSlash_) return;
    if (unlocked && cooldown->value() < 1) return;
    if (slashFinger_.tap(button->object().getComponent<eng::UiButton>(), time)) {
        askedForSlash_ |= !unlocked;
        slashFinger_.pause(time, kSlashPause);
    }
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

}  // namespace app
