/*
 * Deals up to three reward cards, ties each card's button to the action for its id, and applies
 * the chosen reward to the player's health, motor or flags. onCreate fills `Skillbtns` before
 * StartSkillSelect deals, because the cards copy their actions from it. Picking a card goes
 * through getSelectId, which records the id in `areadlySkill` so that later deals leave it out.
 * The breath reward takes another path: breathCallBack saves it in the store, and onCreate applies
 * it again in later sessions.
 */
#include "player/skill_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/store.h"
#include "engine/media/state_controller.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "host/ad_controller.h"
#include "host/host_activity.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"

namespace {
const eng::Name kStartSkillSelect{"StartSkillSelect"};
const eng::Name kInitGv{"InitGv"};
const eng::Name kBreathunGameVideo{"breathunGameVideo"};

const eng::Name kOpen{"open"}, kClose{"close"};
// Keys of saved values, where 1 means unlocked. Changing either text would make existing unlocks
// unreadable.
constexpr const char* kBreathKey = "bhearth";
constexpr const char* kSlashKey = "zhanji";
constexpr int kSlots = 3;

void playState(eng::SceneObject* o, eng::Name state) {
    if (!o) return;
    if (auto* controller = o->getComponent<eng::AnimationStateController>()) controller->play(state);
}

bool holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A lock button of a reward unlocked for good: no longer tappable, "已解锁", no video marker.
void showUnlocked(eng::SceneObject* lock) {
    if (!lock) return;
    if (auto* button = lock->getComponent<eng::UiButton>()) button->interactable = false;
    eng::Transform& t = lock->transform();
    // Relies on the order of the button's children: 0 is the label, 1 the marker to hide.
    if (t.childCount() > 0)
        if (auto* text = t.child(0).object().getComponent<eng::UiText>()) text->text = "已解锁";
    if (t.childCount() > 1) t.child(1).object().setActive(false);
}

}  // namespace

// --- SkillContent ----------------------------------------------------------------------

void SkillContent::Init(eng::TextureRef sprite, std::string SkillName, std::string SkillInfo,
                        std::function<void()> ButtonEvent) {
    if (SkillIcon) SkillIcon->sprite = std::move(sprite);
    // The parameter hides the member of the same name, hence `this->`.
    if (this->SkillName) this->SkillName->text = std::move(SkillName);
    if (Skillinfo) Skillinfo->text = std::move(SkillInfo);
    if (!SkillBtn) return;
    // Cleared first, so setting up the same card twice does not run two actions on one tap.
    SkillBtn->onClick.clear();
    // A card whose id has no action (a level without cards) stays mute.
    if (ButtonEvent) SkillBtn->onClick.add(std::move(ButtonEvent));
}

// --- SkillManager ----------------------------------------------------------------------

void SkillManager::answers(eng::AnswerTable& t) {
    t.on<&SkillManager::StartSkillSelect>(kStartSkillSelect);
    t.on<&SkillManager::InitGv>(kInitGv);
    t.on<&SkillManager::breathunGameVideo>(kBreathunGameVideo);
    t.on<&SkillManager::breathCallBack>(host::receiver::breathCallBack);
    t.on<&SkillManager::HealthCallBack>(host::receiver::HealthCallBack);
}

void SkillManager::onCreate() {
    // The first manager created keeps the place; later ones do not replace it.
    if (!Instance) Instance = this;
    // Done before the `toEnable` test, so a saved breath reward also works where no cards are
    // dealt.
    if (engine().store().getInt(kBreathKey) == 1) {
        if (health) health->regenerationSpeed = 1;
        InitGv();
    }
    if (!toEnable) return;
    registerActions();
    StartSkillSelect();
}

void SkillManager::registerActions() {
    // Through a handle: a card's button may outlive the player.
    auto action = [self = eng::Handle<SkillManager>(this)](void (SkillManager::*fn)()) {
        return [self, fn] {
            if (SkillManager* s = self.get()) (s->*fn)();
        };
    };
    // Keys 0 to 5 must equal the number each action passes to getSelectId. Otherwise the tapped
    // card would be closed as if unchosen and the wrong id recorded as taken.
    Skillbtns[0] = action(&SkillManager::maxhealth);
    Skillbtns[1] = action(&SkillManager::bloodsucking);
    Skillbtns[2] = action(&SkillManager::Shield);
    Skillbtns[3] = action(&SkillManager::Crit);
    Skillbtns[4] = action(&SkillManager::Speeding);
    Skillbtns[5] = action(&SkillManager::relife);
    Skillbtns[6] = action(&SkillManager::BulletTime);
    Skillbtns[7] = action(&SkillManager::HealthCallBack);
}

