/*
 * Assembles the scene that holds every level at once, so starting a level means switching objects
 * on rather than loading them. The level flow is created first and sized to one record per level;
 * the environment, the campaign levels and the wave level then each fill in their part of it. Most
 * of what is built is recorded twice, in the flow, which runs the levels, and in the returned
 * GameScene, which callers read. The display comes last, because it needs the flow, the player and
 * the spawner to exist already.
 */
#include "content/game_scene.h"

#include <string>

#include "content/child_object.h"
#include "game/damage.h"
#include "combat/enemy_damage_new.h"
#include "content/combat_templates.h"
#include "content/game_scenes.h"
#include "enemies/campaign_soldier.h"
#include "enemies/enemy_sences.h"
#include "engine/engine.h"
#include "flow/level_manager.h"
#include "flow/off_screen_indicator.h"

namespace content {

namespace {

using eng::Handle;
using eng::SceneObject;

// --- The campaign ------------------------------------------------------------------------------

// Level n's start on the town's south side, its enemies ahead of it.
eng::Vec3 startOf(int n) { return {-40.f + 10.f * static_cast<float>(n), 1.02f, -50}; }

void buildEnvironment(eng::Engine& e, SceneObject& env) {
    // The box is centred on its position and 1 thick, so placing it at -0.5 puts its top at height
    // 0. The other pieces are lifted by half their own height for the same reason: 3 for the
    // building, 1.5 for the shed, 0.75 for the wreck.
    e.spawn(makePanelTemplate("Ground", tag::Concrete, {160, 1, 160}), {0, -0.5f, 0}, {}, &env.transform());
    const eng::Template house = makePanelTemplate("Building", tag::Concrete, {8, 6, 8});
    const eng::Template shed = makePanelTemplate("Shed", tag::Wood, {4, 3, 4});
    const eng::Template wreck = makePanelTemplate("Car Wreck", tag::Metal, {2, 1.5f, 4});
    for (int i = 0; i < 4; ++i) {
        // Columns stand at x = -45, -15, 15 and 45. The last shed lands at 57, still well inside
        // the ground, which reaches 80 either way.
        const float x = -45.f + 30.f * static_cast<float>(i);
        e.spawn(house, {x, 3, 20}, {}, &env.transform());
        e.spawn(shed, {x + 12, 1.5f, 0}, {}, &env.transform());
        e.spawn(wreck, {x + 6, 0.75f, -35}, {}, &env.transform());
    }
}

eng::Template soldierTemplate() {
    EnemySettings s;
    s.hitPoints = 100;
    return makeEnemyTemplate(s, [](SceneObject& root) {
        root.addComponent<CampaignSoldier>();
        // The eyes: the eye a unit above, in the head; sight as far as the
        // sphere reaches. The sphere is on the layer rays ignore, so bullets pass it.
        SceneObject& senses = child(root.engine(), "Senses", root, {0, 0.7f, 0});
        senses.setLayer(eng::kIgnoreRaysLayer);
        auto& sight = senses.addComponent<eng::SphereCollider>();
        // As a trigger the sphere reports what enters it without blocking movement.
        sight.setTrigger(true);
        sight.setRadius(25);
        senses.addComponent<EnemySences>();
    });
}

// Level n's start and drop points and its enemies, inactive until it starts.
void buildCampaignLevel(eng::Engine& e, SceneObject& targets, int n, const LevelInfo& info, const eng::Template& soldier,
                        Levels& record, GameScene& scene) {
    const std::string prefix = "Level " + std::to_string(n);
    const eng::Vec3 start = startOf(n);
    SceneObject& startPoint = child(e, prefix + " Start", targets, start);
    SceneObject& drop = child(e, prefix + " Drop", targets, {start.x, 0, start.z + 10});
    SceneObject& enemies = child(e, prefix + " Enemies", targets);
    for (int k = 0; k < info.enemies; ++k) {
        // Soldiers stand in rows of five, 3 apart and centred on the start's x, with each further
        // row 4 deeper. With the start at x = -40, soldier 0 is at -46, soldier 4 at -34, and
        // soldier 5 begins the second row at -46 again.
        const eng::Vec3 at{start.x - 6.f + 3.f * static_cast<float>(k % 5), 0, start.z + 25.f + 4.f * static_cast<float>(k / 5)};
        SceneObject& s = e.spawn(soldier, at, eng::Quat::euler(0, 180, 0), &enemies.transform());
        s.setName(game_parts::kCampaignEnemy);
    }
    // One switch on the group covers all its soldiers, so the flow needs no list of them.
    enemies.setActive(false);
    scene.campaignEnemies.emplace_back(&enemies);

    record.EnemyKills = info.enemyKills;
    record.EnemyObj = &enemies;
    record.MissionStatements.assign(info.statements.begin(), info.statements.end());
    record.PlayerPos = &startPoint;
    record.DropPos = &drop;
}

// Puts every object the wave level made at the root, but the player, under `waveRoot`.
void gatherWaveObjects(eng::Engine& e, std::size_t firstObject, SceneObject& waveRoot, const SceneObject& player) {
    std::vector<SceneObject*> roots;
    const auto& objects = e.allObjects();
    // Only parentless objects are picked, since children follow their root and keep their place in
    // its hierarchy. The search relies on new objects being appended to the engine's list, so that
    // everything from firstObject on belongs to the wave level.
    for (std::size_t i = firstObject; i < objects.size(); ++i)
        if (!objects[i]->transform().parent() && objects[i].get() != &player) roots.push_back(objects[i].get());
    for (SceneObject* o : roots) o->transform().setParent(&waveRoot.transform());
}

}  // namespace

GameScene buildGameScene(eng::Engine& e, const GameSceneSettings& settings) {
    eng::Engine::BuildScope scope(e);
    GameScene scene;
    // First, so its creation step sets what the selection reads in its own.
    auto& flow = e.createObject(game_parts::kLevelManager).addComponent<LevelManager>();
    scene.flow = &flow;
    const std::vector<LevelInfo>& levels = levelInfos();
    // Sized before the loop below hands out references to single records; growing the list later
    // could leave such a reference dangling. Nine campaign levels and the wave level make ten
    // records, so index 9 is the last valid one.
    flow.m_levels.resize(levels.size());

    SceneObject& env = e.createObject(game_parts::kEnvironment);
    buildEnvironment(e, env);
    flow.Env = scene.environment = &env;

    SceneObject& targets = e.createObject(game_parts::kTargets);
    const eng::Template soldier = soldierTemplate();
    for (int n = 0; n < kCampaignLevels; ++n)
        buildCampaignLevel(e, targets, n, levels[static_cast<std::size_t>(n)], soldier,
                           flow.m_levels[static_cast<std::size_t>(n)], scene);
    flow.Target = scene.targets = &targets;

    SceneObject& waveRoot = e.createObject(game_parts::kWaveLevel);
    // Counted after the wave root is created, otherwise the root would be gathered under itself.
    const std::size_t firstWaveObject = e.allObjects().size();
    scene.wave = buildWaveLevel(e, settings.wave);
    gatherWaveObjects(e, firstWaveObject, waveRoot, *scene.wave.player);
    flow.BuCe = scene.waveObjects = &waveRoot;
    flow.skiManager = scene.wave.skills;
    // Created after the gathering, so it stays at the scene's root instead of moving under the
    // wave root.
    SceneObject& waveStart = e.createObject("Wave Start");
    waveStart.transform().setPosition(kPlayerStart);
    flow.m_levels[kWaveLevelNumber].PlayerPos = &waveStart;

    flow.m_Player = scene.wave.player;
    flow.m_Droplocation = &e.createObject("Drop Location");
    auto& indicator = e.createObject("Off Screen Indicator").addComponent<OffScreenIndicator>();
    indicator.targetTag = tag::Enemy;
    flow.OffScree = &indicator;
    // This call also writes the buttons, panels and texts it makes back into the flow and the
    // spawner.
    scene.hud = addHud(e, {.flow = &flow, .player = scene.wave.player, .spawner = scene.wave.creator});
    return scene;
}

}  // namespace content
