#include "weapons/controller_weapon.h"

#include "engine/engine.h"
#include "engine/field_table.h"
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
    t.field<&ControllerWeapon::moveTo>("moveTo");
    t.field<&ControllerWeapon::rotateTo>("rotateTo");
    t.field<&ControllerWeapon::movementSpeed>("movementSpeed");
    t.field<&ControllerWeapon::sway>("sway");
    t.field<&ControllerWeapon::idle>("idle");
    t.field<&ControllerWeapon::anim>("anim");
    t.field<&ControllerWeapon::animSpeed>("animSpeed");
    t.field<&ControllerWeapon::codcontroller>("codcontroller");
    t.field<&ControllerWeapon::weaponScript>("weaponScript");
    t.field<&ControllerWeapon::runStatus>("runStatus");
    t.field<&ControllerWeapon::callOnce>("callOnce");
    t.field<&ControllerWeapon::withWeapon>("withWeapon");
}
