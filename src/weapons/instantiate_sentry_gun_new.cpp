/*
 * Shows where a sentry gun can stand and places it on a button press. The trigger callbacks and
 * the ground ray both write canPlant, and `trigger` decides which of them counts: while something
 * is inside the volume the ray is not cast. Planting ends by handing control back to the inventory
 * and switching this object off.
 */
#include "weapons/instantiate_sentry_gun_new.h"

#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/weapons_player.h"

namespace {
const eng::Name kFire{"Fire1"};
constexpr eng::Color kPlantable{0.3f, 0.8f, 0.3f, 0.5f}, kBlocked{1, 0, 0, 0.5f};
}  // namespace

void InstantiateSentryGunNew::onFirstFrame() {
    for (eng::Renderer* r : object().getComponentsInChildren<eng::Renderer>(true)) renderers_.emplace_back(r);
}

void InstantiateSentryGunNew::onFrame() {
    if (!sentrySpawnPos) return;
    const eng::Transform& at = sentrySpawnPos->transform();
    // Without this test the ray would find ground and overrule the blocked verdict from
    // onTriggerStay.
    if (!trigger) {
        eng::RayHit ground;
        canPlant = engine().part<eng::Physics>().raycast(at.position(), eng::Vec3::down(), rayDistance, ground);
    }
    for (const eng::Handle<eng::Renderer>& r : renderers_)
        if (r) r->setColor(canPlant ? kPlantable : kBlocked);
    if (!canPlant || !engine().input().buttonDown(kFire)) return;
    if (sentryGun) engine().spawn(sentryGun, at.position(), at.rotation());
    if (playerWeapons) {
        WeaponsPlayer& inventory = *playerWeapons;
        const int slot = inventory.currentWeapon;
        // The slot does not change; selecting it again draws the weapon that the preview had
        // replaced, with the kind that fits the slot.
        inventory.SelectWeapon(slot,
                               slot == WeaponsPlayer::kGadgetSlot ? WeaponsPlayer::kGadget : WeaponsPlayer::kFirearm);
        inventory.specialSelected = false;
    }
    object().setActive(false);
}

void InstantiateSentryGunNew::onTriggerStay(eng::Collider&) {
    canPlant = false;
    trigger = true;
}

// Plantable here is provisional: the next frame's ray decides again, and another object still
// inside blocks it again with its next stay call.
void InstantiateSentryGunNew::onTriggerExit(eng::Collider&) {
    canPlant = true;
    trigger = false;
}

void InstantiateSentryGunNew::fields(eng::FieldTable& t) {
    t.field<&InstantiateSentryGunNew::rayDistance>("rayDistance");
    t.field<&InstantiateSentryGunNew::canPlant>("canPlant");
    t.field<&InstantiateSentryGunNew::sentryGun>("sentryGun");
    t.field<&InstantiateSentryGunNew::sentrySpawnPos>("sentrySpawnPos");
    t.field<&InstantiateSentryGunNew::playerWeapons>("playerWeapons");
    t.field<&InstantiateSentryGunNew::trigger>("trigger");
}
