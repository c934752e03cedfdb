// The autopilot's hands for a campaign level's objectives other than the
// fight, one small stage per objective, chosen each frame from the level
// flow's record of what is met and from what the scene shows:
//
//   Drop          falling from the sky: after a moment of free fall the jump
//                 key opens the parachute; the glide turns toward the drop
//                 marker and holds the speed that lands on it
//   ToCar         on the ground, not yet in a vehicle: walks to the nearest
//                 car (a body with a seating component), faces it and
//                 presses the use key once the use hint shows with that
//                 car in front (not another in the way); walking,
//                 it goes round what stands in the way, and takes a detour
//                 when it comes no nearer for a while
//   Drive         seated, the kill target not met: drives toward the
//                 nearest of the level's soldiers (the objects tagged
//                 "Enemy" anywhere below the level's root, among its place
//                 and props) and, some way short of them (or when the car
//                 is stuck), brakes to a stop and gets out
//   ToHelicopter  the kill target met: walks to the shown helicopter and
//                 boards it the same way
//   Aboard        in the helicopter: holds it in a hover while the level
//                 completes
//
// Stage None leaves the controls to the fight (the kill objective). Only
// the input service is written: the look and move axes and the jump and
// use keys. Each vehicle it sat in is noted for the summary.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/pilot_moves.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
class CampaignSoldier;
class CarController;
class HealthControllerPlayer;
class HUDManager;
class LevelManager;
struct Levels;
class MouseLookNew;
class PlayerController;
class UseHelicopterScript;
class UseVehicleNew;
class UseVehicleNew2;
class UseVehicleScriptNew;

namespace app {

class ObjectivePilot {
public:
    enum class Stage { None, Drop, ToCar, Drive, ToHelicopter, Aboard };

    // This frame's stage; each kind of vehicle first seen taken is added to
    // `used` ("buggy", "car", "helicopter").
    Stage decide(eng::Engine& engine, double time, std::vector<std::string>& used);
    // Plays `stage` through `input`; None lets go of what it held.
    void play(eng::Engine& engine, eng::Input& input, double time, Stage stage);

private:
    struct Hands {
        float lookX = 0, lookY = 0, walk = 0, strafe = 0;
        eng::Key key = eng::Key::None;
    };
    // A seat the player can take: its kind, the body that carries the use
    // ray's target and, for the cars, the car physics that drives it.
    struct Seat {
        const char* kind = "";
        eng::Handle<eng::SceneObject> body;
        eng::Handle<CarController> car;
        eng::Handle<UseVehicleNew> buggy;
        eng::Handle<UseVehicleNew2> packageCar;
        eng::Handle<UseHelicopterScript> helicopter;
        bool taken() const;
        bool shown() const;
    };

    void look(eng::Engine& engine, double time);
    Stage stageOf(eng::Engine& engine, const Levels& level);
    void drop(eng::Engine& engine, const LevelManager& flow, double time, Hands& hands);
    void walkTo(eng::Engine& engine, const Seat& seat, double time, Hands& hands);
    // The player's use ray is on `seat`'s vehicle, as the view in front shows.
    bool facing(eng::Engine& engine, const Seat& seat) const;
    // The way to walk `toward` a goal, or a detour while pinned.
    eng::Vec3 detour(eng::Vec3 toward, double time);
    void drive(const Seat& seat, const Levels& level, double time, Hands& hands);
    const Seat* nearestShown(bool helicopter) const;
    const Seat* taken() const;
    void tapKey(eng::Key key, double time, Hands& hands);
    void apply(eng::Input& input, const Hands& hands);

    double nextLook_ = 0, nextKey_ = 0, fallSince_ = -1, stillSince_ = -1;
    // Walking: since when, and from how far, no nearer; the detour taken.
    double pinnedSince_ = -1, detourUntil_ = 0;
    float pinnedGap_ = 0;
    eng::Vec3 detourWay_;
    int detours_ = 0;
    bool dropSeen_ = false, landed_ = false, active_ = false, seatsKnown_ = false;
    eng::Handle<eng::SceneObject> player_;
    eng::Handle<PlayerController> motor_;
    eng::Handle<MouseLookNew> yawLook_;
    eng::Handle<UseVehicleScriptNew> useRay_;
    eng::Handle<HUDManager> hud_;
    std::vector<Seat> seats_;
    eng::Key heldKey_ = eng::Key::None;
};

// The fight's cover: while the firearm in hand reloads, or for a moment
// after a hit that leaves less than half the hit points, the walking gives
// way to a step behind whatever stands between the player and the alert
// soldiers' eyes (pilot::coverWay), looked over a few times a second.
class CoverPilot {
public:
    // The step this frame while cover is wanted; none otherwise.
    std::optional<pilot::Steps> step(eng::Engine& engine, const eng::SceneObject& player, eng::Vec3 forward,
                                     bool reloading, double time);

private:
    bool wanted(const eng::SceneObject& player, bool reloading, double time);

    eng::Handle<HealthControllerPlayer> health_;
    std::vector<eng::Handle<CampaignSoldier>> soldiers_;
    std::vector<eng::Vec3> eyes_;
    pilot::Steps steps_;
    double nextLook_ = 0, nextSearch_ = 0, hideUntil_ = 0;
    float hitPoints_ = 0;
};

}  // namespace app
