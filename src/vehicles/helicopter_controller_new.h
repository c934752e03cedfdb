// The helicopter's flight model, on the body with the rigid body.
//
// Every physics step: the look axes tilt the pitch and roll commands
// (`forwardAccel`, `sidewaysAccel`, only above rotor speed 0.3); while the
// player flies, the main rotor lifts, pushes and tilts the body in its own
// frame and levels it (below 70° of tilt), the tail rotor turns it, and S
// pushes it down. Every frame: the rotor sound, the blade discs, the fuel
// burn, the rotor models' spin, then the rotor speed: spinning up by itself
// while flown with fuel (easing toward the hover speed with "Vertical"
// pulled down), winding down when nobody flies or the tank runs low; the
// tail command balances the main rotor's torque, so "Horizontal" alone
// turns the body. Finally the ground dust under a fast rotor.
//
// A contact of the body rays down `rayDistance` for the ground: `grounded`.
// `damaged` (set by the health) takes the controls away for good.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "flow/vehicle_controls.h"

namespace eng {
class ParticleEmitter;
class Renderer;
class RigidBody;
class SceneObject;
class SoundEmitter;
}  // namespace eng
class HelicopterHealthNew;

class HelicopterControllerNew : public VehicleControls {
public:
    static void fields(eng::FieldTable& t);
    HelicopterControllerNew() : VehicleControls(Kind::Helicopter) {}

    // --- Editor fields and state, in the designer's order -------------------------------
    eng::Handle<eng::SceneObject> main_Rotor_Object, tail_Rotor_Object;
    // Main rotor force at full rotor speed; its visual spin, degrees per second (the model turns by half).
    float max_Rotor_Force = 0;
    float max_Rotor_Velocity = 0;
    // Rotor speed 0..1 and the main rotor's accumulated angle.
    float rotor_Velocity = 0;
    float rotor_Rotation = 0;
    // Tail rotor force at tail command 1; its visual spin at full rotor speed.
    float max_tail_Rotor_Force = 0;
    float max_Tail_Rotor_Velocity = 0;
    float tail_Rotor_Velocity = 0;
    float tail_Rotor_Rotation = 0;
    // How strongly the pitch and roll commands tilt the body.
    float forward_Rotor_Torque_Multiplier = 0;
    float sideways_Rotor_Torque_Multiplier = 0;
    bool main_Rotor_Active = false;
    bool tail_Rotor_Active = false;
    float fuel = 0;
    // Carries the out-of-fuel warning emitter.
    eng::Handle<eng::SceneObject> noFuelSoundGO;
    eng::SoundClipRef rotatorSound;
    // The blurred rotor discs, and the solid blades that fade as the rotor speeds up.
    eng::Handle<eng::SceneObject> rotatorTextureGO1, rotatorTextureGO2;
    eng::Handle<eng::SceneObject> bladesTextureGO;
    float alpha = 0;
    bool grounded = false;
    bool damaged = false;
    // `controlsEnabled` is the base's.
    eng::RayHit hit;
    // Length of the ground ray of a contact.
    float rayDistance = 0;
    // Pitch and roll commands −1..1, how fast they follow the look axes, and the levelling rate.
    float forwardAccel = 0, sidewaysAccel = 0;
    float sensitivity = 0;
    float stabilizacijasAtrums = 0;
    eng::Handle<eng::ParticleEmitter> dustEffect;
    // Ground layers of the dust ray.
    eng::LayerMask layerMask = 0;
    bool playerInside = false;
    // Not read by the flight model.
    eng::Handle<eng::Renderer> mySkin;
    float adjust = 0;
    float verticalAccel = 0;
    eng::Handle<HelicopterHealthNew> HP;

    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onCollisionStay(const eng::Collision& c) override;

private:
    void commands(float dt);
    void rotorForces(eng::RigidBody& body, float dt);
    void sound(float dt);
    void blades();
    void spinRotors(float dt);
    void rotorSpeed(float dt);
    void fuelStarvation(float dt);
    void dust();
    void probeGround();
    void setWarning(bool on);

    eng::Handle<eng::RigidBody> body_;
    eng::Handle<eng::SoundEmitter> rotorSound_;
};
