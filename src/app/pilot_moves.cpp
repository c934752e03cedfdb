/*
 * Turns what an automatic player wants to do into one frame's input: a look input from an angle,
 * walk and strafe from rays cast around the body, and taps held apart in time. clearWay and
 * coverWay scan the same eight world directions and keep nothing between calls, so their answer
 * holds for the current frame only. Finger is the one type here with memory, the earliest time of
 * its next tap.
 */
#include "app/pilot_moves.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"

namespace app::pilot {

namespace {

// Moving: how far a way must be clear, looked for at knee height.
constexpr float kClearance = 2, kKneeBelowCentre = 0.5f;
// How far a way may go against the wanted one: along a wall (a little back) rather than stand in a corner.
constexpr float kLeastAlong = -0.3f;

}  // namespace

// Null when no component below the player turns about that axis; turnPerUnit accepts the null and
// answers 0.
MouseLookNew* lookOf(const eng::SceneObject& player, bool yaw) {
    const auto axis = yaw ? MouseLookNew::RotationAxes::MouseX : MouseLookNew::RotationAxes::MouseY;
    for (auto* look : player.getComponentsInChildren<MouseLookNew>())
        if (look->axes == axis) return look;
    return nullptr;
}

// 0 means the view cannot turn now, also while timeScale is 0. With a field of view of 60,
// sensitivity 1 and timeScale 1, MouseX gives 60 / 30 = 2 degrees per unit and the other axis 1.
float turnPerUnit(const eng::Engine& engine, const MouseLookNew* look) {
    if (!look || !look->FirstCamera || !look->HUD) return 0;
    const float perFrame = look->axes == MouseLookNew::RotationAxes::MouseX ? 30.f : 60.f;
    return look->FirstCamera->fieldOfView * look->HUD->sensitivity * engine.time().timeScale / perFrame;
}

// A perUnit of 0 gives no input instead of a division by zero. At 2 degrees per unit, 1 degree
// needs 0.5, while 10 degrees would need 5 and is cut to 1.5, leaving the rest to later frames.
float lookInput(float degrees, float perUnit) {
    return perUnit > 0 ? eng::clamp(degrees / perUnit, -kMaxLook, kMaxLook) : 0.f;
}

Steps clearWay(eng::Engine& engine, const eng::Transform& player, eng::Vec3 wanted, eng::Vec3 forward,
               const eng::Transform* goal) {
    Steps steps;
    if (wanted.length() <= 0) return steps;
    wanted = wanted.normalized();
    // Forward turned a quarter to the right: (0, 0, 1) gives (1, 0, 0). Walk and strafe stay
    // within -1 to 1 only if `forward` is flat and of unit length.
    const eng::Vec3 right{forward.z, 0, -forward.x};
    const eng::Vec3 knee = player.position() - eng::Vec3{0, kKneeBelowCentre, 0};
    eng::RayHit hit;
    float best = kLeastAlong;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.7853982f;
        const eng::Vec3 way{std::sin(angle), 0, std::cos(angle)};
        const float along = eng::dot(way, wanted);
        // Tested before the ray, so a way that cannot win costs no raycast.
        if (along <= best) continue;
        if (engine.part<eng::Physics>().raycast(knee, way, kClearance, hit) && !hit.transform().isChildOf(player) &&
            !(goal && hit.transform().isChildOf(*goal)))
            continue;
        best = along;
        steps.walk = eng::dot(way, forward);
        steps.strafe = eng::dot(way, right);
    }
    return steps;
}

namespace {

// Cover: how far a step goes, and where on the player the soldiers aim (its middle).
constexpr float kCoverStep = 1.5f;

int seenBy(eng::Engine& engine, eng::Vec3 spot, std::span<const eng::Vec3> eyes, const eng::Transform& player) {
    int seen = 0;
    eng::RayHit hit;
    for (const eng::Vec3& eye : eyes) {
        const eng::Vec3 way = spot - eye;
        const float range = way.length();
        // An eye exactly at the spot gives no direction to cast along, so it is not counted.
        if (range <= 0) continue;
        // The player's own body is no cover.
        if (!engine.part<eng::Physics>().raycast(eye, way * (1 / range), range, hit) ||
            hit.transform().isChildOf(player))
            ++seen;
    }
    return seen;
}

}  // namespace

Steps coverWay(eng::Engine& engine, const eng::Transform& player, std::span<const eng::Vec3> eyes, eng::Vec3 forward) {
    Steps steps;
    // Only a spot seen by fewer eyes than this one can win. No eyes at all also gives 0, and so no
    // step.
    int fewest = seenBy(engine, player.position(), eyes, player);
    if (fewest == 0) return steps;
    const eng::Vec3 right{forward.z, 0, -forward.x};
    const eng::Vec3 knee = player.position() - eng::Vec3{0, kKneeBelowCentre, 0};
    eng::RayHit hit;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.7853982f;
        const eng::Vec3 way{std::sin(angle), 0, std::cos(angle)};
        if (engine.part<eng::Physics>().raycast(knee, way, kClearance, hit) && !hit.transform().isChildOf(player))
            continue;
        const int seen = seenBy(engine, player.position() + way * kCoverStep, eyes, player);
        if (seen >= fewest) continue;
        fewest = seen;
        steps.walk = eng::dot(way, forward);
        steps.strafe = eng::dot(way, right);
    }
    return steps;
}

eng::UiButton* buttonOf(eng::SceneObject* o) { return o ? o->getComponent<eng::UiButton>() : nullptr; }

// The click comes last because it has an effect: it must not happen during the pause. A refused
// click leaves the pause unchanged, so the next frame may try again; a taken one at 3.0 blocks
// until 3.5.
bool Finger::tap(eng::UiButton* button, double time) {
    if (!button || time < notBefore_ || !button->click()) return false;
    notBefore_ = time + kBetweenTaps;
    return true;
}

}  // namespace app::pilot
