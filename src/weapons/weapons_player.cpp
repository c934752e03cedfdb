/*
 * Runs the player's weapon inventory: it turns keys and wheel into a chosen slot, swaps weapons
 * through a timed put-away, and handles pickups, purchases and a slash with its cooldown. A switch
 * goes through `DeselectWeapon`, which sets `switching`, puts the slots' weapons away, waits, then
 * draws what `weaponToSelect` names; until then `currentWeapon` is the slot being left. `onFrame`
 * does nothing while `switching` is set, so code that sets it must follow up with a selection.
 * Slots and `weaponList` share records, so a flag set through one is seen through the other.
 */
#include "weapons/weapons_player.h"

#include <algorithm>

#include "combat/manager_score.h"
#include "engine/core/store.h"
#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "host/ad_controller.h"
#include "host/host_activity.h"
#include "player/player_controller.h"
#include "player/skill_manager.h"
#include "weapons/controller_weapon.h"
#include "weapons/explosives_drop.h"
#include "weapons/info_weapon.h"
#include "weapons/script_weapon.h"
#include "weapons/weapon_display.h"

namespace {
const eng::Name kZhanji{"zhanji"};

const eng::Name kNextWeapon{"Select Next Weapon"}, kScrollWheel{"Mouse ScrollWheel"};
const eng::Name kBuyWeaponsTag{"BuyWeapons"};
const eng::Name kZhanjiCd{"zhanjiCd"};
constexpr const char* kZhanjiKey = "zhanji";
constexpr const char* kRemoteCharge = "C4";

constexpr float kLookDistance = 2;
constexpr float kMaxDropSpeed = 5;
// Tested before ammunition is bought; it does not cap the result of the purchase.
constexpr int kMaxReserveForAmmo = 300;
constexpr float kErrorVolume = 0.1f;
constexpr float kCooldownStep = 0.05f, kCooldownWait = 0.1f;

}  // namespace

// Makes these methods reachable by name. `zhanjiCd` is listed because `zhanji` starts it as a
// routine through its name.
void WeaponsPlayer::answers(eng::AnswerTable& t) {
    t.on<&WeaponsPlayer::zhanji>(kZhanji);
    t.on<&WeaponsPlayer::zhanjiCallBack>(host::receiver::zhanjiCallBack);
    t.on<&WeaponsPlayer::zhanjiCd>(kZhanjiCd);
}

// --- Lookups -------------------------------------------------------------------

WeaponListNew* WeaponsPlayer::listEntry(int index) const {
    // Turns a bad index into null, so callers can pass indexes from the editor or from a label in
    // the world directly and test the result. The pointer does not own the record.
    if (index < 0 || index >= static_cast<int>(weaponList.size())) return nullptr;
    return weaponList[static_cast<std::size_t>(index)].get();
}

WeaponListNew* WeaponsPlayer::slot(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponsInUse.size())) return nullptr;
    return weaponsInUse[static_cast<std::size_t>(index)].get();
}

// The exact price is enough: 500 buys at 500. While `updatingScore` is set nothing is affordable,
// so a purchase waits until that has ended.
bool WeaponsPlayer::affordable(int price) const {
    return scoreManager && scoreManager->currentScore >= static_cast<float>(price) && !scoreManager->updatingScore;
}

bool WeaponsPlayer::movingTooFastToDrop() const {
    // Without the motor there is no speed to test, and no drop.
    return !codcontroller || !codcontroller->controller ||
           codcontroller->controller->velocity().length() >= kMaxDropSpeed;
}

// --- Life ------------------------------------------------------------------------

void WeaponsPlayer::onEnable() {
    if (PBP) PBP->setValue(1);
}

// Fills the first two slots from the start indexes, then starts an ordinary switch to slot 0, so
// the first weapon is drawn the same way as later ones. An invalid index leaves its slot as the
// editor set it.
void WeaponsPlayer::onFirstFrame() {
    HUD_MGR = engine().findComponent<WeaponDisplay>();
    if (weaponsInUse.size() > 0 && listEntry(selectWepSlot1)) {
        weaponsInUse[0] = weaponList[static_cast<std::size_t>(selectWepSlot1)];
        weaponsInUse[0]->inUse = true;
    }
    if (weaponsInUse.size() > 1 && listEntry(selectWepSlot2)) {
        weaponsInUse[1] = weaponList[static_cast<std::size_t>(selectWepSlot2)];
        weaponsInUse[1]->inUse = true;
    }
    weaponToSelect = 0;
    currentWeapon = 0;
    startRoutine(DeselectWeapon(kFirearm));
    if (PBP) PBP->setValue(1);
    // The object is shown as long as the slash is not unlocked; a stored 1 means it is.
    if (ZhanJiGv) ZhanJiGv->setActive(engine().store().getInt(kZhanjiKey) != 1);
}

