// The weapon inventory through frames and input, on the armed player of the
// weapon rig: switching by keys, button and wheel, the sentry-gun unit, drops,
// pickups and purchases by the look-at ray, the slash button and the
// level-start weapon from the gun shop.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/manager_score.h"
#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "game_content.h"
#include "game_scene.h"
#include "host/test_host.h"
#include "player/player_controller.h"
#include "player/skill_manager.h"
#include "weapons/explosives_drop.h"
#include "weapons/grenades.h"
#include "weapons/info_weapon.h"
#include "weapons/melee_knife_new.h"
#include "weapons/script_weapon.h"
#include "weapons/throwables.h"
#include "weapons/weapon_run_pose.h"
#include "weapons/weapons_player.h"

namespace inventory_test {
namespace {

// The entries of the armed player's weapon list (player/armed-player).
enum class RigWeapon : int { Hands, Pistol, Rifle, Carbine, Shotgun, Sniper, Launcher, RemoteCharge };
// Must equal the number of RigWeapon entries, Hands = 0 to RemoteCharge = 7: it sizes kPickups,
// and the loops below cast every number under it to a RigWeapon and index the weapon list with it.
constexpr int kRigWeaponCount = 8;
// The templates of the pickups, by entry (none for the hand and the charge).
const char* const kPickups[kRigWeaponCount] = {nullptr,
                                               "weapons/pistol-pickup",
                                               "weapons/rifle-pickup",
                                               "weapons/carbine-pickup",
                                               "weapons/shotgun-pickup",
                                               "weapons/sniper-pickup",
                                               "weapons/launcher-pickup",
                                               nullptr};

// The buy station (weapons/buy-station) offering `weapon` and its ammunition.
struct WeaponOffer {
    // Tests fill these fields by position, so their order matters: {Shotgun, 500} sets the weapon
    // and its price and leaves ammunition at 25 points for 30 rounds.
    RigWeapon weapon = RigWeapon::Rifle;
    int weaponPrice = 500;
    int ammoPrice = 25;
    int ammoAmount = 30;
};
using eng::Vec3;

// Seconds per frame. The frame counts in the tests rest on it: 5 frames are 0.1 s and 50 are one
// second.
constexpr float kFrame = 0.02f;
// The last of the three slots 0 to 2, so stepping forward from it or back from slot 0 wraps
// around.
constexpr int kGadgetSlot = 2;
// In front of the player standing at the origin facing +z: the look-at ray
// (from the eye, 0.8 m above the feet, 2 m long) meets what stands here.
constexpr Vec3 kInReach{0, 1, 1.5f};

const eng::Name kNextWeapon{"Select Next Weapon"}, kScrollWheel{"Mouse ScrollWheel"}, kFire1{"Fire1"},
    kVertical{"Vertical"}, kSentryGunTag{"SentryGun"};

int index(RigWeapon w) { return static_cast<int>(w); }

// A flat floor, the score manager, the host, and the armed player at the origin.
class Scene : public GameScene {
public:
    // `selectedWeapon` is the stored shop number, not a RigWeapon: 2 gives the rifle, 0 the
    // shotgun and 5 the launcher. Both store keys are written before the player is spawned, so its
    // components find them whenever they first read the store.
    explicit Scene(int selectedWeapon = 2, int sentrygunUnits = 0, bool slashUnlocked = false) : GameScene(kFrame) {
        ground(200);
        score = engine.spawn(game_content::named("combat/score-manager")).getComponent<ManagerScore>();
        engine.store().setInt("SelectedWeapon", selectedWeapon);
        if (slashUnlocked) engine.store().setInt("zhanji", 1);
        player = &engine.spawn(game_content::named("player/armed-player"), {0, 1.02f, 0}, {});
        inventory = player->getComponentInChildren<WeaponsPlayer>();
        // What a level sets: the points account purchases are paid from, and the units.
        inventory->scoreManager = score;
        // Set before untilReady() runs the first frames below.
        inventory->sentrygunUnits = sentrygunUnits;
        motor = player->getComponent<PlayerController>();
        // An EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor. Every test therefore begins with its first weapon drawn.
        EXPECT_TRUE(untilReady());
    }
    void scrollDown() {
        // The axis is held for one frame and then released, so that one turn of the wheel asks for
        // one switch.
        engine.input().setAxis(kScrollWheel, -1);
        frames(1);
        engine.input().setAxis(kScrollWheel, 0);
    }

