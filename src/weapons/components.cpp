/*
 * Ties each component class listed here to the text name it is registered under, in one function
 * that fills the registry it is given. The includes bring in the full class definitions, which the
 * template calls need in order to work with the types. A new component takes an include, if its
 * header is not here yet, and one more line in the function.
 */
#include "weapons/components.h"

#include "engine/content/component_registry.h"
#include "engine/ui/ui.h"
#include "weapons/breath.h"
#include "weapons/c4_raycast_new.h"
#include "weapons/claymore_mine_new.h"
#include "weapons/controller_weapon.h"
#include "weapons/crosshair_bars.h"
#include "weapons/dynamic_crosshair_new.h"
#include "weapons/explosions.h"
#include "weapons/explosives_drop.h"
#include "weapons/gadget_item.h"
#include "weapons/grenades.h"
#include "weapons/info_weapon.h"
#include "weapons/instantiate_sentry_gun_new.h"
#include "weapons/melee_knife_new.h"
#include "weapons/script_weapon.h"
#include "weapons/sentry_gun_ai.h"
#include "weapons/sentry_gun_health_new.h"
#include "weapons/throwables.h"
#include "weapons/tilt_weapon.h"
#include "weapons/weapon_controller_script.h"
#include "weapons/weapon_display.h"
#include "weapons/weapon_on_delay.h"
#include "weapons/weapon_run_pose.h"
#include "weapons/weapon_script_animations.h"
#include "weapons/weapons_player.h"

// Each string repeats its class name exactly, and no two lines share a string. The strings are
// plain text, so renaming a class in code does not change them, and content that uses the old name
// depends on the string staying as it is.
void registerWeaponComponents(eng::ComponentRegistry& r) {
    r.add<AnimationBreath>("AnimationBreath");
    // Listed although it declares no fields or behaviour, so that content naming it still finds a
    // class.
    r.add<BreathRun>("BreathRun");
    r.add<C4AnimationScript>("C4AnimationScript");
    r.add<ClaymoreDamageNew>("ClaymoreDamageNew");
    r.add<ClaymoreMineNew>("ClaymoreMineNew");
    r.add<c4RaycastNew>("c4RaycastNew");
    // Its base, WeaponRunPose, is not registered here; its fields come in through the derived
    // class.
    r.add<ControllerWeapon>("ControllerWeapon");
    r.add<ControllerGadget>("ControllerGadget");
    r.add<CrosshairBars>("CrosshairBars");
    r.add<DynamicCrosshairNew>("DynamicCrosshairNew");
    r.add<ExplosionAdvancedNew>("ExplosionAdvancedNew");
    r.add<Explosives>("Explosives");
    r.add<ExplosivesDrop>("ExplosivesDrop");
    r.add<GadgetItem>("GadgetItem");
    r.add<GrenadeNew>("GrenadeNew");
    r.add<InfoBuyWeapon>("InfoBuyWeapon");
    r.add<InfoWeapon>("InfoWeapon");
    r.add<InstantiateSentryGunNew>("InstantiateSentryGunNew");
    r.add<MeleeKnifeNew>("MeleeKnifeNew");
    r.add<kNIFE>("kNIFE");
    r.add<OnEnabledExpoladNew>("OnEnabledExpoladNew");
    r.add<RunBreathNew>("RunBreathNew");
    r.add<ScriptWeapon>("ScriptWeapon");
    r.add<ScripotExplosion>("ScripotExplosion");
    r.add<ScriptExplosives>("ScriptExplosives");
    r.add<SentryGunAI>("SentryGunAI");
    r.add<SentryGunHealthNew>("SentryGunHealthNew");
    r.add<StickGrenadeScriptNew>("StickGrenadeScriptNew");
    r.add<TiltWeapon2New>("TiltWeapon2New");
    r.add<TiltWeaponSidewaysNew>("TiltWeaponSidewaysNew");
    r.add<WeaponControllerScript>("WeaponControllerScript");
    r.add<WeaponDisplay>("WeaponDisplay");
    r.add<WeaponOnDelay>("WeaponOnDelay");
    r.add<WeaponOnDelay2>("WeaponOnDelay2");
    r.add<WeaponScriptAnimations>("WeaponScriptAnimations");
    r.add<WeaponsPlayer>("WeaponsPlayer");
}