void WeaponsPlayer::onFrame() {
    // One gate for the whole frame: during a switch there is no dropping, buying or looking
    // either, and the prompt flags keep their last values.
    if (switching || !canSwitch) return;
    // A selected special blocks the slot choices, while the special key, the drop key and the
    // look-at ray stay active.
    if (!specialSelected) {
        slotKeys();
        nextWeaponButton();
        scrollWheel();
    }
    specialKey();
    dropKey();
    lookAt();
}

// --- Switching -------------------------------------------------------------------

void WeaponsPlayer::slotKeys() {
    const eng::Input& in = engine().input();
    const int slots = static_cast<int>(weaponsInUse.size());
    if (in.keyDown(eng::Key::Alpha1) && slots >= 1 && weaponToSelect != 0) {
        // Can be started before `weaponToSelect` is assigned, because the routine reads that field
        // after its wait.
        startRoutine(DeselectWeapon(kFirearm));
        weaponToSelect = 0;
    } else if (in.keyDown(eng::Key::Alpha2) && slots >= 2 && weaponToSelect != 1) {
        startRoutine(DeselectWeapon(kFirearm));
        weaponToSelect = 1;
    } else if (in.keyDown(eng::Key::Alpha3) && slots >= 3 && weaponToSelect != kGadgetSlot) {
        // The gadget needs its own kind: its slot is brought up by `gadgetController`, not by a
        // firearm.
        startRoutine(DeselectWeapon(kGadget));
        weaponToSelect = kGadgetSlot;
    }
}

void WeaponsPlayer::nextWeaponButton() {
    // Tests the held state, so keeping the button down steps on again after each finished switch.
    if (!engine().input().button(kNextWeapon)) return;
    int kind = kFirearm;
    // With three slots the order is 0, 1, 2, 0. Wrapping to slot 0 skips the gadget test and keeps
    // the firearm kind.
    if (++weaponToSelect > static_cast<int>(weaponsInUse.size()) - 1) weaponToSelect = 0;
    else if (weaponToSelect == kGadgetSlot) kind = kGadget;
    startRoutine(DeselectWeapon(kind));
}

void WeaponsPlayer::scrollWheel() {
    // Just the negative direction steps, and it goes backward: from slot 0 to the last one.
    if (engine().input().axis(kScrollWheel) >= 0) return;
    if (--weaponToSelect < 0) weaponToSelect = static_cast<int>(weaponsInUse.size()) - 1;
    startRoutine(DeselectWeapon(weaponToSelect == kGadgetSlot ? kGadget : kFirearm));
}

void WeaponsPlayer::specialKey() {
    if (!engine().input().keyDown(eng::Key::Alpha4) || special.empty() || sentrygunUnits <= 0) return;
    specialSelected = true;
    startRoutine(DeselectWeapon(kSpecial));
    // The unit is spent on selection, not on placing; at 0 the key does nothing.
    --sentrygunUnits;
}

void WeaponsPlayer::dropKey() {
    if (!engine().input().keyDown(eng::Key::F) || currentWeapon == kGadgetSlot) return;
    WeaponListNew* held = slot(currentWeapon);
    // Entry 0 stands for the empty hand, so there is nothing to drop when the slot holds it.
    if (!held || weaponList.empty() || held == weaponList[0].get() || movingTooFastToDrop()) return;
    DropWeapon(currentWeapon, 2);
    // Comes after the drop, which finds the weapon through this slot. Entry 0 fills the gap so the
    // slot still points to a record.
    weaponsInUse[static_cast<std::size_t>(currentWeapon)] = weaponList[0];
    SelectWeapon(currentWeapon, kFirearm);
}

