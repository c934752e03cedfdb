// The player's weapon inventory, on the weapon holder under the player. It
// decides what is in the player's hands:
//
// - Slots (`weaponsInUse`) point at entries of `weaponList`; entry 0 is the
//   empty hand, which a slot holds after dropping its weapon. Slots 0 and 1
//   hold firearms; slot 2 is the gadget slot (the remote-charge gadget).
// - Switching: keys 1 to 3, "Select Next Weapon" (wrapping to slot 0) and
//   the wheel (wrapping to the last slot) start DeselectWeapon, which puts
//   everything away, waits the left slot's `wepSwitchTime` and draws the
//   next. Nothing is read while `switching` is set or `canSwitch` is clear
//   (the drawn firearm owns `canSwitch`; drawing it ends the switch).
// - Key 4 spends one sentry-gun unit at once and shows the placement
//   preview (`special[0]`); key F drops the held weapon unless the player
//   moves at 5 or faster.
// - A look-at ray (2 units from the holder's parent along the holder's
//   forward axis) fills the prompt state the display reads and, on key E,
//   picks up a weapon lying in the world or buys at a buy station with
//   points from the score manager: a sentry-gun unit, a weapon, or
//   ammunition for the drawn weapon of the same name. A refused purchase
//   only plays `errorSound`.
// - The slash button (zhanji) unlocks for good by a rewarded video, then
//   slashes with the held firearm when the cooldown bar `PBP` is full and
//   refills it 0.05 every 0.1 s.
// - The display (`HUD_MGR`, found on the first frame) plays its slot strip
//   clip for slot 0 or 1 when a switch draws a firearm there.
//
// Where a missing gadget (or a slot without a firearm) would leave the
// switch under way for good, the inventory ends the switch itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "player/player_hands.h"
#include "weapons/weapon_list_new.h"

namespace eng {
class ProgressBar;
class SceneObject;
}  // namespace eng
class ExplosivesDrop;
class WeaponDisplay;
class InfoBuyWeapon;
class InfoWeapon;
class ManagerScore;
class PlayerController;

// The routines started and stopped by name on the weapon in hand: the slash
// (the firearm's and the gadget's) and the firearm's reload.
namespace weapon_routine {
inline const eng::Name FastKnife{"FastKnife"};
inline const eng::Name Reload{"Reload"};
}  // namespace weapon_routine

class WeaponsPlayer : public PlayerHands {
public:
    static void fields(eng::FieldTable& t);
    // Selection kinds of SelectWeapon and DeselectWeapon.
    static constexpr int kFirearm = 1, kGadget = 2, kSpecial = 3;
    // The gadget slot.
    static constexpr int kGadgetSlot = 2;

    // --- Editor fields and state, in the designer's order ----------------------
    std::vector<WeaponEntry> weaponsInUse;
    // Every weapon of the player model; entry 0 is the empty hand.
    std::vector<WeaponEntry> weaponList;
    // Content files name the slots' weapons by their index in weaponList
    // (an index past its end leaves that slot out).
    void setWeaponsInUse(std::vector<int> listIndices);
    // The slots as those indices again.
    std::vector<int> weaponsInUseIndices() const;
    // Special items; entry 0 is the sentry-gun placement preview.
    std::vector<eng::Handle<eng::SceneObject>> special;
    int sentrygunUnits = 0;
    // Switching allowed; rewritten every frame by the drawn firearm.
    bool canSwitch = true;
    int i = 0;  // not read
    // Slot to be drawn next, and the slot drawn now.
    int weaponToSelect = 0;
    int currentWeapon = 0;
    // A switch is under way; cleared when the next firearm is drawn.
    bool switching = false;
    // The drawn firearm's clip and reserve, written by it every frame.
    int bullets = 0;
    int mags = 0;
    eng::Handle<eng::SceneObject> SentryGUN;  // not read
    eng::Handle<eng::SceneObject> spawnPos;   // not read
    // Where a dropped weapon is spawned (position and rotation).
    eng::Handle<eng::SceneObject> dropPosition;
    // The special item is out; slot keys are ignored meanwhile.
    bool specialSelected = false;
    // Layers the look-at ray sees, and its last hit.
    eng::LayerMask layerMaskWeapon = eng::kDefaultQueryLayers;
    eng::RayHit hit;
    eng::Handle<ManagerScore> scoreManager;
    // The player motor; its character mover gives the player's speed.
    eng::Handle<PlayerController> codcontroller;
    // --- Prompt state, read by the display every frame --------------------------
    // The look-at ray hit a pickup or a buy station.
    bool showInfo = false;
    bool pickupGUI = false;
    bool buyWepGUI = false;
    std::string textWepName;
    // The weapon looked at is already in a slot.
    bool wepInUseGUI = false;
    int wepPrice = 0;
    int ammoPrice = 0;
    // Points cover the shown price.
    bool enoughMoney = false;
    int ammoPricePickup = 0;           // not read
    bool ammoPickup = false;           // not read
    eng::TextureRef sentryGunTexture;  // not read
    // ---------------------------------------------------------------------------
    // Played at volume 0.1 when a purchase is refused.
    eng::SoundClipRef errorSound;
    float myFloat1 = 115;         // not read
    float myFloat2 = 155;         // not read
    bool gadgetSelected = false;  // not read
    // The remote-charge gadget.
    eng::Handle<ExplosivesDrop> gadgetController;
    // `weaponList` indices put into slots 0 and 1 at start (slot 0's is set
    // by the level-start weapon of the gun shop).
    int selectWepSlot1 = 0;
    int selectWepSlot2 = 0;
    // The display, found on the first frame; the firearm reaches the scope overlay through it.
    eng::Handle<WeaponDisplay> HUD_MGR;
    // The slash cooldown bar, 0..1.
    eng::Handle<eng::ProgressBar> PBP;
    // The lock marker on the slash button, shown while the slash is locked.
    eng::Handle<eng::SceneObject> ZhanJiGv;

