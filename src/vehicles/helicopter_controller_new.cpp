/*
 * Flies a helicopter by feeding one rotor speed, 0 to 1, into forces, sound, blade visuals, fuel
 * burn and dust. The physics step turns the look axes into pitch and roll commands and, while the
 * controls are on, applies the rotor forces and torques. The frame step then changes the rotor
 * speed and the tail command, which the next physics step uses. `grounded` is cleared by a flown
 * physics step and set again by collision contacts.
 */
#include "vehicles/helicopter_controller_new.h"

#include <cmath>

#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "vehicles/helicopter_health_new.h"

namespace {
const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kHorizontal{"Horizontal"}, kVertical{"Vertical"};
// Rotor speed above which the look axes command pitch and roll, and the tail answers "Horizontal".
constexpr float kCommandRotor = 0.3f, kTailRotor = 0.2f;
// The forward and sideways pushes scale with command and rotor speed. The down push acts in full
// for the S key, but scales with the rotor speed while the rotor winds down.
constexpr float kForwardPush = 28000, kSidewaysPush = 10000, kDownPush = 10000;
constexpr float kLevellingLimit = 70;
constexpr float kSpinUp = 0.01f, kSpinUpPerCommand = 1.f / 400;
constexpr float kLowFuel = 0.3f, kEmptyFuel = 0.1f, kBurningRotor = 0.2f;
constexpr float kDustRotor = 0.2f, kDustRay = 15;

// Switches the renderer only, leaving the object itself active; a missing object or renderer is
// passed over.
void showRenderer(const eng::Handle<eng::SceneObject>& o, bool shown) {
    if (eng::SceneObject* s = o.get())
        if (auto* r = s->getComponent<eng::Renderer>()) r->setEnabled(shown);
}
}  // namespace

void HelicopterControllerNew::onCreate() {
    showRenderer(rotatorTextureGO1, false);
    showRenderer(rotatorTextureGO2, false);
}

// The rotor clip loops from here on, even at rest. Later frames only adjust its volume and pitch.
void HelicopterControllerNew::onFirstFrame() {
    body_ = getComponent<eng::RigidBody>();
    rotorSound_ = getComponent<eng::SoundEmitter>();
    if (dustEffect) dustEffect->stop();
    if (eng::SoundEmitter* s = rotorSound_.get()) {
        s->clip = rotatorSound;
        s->loop = true;
        s->play();
    }
}

// --- Physics step -------------------------------------------------------------------------------

void HelicopterControllerNew::onPhysicsStep() {
    const float dt = engine().time().deltaTime;
    // Runs before the control check, so the commands follow the look axes even while nobody flies.
    commands(dt);
    if (!controlsEnabled) return;
    rotorForces(*body_, dt);
}

void HelicopterControllerNew::commands(float dt) {
    // A slow rotor clears both commands, so each spin-up starts without tilt.
    if (!(rotor_Velocity > kCommandRotor)) {
        forwardAccel = 0;
        sidewaysAccel = 0;
        return;
    }
    const float p = engine().input().axis(kMouseY);
    const float r = engine().input().axis(kMouseX);
    // The commands accumulate and hold when the axis returns to 0. An axis of 0.5 with sensitivity
    // 2 and a 0.02 s step adds 0.02 per step, up to the clamp at 1.
    if (p != 0) forwardAccel += p * dt * sensitivity;
    if (r != 0) sidewaysAccel += r * dt * sensitivity;
    forwardAccel = eng::clamp(forwardAccel, -1.f, 1.f);
    sidewaysAccel = eng::clamp(sidewaysAccel, -1.f, 1.f);
}