// Draws at once, without putting anything away first, so callers must have done that.
// `currentWeapon` is updated for any kind, even if the slot turns out empty.
void WeaponsPlayer::SelectWeapon(int i, int abc) {
    if (abc == kGadget) {
        activateGadget();
    } else if (abc == kFirearm) {
        if (WeaponListNew* entry = slot(i)) {
            // An entry without a firearm has nothing to draw, so the switch is ended here
            // directly; with a firearm, `switching` is left as it is.
            if (entry->weapon) entry->weapon->SelectWeapon();
            else endSwitch();
            if (entry->wepController) entry->wepController->setEnabled(true);
            entry->selected = true;
        }
    }
    currentWeapon = i;
}

// The timed half of a switch. `abc` fixes the kind at the start, while the slot is read at the
// end.
eng::Routine WeaponsPlayer::DeselectWeapon(int abc) {
    putAwayAll();
    if (ExplosivesDrop* gadget = gadgetController.get()) gadget->startRoutine(gadget->Deactivate());
    // Taken before the wait, since `currentWeapon` still names the slot being left: its 0.5 s
    // default applies, not the new weapon's time. An empty slot waits 0 s.
    const WeaponListNew* left = slot(currentWeapon);
    co_await eng::seconds(left ? left->wepSwitchTime : 0.f);
    if (abc == kSpecial) {
        // `currentWeapon` is not changed here, so it still names the slot used before the special.
        SelectSpecial(0);
    } else if (abc == kGadget) {
        activateGadget();
        currentWeapon = weaponToSelect;
    } else if (abc == kFirearm) {
        SelectWeapon(weaponToSelect, kFirearm);
        playSlotStrip();
    }
}

void WeaponsPlayer::playSlotStrip() {
    // The strip is decoration: without a display the switch goes on unchanged. Slots above 1 have
    // no clip.
    if (!HUD_MGR || !HUD_MGR->Slots) return;
    if (currentWeapon == 0) HUD_MGR->Slots->play(HUD_MGR->AnimSlot1);
    else if (currentWeapon == 1) HUD_MGR->Slots->play(HUD_MGR->AnimSlot2);
}

void WeaponsPlayer::QuickDeselectWeapon() { putAwayAll(); }

// Sets `switching` but does not clear it; a later draw or `endSwitch` has to. The sway is disabled
// along with the firearm so it stops moving a weapon no longer drawn.
void WeaponsPlayer::putAwayAll() {
    switching = true;
    for (const WeaponEntry& entry : weaponsInUse) {
        // The remote charge is handled by `gadgetController`, so its entry is passed over here.
        if (!entry || entry->weaponName == kRemoteCharge) continue;
        if (entry->weapon) startRoutine(entry->weapon->DeselectWeapon());
        if (entry->wepController) entry->wepController->setEnabled(false);
        entry->selected = false;
    }
}

void WeaponsPlayer::activateGadget() {
    // Without a gadget nothing would end the switch, and `onFrame` would stay blocked.
    if (gadgetController) gadgetController->ActivateGadget();
    else endSwitch();
}

void WeaponsPlayer::endSwitch() {
    switching = false;
    canSwitch = true;
}

void WeaponsPlayer::SelectSpecial(int i) {
    if (i >= 0 && i < static_cast<int>(special.size()) && special[static_cast<std::size_t>(i)])
        special[static_cast<std::size_t>(i)]->setActive(true);
}

// Hides the slots' firearms at once, without the timed put-away, and then spawns the world copy of
// slot `index`. The slot itself is not changed: the caller puts the next entry in and selects it,
// which also continues the switch begun here.
void WeaponsPlayer::DropWeapon(int index, int useForce) {
    switching = true;
    for (const WeaponEntry& entry : weaponsInUse) {
        if (!entry || !entry->weapon) continue;
        entry->weapon->QuickDeselectWeapon();
        if (entry->wepController) entry->wepController->setEnabled(false);
        entry->selected = false;
    }
    WeaponListNew* dropped = slot(index);
    // The weapons are already put away at this point, so a selection must follow even when nothing
    // is spawned.
    if (!dropped || !dropped->weaponToDrop || !dropPosition) return;
    const eng::Transform& at = dropPosition->transform();
    eng::SceneObject& copy = engine().spawn(dropped->weaponToDrop, at.position(), at.rotation());
    // Reached only after a copy exists in the world, so the weapon can be picked up or bought
    // again.
    dropped->inUse = false;
    if (auto* body = copy.getComponent<eng::RigidBody>()) {
        // 2 throws the weapon up and forward, as for the drop key and pickups; a purchase passes
        // 1, which adds a slight spin and no push.
        if (useForce == 2) {
            body->addRelativeForce({0, 1000, 1500});
            body->addRelativeTorque({50, -200, 0});
        } else {
            body->addRelativeForce({0, 0, 0});
            body->addRelativeTorque({-10, -100, 0});
        }
    }
}

