/*
 * Sets up the game scene in two steps: registerScenes registers the content's scenes, then the
 * game scene's index with a builder that loads "Game" and runs addCampaignPieces on the result.
 * That order matters, because addCampaignPieces looks up the LevelManager, the targets object and
 * the player instead of creating them. It moves each level's start and drop, adds a car for each
 * level and one shared helicopter, and finally gives the player what the drop and the vehicles
 * need.
 */
#include "app/campaign_level.h"

#include <string>

#include "app/scene_indices.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "player/player_controller.h"
#include "vehicles/parachute_script_new.h"
#include "vehicles/use_vehicle_script_new.h"
#include "vehicles/vehicle_parts.h"

namespace campaign_level {

namespace {

constexpr float kSkyHeight = 80, kSkyZ = -75, kDropZ = -62, kCarZ = -60, kCarBeside = 4;
constexpr eng::Vec3 kHelicopterPad{0, 0, -6};

float columnOf(int n) { return -40.f + 10.f * static_cast<float>(n); }

// The lambda captures nothing and takes the engine as its argument, so the returned template holds
// no reference that could outlive this call.
eng::Template parachuteTemplate() {
    return eng::Template("Parachute", [](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Parachute");
        o.addComponent<eng::SoundEmitter>();
        auto& chute = o.addComponent<ParachuteScriptNew>();
        chute.open = eng::makeSound("ParachuteOpen", 1);
        chute.detach = eng::makeSound("ParachuteDetach", 1);
        return o;
    });
}

// The template is built on the first call and lives until the program exits, so the reference
// given to each buggy stays valid.
const eng::Template& explosion() {
    static const eng::Template t{"Explosion", [](eng::Engine& e) -> eng::SceneObject& { return e.createObject("Explosion"); }};
    return t;
}

// Only what the player's files do not give it yet, so the scene holds once
// the game scene's own player has them.
void equipPlayer(eng::Engine& e, eng::SceneObject& player) {
    if (!player.getComponent<UseVehicleScriptNew>())
        player.addComponent<UseVehicleScriptNew>().layerMask = eng::layerBit(vehicle_parts::kVehicleLayer);
    auto& motor = player.requireComponent<PlayerController>();
    if (!motor.parachuteBone) motor.parachuteBone = &vehicle_parts::child(e, "Parachute Bone", player, {0, 1, 0});
    if (!motor.parachuteTemplate) motor.parachuteTemplate = parachuteTemplate();
}

}  // namespace

void addCampaignPieces(eng::Engine& e) {
    eng::Engine::BuildScope scope(e);
    LevelManager& flow = *e.findComponent<LevelManager>();
    eng::Transform& targets = game_content::at(e, "Campaign Targets").transform();
    // Relies on m_levels holding at least kCampaignLevels entries whose PlayerPos and DropPos are
    // already set.
    for (int n = 0; n < app::kCampaignLevels; ++n) {
        Levels& level = flow.m_levels[static_cast<std::size_t>(n)];
        const float x = columnOf(n);
        level.FlyAnimation = true;
        level.PlayerPos->transform().setPosition({x, kSkyHeight, kSkyZ});
        level.DropPos->transform().setPosition({x, 0, kDropZ});
        // Level 2 has its column at x = -20, so its drop is at (-20, 0, -62) and its car at (-16,
        // 0, -60).
        vehicle_parts::Buggy car = vehicle_parts::spawnBuggy(e, {x + kCarBeside, 0, kCarZ}, explosion());
        car.root->setName("Level " + std::to_string(n) + " Car");
        car.root->transform().setParent(&targets);
    }
    vehicle_parts::Helicopter heli = vehicle_parts::spawnHelicopter(e, kHelicopterPad);
    heli.root->transform().setParent(&targets);
    heli.root->setActive(false);
    flow.m_HeliObj = heli.root;
    equipPlayer(e, game_content::at(e, "PlayerController"));
}

void registerScenes(eng::Engine& engine) {
    game_content::content().registerScenes(engine);
    engine.registerScene(app::kGameScene, "Game", [](eng::Engine& e) {
        game_content::content().buildScene(e, "Game");
        addCampaignPieces(e);
    });
}

}  // namespace campaign_level