    // Runs until a switch is over and the slot's firearm (if any) is ready.
    bool untilReady(int limit = 300) {
        // The state is tested before a frame is run, so a scene that is already ready spends no
        // time here. That is why tests check `switching` right after the input. The default limit
        // is 300 frames, or 6 s.
        for (int i = 0; i < limit; ++i) {
            // The end of the switch is not enough: `canSwitch` is also off while a grenade is
            // held, and a firearm sets `gunActive` when it is ready.
            if (!inventory->switching && inventory->canSwitch && drawnOrGadget()) return true;
            frames(1);
        }
        return false;
    }
    bool drawnOrGadget() const {
        const WeaponListNew& entry = *inventory->weaponsInUse[static_cast<std::size_t>(inventory->currentWeapon)];
        // An entry without a firearm has no `gunActive` to wait for and counts as ready.
        return !entry.weapon || entry.weapon->gunActive;
    }

    // This is the record that a slot holding the weapon shares, so a change made through it shows
    // in the slot as well.
    WeaponListNew& entry(RigWeapon w) const { return *inventory->weaponList[static_cast<std::size_t>(index(w))]; }
    // Dereferences the entry's firearm, so call it for entries that have one.
    ScriptWeapon& firearm(RigWeapon w) const { return *entry(w).weapon; }
    // The list entry slot `s` holds.
    RigWeapon inSlot(int s) const {
        // Slots and list share records, so the entry is found by address and not by name. A slot
        // that points elsewhere throws, which gtest reports as a failure, instead of passing for
        // some weapon.
        for (int w = 0; w < kRigWeaponCount; ++w)
            if (inventory->weaponsInUse[static_cast<std::size_t>(s)].get() == &entry(static_cast<RigWeapon>(w)))
                return static_cast<RigWeapon>(w);
        throw std::runtime_error("a slot outside the weapon list");
    }
    // The firearm drawn and ready, if any.
    std::optional<RigWeapon> drawn() const {
        // Looks through the whole list and does not stop at the first firearm found, so that a
        // second one left active by a bad switch is reported.
        std::optional<RigWeapon> found;
        for (int w = 0; w < kRigWeaponCount; ++w) {
            const WeaponListNew& e = entry(static_cast<RigWeapon>(w));
            if (e.weapon && e.weapon->gunActive) {
                EXPECT_FALSE(found) << "two firearms drawn";
                found = static_cast<RigWeapon>(w);
            }
        }
        return found;
    }