// Needs a non-null entry and a `currentWeapon` that is a valid slot; both callers check the entry
// first. The old content must be dropped before, because the slot is overwritten.
void WeaponsPlayer::takeIntoCurrentSlot(const WeaponEntry& entry) {
    weaponsInUse[static_cast<std::size_t>(currentWeapon)] = entry;
    entry->inUse = true;
    SelectWeapon(weaponToSelect, kFirearm);
}

// --- Look-at ray, pickups and purchases ------------------------------------------------

void WeaponsPlayer::clearPrompt() {
    showInfo = false;
    pickupGUI = false;
    buyWepGUI = false;
}

void WeaponsPlayer::lookAt() {
    // The ray starts at the parent's position, if there is one, but points along this object's own
    // forward direction.
    const eng::Transform* from = transform().parent() ? transform().parent() : &transform();
    // The gadget test comes first, so with the gadget in hand no ray is cast and the prompt is
    // cleared.
    if (currentWeapon == kGadgetSlot || !engine().part<eng::Physics>().raycast(from->position(), transform().forward(),
                                                                               kLookDistance, hit, layerMaskWeapon)) {
        clearPrompt();
        return;
    }
    eng::SceneObject& seen = hit.object();
    const auto* offer = seen.hasTag(kBuyWeaponsTag) ? seen.getComponent<InfoBuyWeapon>() : nullptr;
    // The tag decides which label is looked for, so an object tagged as a station is not treated
    // as a pickup.
    const auto* label = seen.hasTag(kBuyWeaponsTag) ? nullptr : seen.getComponent<InfoWeapon>();
    if (offer) lookAtBuyStation(*offer);
    else if (label) lookAtPickup(*label);
    // Something on the ray's layers that is neither a station nor a pickup has nothing to show.
    else clearPrompt();
}

void WeaponsPlayer::lookAtBuyStation(const InfoBuyWeapon& offer) {
    showInfo = true;
    buyWepGUI = true;
    pickupGUI = false;
    textWepName = offer.weaponName;
    const WeaponListNew* entry = listEntry(offer.weaponIndex);
    int shownPrice;
    // A weapon already owned turns the station into an ammunition offer, with the price to match.
    // A special offer keeps the weapon price regardless of the entry.
    if (!offer.special && entry && entry->inUse) {
        wepInUseGUI = true;
        ammoPrice = offer.ammoPrice;
        shownPrice = ammoPrice;
    } else {
        wepInUseGUI = false;
        wepPrice = offer.weaponPrice;
        shownPrice = wepPrice;
    }
    // This is for the display: 300 points suffice for ammunition at 200 but not for a weapon at
    // 500. `buy` makes its own check through `affordable`, which also considers `updatingScore`.
    enoughMoney = scoreManager && scoreManager->currentScore >= static_cast<float>(shownPrice);
    if (engine().input().keyDown(eng::Key::E)) buy(offer);
}

void WeaponsPlayer::lookAtPickup(const InfoWeapon& label) {
    showInfo = true;
    pickupGUI = true;
    buyWepGUI = false;
    textWepName = label.weaponName;
    WeaponListNew* entry = listEntry(label.weaponIndex);
    wepInUseGUI = entry && entry->inUse;
    // An entry in use is refused, because two slots would otherwise share one record and its
    // flags.
    if (!entry || entry->inUse || !engine().input().keyDown(eng::Key::E)) return;
    eng::SceneObject& pickup = hit.transform().root().object();
    DropWeapon(currentWeapon, 2);
    takeIntoCurrentSlot(weaponList[static_cast<std::size_t>(label.weaponIndex)]);
    // Destroyed last: `label` is a component of the object that was hit and is still read for its
    // index above.
    engine().destroy(pickup);
}

