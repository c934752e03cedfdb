/*
 * Fills a registry with the engine's own component classes, pairing each C++ type with the name
 * content files use for it.
 */
#include "engine/content/component_registry.h"
#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/media/state_controller.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"

namespace eng {

// The names are spelled out here and not derived from the types, so renaming a C++ class leaves
// content files valid as long as its string stays. Changing or dropping a string makes a file that
// still uses it fail to load with an unknown class error. A new engine component needs a line here
// before content can name it.
void registerEngineComponents(ComponentRegistry& r) {
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<RigidBody>("RigidBody");
    r.add<WheeledBody>("WheeledBody");
    r.add<CharacterMover>("CharacterMover");
    r.add<Renderer>("Renderer");
    r.add<LightSource>("LightSource");
    r.add<DetailLevelGroup>("DetailLevelGroup");
    r.add<LineRenderer>("LineRenderer");
    r.add<Camera>("Camera");
    r.add<SoundEmitter>("SoundEmitter");
    r.add<ClipPlayer>("ClipPlayer");
    r.add<AnimationStateController>("AnimationStateController");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<NavigationSurface>("NavigationSurface");
    r.add<NavigationAgent>("NavigationAgent");
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<UiRow>("UiRow");
    r.add<TintedRect>("TintedRect");
    r.add<UiText>("UiText");
    r.add<UiImage>("UiImage");
    r.add<UiButton>("UiButton");
    r.add<UiSlider>("UiSlider");
    r.add<UiInputField>("UiInputField");
    r.add<ProgressBar>("ProgressBar");
    r.add<UiScrollBar>("UiScrollBar");
}

}  // namespace eng