    eng::SceneObject& place(const eng::Template& t, Vec3 at = kInReach) { return engine.spawn(t, at, {}); }
    eng::SceneObject& station(const WeaponOffer& offer) {
        eng::SceneObject& o = place(game_content::named("weapons/buy-station"));
        // The template's offer is overwritten before the next frame runs. The name is copied from
        // the list entry because ammunition is sold only under a matching name; a test that wants
        // a mismatch changes it afterwards.
        auto& info = *o.getComponent<InfoBuyWeapon>();
        info.weaponIndex = index(offer.weapon);
        info.weaponName = entry(offer.weapon).weaponName;
        info.weaponPrice = offer.weaponPrice;
        info.ammoPrice = offer.ammoPrice;
        info.ammoAmount = offer.ammoAmount;
        return o;
    }
    // A static table whose top is at the eye, with a pickup of `w` lying on it.
    eng::SceneObject& pickupOnTable(RigWeapon w) {
        eng::SceneObject& table = engine.createObject("Table");
        // The box is centred at a height of 0.35 m and is 0.7 m high, so it stands on the floor,
        // reaching from 1 to 2 m ahead of the player.
        table.transform().setPosition({0, 0.35f, 1.5f});
        table.addComponent<eng::BoxCollider>().setSize({1, 0.7f, 1});
        // `w` must have a template in kPickups; the entries for Hands and RemoteCharge are null.
        return place(game_content::named(kPickups[index(w)]), {0, 0.81f, 1.5f});
    }
    // Sets both totals together, so that the score does not start out with two different values.
    void setPoints(float points) { score->currentScore = score->tempScore = points; }
    // Counts refusals by the sound they play. The history covers the whole life of the scene,
    // which is why each case builds a new one.
    int refusals() const {
        int n = 0;
        for (const eng::PlayedSound& s : inventory->getComponent<eng::SoundEmitter>()->history())
            if (s.clip && s.clip->name == "PurchaseRefused") ++n;
        return n;
    }
    // Pickups lying in the world for `w` (the inventory throws them when it drops).
    int pickupsOf(RigWeapon w) const {
        // Pickups are told apart by the entry index on their label, so one that the test placed
        // itself counts just like one thrown by the inventory.
        int n = 0;
        for (InfoWeapon* label : engine.findComponents<InfoWeapon>())
            if (label->weaponIndex == index(w)) ++n;
        return n;
    }
    eng::SceneObject& part(const char* name) const { return partOf(*player, name); }
    eng::ProgressBar& bar() const { return *inventory->PBP; }
    bool clickSlash() const { return part("Slash Button").getComponent<eng::UiButton>()->click(); }
    // `attack` is set only while the stroke lasts, so look right after the click; a later look can
    // miss a stroke that has ended.
    bool stroke() const { return part("Main Camera").getComponent<MeleeKnifeNew>()->attack; }

