// The run and crawl pose of the drawn firearm (see weapon_run_pose.h), and
// the firearm's running notices: Running() while the player runs or crawls,
// StopRunning() as the pose says. The inventory enables it only while its
// weapon is drawn. Without the firearm the notices are skipped.
#pragma once

#include "engine/core/handle.h"
#include "weapons/weapon_run_pose.h"

class ScriptWeapon;

class ControllerWeapon : public WeaponRunPose {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<ScriptWeapon> weaponScript;

    void onFrame() override;
};