// Tries a special, then a new weapon, then ammunition; if none applies, the error sound plays. The
// score is charged only inside a branch that succeeds.
void WeaponsPlayer::buy(const InfoBuyWeapon& offer) {
    WeaponListNew* entry = listEntry(offer.weaponIndex);
    WeaponListNew* held = slot(currentWeapon);
    if (offer.special && affordable(offer.weaponPrice)) {
        scoreManager->DecreaseScore(offer.weaponPrice);
        ++sentrygunUnits;
    } else if (!offer.special && entry && !entry->inUse && affordable(offer.weaponPrice)) {
        DropWeapon(currentWeapon, 1);
        takeIntoCurrentSlot(weaponList[static_cast<std::size_t>(offer.weaponIndex)]);
        scoreManager->DecreaseScore(offer.weaponPrice);
    } else if (affordable(offer.ammoPrice) && entry && entry->inUse && held && held->selected && held->weapon &&
               held->weapon->numberOfClips < kMaxReserveForAmmo && held->weaponName == offer.weaponName) {
        // A reserve of 290 passes the limit of 300 and with 60 more becomes 350; the next purchase
        // is then refused. The saturating add keeps a huge amount from overflowing.
        held->weapon->numberOfClips = eng::addSaturating(held->weapon->numberOfClips, offer.ammoAmount);
        scoreManager->DecreaseScore(offer.ammoPrice);
    } else if (auto* emitter = getComponent<eng::SoundEmitter>()) {
        emitter->playOneShot(errorSound, kErrorVolume);
    }
}

// --- The slash -------------------------------------------------------------------------

void WeaponsPlayer::zhanji() {
    // Until the unlock is stored, the request leads to the video instead, and `zhanjiCallBack`
    // stores it.
    if (engine().store().getInt(kZhanjiKey) != 1) {
        ADController::of(engine()).GameVideoZhanJi();
        return;
    }
    // The bar doubles as the cooldown state: a slash needs it at exactly 1, and without a bar
    // there is no slash.
    if (!PBP || PBP->value() != 1) return;
    // The held firearm slashes; a start weapon that has since left its slot
    // would show itself over the one in the hands.
    const WeaponListNew* held = slot(weaponToSelect);
    if (!held || !held->weapon) return;
    ScriptWeapon& firearm = *held->weapon;
    firearm.startRoutine(weapon_routine::FastKnife);
    // A reload in progress is cancelled so that it does not run on alongside the slash.
    if (firearm.reloading) firearm.stopRoutine(weapon_routine::Reload);
    // Must come before the cooldown starts: its loop runs while the bar is below 1 and would end
    // at once on a full bar.
    PBP->setValue(0);
    startRoutine(kZhanjiCd);
}

// Refills the bar by 0.05 every 0.1 s, so from 0 it takes about 20 steps or 2 s.
eng::Routine WeaponsPlayer::zhanjiCd() {
    while (PBP && PBP->value() < 1) {
        co_await eng::seconds(kCooldownWait);
        // Tested again because the bar may have gone away during the wait.
        if (PBP) PBP->setValue(PBP->value() + kCooldownStep);
    }
}

void WeaponsPlayer::zhanjiCallBack() {
    // Stores the same value that `zhanji` and `onFirstFrame` compare with, so the slash is open
    // from the next request on and the unlock object stays hidden.
    engine().store().setInt(kZhanjiKey, 1);
    if (ZhanJiGv) ZhanJiGv->setActive(false);
    if (SkillManager::Instance) SkillManager::Instance->InitGv();
}

// --- Texts -----------------------------------------------------------------------------

std::string WeaponsPlayer::ammoText() const {
    const WeaponListNew* held = slot(currentWeapon);
    // An empty slot and a weapon without a clip count show the same placeholder.
    if (!held || !held->showAmmo) return "__  / __";
    return "<size=30><color=#FFF24D>" + std::to_string(bullets) + "</color></size>";
}

std::string WeaponsPlayer::weaponInfoText() const {
    if (pickupGUI) return wepInUseGUI ? textWepName + " is already equipped" : "<size=8>" + textWepName + "</size>";
    return textWepName + " \n Not enough money   [ Price = " + std::to_string(wepPrice) + " ] ";
}

bool WeaponsPlayer::holdsFirearm() const {
    // A negative slot becomes a huge unsigned number and is caught by the same size test.
    const auto slot = static_cast<std::size_t>(currentWeapon);
    if (slot >= weaponsInUse.size()) return false;
    // With an empty list the empty hand is null, so a null slot still counts as holding no
    // firearm.
    const WeaponEntry emptyHand = weaponList.empty() ? nullptr : weaponList.front();
    return weaponsInUse[slot] != emptyHand;
}