    // These point into objects spawned in the engine and are not deleted here.
    ManagerScore* score = nullptr;
    eng::SceneObject* player = nullptr;
    WeaponsPlayer* inventory = nullptr;
    PlayerController* motor = nullptr;
};

// --- Switching ---------------------------------------------------------------------------

TEST(InventoryTest, SlotKeysNextWeaponAndWheelDrawEachSlotAsItsKind) {
    Scene s;
    struct Step {
        const char* what;
        std::function<void(Scene&)> input;
        int slot;
        std::optional<RigWeapon> drawn;  // none: the gadget slot, where no firearm is out
    };
    const auto key = [](eng::Key k) { return [k](Scene& s) { s.press(k); }; };
    // The steps run in one scene, each starting from the slot the last one left: 0, 1, 2, 0, 2, 1,
    // 2, 0. Reordering or removing one changes what the next should give.
    const Step steps[] = {
        {"key 2", key(eng::Key::Alpha2), 1, RigWeapon::Pistol},
        {"next on slot 1 goes to the gadget", [](Scene& s) { s.press(kNextWeapon); }, kGadgetSlot, {}},
        {"next on slot 2 wraps to slot 0", [](Scene& s) { s.press(kNextWeapon); }, 0, RigWeapon::Rifle},
        {"wheel on slot 0 goes to the last slot", [](Scene& s) { s.scrollDown(); }, kGadgetSlot, {}},
        {"wheel on slot 2", [](Scene& s) { s.scrollDown(); }, 1, RigWeapon::Pistol},
        {"key 3", key(eng::Key::Alpha3), kGadgetSlot, {}},
        {"key 1", key(eng::Key::Alpha1), 0, RigWeapon::Rifle},
    };
    ASSERT_EQ(s.drawn(), RigWeapon::Rifle);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.input(s);
        // Checked before waiting: if the input had done nothing, untilReady() would return at once
        // on the old slot.
        EXPECT_TRUE(s.inventory->switching);
        ASSERT_TRUE(s.untilReady());
        EXPECT_EQ(s.inventory->currentWeapon, step.slot);
        EXPECT_EQ(s.inventory->weaponToSelect, step.slot);
        EXPECT_EQ(s.drawn(), step.drawn);
    }
}

TEST(InventoryTest, KeysDoNothingForTheDrawnSlotOrDuringASwitch) {
    Scene s;
    // Slot 0 is drawn already, so its key must not start a switch.
    s.press(eng::Key::Alpha1);
    EXPECT_FALSE(s.inventory->switching);
    s.press(eng::Key::Alpha2);
    ASSERT_TRUE(s.inventory->switching);
    // Pressed halfway through the switch to slot 1. The key is dropped and not queued, so the
    // player ends with the pistol and not in the gadget slot.
    s.press(eng::Key::Alpha3);
    ASSERT_TRUE(s.untilReady());
    EXPECT_EQ(s.inventory->currentWeapon, 1);
    EXPECT_EQ(s.drawn(), RigWeapon::Pistol);
}

// --- The sentry gun ------------------------------------------------------------------------

TEST(InventoryTest, KeyFourSpendsAUnitAtOnceAndThePreviewPlacesTheGun) {
    for (int units : {0, 2}) {
        SCOPED_TRACE(units);
        Scene s(2, units);
        eng::SceneObject& preview = s.part("Sentry Gun Preview");
        s.press(eng::Key::Alpha4);
        if (units == 0) {
            EXPECT_FALSE(s.inventory->specialSelected);
            EXPECT_FALSE(s.inventory->switching);
            // Longer than the 0.6 s after which the other case finds the preview shown, so a late
            // preview would be caught as well.
            s.seconds(1);
            EXPECT_FALSE(preview.activeSelf());
            continue;
        }
        // The unit goes when the key is pressed, 2 to 1, before the gun stands anywhere. The last
        // check of the test sees that placing it does not take a second one.
        EXPECT_EQ(s.inventory->sentrygunUnits, 1);
        EXPECT_TRUE(s.inventory->specialSelected);
        EXPECT_FALSE(preview.activeSelf());
        // Time for the rifle to be put away and the preview to appear in its place.
        s.seconds(0.6f);
        ASSERT_TRUE(preview.activeSelf());
        EXPECT_EQ(s.drawn(), std::nullopt);
        EXPECT_EQ(s.engine.findWithTag(kSentryGunTag), nullptr);

        // Green means the spot is free; the next test sees red where it is blocked.
        EXPECT_EQ(preview.getComponent<eng::Renderer>()->material().color, eng::Color(0.3f, 0.8f, 0.3f, 0.5f));
        s.press(kFire1);
        EXPECT_FALSE(preview.activeSelf());
        EXPECT_FALSE(s.inventory->specialSelected);
        eng::SceneObject* gun = s.engine.findWithTag(kSentryGunTag);
        ASSERT_NE(gun, nullptr);
        EXPECT_NEAR(gun->transform().position().z, 2, 1e-4);
        // No key is pressed here: placing the gun brings the rifle back by itself.
        ASSERT_TRUE(s.untilReady());
        EXPECT_EQ(s.drawn(), RigWeapon::Rifle);
        EXPECT_EQ(s.inventory->sentrygunUnits, 1);
    }
}

TEST(InventoryTest, ThePreviewPlacesNothingWhereSomethingStands) {
    Scene s(2, 1);
    eng::SceneObject& crate = s.engine.createObject("Crate");
    // The crate reaches from 1.5 to 2.5 m ahead and so covers the spot at 2 m where the gun would
    // be placed.
    crate.transform().setPosition({0, 0.5f, 2});
    crate.addComponent<eng::BoxCollider>().setSize({1, 1, 1});
    s.press(eng::Key::Alpha4);
    s.seconds(0.6f);
    eng::SceneObject& preview = s.part("Sentry Gun Preview");
    ASSERT_TRUE(preview.activeSelf());
    EXPECT_EQ(preview.getComponent<eng::Renderer>()->material().color, eng::Color(1, 0, 0, 0.5f));
    s.press(kFire1);
    // A refused placement keeps the preview and the special selection, and no gun appears.
    EXPECT_TRUE(preview.activeSelf());
    EXPECT_TRUE(s.inventory->specialSelected);
    EXPECT_EQ(s.engine.findWithTag(kSentryGunTag), nullptr);
}

// --- Purchases -----------------------------------------------------------------------------

TEST(InventoryTest, AmmunitionIsSoldUpToAReserveOf299) {
    const struct {
        int reserve;
        bool sold;
    } cases[] = {{299, true}, {300, false}};
    // The limit is checked against the reserve before the sale, not after it: 299 is still sold 30
    // rounds and ends at 329, while 300 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reserve);
        Scene s;
        s.setPoints(100);
        s.station({RigWeapon::Rifle, 500, 25, 30});
        s.firearm(RigWeapon::Rifle).numberOfClips = c.reserve;
        // The look-at ray needs a frame to meet the station before E can act on its offer.
        s.frames(1);
        EXPECT_TRUE(s.inventory->buyWepGUI);
        EXPECT_TRUE(s.inventory->wepInUseGUI);
        EXPECT_EQ(s.inventory->ammoPrice, 25);
        EXPECT_TRUE(s.inventory->enoughMoney);
        s.press(eng::Key::E);
        EXPECT_EQ(s.firearm(RigWeapon::Rifle).numberOfClips, c.sold ? c.reserve + 30 : c.reserve);
        EXPECT_EQ(s.score->currentScore, c.sold ? 75 : 100);
        EXPECT_EQ(s.refusals(), c.sold ? 0 : 1);
    }
}

