// A small scene for the wave spawner and the skill selection: a floor, the
// player of the player template with the wave level's card panel and
// selection, the wave label and bar, and a spawner whose two enemy kinds are
// bare markers ("Walker", "Runner") under four spawn points, with an
// inactive "Boss". The test host records the host calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/store.h"
#include "engine/media/state_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/enemy_creator.h"
#include "flow/folding_button.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "host/test_host.h"
#include "player/health_controller_player.h"
#include "player/look_sensitivity.h"
#include "player/skill_manager.h"
#include "weapons/weapons_player.h"

namespace flow_test {

inline constexpr float kFrame = 0.25f;  // exact in binary, so waits end on frame boundaries

// The card panel's widgets (flow/skill-select).
struct SkillPanel {
    eng::Handle<eng::SceneObject> panel, cards, startButton, slashLock, breathLock;
};
// The wave label and bar, as the display holds them.
struct WaveHud {
    eng::Handle<eng::UiText> label;
    eng::Handle<eng::ProgressBar> bar;
};

// The deck of the wave level, as scenes/game.json gives the player's selection.
inline const std::vector<skillinfo>& waveDeck() {
    static const std::vector<skillinfo> deck = [] {
        eng::Engine scratch;
        game_content::content().buildScene(scratch, "Game");
        return scratch.findComponent<SkillManager>()->skills;
    }();
    return deck;
}

struct SceneOptions {
    std::vector<Wave> waves{4, Wave{0, 5, 10, 0, 2}};
    // The selection's editor-set choices.
    std::vector<int> chosen;
    // The level flow's `toEnable`.
    bool cards = true;
    std::vector<std::pair<std::string, int>> store;
};

class FlowScene : public GameScene {
public:
    SkillPanel panel;
    WaveHud hud;
    eng::SceneObject* player = nullptr;
    HealthControllerPlayer* health = nullptr;
    SkillManager* skills = nullptr;
    EnemyCreator* creator = nullptr;
    std::vector<eng::SceneObject*> points;
    eng::SceneObject* boss = nullptr;

    explicit FlowScene(const SceneOptions& o = {}) : GameScene(kFrame) {
        for (const auto& [key, value] : o.store) engine.store().setInt(key, value);
        eng::Engine::BuildScope scope(engine);
        ground(50);
        // The display's wave label and bar, and the sensitivity the look reads.
        eng::SceneObject& display = engine.createObject("HUD");
        display.addComponent<eng::Canvas>();
        display.addComponent<LookSensitivity>();
        hud.label = &engine.createObject("Wave Label", &display.transform()).addComponent<eng::UiText>();
        hud.bar = &engine.createObject("Wave Progress", &display.transform()).addComponent<eng::ProgressBar>();
        eng::SceneObject& select = engine.spawn(game_content::named("flow/skill-select"));
        auto part = [&select](const char* name) { return &select.transform().find(name)->object(); };
        panel = {&select, part("Skill Parent"), part("Start Wave Button"), part("Zhansha Lock"),
                 part("Breath Heal Lock")};
        player = &engine.spawn(game_content::named("player/player"), {0, 1.02f, 0}, {});
        health = player->getComponent<HealthControllerPlayer>();
        // The selection as the game scene puts it on its player.
        skills = &player->addComponent<SkillManager>();
        skills->skills = waveDeck();
        skills->health = health;
        skills->SkillSelect = panel.panel;
        skills->SkillParent = panel.cards;
        skills->SkillContent = game_content::named("flow/skill-card");
        skills->StartWaveBtn = panel.startButton;
        skills->zhanshaskilllock = panel.slashLock;
        skills->breathheallock = panel.breathLock;
        skills->toEnable = o.cards;
        skills->areadlySkill = o.chosen;

        boss = &engine.createObject("Boss");
        boss->setActive(false);
        creator = &engine.createObject("Enemy Creator").addComponent<EnemyCreator>();
        creator->Enemy = {marker("Walker"), marker("Runner")};
        creator->Boss = boss;
        for (int i = 0; i < 4; ++i) {
            points.push_back(&engine.createObject("Point " + std::to_string(i + 1)));
            points.back()->transform().setPosition({-6.f + 4 * i, 0, 10});
            creator->CreatPoint.emplace_back(points.back());
        }
        creator->pbar = hud.bar;
        creator->wave_txt = hud.label;
        creator->levelwave = o.waves;
        bindPanel();
    }

