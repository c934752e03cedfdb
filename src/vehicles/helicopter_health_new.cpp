/*
 * Takes damage messages, rotor contacts and burning out of one counter, `hitPoints`, and wrecks
 * the helicopter when it runs out. ApplyDamage and onFrame both subtract and then call Detonate,
 * which can also be asked for by message, so `callFunction` turns repeated calls away. RotorHitNew
 * goes through the same ApplyDamage.
 */
#include "vehicles/helicopter_health_new.h"

#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/level_manager.h"
#include "game/damage.h"
#include "vehicles/helicopter_controller_new.h"
#include "vehicles/use_helicopter_script.h"

namespace {
constexpr float kBurning = 200, kBurnPerSecond = 20;
constexpr float kRotorHit = 100;
}  // namespace

void HelicopterHealthNew::answers(eng::AnswerTable& t) {
    t.on<&HelicopterHealthNew::ApplyDamage>(msg::ApplyDamage);
    t.on<&HelicopterHealthNew::Detonate>(op::Detonate);
}

void HelicopterHealthNew::onFirstFrame() { controllScript = getComponent<HelicopterControllerNew>(); }

void HelicopterHealthNew::onFrame() {
    // With no further hits the burn lasts 200 / 20 = 10 seconds.
    if (hitPoints > kBurning) return;
    if (eng::SceneObject* smoke = particle.get()) {
        if (auto* fire = smoke->getComponent<eng::ParticleEmitter>()) fire->play();
        // The enabled check starts the sound once instead of on each burning frame.
        if (auto* crackle = smoke->getComponent<eng::SoundEmitter>(); crackle && !crackle->enabled()) {
            crackle->setEnabled(true);
            crackle->play();
        }
    }
    controllScript->damaged = true;
    hitPoints -= kBurnPerSecond * engine().time().deltaTime;
    if (hitPoints <= 0) Detonate();
}

void HelicopterHealthNew::ApplyDamage(float damage) {
    if (!(hitPoints > 0)) return;
    hitPoints -= damage;
    if (hitPoints <= 0) Detonate();
}

void HelicopterHealthNew::Detonate() {
    if (callFunction) return;
    callFunction = true;
    // Has to come before the destroy below: a player aboard is parented to `vehicle`, and
    // Action(2) unparents it ahead of its first wait.
    if (UseHelicopterScript* boarding = vScript.get(); boarding && boarding->inCar)
        boarding->startRoutine(boarding->Action(2), msg::Action);
    if (eng::SceneObject* wreck = deadReplacement.get()) {
        wreck->setActive(true);
        // A wreck still parented under the helicopter would be destroyed with it.
        wreck->transform().setParent(nullptr);
        wreck->send(msg::Enable, {}, eng::Reach::Downward);
    }
    if (eng::Transform* helicopter = transform().parent()) engine().destroy(helicopter->object());
    if (LevelManager* flow = LevelManager::m_instance.get()) flow->PlayerFaildLevel();
}

void RotorHitNew::onTriggerEnter(eng::Collider&) {
    if (hitTemplate) engine().spawn(hitTemplate, transform().position(), transform().rotation());
    // The test is strict, so a rotor contact alone never detonates: 250 drops to 150 and starts
    // the burn, 101 drops to 1, and 100 stays 100.
    if (hhp && hhp->hitPoints > kRotorHit) hhp->ApplyDamage(kRotorHit);
}

void HelicopterHealthNew::fields(eng::FieldTable& t) {
    t.field<&HelicopterHealthNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&HelicopterHealthNew::maximumHitPoints>("maximumHitPoints").atLeast(0).unit("hit points");
    t.field<&HelicopterHealthNew::gotHitTimer>("gotHitTimer");
    t.field<&HelicopterHealthNew::deadReplacement>("deadReplacement");
    t.field<&HelicopterHealthNew::particle>("particle");
    t.field<&HelicopterHealthNew::explosion>("explosion");
    t.field<&HelicopterHealthNew::mySkin>("mySkin");
    t.field<&HelicopterHealthNew::controllScript>("controllScript");
    t.field<&HelicopterHealthNew::callFunction>("callFunction");
    t.field<&HelicopterHealthNew::vScript>("vScript");
}

void RotorHitNew::fields(eng::FieldTable& t) {
    t.field<&RotorHitNew::hitTemplate>("hitTemplate");
    t.field<&RotorHitNew::hhp>("hhp");
}