TEST(InventoryTest, AWeaponIsBoughtWithPointsEqualToItsPrice) {
    // One point either side of the limit: 500 buys and leaves 0, while 499 is refused and stays
    // untouched.
    for (float points : {500.f, 499.f}) {
        SCOPED_TRACE(points);
        Scene s;
        s.setPoints(points);
        s.station({RigWeapon::Shotgun, 500});
        s.frames(1);
        // The shotgun is in no slot yet, so the station offers the weapon itself and not its
        // ammunition.
        EXPECT_FALSE(s.inventory->wepInUseGUI);
        EXPECT_EQ(s.inventory->wepPrice, 500);
        EXPECT_EQ(s.inventory->enoughMoney, points >= 500);
        EXPECT_EQ(s.inventory->weaponInfoText(), "霰弹枪 \n Not enough money   [ Price = 500 ] ");
        s.press(eng::Key::E);
        const bool bought = points >= 500;
        EXPECT_EQ(s.score->currentScore, bought ? 0 : points);
        EXPECT_EQ(s.refusals(), bought ? 0 : 1);
        // A purchase starts a switch to the new weapon; a refusal leaves the rifle drawn, and the
        // wait ends at once.
        ASSERT_TRUE(s.untilReady());
        EXPECT_EQ(s.inSlot(0), bought ? RigWeapon::Shotgun : RigWeapon::Rifle);
        EXPECT_EQ(s.drawn(), bought ? RigWeapon::Shotgun : RigWeapon::Rifle);
        // The flag moves with the slot: set on the shotgun and cleared on the rifle when the
        // purchase goes through, unchanged otherwise.
        EXPECT_EQ(s.entry(RigWeapon::Shotgun).inUse, bought);
        // The rifle it replaced was thrown into the world.
        EXPECT_EQ(s.pickupsOf(RigWeapon::Rifle), bought ? 1 : 0);
        EXPECT_EQ(s.entry(RigWeapon::Rifle).inUse, !bought);
    }
}

