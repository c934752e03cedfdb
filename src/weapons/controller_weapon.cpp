/*
 * Applies the shared pose each frame and passes the notice it returns on to the firearm, if there
 * is one. The pose itself runs even without a firearm, but not without the player controller.
 */
#include "weapons/controller_weapon.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/player_controller.h"
#include "weapons/script_weapon.h"

void ControllerWeapon::onFrame() {
    if (!codcontroller) return;
    const Notice notice = pose(*codcontroller, engine().time().deltaTime);
    if (notice == Notice::None || !weaponScript) return;
    if (notice == Notice::Running) weaponScript->Running();
    else weaponScript->StopRunning();
}

void ControllerWeapon::fields(eng::FieldTable& t) {
    // The inherited fields are listed first; without this call the table would lack them.
    WeaponRunPose::fields(t);
    t.field<&ControllerWeapon::weaponScript>("weaponScript");
}
