/*
 * Registers the component classes with the content registry, pairing each C++ type with a string
 * key. Each key repeats its class name letter for letter, including odd spelling and case. The
 * included headers supply the complete types that the registration templates need, so a new
 * component takes both an include and an entry here.
 */
#include "world/components.h"

#include "engine/content/component_registry.h"
#include "world/ai_animation.h"
#include "world/collide_physics.h"
#include "world/combine_meshes.h"
#include "world/distance_base_activation.h"
#include "world/door_controller.h"
#include "world/fades.h"
#include "world/glass_breaker.h"
#include "world/indicators.h"
#include "world/mini_map.h"
#include "world/move_up_and_down_new.h"
#include "world/pick_up_skulls_new.h"
#include "world/pool_manager.h"
#include "world/props.h"
#include "world/self_removal.h"
#include "world/sound_helpers.h"
#include "world/target_point_position_new.h"
#include "world/teleporter_new.h"

void registerWorldComponents(eng::ComponentRegistry& r) {
    // Stands in for the soldier AI package's animation component.
    r.add<AIAnimation>("AIAnimation");
    r.add<CableRenderer>("CableRenderer");
    r.add<collidePhysics>("collidePhysics");
    r.add<CombineMeshes>("CombineMeshes");
    r.add<DeleteLod>("DeleteLod");
    // The key is the text that content refers to, so correcting its spelling here alone would
    // break files that use it.
    r.add<DestryAfterNew>("DestryAfterNew");
    // Both concrete switches are registered but not their base `DistanceSwitch`, which is abstract
    // because `setNear` is pure virtual and so cannot be instantiated.
    r.add<DistanceBaseActivation>("DistanceBaseActivation");
    r.add<DistanceBaseActivation1>("DistanceBaseActivation1");
    r.add<DoorController>("DoorController");
    r.add<FadeLightNew>("FadeLightNew");
    r.add<FadeOutNew>("FadeOutNew");
    r.add<glassBreaker>("glassBreaker");
    r.add<Indicators>("Indicators");
    r.add<MiniMap>("MiniMap");
    r.add<MoveUpAndDownNew>("MoveUpAndDownNew");
    r.add<PickUpSkullsNew>("PickUpSkullsNew");
    r.add<PlayAudioNew>("PlayAudioNew");
    r.add<PlayRandomAnimationsNew>("PlayRandomAnimationsNew");
    r.add<PlayShellDropSoundNew>("PlayShellDropSoundNew");
    r.add<PlaySoundNew>("PlaySoundNew");
    r.add<PoolManager>("PoolManager");
    r.add<RandomSoundNew>("RandomSoundNew");
    r.add<RotateAroundNew>("RotateAroundNew");
    r.add<SelfDestroy>("SelfDestroy");
    r.add<TargetPointPositionNew>("TargetPointPositionNew");
    r.add<TeleporterNew>("TeleporterNew");
    r.add<TriggerPlaySoundNew>("TriggerPlaySoundNew");
}