    // --- Operations ---------------------------------------------------------------
    // Draws slot `i` as kind `abc` (1 firearm, 2 gadget, 3 special item);
    // `currentWeapon` becomes `i` whatever the kind.
    void SelectWeapon(int i, int abc);
    // Puts everything away, waits the left slot's switch time, then draws
    // `weaponToSelect` as kind `abc` (3 shows the sentry-gun preview).
    eng::Routine DeselectWeapon(int abc);
    // Starts the put-away of every firearm but the remote charge's, without waiting.
    void QuickDeselectWeapon();

    // --- The player's hands, for its own movement ----------------------------
    bool holdsFirearm() const override;
    bool holdsGadget() const override { return currentWeapon == kGadgetSlot; }
    void putAwayAtOnce() override { QuickDeselectWeapon(); }
    void drawAgain() override { SelectWeapon(currentWeapon, kFirearm); }
    // Activates `special[i]`.
    void SelectSpecial(int i);
    // Puts every firearm away at once and throws the weapon of slot `index`
    // into the world at `dropPosition` (hard with `useForce` 2, gently
    // otherwise); the caller fills the slot and draws it.
    void DropWeapon(int index, int useForce);
    // The slash button.
    void zhanji();
    // The reward of the slash video: unlocked for good.
    void zhanjiCallBack();
    // "zhanjiCd": refills the cooldown bar.
    eng::Routine zhanjiCd();

    // --- Texts the display shows from the prompt state --------------------------------
    // The clip count of a drawn weapon with `showAmmo`, else "__  / __".
    std::string ammoText() const;
    // The weapon-info text while `showInfo` is set: the pickup's name, or that
    // it is already equipped; at a buy station the name and `wepPrice`
    // whatever the points.
    std::string weaponInfoText() const;

    void onEnable() override;
    void onFirstFrame() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    // Every-frame steps.
    void slotKeys();
    void nextWeaponButton();
    void scrollWheel();
    void specialKey();
    void dropKey();
    void lookAt();
    void lookAtBuyStation(const InfoBuyWeapon& offer);
    void lookAtPickup(const InfoWeapon& label);
    void buy(const InfoBuyWeapon& offer);
    void clearPrompt();

    // Starts the put-away of every firearm but the remote charge's.
    void putAwayAll();
    // Draws the gadget, which ends the switch; with no gadget the switch ends here.
    void activateGadget();
    // Ends a switch that nothing else would end.
    void endSwitch();
    // The display's slot strip highlights the drawn slot, 0 or 1.
    void playSlotStrip();
    // Puts `entry` into the current slot, marks it in use and draws it.
    void takeIntoCurrentSlot(const WeaponEntry& entry);
    // The entry at `index` of the weapon list, or null outside it.
    WeaponListNew* listEntry(int index) const;
    WeaponListNew* slot(int index) const;
    bool affordable(int price) const;
    bool movingTooFastToDrop() const;
};
