/*
 * Passes each request to the host activity as a log text and a method name, through one component
 * that `of` creates on demand. The static handle `instance` is the only state kept here.
 */
#include "host/ad_controller.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "host/host_activity.h"

ADController& ADController::of(eng::Engine& engine) {
    // An instance left in another engine is as absent as a destroyed one.
    if (!instance || &instance->engine() != &engine) {
        engine.log("初始化");
        eng::SceneObject& obj = engine.createObject("AndroidObj");
        // Keeps the bridge through a scene load; otherwise the handle would go stale and the next
        // use would build another.
        engine.keepAcrossLoads(obj);
        instance = &obj.addComponent<ADController>();
    }
    return *instance;
}

// In these requests the last string names the host method and must match it exactly; the one
// before it is only logged.
void ADController::ChaPing() { host::request(engine(), "一个普通的插屏", "ChaPing"); }
void ADController::OnPanelCha() { host::request(engine(), "面板插屏", "OnPanelCha"); }
void ADController::TeShuCha() { host::request(engine(), "特殊插屏", "TeShuCha"); }
void ADController::BlackGameVideo() { host::request(engine(), "Test", "BlackGameVideo"); }
void ADController::GameVideoZhanJi() { host::request(engine(), "激励视频", "GameVideoZhanJi"); }
void ADController::GameVideobreathheal() { host::request(engine(), "激励视频", "GameVideobreathheal"); }
void ADController::SurUnLockGameVideo() { host::request(engine(), "激励视频", "SurUnLockGameVideo"); }
void ADController::HealthGameVideo() { host::request(engine(), "激励视频", "HealthGameVideo"); }
void ADController::Quit() { host::request(engine(), "退出", "Quit"); }

void ADController::fields(eng::FieldTable&) {}