void SkillManager::StartSkillSelect() {
    InitGv();
    if (SkillSelect) {
        playState(SkillSelect.get(), kOpen);
        SkillSelect->setActive(true);
    }
    CreateSkillContent();
    ADController::of(engine()).TeShuCha();
}

void SkillManager::InitGv() {
    const eng::Store& store = engine().store();
    // Changes a lock only toward unlocked, so calling this again after each new unlock does no
    // harm.
    if (store.getInt(kSlashKey) == 1) showUnlocked(zhanshaskilllock.get());
    if (store.getInt(kBreathKey) == 1) showUnlocked(breathheallock.get());
}

// Compares deck positions with taken ids and with the cards already drawn, so it needs array[j] ==
// j, as in 0, 1, 2 and so on. Unused slots stay kNoCard at the end.
std::array<int, 3> SkillManager::GetRandomSequence3(std::span<const int> array, int count) {
    std::array<int, kSlots> result{kNoCard, kNoCard, kNoCard};
    count = std::clamp(count, 0, kSlots);
    const int deck = static_cast<int>(array.size());
    auto inResult = [&](int j) { return std::find(result.begin(), result.end(), j) != result.end(); };

    int free = 0;
    for (int j = 0; j < deck; ++j)
        if (!holds(areadlySkill, j)) ++free;
    // With no more free cards than slots, all of them are dealt in deck order. This also protects
    // the random loop below, which could never fill its slots from too few cards: with 2 free and
    // 3 wanted it would run forever.
    if (free <= count) {
        int slot = 0;
        for (int j = 0; j < deck; ++j) {
            if (holds(areadlySkill, j)) continue;
            engine().log("未包含的" + std::to_string(j));
            result[static_cast<std::size_t>(slot++)] = array[static_cast<std::size_t>(j)];
        }
        return result;
    }

    eng::Random& random = engine().random();
    int filled = 0;
    while (filled < count) {
        for (int j = 0; j < deck; ++j) {
            if (random.range(0, 2) == 0) continue;
            // Meeting a taken or already drawn card ends this pass, and the outer loop starts
            // again at position 0. With card 0 taken, a pass gets past it only when the random
            // draw skips it.
            if (filled >= count || inResult(j) || holds(areadlySkill, j)) break;
            result[static_cast<std::size_t>(filled++)] = array[static_cast<std::size_t>(j)];
        }
    }
    return result;
}

void SkillManager::CreateSkillContent() {
    curCreateSkill = GetRandomSequence3(RandomArr, kSlots);
    if (!SkillContent || !SkillParent) return;
    eng::Transform& parent = SkillParent->transform();
    for (int id : curCreateSkill) {
        // Empty slots come last, so the cards stay children 0, 1, 2 in slot order.
        if (id == kNoCard) break;
        eng::SceneObject& card = engine().spawn(SkillContent, parent.position(), parent.rotation(), &parent);
        // An id outside `skills` gives an empty card instead of reading past the end of the list.
        const skillinfo info = id >= 0 && static_cast<std::size_t>(id) < skills.size()
                                   ? skills[static_cast<std::size_t>(id)]
                                   : skillinfo{};
        auto found = Skillbtns.find(id);
        // Inside this class the plain name means the template member, so the type needs the
        // leading `::`.
        if (auto* content = card.getComponent<::SkillContent>())
            content->Init(info.Skillicon, info.SkillName, info.Skillinf,
                          found != Skillbtns.end() ? found->second : std::function<void()>{});
        playState(&card, kOpen);
    }
}

