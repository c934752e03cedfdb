#include "enemies/check_target_new.h"

#include <algorithm>

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/script_weapon.h"

namespace {
const eng::Name kPlaySound{"PlaySound"};
}  // namespace

void CheckTargetNew::answers(eng::AnswerTable& t) { t.on<&CheckTargetNew::PlaySound>(kPlaySound); }

void CheckTargetNew::rename(const char* name) const {
    if (eng::SceneObject* t = target.get(); t && t->name() != name) t->setName(name);
}

void CheckTargetNew::onFrame() {
    const eng::Transform& sensor = transform();
    const float dt = engine().time().deltaTime;
    const ScriptWeapon* launcher = wepScript.get();
    const bool ready = launcher && launcher->gunActive && launcher->bulletsLeft == 1;
    // The 600 m ray is the sensor's whole cost: with the launcher not ready, no
    // target held and the count back at the top, neither answer changes anything.
    const bool rayMatters = ready || target || timer < timeToSetTarget;
    if (rayMatters &&
        engine().part<eng::Physics>().raycast(sensor.position(), sensor.forward(), distance, hit, layerMask)) {
        if (ready) {
            if (!target && hit.object().name() == "JetAI") target = &hit.object();
            if (target && timer > 0) {
                timer -= dt;
                rename("Jet");
                if (timer <= 0) rename("JetLock");
            }
        }
    } else {
        if (timer < timeToSetTarget) timer += dt;
        if (target && timer >= timeToSetTarget) {
            rename("JetAI");
            target = nullptr;
        }
    }
    // A pending beep would end the new one at once: not starting it saves a routine a frame.
    if (timer > -0.1f && timer < 1.5f && !playing) startRoutine(PlaySound(), kPlaySound);
}

eng::Routine CheckTargetNew::PlaySound() {
    if (playing) co_return;
    playing = true;
    // The delay is fixed here: a `timer` of 1 waits 0.2 s, while 0.2 would give 0.04 and is raised
    // to 0.07.
    co_await eng::seconds(std::max(timer / 5, 0.07f));
    if (auto* emitter = getComponent<eng::SoundEmitter>()) {
        emitter->clip = hitTargetSound;
        emitter->play();
    }
    playing = false;
}

void CheckTargetNew::fields(eng::FieldTable& t) {
    t.field<&CheckTargetNew::timeToSetTarget>("timeToSetTarget");
    t.field<&CheckTargetNew::timer>("timer");
    t.field<&CheckTargetNew::distance>("distance");
    t.field<&CheckTargetNew::target>("target");
    t.field<&CheckTargetNew::layerMask>("layerMask");
    t.field<&CheckTargetNew::hitTargetSound>("hitTargetSound");
    t.field<&CheckTargetNew::playing>("playing");
    t.field<&CheckTargetNew::wepScript>("wepScript");
}