void WeaponsPlayer::fields(eng::FieldTable& t) {
    // The list before the slots, which name its entries.
    t.field<&WeaponsPlayer::weaponList>("weaponList");
    // Saved as list indexes, not as records, so that after loading the slots again share their
    // entries with `weaponList`.
    t.property<&WeaponsPlayer::setWeaponsInUse, &WeaponsPlayer::weaponsInUseIndices>("weaponsInUse");
    t.field<&WeaponsPlayer::special>("special");
    t.field<&WeaponsPlayer::sentrygunUnits>("sentrygunUnits");
    t.field<&WeaponsPlayer::canSwitch>("canSwitch");
    t.field<&WeaponsPlayer::i>("i");
    t.field<&WeaponsPlayer::weaponToSelect>("weaponToSelect");
    t.field<&WeaponsPlayer::currentWeapon>("currentWeapon");
    t.field<&WeaponsPlayer::switching>("switching");
    t.field<&WeaponsPlayer::bullets>("bullets");
    t.field<&WeaponsPlayer::mags>("mags");
    t.field<&WeaponsPlayer::SentryGUN>("SentryGUN");
    t.field<&WeaponsPlayer::spawnPos>("spawnPos");
    t.field<&WeaponsPlayer::dropPosition>("dropPosition");
    t.field<&WeaponsPlayer::specialSelected>("specialSelected");
    t.field<&WeaponsPlayer::layerMaskWeapon>("layerMaskWeapon");
    t.field<&WeaponsPlayer::scoreManager>("scoreManager");
    t.field<&WeaponsPlayer::codcontroller>("codcontroller");
    t.field<&WeaponsPlayer::showInfo>("showInfo");
    t.field<&WeaponsPlayer::pickupGUI>("pickupGUI");
    t.field<&WeaponsPlayer::buyWepGUI>("buyWepGUI");
    t.field<&WeaponsPlayer::textWepName>("textWepName");
    t.field<&WeaponsPlayer::wepInUseGUI>("wepInUseGUI");
    t.field<&WeaponsPlayer::wepPrice>("wepPrice");
    t.field<&WeaponsPlayer::ammoPrice>("ammoPrice").atLeast(0).unit("gold");
    t.field<&WeaponsPlayer::enoughMoney>("enoughMoney");
    t.field<&WeaponsPlayer::ammoPricePickup>("ammoPricePickup");
    t.field<&WeaponsPlayer::ammoPickup>("ammoPickup");
    t.field<&WeaponsPlayer::sentryGunTexture>("sentryGunTexture");
    t.field<&WeaponsPlayer::errorSound>("errorSound");
    t.field<&WeaponsPlayer::myFloat1>("myFloat1");
    t.field<&WeaponsPlayer::myFloat2>("myFloat2");
    t.field<&WeaponsPlayer::gadgetSelected>("gadgetSelected");
    t.field<&WeaponsPlayer::gadgetController>("gadgetController");
    t.field<&WeaponsPlayer::selectWepSlot1>("selectWepSlot1");
    t.field<&WeaponsPlayer::selectWepSlot2>("selectWepSlot2");
    t.field<&WeaponsPlayer::HUD_MGR>("HUD_MGR");
    t.field<&WeaponsPlayer::PBP>("PBP");
    t.field<&WeaponsPlayer::ZhanJiGv>("ZhanJiGv");
}

// Finds entries by pointer, not by content. A slot whose record is not in the list is left out, so
// the result can be shorter than the slots.
std::vector<int> WeaponsPlayer::weaponsInUseIndices() const {
    std::vector<int> indices;
    for (const WeaponEntry& slot : weaponsInUse) {
        auto at = std::find(weaponList.begin(), weaponList.end(), slot);
        if (at != weaponList.end()) indices.push_back(static_cast<int>(at - weaponList.begin()));
    }
    return indices;
}

// Needs `weaponList` filled already. Invalid indexes are dropped and later ones move up: {0, 9, 3}
// with five entries gives two slots, holding entries 0 and 3.
void WeaponsPlayer::setWeaponsInUse(std::vector<int> listIndices) {
    weaponsInUse.clear();
    for (int index : listIndices)
        if (index >= 0 && index < static_cast<int>(weaponList.size()))
            weaponsInUse.push_back(weaponList[static_cast<std::size_t>(index)]);
}