TEST(InventoryTest, AHeldWeaponsOfferSellsAmmunitionOnlyForThatWeaponDrawnAndNamedAlike) {
    const struct {
        const char* what;
        int slot;
        const char* offerName;
        bool sold;
    } cases[] = {
        {"rifle drawn", 0, "步枪", true},
        {"pistol drawn", 1, "步枪", false},
        {"offer named otherwise", 0, "步枪弹药", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.setPoints(1000);
        if (c.slot == 1) {
            s.press(eng::Key::Alpha2);
            ASSERT_TRUE(s.untilReady());
        }
        eng::SceneObject& station = s.station({RigWeapon::Rifle, 500, 25, 30});
        // Replaces the matching name that station() filled in.
        station.getComponent<InfoBuyWeapon>()->weaponName = c.offerName;
        s.frames(1);
        s.press(eng::Key::E);
        // The rifle starts with 3 rounds in reserve, so a sale gives 3 + 30 = 33 and costs 25 of
        // the 1000 points.
        EXPECT_EQ(s.firearm(RigWeapon::Rifle).numberOfClips, c.sold ? 33 : 3);
        EXPECT_EQ(s.score->currentScore, c.sold ? 975 : 1000);
        EXPECT_EQ(s.refusals(), c.sold ? 0 : 1);
        // The points would cover the weapon price of 500 too, yet a refused ammunition offer must
        // not turn into a purchase of the weapon.
        EXPECT_EQ(s.inSlot(0), RigWeapon::Rifle);
    }
}

// --- Drops and pickups ----------------------------------------------------------------------

TEST(InventoryTest, ADropIsRefusedAtASpeedOfFiveOrMore) {
    // One speed on each side of the limit of 5.
    for (int walkSpeed : {4, 6}) {
        SCOPED_TRACE(walkSpeed);
        Scene s;
        s.motor->walkSpeed = walkSpeed;
        s.engine.input().setAxis(kVertical, 1);
        s.frames(10);
        // Makes sure that the player has really reached the speed when F is pressed; otherwise the
        // refusal would be tested on someone still accelerating.
        ASSERT_NEAR(s.motor->controller->velocity().length(), static_cast<float>(walkSpeed), 0.1f);
        s.press(eng::Key::F);
        const bool dropped = walkSpeed < 5;
        // A dropped weapon leaves the Hands entry in its slot, not an empty slot. That entry has a
        // firearm component too, so drawn() reports it below.
        EXPECT_EQ(s.inSlot(0), dropped ? RigWeapon::Hands : RigWeapon::Rifle);
        EXPECT_EQ(s.pickupsOf(RigWeapon::Rifle), dropped ? 1 : 0);
        EXPECT_EQ(s.entry(RigWeapon::Rifle).inUse, !dropped);
        ASSERT_TRUE(s.untilReady());
        EXPECT_EQ(s.drawn(), dropped ? RigWeapon::Hands : RigWeapon::Rifle);
    }
}

TEST(InventoryTest, APickupIsTakenUnlessItsWeaponIsAlreadyInASlot) {
    const struct {
        RigWeapon lying;
        bool taken;
        const char* shown;
    } cases[] = {
        {RigWeapon::Rifle, false, "步枪 is already equipped"},
        {RigWeapon::Shotgun, true, "<size=8>霰弹枪</size>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Scene s;
        // A handle turns false once its object is destroyed, so it can be asked safely after the
        // pickup has been taken.
        const eng::Handle<eng::SceneObject> pickup = &s.pickupOnTable(c.lying);
        s.frames(5);
        EXPECT_TRUE(s.inventory->showInfo);
        EXPECT_TRUE(s.inventory->pickupGUI);
        EXPECT_EQ(s.inventory->weaponInfoText(), c.shown);
        s.press(eng::Key::E);
        // One more frame, so that the taken pickup is gone before the handle is read.
        s.frames(1);
        EXPECT_EQ(static_cast<bool>(pickup), !c.taken);
        EXPECT_EQ(s.inSlot(0), c.taken ? c.lying : RigWeapon::Rifle);
        ASSERT_TRUE(s.untilReady());
        EXPECT_EQ(s.drawn(), c.taken ? c.lying : RigWeapon::Rifle);
        // Taking one throws the held rifle out.
        EXPECT_EQ(s.pickupsOf(RigWeapon::Rifle), 1);
    }
}

// --- The slash button ---------------------------------------------------------------------------

TEST(InventoryTest, TheSlashWaitsForAFullBar) {
    Scene s(2, 0, true);
    ASSERT_FALSE(s.part("Slash Lock").activeSelf());
    ASSERT_EQ(s.bar().value(), 1);
    ASSERT_TRUE(s.clickSlash());
    EXPECT_TRUE(s.stroke());
    EXPECT_EQ(s.bar().value(), 0);
    // 95 frames are 1.9 s and fill the bar to 0.95, so a full charge takes 100 frames, or 2 s. The
    // first stroke is long over by then, and a new one would show.
    s.frames(19 * 5);
    EXPECT_FALSE(s.stroke());
    EXPECT_NEAR(s.bar().value(), 0.95f, 1e-5);
    // A click on a bar that is not full neither strokes nor empties what has been charged.
    s.clickSlash();
    EXPECT_FALSE(s.stroke());
    EXPECT_NEAR(s.bar().value(), 0.95f, 1e-5);
    s.frames(5);
    EXPECT_EQ(s.bar().value(), 1);
    s.clickSlash();
    EXPECT_TRUE(s.stroke());
    EXPECT_EQ(s.bar().value(), 0);
}

TEST(InventoryTest, TheLockedSlashAsksForTheVideoAndItsRewardUnlocksItForGood) {
    Scene s;
    // The skill panel's slash lock button: a text and the video marker.
    eng::SceneObject& panelLock = s.engine.createObject("Slash Skill Lock");
    auto& panelButton = panelLock.addComponent<eng::UiButton>();
    eng::UiText& panelText = s.engine.createObject("Text", &panelLock.transform()).addComponent<eng::UiText>();
    eng::SceneObject& panelMarker = s.engine.createObject("Video", &panelLock.transform());
    // The reward also updates the skill panel, which it reaches through this field, so the test
    // builds a small panel by hand.
    s.player->addComponent<SkillManager>().zhanshaskilllock = &panelLock;

    eng::SceneObject& lock = s.part("Slash Lock");
    EXPECT_TRUE(lock.activeSelf());
    // While locked, a click asks the host for the video and leaves the bar full.
    s.clickSlash();
    EXPECT_EQ(s.host.calls(), std::vector<std::string>{"GameVideoZhanJi"});
    EXPECT_FALSE(s.stroke());
    EXPECT_EQ(s.bar().value(), 1);

    // The host addresses the callback by object name and method name, so renaming either one
    // breaks the reward.
    s.host.deliver("Weapon Holder", "zhanjiCallBack");
    EXPECT_FALSE(lock.activeSelf());
    // The same key and value with which the Scene constructor starts a player with the slash
    // unlocked, so the unlock lasts beyond this scene.
    EXPECT_EQ(s.engine.store().getInt("zhanji"), 1);
    EXPECT_FALSE(panelButton.interactable);
    EXPECT_EQ(panelText.text, "已解锁");
    EXPECT_FALSE(panelMarker.activeSelf());
    s.clickSlash();
    EXPECT_TRUE(s.stroke());
}

// --- The level start -------------------------------------------------------------------------------

TEST(InventoryTest, TheGunShopWeaponStartsInSlotZero) {
    const struct {
        int stored;
        RigWeapon weapon;
    } cases[] = {{2, RigWeapon::Rifle}, {0, RigWeapon::Shotgun}, {5, RigWeapon::Launcher}};
    // The stored number is not a list index: 0 stands for entry 4, the shotgun, and 5 for entry 6,
    // the launcher, while 2 happens to be the rifle in both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Scene s(c.stored);
        EXPECT_EQ(s.inSlot(0), c.weapon);
        EXPECT_EQ(s.inSlot(1), RigWeapon::Pistol);
        EXPECT_EQ(s.inSlot(kGadgetSlot), RigWeapon::RemoteCharge);
        EXPECT_EQ(s.drawn(), c.weapon);
        EXPECT_TRUE(s.entry(c.weapon).selected);
        s.frames(1);
        EXPECT_EQ(s.inventory->ammoText(),
                  "<size=30><color=#FFF24D>" + std::to_string(s.firearm(c.weapon).bulletsPerClip) + "</color></size>");
        // Slot 0 held the empty hand before, so nothing flew off.
        for (int w = 0; w < kRigWeaponCount; ++w) EXPECT_EQ(s.pickupsOf(static_cast<RigWeapon>(w)), 0);
    }
}

// --- The gadget slot and the grenade key ----------------------------------------------------

TEST(InventoryTest, TheGadgetSlotDrawsTheRemoteChargeGadgetWithoutACrosshairAndLeavingItBringsItBack) {
    Scene s;
    ExplosivesDrop& gadget = *s.inventory->gadgetController;
    ASSERT_EQ(&gadget.object(), &s.part("C4 Hand"));
    auto& sway = *s.part("C4 Pivot").getComponent<ControllerGadget>();
    auto& mesh = *s.part("C4 Hand").getComponentInChildren<eng::Renderer>(true);
    EXPECT_FALSE(mesh.enabled());
    EXPECT_FALSE(sway.enabled());

    // The player's own crosshair, whose controller rides on the Weapon Holder.
    const eng::SceneObject& crosshair = s.part("Crosshair");
    EXPECT_TRUE(crosshair.activeSelf());

    s.press(eng::Key::Alpha3);
    ASSERT_TRUE(s.untilReady());
    EXPECT_TRUE(gadget.activs);
    EXPECT_TRUE(mesh.enabled());
    EXPECT_TRUE(sway.enabled());
    EXPECT_EQ(s.drawn(), std::nullopt);
    // The crosshair follows the drawn weapon a frame later, so one more frame is run here and
    // again after the return to the rifle.
    s.frames(1);
    EXPECT_FALSE(crosshair.activeSelf()) << "the gadget has none";

    s.press(eng::Key::Alpha1);
    ASSERT_TRUE(s.untilReady());
    EXPECT_FALSE(gadget.activs);
    EXPECT_FALSE(mesh.enabled());
    EXPECT_FALSE(sway.enabled());
    EXPECT_EQ(s.drawn(), RigWeapon::Rifle);
    s.frames(1);
    EXPECT_TRUE(crosshair.activeSelf()) << "back with the rifle";
}

TEST(InventoryTest, KeyGHidesTheFirearmThrowsOnReleaseAndTheLastGrenadeRefusesTheNextPull) {
    Scene s;
    ScriptWeapon& rifle = s.firearm(RigWeapon::Rifle);
    ScriptExplosives& throwables = *rifle.explosivesScript;
    // A single grenade, so that the throw uses up the supply and the second press meets an empty
    // one.
    throwables.grenadeCount = 1;
    // The key is held down and not pressed briefly, because pulling and throwing are separate
    // steps: the throw waits for the release.
    s.engine.input().setKey(eng::Key::G, true);
    s.frames(1);
    EXPECT_TRUE(rifle.knifeOrGrenade);
    EXPECT_TRUE(throwables.pull);
    s.seconds(1);
    EXPECT_TRUE(throwables.readyToThrow);
    // No weapon switch may start while the grenade is held ready.
    EXPECT_FALSE(s.inventory->canSwitch);
    s.engine.input().setKey(eng::Key::G, false);
    s.frames(1);
    EXPECT_TRUE(throwables.throwing);
    // The grenade leaves the hand some time after the release; by now the count is down and one
    // grenade is in the world.
    s.seconds(0.7f);
    EXPECT_EQ(throwables.grenadeCount, 0);
    EXPECT_EQ(s.engine.findComponents<GrenadeNew>().size(), 1u);
    // Back 1 s after the release, ready after the draw time.
    s.seconds(1.2f + rifle.drawAnimTime);
    EXPECT_FALSE(rifle.knifeOrGrenade);
    s.press(eng::Key::G);
    // With nothing to throw, the key must not hide the rifle either.
    EXPECT_FALSE(throwables.pull) << "none left";
    EXPECT_FALSE(rifle.knifeOrGrenade);
}

}  // namespace
}  // namespace inventory_test