void HelicopterControllerNew::rotorForces(eng::RigidBody& body, float dt) {
    eng::Vec3 torque;
    // The middle 1 is the main rotor's turning torque about the body's up axis, which the tail
    // rotor has to cancel.
    const eng::Vec3 control{forwardAccel * forward_Rotor_Torque_Multiplier, 1,
                            -sidewaysAccel * sideways_Rotor_Torque_Multiplier};
    if (main_Rotor_Active) {
        torque += control * max_Rotor_Force * rotor_Velocity;
        // Forward command raises the lift: the divisor is 3 at rest, 2.5 at full forward and 3.5
        // at full back.
        body.addRelativeForce(eng::Vec3::up() * (max_Rotor_Force * rotor_Velocity / (3 - 0.5f * forwardAccel)));
        body.addRelativeForce(eng::Vec3::forward() * (forwardAccel * kForwardPush * rotor_Velocity));
        body.addRelativeForce(eng::Vec3::right() * (sidewaysAccel * kSidewaysPush * rotor_Velocity));
        if (engine().input().key(eng::Key::S)) body.addRelativeForce(eng::Vec3::down() * kDownPush);
        eng::Transform& t = transform();
        if (eng::angle(eng::Vec3::up(), t.up()) < kLevellingLimit) {
            // Only the heading is kept, so the slerp takes out pitch and roll without turning the
            // body. A faster rotor levels it sooner.
            const eng::Quat level = eng::Quat::euler(0, t.eulerAngles().y, 0);
            t.setRotation(eng::slerp(t.rotation(), level, dt * rotor_Velocity * stabilizacijasAtrums));
        }
    }
    if (tail_Rotor_Active) torque -= eng::Vec3::up() * (max_tail_Rotor_Force * tail_Rotor_Velocity);
    body.addRelativeTorque(torque);
    // Contacts have to set this again through probeGround(), so it does not outlast the landing
    // while flying.
    grounded = false;
}

void HelicopterControllerNew::onCollisionEnter(const eng::Collision&) { probeGround(); }
void HelicopterControllerNew::onCollisionStay(const eng::Collision&) { probeGround(); }

// The ray goes straight down in the world, whatever the tilt. A miss leaves `grounded` as it was,
// so a side contact high up does not count as landing.
void HelicopterControllerNew::probeGround() {
    if (engine().part<eng::Physics>().raycast(transform().position(), eng::Vec3::down(), rayDistance, hit,
                                              eng::kAllLayers))
        grounded = true;
}

// --- Frame --------------------------------------------------------------------------------------------

void HelicopterControllerNew::onFrame() {
    const float dt = engine().time().deltaTime;
    // Sound and blades show the rotor speed left by the previous frame. The speed changes further
    // down and is clamped only after both of its steps, since the spin-up has no upper limit of
    // its own.
    sound(dt);
    blades();
    // Full rotor speed burns a third of a unit per second, half speed a sixth.
    if (fuel > 0 && rotor_Velocity > kBurningRotor) fuel -= rotor_Velocity / 3 * dt;
    spinRotors(dt);
    rotorSpeed(dt);
    fuelStarvation(dt);
    rotor_Velocity = eng::clamp01(rotor_Velocity);
    // Burning stops at a slow rotor, so a remainder could stay in the tank; dropping it to 0 lets
    // the `fuel <= 0` test for the warning succeed.
    if (fuel < kEmptyFuel) fuel = 0;
    dust();
}

void HelicopterControllerNew::sound(float dt) {
    eng::SoundEmitter* s = rotorSound_.get();
    if (!s) return;
    if (controlsEnabled) s->volume = 1;
    else if (rotor_Velocity < 0.03f) s->volume -= dt / 3;
    // The pitch runs from 0.3 at rest to 1 at rotor speed 0.7 and above.
    s->pitch = eng::clamp(rotor_Velocity + 0.3f, 0.f, 1.f);
}

void HelicopterControllerNew::blades() {
    alpha = 1 - rotor_Velocity;
    if (eng::SceneObject* blades = bladesTextureGO.get())
        if (auto* r = blades->getComponent<eng::Renderer>()) r->setColor({1, 1, 1, alpha});
    // The discs appear from a rotor speed of about 0.2, while the blades fade in proportion to the
    // speed.
    const bool discs = !(alpha > 0.8f);
    showRenderer(rotatorTextureGO1, discs);
    showRenderer(rotatorTextureGO2, discs);
}