void SkillManager::getSelectId(int ID) {
    if (!holds(areadlySkill, ID)) areadlySkill.push_back(ID);
    if (SkillParent) {
        eng::Transform& parent = SkillParent->transform();
        // Child k has to be the card of slot k, so SkillParent must hold just the dealt cards in
        // spawn order. With 2, 5 and 7 dealt and 5 chosen, children 0 and 2 close; with two cards
        // the child count ends the loop before the empty slot.
        for (std::size_t k = 0; k < curCreateSkill.size() && k < parent.childCount(); ++k)
            if (curCreateSkill[k] != ID) playState(&parent.child(k).object(), kClose);
    }
    playState(StartWaveBtn.get(), kOpen);
}

// --- Card actions ---------------------------------------------------------------------

void SkillManager::maxhealth() {
    getSelectId(0);
    if (health) {
        // Sets both values outright, so the reward also heals fully, whatever the hit points were.
        health->maximumHitPoints = 400;
        health->hitPoints = 400;
    }
    engine().log("获得防御力强化效果");
}

void SkillManager::bloodsucking() {
    getSelectId(1);
    bloodsuckOpen = true;
    engine().log("获得吸血效果");
}

void SkillManager::Shield() {
    getSelectId(2);
    if (health) health->noExplosion = true;
    engine().log("获得免疫爆炸效果");
}

void SkillManager::Crit() {
    getSelectId(3);
    CritOpen = true;
    engine().log("获得伤害强化效果");
}

void SkillManager::Speeding() {
    getSelectId(4);
    // Double the motor's default of 7. The motor reads it on each grounded step, so it applies
    // from the next sprint step; walking pace is unchanged.
    if (auto* motor = getComponent<PlayerController>()) motor->runSpeed = 14;
    engine().log("获得急速效果");
}

void SkillManager::relife() {
    getSelectId(5);
    relifeState = true;
    engine().log("获得重生效果");
}

void SkillManager::BulletTime() {}

void SkillManager::HealthCallBack() {
    // Lasts for this session only, as nothing is stored; breathCallBack is the lasting form.
    if (health) health->regenerationSpeed = 1;
}

// --- Breath heal ------------------------------------------------------------------------

void SkillManager::breathunGameVideo() { ADController::of(engine()).GameVideobreathheal(); }

void SkillManager::breathCallBack() {
    // Stored before InitGv, which reads this value back to show the lock as open.
    // breathunGameVideo grants nothing itself; the reward is given here.
    engine().store().setInt(kBreathKey, 1);
    if (health) health->regenerationSpeed = 1;
    InitGv();
}

void SkillContent::fields(eng::FieldTable& t) {
    t.field<&SkillContent::SkillIcon>("SkillIcon");
    t.field<&SkillContent::SkillName>("SkillName");
    t.field<&SkillContent::Skillinfo>("Skillinfo");
    t.field<&SkillContent::SkillBtn>("SkillBtn");
}

// `Skillbtns` and `curCreateSkill` are left out; registerActions and CreateSkillContent fill them
// at run time.
void SkillManager::fields(eng::FieldTable& t) {
    t.field<&SkillManager::skills>("skills");
    t.field<&SkillManager::health>("health").atLeast(0).unit("hit points");
    t.field<&SkillManager::SkillSelect>("SkillSelect");
    t.field<&SkillManager::SkillParent>("SkillParent");
    t.field<&SkillManager::SkillContent>("SkillContent");
    t.field<&SkillManager::areadlySkill>("areadlySkill");
    t.field<&SkillManager::RandomArr>("RandomArr");
    t.field<&SkillManager::StartWaveBtn>("StartWaveBtn");
    t.field<&SkillManager::zhanshaskilllock>("zhanshaskilllock");
    t.field<&SkillManager::breathheallock>("breathheallock");
    t.field<&SkillManager::toEnable>("toEnable");
    t.field<&SkillManager::bloodsuckOpen>("bloodsuckOpen");
    t.field<&SkillManager::CritOpen>("CritOpen");
    t.field<&SkillManager::relifeState>("relifeState");
}

// Cards are looked up by position in `skills`, not by SkillId, so reordering that list changes
// which text and icon an action gets.
void skillinfo::fields(eng::FieldTable& t) {
    t.field<&skillinfo::SkillId>("SkillId");
    t.field<&skillinfo::Skillicon>("Skillicon");
    t.field<&skillinfo::SkillName>("SkillName");
    t.field<&skillinfo::Skillinf>("Skillinf");
}
