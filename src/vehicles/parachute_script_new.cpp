/*
 * Ties the parachute's sound, view distance and removal to two events, its first frame and the
 * "parachuteDestroy" message. Both go through play and setView, so one sound emitter serves both
 * clips, and the level manager is told only of the opening.
 */
#include "vehicles/parachute_script_new.h"

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/camera.h"
#include "flow/level_manager.h"
#include "game/damage.h"

namespace {
constexpr float kOpenView = 700, kGroundView = 150, kRemoveDelay = 2.5f;
const eng::Vec3 kGravity{0, -9.81f, 0};
const eng::Name kMainCamera{"MainCamera"};
}  // namespace

void ParachuteScriptNew::answers(eng::AnswerTable& t) {
    t.on<&ParachuteScriptNew::parachuteDestroy>(msg::parachuteDestroy);
}

void ParachuteScriptNew::onFirstFrame() {
    play(open);
    if (LevelManager* flow = LevelManager::m_instance.get()) {
        flow->PlayerParashotOpen();
        flow->OffHelp();
    }
    setView(kOpenView);
}

void ParachuteScriptNew::parachuteDestroy() {
    play(detach);
    // The emitter sits on this object, so the delay gives the release sound time to be heard.
    engine().destroy(object(), kRemoveDelay);
    setView(kGroundView);
}

void ParachuteScriptNew::play(const eng::SoundClipRef& clip) {
    if (auto* voice = getComponent<eng::SoundEmitter>()) {
        voice->clip = clip;
        voice->play();
    }
}

void ParachuteScriptNew::setView(float farClip) {
    if (eng::SceneObject* view = engine().findWithTag(kMainCamera))
        if (auto* camera = view->getComponent<eng::Camera>()) camera->farClip = farClip;
    // Gravity is set even when no main camera is found.
    engine().part<eng::Physics>().setGravity(kGravity);
}

void ParachuteScriptNew::fields(eng::FieldTable& t) {
    t.field<&ParachuteScriptNew::open>("open");
    t.field<&ParachuteScriptNew::detach>("detach");
}