void HelicopterControllerNew::spinRotors(float dt) {
    const eng::Quat body = transform().rotation();
    // The spin is applied on top of the body's rotation, so the rotors tilt with the helicopter.
    if (main_Rotor_Active && main_Rotor_Object)
        main_Rotor_Object->transform().setRotation(body * eng::Quat::euler(0, rotor_Rotation * 0.5f, 0));
    if (tail_Rotor_Active && tail_Rotor_Object)
        tail_Rotor_Object->transform().setRotation(body * eng::Quat::euler(tail_Rotor_Rotation, 0, 0));
    rotor_Rotation += max_Rotor_Velocity * rotor_Velocity * dt;
    // The tail model spins with the main rotor speed, not with the tail command.
    tail_Rotor_Rotation += max_Tail_Rotor_Velocity * rotor_Velocity * dt;
}

void HelicopterControllerNew::rotorSpeed(float dt) {
    eng::Input& input = engine().input();
    const float h = input.axis(kHorizontal);
    const float mass = body_ ? body_->mass() : 0.f;
    // The rotor speed at which `max_Rotor_Force` times speed equals the weight: 1000 kg under 9.81
    // with a force of 20000 gives about 0.49. A zero force gives 0 instead of a division by zero.
    const float hover =
        max_Rotor_Force != 0 ? mass * std::abs(engine().part<eng::Physics>().gravity().y / max_Rotor_Force) : 0.f;
    // The tail command whose torque cancels the main rotor's: forces of 20000 and 10000 at rotor
    // speed 0.5 give 1, and both torques are then 10000.
    const float balance = max_tail_Rotor_Force != 0 ? max_Rotor_Force * rotor_Velocity / max_tail_Rotor_Force : 0.f;
    float tail;
    if (damaged) {
        // Cleared again each frame, so controls switched on after the damage do not last.
        controlsEnabled = false;
        tail = balance - h;
    } else if (controlsEnabled) {
        // Even full back command leaves a gain, 0.01 - 0.0025 = 0.0075 a frame, so slowing down
        // takes the "Vertical" pull below.
        if (fuel > kLowFuel) rotor_Velocity += forwardAccel * kSpinUpPerCommand + kSpinUp;
        if (input.axis(kVertical) < -0.2f) rotor_Velocity = eng::lerp(rotor_Velocity, hover, dt / 3);
        // At low rotor speed "Horizontal" is ignored and the tail only balances.
        tail = rotor_Velocity > kTailRotor ? balance - h : balance;
    } else {
        rotor_Velocity = eng::lerp(rotor_Velocity, 0, dt / 10);
        // The push fades with the rotor: 5000 at half speed, none once it stands still.
        if (eng::RigidBody* body = body_.get())
            body->addRelativeForce(eng::Vec3::down() * (kDownPush * rotor_Velocity));
        tail = 0;
    }
    tail_Rotor_Velocity = tail;
    // Overrides the branches above when the helicopter is airborne with nobody inside.
    if (!grounded && !playerInside) tail_Rotor_Velocity = balance - h;
}

void HelicopterControllerNew::fuelStarvation(float dt) {
    if (fuel < kLowFuel) {
        // Spin-up needs more than the same fuel limit, so nothing works against this slow decay.
        rotor_Velocity = eng::lerp(rotor_Velocity, 0, dt / 15);
        setWarning(true);
    }
    // Comes after the switch-on, so a landed helicopter with a dry tank ends the frame silent.
    if (grounded && rotor_Velocity < 0.1f && fuel <= 0) setWarning(false);
}

// The warning emitter is switched on and off as a whole; switching it on starts its clip.
void HelicopterControllerNew::setWarning(bool on) {
    eng::SceneObject* holder = noFuelSoundGO.get();
    eng::SoundEmitter* warning = holder ? holder->getComponent<eng::SoundEmitter>() : nullptr;
    // The starvation step asks every frame; returning when the state already matches keeps the
    // clip from restarting each time.
    if (!warning || warning->enabled() == on) return;
    warning->setEnabled(on);
    if (on) warning->play();
}

