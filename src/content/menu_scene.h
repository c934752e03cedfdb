// The main menu scene (build index 0) as a level designer builds it:
//
//   MainmenuManager        the menu; the host's rewards are addressed here
//   Soldier                shown in the guns mode
//   Menu Canvas            canvas and scaler
//   ├─ Top Bar             Home, Guns, Settings, Back; Cash and Gold counters
//   ├─ Home Panel      0   Play
//   ├─ Main Panel      1   Campaign, Guns, Settings; the channel's
//   │                      customer-service and privacy buttons
//   ├─ Level Select    2   Levels: one button per level number, named by its
//   │                      mission title, child 0 its title text, child 1
//   │                      its lock; the last one is the locked mode, whose
//   │                      lock (the locked-mode picture) asks for its video
//   ├─ Briefing Panel  3   Mission Title, Mission Objective, Play
//   ├─ Loading Panel   4
//   ├─ Settings Panel  5   Sound and Sensitivity sliders
//   └─ Gun Shop Panel  6   Guns and Gun Status (one per gun), Select, Buy
//                          (child 0 its price text, then its video marker),
//                          Next, Previous, and the markers G1 and G2
//
// The first level's button is open from the start; the others wait for
// "LevelUnlocked", the last for "SurLock".
#pragma once

#include <vector>

#include "content/game_scenes.h"
#include "engine/handle.h"

namespace eng {
class Engine;
class SceneObject;
class UiButton;
class UiSlider;
}  // namespace eng
class MainmenuManager;

namespace content {

namespace menu_parts {
inline constexpr const char* kMenu = "MainmenuManager";
inline constexpr const char* kLevels = "Levels";
inline constexpr const char* kLock = "Lock";
inline constexpr int kGuns = 6;
}  // namespace menu_parts

struct MenuSettings {
    // One level button per entry, by level number; the last is the locked mode.
    std::vector<LevelInfo> levels = levelInfos();
};

// What the built menu is made of, for the program and the tests to tap.
struct MenuScene {
    eng::Handle<MainmenuManager> menu;
    std::vector<eng::Handle<eng::SceneObject>> panels;
    eng::Handle<eng::UiButton> home, guns, settings, back;
    eng::Handle<eng::UiButton> play, campaign, gunsMode, settingsMode;
    eng::Handle<eng::SceneObject> levels;
    eng::Handle<eng::UiButton> briefingPlay;
    eng::Handle<eng::UiSlider> sound, sensitivity;
    eng::Handle<eng::UiButton> selectGun, buyGun, nextGun, previousGun;
    // The locked mode's lock, which asks for the unlocking video.
    eng::Handle<eng::UiButton> unlockMode;

    // The button of level `n`.
    eng::UiButton* levelButton(int n) const;
};

MenuScene buildMenuScene(eng::Engine& e, const MenuSettings& settings = {});

}  // namespace content
