// The wave level (level 9) as a level designer builds it:
//
//   Wave Arena           ground ("Concrete", NavigationSurface), four walls, cover
//   ├─ Spawn Point 1..3  the far side, where the waves come from
//   └─ Spawn Point 4     behind the player; the spawner never uses it
//   Boss                 kept inactive until the fourth wave; its charge
//                        marker waits under the player
//   PlayerController     the armed player, with the skill selection
//   HUD                  the look sensitivity, "Wave Label" and "Wave Progress"
//   Skill Select         the card panel, hidden until a selection opens
//   ├─ Skill Parent      the cards of the open selection
//   ├─ Start Wave Button bound to StartWave; it then closes and hides the panel
//   ├─ Zhansha Lock      the slash attack's lock button (the inventory's "zhanji")
//   └─ Breath Heal Lock  the breath heal's lock button ("breathunGameVideo")
//   Enemy Creator        the wave spawner, four waves of walkers and runners
//
// The cards and the start button fold while their controller is not in
// "open": only an open card or an open start button can be tapped, so the
// start waits for a choice, and a card that closed cannot be chosen after
// another one.
//
// Standing in for the level flow, the level sets the selection's `toEnable`,
// so the first selection opens when the player is created.
#pragma once

#include <vector>

#include "content/boss_template.h"
#include "content/player_template.h"
#include "content/zombie_templates.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/template.h"
#include "flow/enemy_creator.h"
#include "player/skill_manager.h"

namespace eng {
class Engine;
class ProgressBar;
class SceneObject;
class UiText;
}  // namespace eng

namespace content {

namespace wave_parts {
inline constexpr const char* kArena = "Wave Arena";
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kSpawnPoint = "Spawn Point ";  // + 1 to 4
inline constexpr const char* kHud = "HUD";
inline constexpr const char* kWaveLabel = "Wave Label";
inline constexpr const char* kWaveProgress = "Wave Progress";
inline constexpr const char* kSkillSelect = "Skill Select";
inline constexpr const char* kSkillParent = "Skill Parent";
inline constexpr const char* kStartWaveButton = "Start Wave Button";
inline constexpr const char* kZhanshaLock = "Zhansha Lock";
inline constexpr const char* kBreathHealLock = "Breath Heal Lock";
inline constexpr const char* kEnemyCreator = "Enemy Creator";
inline constexpr const char* kSkillCard = "Skill Card";
}  // namespace wave_parts

// The six cards of the deck, by id: titles and descriptions as the players read them.
std::vector<skillinfo> makeWaveSkills();
// One card: SkillContent over its picture, title and description, its
// button on the root, and the states "close" (entry) and "open".
eng::Template makeSkillCardTemplate();

// The card panel and its widgets, built hidden.
struct SkillPanel {
    eng::Handle<eng::SceneObject> panel, cards, startButton, slashLock, breathLock;
};
SkillPanel buildSkillPanel(eng::Engine& e);

// The wave label and the wave's progress bar, under the HUD that also holds
// the look sensitivity.
struct WaveHud {
    eng::Handle<eng::UiText> label;
    eng::Handle<eng::ProgressBar> bar;
};
WaveHud buildWaveHud(eng::Engine& e);

// Adds the skill selection to `player` (built by makePlayerTemplate) wired to
// `panel`, with the deck of makeWaveSkills and the card template; with
// `toEnable` the first selection opens as its creation hook runs.
SkillManager& addSkillSelection(eng::SceneObject& player, const SkillPanel& panel, bool toEnable);

// The level-editor bindings of the panel's buttons: start → `creator`'s
// StartWave, then the start button closes and the panel hides; breath-heal
// lock → the selection's video request; slash lock → the inventory's, when
// the player carries one.
void bindSkillPanel(const SkillPanel& panel, EnemyCreator& creator, SkillManager& skills);

// Four waves whose counts and spawn delays grow and whose share of runners rises.
std::vector<Wave> makeLevelWaves();

struct WaveLevelSettings {
    std::vector<Wave> waves = makeLevelWaves();
    PlayerSettings player;
    // The two enemy kinds: the first, and the one that gets the remaining chance.
    ZombieSettings walker = walkerZombie();
    ZombieSettings runner = runnerZombie();
    // Its player is the level's.
    BossSettings boss;
    // A long fight: every firearm of the player starts with this many clips
    // in reserve (four waves and the boss take some 300 rifle rounds).
    int reserveClips = 15;
};

// What the built level is made of, for the program and the tests to read.
struct WaveLevel {
    eng::Handle<eng::SceneObject> player;
    eng::Handle<SkillManager> skills;
    eng::Handle<EnemyCreator> creator;
    SkillPanel panel;
    WaveHud hud;
    std::vector<eng::Handle<eng::SceneObject>> spawnPoints;
    eng::Handle<eng::SceneObject> boss;
};

// Where the player starts: the near side, facing the spawn points; the
// boss waits on the far side, facing the player.
inline constexpr eng::Vec3 kPlayerStart{0, 1.02f, -12};
inline constexpr eng::Vec3 kBossStart{0, 0, 14};

// Builds the level into the scene being built; the scene load then makes
// the navigation mesh from its ground.
WaveLevel buildWaveLevel(eng::Engine& e, const WaveLevelSettings& settings = {});

}  // namespace content