void HelicopterControllerNew::dust() {
    eng::ParticleEmitter* effect = dustEffect.get();
    if (!effect) return;
    eng::RayHit ground;
    // The ray follows the body's own down axis and sees only `layerMask` layers. A slow rotor
    // skips the ray and stops the dust.
    if (rotor_Velocity > kDustRotor &&
        engine().part<eng::Physics>().raycast(transform().position(), -transform().up(), kDustRay, ground, layerMask)) {
        effect->play();
        // Turning up onto the surface normal lays the dust flat on sloping ground.
        effect->transform().setPositionAndRotation(ground.point,
                                                   eng::Quat::fromToRotation(eng::Vec3::up(), ground.normal));
    } else {
        effect->stop();
    }
}

// The contact ray's result `hit` and the cached handles are left out; the live state, such as the
// rotor speed and angles, is included.
void HelicopterControllerNew::fields(eng::FieldTable& t) {
    VehicleControls::fields(t);
    t.field<&HelicopterControllerNew::main_Rotor_Object>("main_Rotor_Object");
    t.field<&HelicopterControllerNew::tail_Rotor_Object>("tail_Rotor_Object");
    t.field<&HelicopterControllerNew::max_Rotor_Force>("max_Rotor_Force");
    t.field<&HelicopterControllerNew::max_Rotor_Velocity>("max_Rotor_Velocity");
    t.field<&HelicopterControllerNew::rotor_Velocity>("rotor_Velocity");
    t.field<&HelicopterControllerNew::rotor_Rotation>("rotor_Rotation");
    t.field<&HelicopterControllerNew::max_tail_Rotor_Force>("max_tail_Rotor_Force");
    t.field<&HelicopterControllerNew::max_Tail_Rotor_Velocity>("max_Tail_Rotor_Velocity");
    t.field<&HelicopterControllerNew::tail_Rotor_Velocity>("tail_Rotor_Velocity");
    t.field<&HelicopterControllerNew::tail_Rotor_Rotation>("tail_Rotor_Rotation");
    t.field<&HelicopterControllerNew::forward_Rotor_Torque_Multiplier>("forward_Rotor_Torque_Multiplier");
    t.field<&HelicopterControllerNew::sideways_Rotor_Torque_Multiplier>("sideways_Rotor_Torque_Multiplier");
    t.field<&HelicopterControllerNew::main_Rotor_Active>("main_Rotor_Active");
    t.field<&HelicopterControllerNew::tail_Rotor_Active>("tail_Rotor_Active");
    t.field<&HelicopterControllerNew::fuel>("fuel");
    t.field<&HelicopterControllerNew::noFuelSoundGO>("noFuelSoundGO");
    t.field<&HelicopterControllerNew::rotatorSound>("rotatorSound");
    t.field<&HelicopterControllerNew::rotatorTextureGO1>("rotatorTextureGO1");
    t.field<&HelicopterControllerNew::rotatorTextureGO2>("rotatorTextureGO2");
    t.field<&HelicopterControllerNew::bladesTextureGO>("bladesTextureGO");
    t.field<&HelicopterControllerNew::alpha>("alpha");
    t.field<&HelicopterControllerNew::grounded>("grounded");
    t.field<&HelicopterControllerNew::damaged>("damaged");
    t.field<&HelicopterControllerNew::rayDistance>("rayDistance");
    t.field<&HelicopterControllerNew::forwardAccel>("forwardAccel");
    t.field<&HelicopterControllerNew::sidewaysAccel>("sidewaysAccel");
    t.field<&HelicopterControllerNew::sensitivity>("sensitivity");
    t.field<&HelicopterControllerNew::stabilizacijasAtrums>("stabilizacijasAtrums");
    t.field<&HelicopterControllerNew::dustEffect>("dustEffect");
    t.field<&HelicopterControllerNew::layerMask>("layerMask");
    t.field<&HelicopterControllerNew::playerInside>("playerInside");
    t.field<&HelicopterControllerNew::mySkin>("mySkin");
    t.field<&HelicopterControllerNew::adjust>("adjust");
    t.field<&HelicopterControllerNew::verticalAccel>("verticalAccel");
    t.field<&HelicopterControllerNew::HP>("HP");
}
