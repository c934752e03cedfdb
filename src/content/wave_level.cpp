/*
 * Assembles the wave level in code: arena, HUD, skill panel, armed player, boss and enemy spawner.
 * buildWaveLevel runs the smaller builders in order and passes their results on as handles, so the
 * panel and HUD exist before the player and spawner that point at them, and the buttons are bound
 * last. Cards and the start button share one folding scheme: their animation state decides whether
 * they can be tapped, and the start button folds itself and the panel before hiding the panel.
 */
#include "content/wave_level.h"

#include <string>

#include "content/child_object.h"
#include "game/damage.h"
#include "player/health_controller_player.h"
#include "content/boss_template.h"
#include "content/combat_templates.h"
#include "content/weapon_rig.h"
#include "content/zombie_templates.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/state_controller.h"
#include "engine/ui.h"
#include "player/look_sensitivity.h"
#include "weapons/script_weapon.h"
#include "weapons/weapons_player.h"

namespace content {

namespace {

using namespace wave_parts;

const eng::Name kOpen{"open"}, kClose{"close"}, kStartWave{"StartWave"}, kZhanji{"zhanji"},
    kBreathVideo{"breathunGameVideo"};
constexpr float kFoldSeconds = 0.25f;

// A widget that can be tapped only while its controller is in "open", as a
// folded card or button is out of the finger's reach.
class FoldingButton : public eng::Component {
public:
    // Either handle may stay empty; refresh then leaves the button as it is.
    void onCreate() override {
        button = getComponent<eng::UiButton>();
        controller = getComponent<eng::AnimationStateController>();
    }
    void onFrame() override { refresh(); }
    // Runs each frame, and also from close() right after the new state is requested, so the button
    // does not have to wait for the next frame.
    void refresh() {
        if (button && controller) button->interactable = controller->isInState(kOpen);
    }

private:
    eng::Handle<eng::UiButton> button;
    eng::Handle<eng::AnimationStateController> controller;
};

// "close" first, so a widget starts folded.
void addFoldingStates(eng::SceneObject& o) {
    auto& controller = o.addComponent<eng::AnimationStateController>();
    controller.addState(kClose, kFoldSeconds);
    controller.addState(kOpen, kFoldSeconds);
}

eng::SceneObject& foldingButton(eng::Engine& e, const std::string& name, eng::SceneObject& parent) {
    eng::SceneObject& o = child(e, name, parent);
    o.addComponent<eng::UiRect>();
    // Agrees with the folded entry state until the first refresh.
    o.addComponent<eng::UiButton>().interactable = false;
    addFoldingStates(o);
    o.addComponent<FoldingButton>();
    return o;
}

// A lock button: child 0 its text, child 1 the marker asking for a video.
eng::SceneObject& lockButton(eng::Engine& e, const std::string& name, eng::SceneObject& parent) {
    eng::SceneObject& o = child(e, name, parent);
    o.addComponent<eng::UiRect>();
    o.addComponent<eng::UiButton>();
    child(e, "Text", o).addComponent<eng::UiText>().text = "看视频解锁";
    child(e, "Video Marker", o).addComponent<eng::UiImage>().sprite = eng::makeTexture("VideoMarker");
    return o;
}

void close(eng::SceneObject* o) {
    // Accepts null, and an object lacking a state controller or FoldingButton: the panel has the
    // states but no button of its own.
    if (!o) return;
    if (auto* controller = o->getComponent<eng::AnimationStateController>()) controller->play(kClose);
    if (auto* folding = o->getComponent<FoldingButton>()) folding->refresh();
}

eng::Template block(std::string name, eng::Name tag, eng::Vec3 size, bool ground = false) {
    // Only ground carries a NavigationSurface; walls and cover are plain panels.
    if (!ground) return makePanelTemplate(std::move(name), tag, size);
    return makePanelTemplate(std::move(name), tag, size,
                             [](eng::SceneObject& root) { root.addComponent<eng::NavigationSurface>(); });
}

void place(eng::Engine& e, eng::SceneObject& arena, const eng::Template& t, eng::Vec3 center) {
    e.spawn(t, center, {}, &arena.transform());
}

// A 40 m square walled in, low walls before the player, pillars on the
// flanks and a crate off the middle lane.
eng::SceneObject& buildArena(eng::Engine& e, std::vector<eng::Handle<eng::SceneObject>>& spawnPoints) {
    eng::SceneObject& arena = e.createObject(kArena);
    // One unit thick and centred at -0.5, so its top lies at y = 0. Blocks standing on it
    // therefore take half their height as y, such as 2 for the walls of height 4.
    place(e, arena, block(kGround, tag::Concrete, {40, 1, 40}, true), {0, -0.5f, 0});
    // The square ends at 20, and a wall of thickness 1 centred at 20.5 covers 20 to 21. A length
    // of 42 reaches 21 at both ends, so the walls overlap at the corners and leave no gap.
    const eng::Template sideWall = block("Wall", tag::Concrete, {1, 4, 42});
    const eng::Template endWall = block("Wall", tag::Concrete, {42, 4, 1});
    place(e, arena, sideWall, {-20.5f, 2, 0});
    place(e, arena, sideWall, {20.5f, 2, 0});
    place(e, arena, endWall, {0, 2, 20.5f});
    place(e, arena, endWall, {0, 2, -20.5f});
    const eng::Template lowWall = block("Low Wall", tag::Concrete, {3, 1, 0.5f});
    place(e, arena, lowWall, {-5, 0.5f, -6});
    place(e, arena, lowWall, {5, 0.5f, -6});
    const eng::Template pillar = block("Pillar", tag::Concrete, {1.5f, 3, 1.5f});
    place(e, arena, pillar, {-10, 1.5f, 2});
    place(e, arena, pillar, {10, 1.5f, 2});
    place(e, arena, block("Crate", tag::Wood, {1.2f, 1.2f, 1.2f}), {3, 0.6f, 8});

    // The first three lie at z 16 and 17, beyond the boss at 14; the fourth lies at -18, behind
    // the player's start at -12. Their order is kept in `spawnPoints`, which the spawner receives,
    // so the fourth must stay last.
    const eng::Vec3 points[] = {{-12, 0, 16}, {0, 0, 17}, {12, 0, 16}, {0, 0, -18}};
    for (int i = 0; i < 4; ++i) {
        eng::SceneObject& p = child(e, kSpawnPoint + std::to_string(i + 1), arena, points[i]);
        // Facing the player's side.
        p.transform().setRotation(eng::Quat::euler(0, 180, 0));
        spawnPoints.emplace_back(&p);
    }
    return arena;
}

}  // namespace

std::vector<skillinfo> makeWaveSkills() {
    // The id also picks the icon: card 4 uses "SkillIcon4".
    auto card = [](int id, std::string name, std::string info) {
        return skillinfo{id, eng::makeTexture("SkillIcon" + std::to_string(id)), std::move(name), std::move(info)};
    };
    return {
        card(0, "钢铁之躯", "生命上限提升至400,并立即恢复满生命"),
        card(1, "嗜血", "每消灭一个敌人,恢复10点生命"),
        card(2, "防爆护甲", "免疫一切爆炸伤害"),
        card(3, "致命一击", "对僵尸造成的伤害提升10%"),
        card(4, "疾风步", "奔跑速度提升一倍"),
        card(5, "浴火重生", "受到致命伤害时保留20%的生命,仅限一次"),
    };
}

eng::Template makeSkillCardTemplate() {
    // The builder runs for each card spawned, so every card gets its own button, states and texts,
    // and its SkillContent points at parts of that same card.
    return eng::Template(kSkillCard, [](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& root = e.createObject(kSkillCard);
        root.addComponent<eng::UiRect>().size = {300, 420};
        auto& button = root.addComponent<eng::UiButton>();
        button.interactable = false;
        addFoldingStates(root);
        root.addComponent<FoldingButton>();
        auto& content = root.addComponent<::SkillContent>();
        content.SkillIcon = &child(e, "Icon", root, {0, 80, 0}).addComponent<eng::UiImage>();
        content.SkillName = &child(e, "Name", root, {0, -40, 0}).addComponent<eng::UiText>();
        content.Skillinfo = &child(e, "Info", root, {0, -120, 0}).addComponent<eng::UiText>();
        content.SkillBtn = &button;
        return root;
    });
}

SkillPanel buildSkillPanel(eng::Engine& e) {
    SkillPanel p;
    eng::SceneObject& panel = e.createObject(kSkillSelect);
    panel.addComponent<eng::Canvas>();
    addFoldingStates(panel);
    p.panel = &panel;
    p.cards = &child(e, kSkillParent, panel);
    p.startButton = &foldingButton(e, kStartWaveButton, panel);
    p.startButton->transform().setLocalPosition({0, -300, 0});
    p.slashLock = &lockButton(e, kZhanshaLock, panel);
    p.breathLock = &lockButton(e, kBreathHealLock, panel);
    panel.setActive(false);
    return p;
}

WaveHud buildWaveHud(eng::Engine& e) {
    eng::SceneObject& hud = e.createObject(kHud);
    hud.addComponent<eng::Canvas>();
    hud.addComponent<LookSensitivity>();
    WaveHud h;
    h.label = &child(e, kWaveLabel, hud).addComponent<eng::UiText>();
    auto& bar = child(e, kWaveProgress, hud).addComponent<eng::ProgressBar>();
    bar.setValue(0);
    h.bar = &bar;
    return h;
}

SkillManager& addSkillSelection(eng::SceneObject& player, const SkillPanel& panel, bool toEnable) {
    // The selection's creation hook reads what is set here.
    eng::Engine::BuildScope scope(player.engine());
    auto& skills = player.addComponent<SkillManager>();
    skills.skills = makeWaveSkills();
    skills.health = player.getComponent<HealthControllerPlayer>();
    skills.SkillSelect = panel.panel;
    skills.SkillParent = panel.cards;
    skills.SkillContent = makeSkillCardTemplate();
    skills.StartWaveBtn = panel.startButton;
    skills.zhanshaskilllock = panel.slashLock;
    skills.breathheallock = panel.breathLock;
    skills.toEnable = toEnable;
    return skills;
}

void bindSkillPanel(const SkillPanel& panel, EnemyCreator& creator, SkillManager& skills) {
    // Each part of the panel is optional: an empty handle or a missing UiButton just skips that
    // binding.
    if (auto* start = panel.startButton ? panel.startButton->getComponent<eng::UiButton>() : nullptr) {
        start->onClick.add(eng::Handle<eng::Component>(&creator), kStartWave);
        // Captures the handles by value, as the caller's SkillPanel may be gone by the time of a
        // click. Folding comes before hiding, so both controllers are told to play "close" while
        // the panel is still active.
        start->onClick.add([button = panel.startButton, shown = panel.panel] {
            close(button.get());
            close(shown.get());
            if (shown) shown->setActive(false);
        });
    }
    if (auto* breath = panel.breathLock ? panel.breathLock->getComponent<eng::UiButton>() : nullptr)
        breath->onClick.add(eng::Handle<eng::Component>(&skills), kBreathVideo);
    auto* slash = panel.slashLock ? panel.slashLock->getComponent<eng::UiButton>() : nullptr;
    // Searches the player's children, because addWeaponRig puts the inventory on a holder under
    // the main camera and not on the root.
    if (auto* inventory = skills.object().getComponentInChildren<WeaponsPlayer>(true); slash && inventory)
        slash->onClick.add(eng::Handle<eng::Component>(inventory), kZhanji);
}

std::vector<Wave> makeLevelWaves() {
    // The third and fourth values add up to 10 in each wave: 8 and 2 in the first, 2 and 8 in the
    // last. Keep that sum when shifting the mix between the two enemy kinds.
    return {
        Wave{1, 4, 8, 2, 1.5f},
        Wave{2, 6, 6, 4, 2},
        Wave{3, 8, 4, 6, 2.5f},
        Wave{4, 10, 2, 8, 3},
    };
}

WaveLevel buildWaveLevel(eng::Engine& e, const WaveLevelSettings& settings) {
    // Spans the whole build, since creation hooks such as the skill selection's read fields that
    // are set after the component is added.
    eng::Engine::BuildScope scope(e);
    WaveLevel level;
    buildArena(e, level.spawnPoints);
    level.hud = buildWaveHud(e);
    level.panel = buildSkillPanel(e);

    eng::SceneObject& player = e.spawn(makeArmedPlayerTemplate(settings.player), kPlayerStart, {});
    level.player = &player;
    // Runs after the player's template has tuned the guns, so it replaces their own reserve. With
    // the default of 15, the rifle goes from 3 clips to 15, or 450 rounds at 30 a clip.
    for (ScriptWeapon* firearm : player.getComponentsInChildren<ScriptWeapon>(true))
        firearm->numberOfClips = settings.reserveClips;
    SkillManager& skills = addSkillSelection(player, level.panel, true);
    level.skills = &skills;

    // The settings are const, so the player is filled into a copy. The boss template needs that
    // handle, which is why the player is spawned first.
    BossSettings boss = settings.boss;
    boss.player = &player;
    eng::SceneObject& monster = e.spawn(makeBossTemplate(boss), kBossStart, eng::Quat::euler(0, 180, 0));
    level.boss = &monster;

    auto& creator = e.createObject(kEnemyCreator).addComponent<EnemyCreator>();
    creator.Enemy = {makeZombieTemplate(settings.walker), makeZombieTemplate(settings.runner)};
    creator.Boss = &monster;
    creator.pbar = level.hud.bar;
    creator.wave_txt = level.hud.label;
    creator.CreatPoint = level.spawnPoints;
    creator.levelwave = settings.waves;
    level.creator = &creator;
    // Comes last: it needs the finished panel, the spawner, and the inventory that the player's
    // template added.
    bindSkillPanel(level.panel, creator, skills);
    return level;
}

}  // namespace content
