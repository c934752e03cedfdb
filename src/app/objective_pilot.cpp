#include "app/objective_pilot.h"

#include <algorithm>
#include <cmath>

#include "app/pilot_moves.h"
#include "enemies/campaign_soldier.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "player/health_controller_player.h"
#include "player/mouse_look_new.h"
#include "player/player_controller.h"
#include "vehicles/car_controller.h"
#include "vehicles/use_helicopter_script.h"
#include "vehicles/use_vehicle_new.h"
#include "vehicles/use_vehicle_new2.h"
#include "vehicles/use_vehicle_script_new.h"

namespace app {

using namespace pilot;

namespace {

const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kHorizontal{"Horizontal"}, kVertical{"Vertical"},
    kFire1{"Fire1"}, kEnemyTag{"Enemy"};

// How often the scene is looked over for the player (the seats are looked for once).
constexpr double kSweep = 0.25;
// Falling with more air than this below is a drop; the parachute is tried
// after this long in the air (the motor wants more than a second).
constexpr float kDropAir = 3;
constexpr double kFreeFall = 1.3;
// The glide: forward speed 4 + 8 × "Vertical", sinking at 10 m/s.
constexpr float kGlideBase = 4, kGlidePerInput = 8, kSink = 10;
// Driving: the car stops this far short of the nearest enemy, cruises at
// this speed, steers fully at this many degrees off, and is left once slower
// than the hand brake's limit.
constexpr float kStopShort = 20, kCruise = 10, kFullSteer = 25, kStill = 0.5f;
// A car that will not move under full throttle this long is stuck: out, and on foot from there.
constexpr double kStuck = 3;
// On foot: having come less than kBudged metres nearer in kPinned seconds,
// the walk takes a detour (a quarter turn, the other way each time, or back)
// for kDetour seconds.
constexpr float kBudged = 0.3f;
constexpr double kPinned = 1.5, kDetour = 1.5;
// Cover: hurt below this share of the hit points, a hit sends it behind
// cover for kHurtHide seconds; the soldiers' eyes are this high above their feet.
constexpr float kHurt = 0.5f, kSoldierEye = 1.4f;
constexpr double kHurtHide = 2.5;

// The nearest standing enemy below `place` (a level holds its ground and
// props beside its defenders), by flat distance from `from`, with that
// distance; an enemy's tagged parts count as the enemy.
const eng::Transform* nearestDefender(const eng::Transform& place, eng::Vec3 from, float& gap) {
    const eng::Transform* best = nullptr;
    for (std::size_t i = 0; i < place.childCount(); ++i) {
        const eng::Transform& c = place.child(i);
        if (!c.object().activeInHierarchy() || c.object().destroyRequested()) continue;
        float d = 0;
        const eng::Transform* found = c.object().hasTag(kEnemyTag) ? &c : nearestDefender(c, from, d);
        if (found == &c) d = eng::distance(flat(c.position()), flat(from));
        if (found && (!best || d < gap)) {
            best = found;
            gap = d;
        }
    }
    return best;
}

float ahead(const eng::Transform& t, eng::Vec3 at) {
    return eng::angleDifference(yawOf(t.forward()), yawOf(flat(at - t.position())));
}

}  // namespace

bool ObjectivePilot::Seat::taken() const {
    if (const UseVehicleNew* s = buggy.get()) return s->inCar;
    if (const UseVehicleNew2* s = packageCar.get()) return s->inCar;
    if (const UseHelicopterScript* s = helicopter.get()) return s->inCar;
    return false;
}

bool ObjectivePilot::Seat::shown() const {
    const eng::SceneObject* b = body.get();
    return b && b->activeInHierarchy() && !b->destroyRequested();
}

void ObjectivePilot::look(eng::Engine& engine, double time) {
    if (time < nextLook_) return;
    nextLook_ = time + kSweep;
    const LevelManager* flow = LevelManager::m_instance.get();
    eng::SceneObject* player = flow ? flow->m_Player.get() : nullptr;
    if (player != player_.get()) {
        player_ = player;
        motor_ = player ? player->getComponent<PlayerController>() : nullptr;
        yawLook_ = player ? lookOf(*player, true) : nullptr;
        useRay_ = player ? player->getComponentInChildren<UseVehicleScriptNew>() : nullptr;
    }
    if (!hud_) hud_ = engine.findComponent<HUDManager>();
    std::erase_if(seats_, [](const Seat& s) { return !s.body; });
    if (seatsKnown_) return;
    // The scene's vehicles, hidden ones too (the helicopter shows late; the
    // player sits in one while away), looked over once: they are placed, not made.
    seatsKnown_ = true;
    for (const auto& o : engine.allObjects()) {
        if (o->destroyRequested()) continue;
        for (UseVehicleNew* s : o->getComponents<UseVehicleNew>())
            if (eng::SceneObject* body = s->vehicleScript.get())
                seats_.push_back({"buggy", body, body->getComponent<CarController>(), s, {}, {}});
        for (UseVehicleNew2* s : o->getComponents<UseVehicleNew2>())
            seats_.push_back({"car", o.get(), s->CarScript, {}, s, {}});
        for (UseHelicopterScript* s : o->getComponents<UseHelicopterScript>())
            if (eng::SceneObject* body = s->vehicleScript.get()) seats_.push_back({"helicopter", body, {}, {}, {}, s});
    }
}

const ObjectivePilot::Seat* ObjectivePilot::taken() const {
    for (const Seat& s : seats_)
        if (s.taken()) return &s;
    return nullptr;
}

const ObjectivePilot::Seat* ObjectivePilot::nearestShown(bool helicopter) const {
    const eng::SceneObject* player = player_.get();
    if (!player) return nullptr;
    const Seat* best = nullptr;
    float bestDistance = 0;
    for (const Seat& s : seats_) {
        if (!s.shown() || (s.helicopter.get() != nullptr) != helicopter) continue;
        const float d = eng::distance(s.body->transform().position(), player->transform().position());
        if (!best || d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    return best;
}

ObjectivePilot::Stage ObjectivePilot::decide(eng::Engine& engine, double time, std::vector<std::string>& used) {
    look(engine, time);
    LevelManager* flow = LevelManager::m_instance.get();
    const Levels* level =
        flow && LevelManager::m_CurrentLevel != LevelManager::kWaveLevel ? flow->currentLevel() : nullptr;
    if (!level) return Stage::None;
    if (const Seat* s = taken(); s && std::find(used.begin(), used.end(), s->kind) == used.end())
        used.push_back(s->kind);
    return stageOf(engine, *level);
}

ObjectivePilot::Stage ObjectivePilot::stageOf(eng::Engine& engine, const Levels& level) {
    if (const Seat* s = taken()) return s->helicopter ? Stage::Aboard : Stage::Drive;
    const eng::SceneObject* player = player_.get();
    const PlayerController* motor = motor_.get();
    if (!player || !player->activeInHierarchy() || !motor) return Stage::None;
    if (level.FlyAnimation && !landed_) {
        eng::RayHit below;
        const bool high =
            !engine.part<eng::Physics>().raycast(player->transform().position(), eng::Vec3::down(), kDropAir, below);
        if (!motor->grounded && (high || dropSeen_)) {
            dropSeen_ = true;
            return Stage::Drop;
        }
        landed_ = dropSeen_;
    }
    if (!level.GetinCar && nearestShown(false)) return Stage::ToCar;
    if (!level.GoCity) return Stage::None;
    if (!level.GetHeli && nearestShown(true)) return Stage::ToHelicopter;
    return Stage::None;
}

void ObjectivePilot::play(eng::Engine& engine, eng::Input& input, double time, Stage stage) {
    if (stage == Stage::None) {
        if (active_) input.releaseAll();
        active_ = false;
        heldKey_ = eng::Key::None;
        fallSince_ = -1;
        stillSince_ = -1;
        return;
    }
    active_ = true;
    Hands hands;
    LevelManager* flow = LevelManager::m_instance.get();
    switch (stage) {
        case Stage::Drop: drop(engine, *flow, time, hands); break;
        case Stage::ToCar: walkTo(engine, *nearestShown(false), time, hands); break;
        case Stage::Drive: drive(*taken(), *flow->currentLevel(), time, hands); break;
        case Stage::ToHelicopter: walkTo(engine, *nearestShown(true), time, hands); break;
        // Pulling down eases the lift toward the weight: a hover rather than a climb.
        case Stage::Aboard: hands.walk = -1; break;
        default: break;
    }
    if (stage != Stage::Drop) fallSince_ = -1;
    if (stage != Stage::Drive) stillSince_ = -1;
    if (stage != Stage::ToCar && stage != Stage::ToHelicopter) pinnedSince_ = -1;
    apply(input, hands);
}

void ObjectivePilot::drop(eng::Engine& engine, const LevelManager& flow, double time, Hands& hands) {
    const PlayerController& motor = *motor_;
    const eng::Transform& player = player_->transform();
    if (fallSince_ < 0) fallSince_ = time;
    if (!motor.parachute && time - fallSince_ > kFreeFall) tapKey(eng::Key::Space, time, hands);
    const eng::SceneObject* marker = flow.m_Droplocation.get();
    if (!marker) return;
    // Face the marker, and hold the speed that covers the way to it in the time left to fall.
    const eng::Vec3 at = marker->transform().position();
    const float off = ahead(player, at);
    hands.lookX = lookInput(off, turnPerUnit(engine, yawLook_.get()));
    eng::RayHit below;
    const float height =
        engine.part<eng::Physics>().raycast(player.position(), eng::Vec3::down(), 1000, below) ? below.distance : 1000;
    const float along = eng::distance(flat(at), flat(player.position())) * std::cos(off / degrees(1));
    const float wanted = along / std::max(height / kSink, 0.5f);
    hands.walk = eng::clamp((wanted - kGlideBase) / kGlidePerInput, -1.f, 1.f);
}

void ObjectivePilot::walkTo(eng::Engine& engine, const Seat& seat, double time, Hands& hands) {
    const eng::Transform& player = player_->transform();
    const eng::Transform& body = seat.body->transform();
    hands.lookX = lookInput(ahead(player, body.position()), turnPerUnit(engine, yawLook_.get()));
    // The use hint shows once the use ray is on a vehicle: this one, or another in the way.
    if (const HUDManager* hud = hud_.get(); hud && hud->ShowInfo && facing(engine, seat)) {
        tapKey(eng::Key::E, time, hands);
        return;
    }
    const eng::Vec3 forward = flat(player.forward()).normalized();
    const eng::Vec3 toward = flat(body.position() - player.position());
    const Steps steps = clearWay(engine, player, detour(toward, time), forward, &body);
    hands.walk = steps.walk;
    hands.strafe = steps.strafe;
}

bool ObjectivePilot::facing(eng::Engine& engine, const Seat& seat) const {
    const UseVehicleScriptNew* ray = useRay_.get();
    if (!ray) return true;
    const eng::Transform& from = ray->transform();
    eng::RayHit hit;
    return engine.part<eng::Physics>().raycast(from.position(), from.forward(), ray->maxRayDistance, hit,
                                               ray->layerMask) &&
           hit.transform().isChildOf(seat.body->transform());
}

eng::Vec3 ObjectivePilot::detour(eng::Vec3 toward, double time) {
    if (time < detourUntil_) return detourWay_;
    const float gap = toward.length();
    if (pinnedSince_ < 0 || gap < pinnedGap_ - kBudged) {
        pinnedSince_ = time;
        pinnedGap_ = gap;
        return toward;
    }
    if (time - pinnedSince_ < kPinned) return toward;
    // Pinned: a quarter turn left, then right, then straight back, and round again.
    const eng::Vec3 right{toward.z, 0, -toward.x};
    const eng::Vec3 ways[] = {right * -1.f, right, toward * -1.f};
    detourWay_ = ways[detours_++ % 3];
    detourUntil_ = time + kDetour;
    pinnedSince_ = -1;
    return detourWay_;
}

void ObjectivePilot::drive(const Seat& seat, const Levels& level, double time, Hands& hands) {
    const CarController* car = seat.car.get();
    const eng::Transform& body = seat.body->transform();
    // The town is where the level's enemies still stand.
    float gap = 0;
    const eng::Transform* town =
        level.EnemyObj ? nearestDefender(level.EnemyObj->transform(), body.position(), gap) : nullptr;
    const float speed = car ? car->vSpeed : 0;
    if (speed > kStill) stillSince_ = -1;
    else if (stillSince_ < 0) stillSince_ = time;
    const bool stuck = stillSince_ >= 0 && time - stillSince_ > kStuck;
    if (!car || !town || gap < kStopShort || level.GoCity || stuck) {
        // Brake to a stop, then out.
        if (speed > kStill) hands.walk = -1;
        else tapKey(eng::Key::E, time, hands);
        return;
    }
    hands.strafe = eng::clamp(ahead(body, town->position()) / kFullSteer, -1.f, 1.f);
    hands.walk = speed < kCruise ? 1.f : 0.f;
}

void ObjectivePilot::tapKey(eng::Key key, double time, Hands& hands) {
    if (time < nextKey_) return;
    nextKey_ = time + kBetweenTaps;
    hands.key = key;
}

void ObjectivePilot::apply(eng::Input& input, const Hands& hands) {
    input.setAxis(kMouseX, hands.lookX);
    input.setAxis(kMouseY, hands.lookY);
    input.setAxis(kVertical, hands.walk);
    input.setAxis(kHorizontal, hands.strafe);
    input.setButton(kFire1, false);
    // A key is a tap: down in one frame, up in the next.
    if (heldKey_ != eng::Key::None) {
        input.setKey(heldKey_, false);
        heldKey_ = eng::Key::None;
    } else if (hands.key != eng::Key::None) {
        input.setKey(hands.key, true);
        heldKey_ = hands.key;
    }
}

std::optional<Steps> CoverPilot::step(eng::Engine& engine, const eng::SceneObject& player, eng::Vec3 forward,
                                      bool reloading, double time) {
    if (soldiers_.empty() && time >= nextSearch_) {
        // The level's soldiers show a moment after it starts.
        nextSearch_ = time + 1;
        for (CampaignSoldier* s : engine.findComponents<CampaignSoldier>()) soldiers_.emplace_back(s);
    }
    if (soldiers_.empty() || !wanted(player, reloading, time)) return std::nullopt;
    if (time >= nextLook_) {
        nextLook_ = time + kSweep;
        eyes_.clear();
        for (const auto& h : soldiers_)
            if (const CampaignSoldier* s = h.get(); s && s->alive && s->alert && s->object().activeInHierarchy())
                eyes_.push_back(s->transform().position() + eng::Vec3{0, kSoldierEye, 0});
        steps_ = coverWay(engine, player.transform(), eyes_, forward);
    }
    return steps_;
}

bool CoverPilot::wanted(const eng::SceneObject& player, bool reloading, double time) {
    if (!health_ || &health_->object() != &player) health_ = player.getComponent<HealthControllerPlayer>();
    if (const HealthControllerPlayer* h = health_.get()) {
        if (h->hitPoints < hitPoints_ && h->hitPoints < h->maximumHitPoints * kHurt) hideUntil_ = time + kHurtHide;
        hitPoints_ = h->hitPoints;
    }
    return reloading || time < hideUntil_;
}

}  // namespace app
