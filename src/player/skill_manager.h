// The between-wave skill selection: three cards drawn from a deck of six,
// one chosen by the player, changing the player for the rest of the level;
// and the panel's two lock buttons for the rewards unlocked for good by a
// video (the breath heal, owned here, and the slash attack).
//
// `SkillManager` sits on the player object (beside `PlayerController` and
// the player health); others reach it through `Instance`. Each card on
// screen is a `SkillContent`.
//
// The draw (`GetRandomSequence3`): while more cards are free (neither chosen
// nor on screen) than the selection shows, passes run over the deck from id
// 0 up; each id is taken with a coin flip, and a pass that meets a taken id
// ends there and the next starts again from 0, so low ids come up more
// often. Once no more cards are free than it shows, it shows those left in id
// order and logs "未包含的<id>" for each; with three of six chosen that is
// the fourth selection. A selection with fewer than three free cards (only a
// level with more waves than the deck carries opens one) shows the ones left
// and leaves the other slots empty, so the draw always ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace eng
class HealthControllerPlayer;

// One skill card's texts and picture; its index in `SkillManager::skills` is its id.
struct skillinfo {
    static void fields(eng::FieldTable& t);
    // The designer's id; not read.
    std::int32_t SkillId = 0;
    eng::TextureRef Skillicon;
    std::string SkillName;
    std::string Skillinf;
};

// One card on screen: its picture, title, description and button.
class SkillContent : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::UiImage> SkillIcon;
    eng::Handle<eng::UiText> SkillName;
    eng::Handle<eng::UiText> Skillinfo;
    eng::Handle<eng::UiButton> SkillBtn;

    // Fills the card; the button then calls `ButtonEvent` alone.
    void Init(eng::TextureRef sprite, std::string SkillName, std::string SkillInfo, std::function<void()> ButtonEvent);
};

class SkillManager : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // A result slot that holds no card.
    static constexpr int kNoCard = 99;

    // --- Editor fields and state, in the designer's order ----------------------
    // Card texts and pictures, by card id.
    std::vector<skillinfo> skills;
    // What choosing each card does; filled at creation in a level with cards.
    std::map<int, std::function<void()>> Skillbtns;
    // The level's selection: the first one created wins.
    static inline eng::Handle<SkillManager> Instance;
    eng::Handle<HealthControllerPlayer> health;
    // The panel, with an animation state controller ("open").
    eng::Handle<eng::SceneObject> SkillSelect;
    // The cards are spawned under it, children 0 to 2 in slot order.
    eng::Handle<eng::SceneObject> SkillParent;
    // One card: a SkillContent and an animation state controller ("open", "close").
    eng::Template SkillContent;
    // Ids chosen in this level.
    std::vector<int> areadlySkill;
    // The deck.
    std::vector<int> RandomArr{0, 1, 2, 3, 4, 5};
    // The ids on screen by slot; kNoCard where a slot is empty.
    std::array<int, 3> curCreateSkill{kNoCard, kNoCard, kNoCard};
    // Starts the next wave once a card is chosen (its controller: "open", "close").
    eng::Handle<eng::SceneObject> StartWaveBtn;
    // Lock buttons: child 0 carries a text, child 1 the marker asking for a video.
    eng::Handle<eng::SceneObject> zhanshaskilllock;
    eng::Handle<eng::SceneObject> breathheallock;
    // Cards in this level (the level flow sets it before the creation hook).
    bool toEnable = false;
    // Cards taken: hit points per kill, more damage to zombies, one rescue from death.
    bool bloodsuckOpen = false;
    bool CritOpen = false;
    bool relifeState = false;

    // --- Operations --------------------------------------------------------------
    // Opens a selection: lock buttons, the panel, three cards, then the
    // special interstitial.
    void StartSkillSelect();
    // Shows the lock buttons of the rewards the store holds as unlocked.
    void InitGv();
    // Records the choice of `ID`, closes the other cards, opens the start button.
    void getSelectId(int ID);
    // The card draw (see the header comment); `count` is at most 3.
    std::array<int, 3> GetRandomSequence3(std::span<const int> array, int count);
    // Draws and spawns the cards.
    void CreateSkillContent();

    // Card actions, by id 0 to 7; ids 0 to 5 record the choice first and log their effect.
    void maxhealth();
    void bloodsucking();
    void Shield();
    void Crit();
    void Speeding();
    void relife();
    void BulletTime();
    void HealthCallBack();

    // The breath-heal lock button: asks the host for its video.
    void breathunGameVideo();
    // That video's reward: unlocked for good, regeneration 1.
    void breathCallBack();

    void onCreate() override;
    static void answers(eng::AnswerTable& t);

private:
    void registerActions();
};