    // The game scene's bindings: the start button starts the wave before it
    // folds itself and the panel; the locks ask for their videos.
    void bindPanel() {
        auto& start = *panel.startButton->getComponent<eng::UiButton>();
        start.onClick.clear();
        start.onClick.add(eng::Handle<eng::Component>(creator), eng::Name("StartWave"));
        start.onClick.add(eng::Handle<eng::Component>(panel.startButton->getComponent<FoldingButton>()),
                          eng::Name("Fold"));
        start.onClick.add(eng::Handle<eng::Component>(panel.panel->getComponent<FoldingButton>()), eng::Name("Fold"));
        panel.breathLock->getComponent<eng::UiButton>()->onClick.add(eng::Handle<eng::Component>(skills),
                                                                     eng::Name("breathunGameVideo"));
        if (auto* inventory = player->getComponentInChildren<WeaponsPlayer>(true))
            panel.slashLock->getComponent<eng::UiButton>()->onClick.add(eng::Handle<eng::Component>(inventory),
                                                                        eng::Name("zhanji"));
    }

    // --- The screen ---------------------------------------------------------------
    const std::string& label() const { return hud.label->text; }
    // The cards under the panel, in slot order, that are not on their way out.
    std::vector<eng::SceneObject*> cards() const {
        std::vector<eng::SceneObject*> out;
        eng::Transform& parent = panel.cards->transform();
        for (std::size_t k = 0; k < parent.childCount(); ++k)
            if (!parent.child(k).object().destroyRequested()) out.push_back(&parent.child(k).object());
        return out;
    }
    // The card id each card on screen shows, read from its title.
    std::vector<int> shownIds() const {
        const std::vector<skillinfo>& deck = waveDeck();
        std::vector<int> ids;
        for (eng::SceneObject* card : cards()) {
            const std::string& title = card->getComponent<SkillContent>()->SkillName->text;
            int id = -1;
            for (std::size_t i = 0; i < deck.size(); ++i)
                if (deck[i].SkillName == title) id = static_cast<int>(i);
            ids.push_back(id);
        }
        return ids;
    }
    static eng::Name state(const eng::SceneObject& o) {
        return o.getComponent<eng::AnimationStateController>()->currentState();
    }

    // --- The player's fingers ---------------------------------------------------------
    // Taps the button once it has unfolded; false if it never became tappable.
    bool tap(eng::SceneObject& widget, int maxFrames = 8) {
        auto* button = widget.getComponent<eng::UiButton>();
        for (int i = 0; i <= maxFrames; ++i) {
            if (button->click()) return true;
            frames(1);
        }
        return false;
    }
    // Taps the card showing `id`.
    bool choose(int id) {
        const std::vector<int> ids = shownIds();
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] == id) return tap(*cards()[k]);
        ADD_FAILURE() << "card " << id << " is not on screen";
        return false;
    }
    // Chooses the first card shown and starts the wave.
    void chooseAndStart() {
        ASSERT_FALSE(cards().empty());
        ASSERT_TRUE(tap(*cards().front()));
        ASSERT_TRUE(tap(*panel.startButton));
    }

    // --- The enemies ----------------------------------------------------------------------
    // What a dying enemy does.
    void kill() { creator->KillEnemyCount(creator->killcount + 1); }
    std::vector<eng::SceneObject*> enemiesAt(int point) const {
        std::vector<eng::SceneObject*> out;
        eng::Transform& t = points[static_cast<std::size_t>(point)]->transform();
        for (std::size_t k = 0; k < t.childCount(); ++k) out.push_back(&t.child(k).object());
        return out;
    }
    int enemies(const std::string& name = {}) const {
        int n = 0;
        for (std::size_t p = 0; p < points.size(); ++p)
            for (eng::SceneObject* o : enemiesAt(static_cast<int>(p))) n += name.empty() || o->name() == name;
        return n;
    }
};

}  // namespace flow_test
