/*
 * Flies an object round a loop of waypoints and, on request, has it drop decoys. Each frame it
 * first moves forward or, if close enough, picks the next waypoint, then runs the give-up timer,
 * and last steers toward whichever waypoint is now current and rolls the visible model into the
 * turn. Movement goes only along the object's own forward axis, so the steering is what bends the
 * path. The decoy routine runs beside this and touches names and spawned objects, not the route.
 */
#include "enemies/follow_waypoints_new.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

namespace {
// Arrival distance and the time after which a waypoint is given up.
constexpr float kArrival = 15, kGiveUp = 10.7f, kTimerCap = 11;
}  // namespace

void FollowWaypointsNew::answers(eng::AnswerTable& t) { t.on<&FollowWaypointsNew::ChangeTarget>(msg::ChangeTarget); }

void FollowWaypointsNew::onFirstFrame() { myTransform = &object(); }

void FollowWaypointsNew::nextWaypoint() {
    currentWaypoint = currentWaypoint + 1 < static_cast<std::int32_t>(waypoint.size()) ? currentWaypoint + 1 : 0;
}

void FollowWaypointsNew::onFrame() {
    if (waypoint.empty()) return;
    eng::Transform& jet = transform();
    const float dt = engine().time().deltaTime;
    // Looked up anew at each call because `currentWaypoint` changes between the two uses; a bad
    // index or an empty handle gives null, which skips moving and steering while the timer still
    // runs.
    auto target = [&]() -> eng::SceneObject* {
        if (currentWaypoint < 0 || currentWaypoint >= static_cast<std::int32_t>(waypoint.size())) return nullptr;
        return waypoint[static_cast<std::size_t>(currentWaypoint)].get();
    };

    if (eng::SceneObject* wp = target()) {
        if ((wp->transform().position() - jet.position()).length() < kArrival) {
            if (currentWaypoint < static_cast<std::int32_t>(waypoint.size()) - 1) {
                ++currentWaypoint;
                takeNextWPTimer = 0;
            } else {
                currentWaypoint = 0;
            }
        } else {
            jet.translate(eng::Vec3::forward() * (speed * dt));
        }
    }

    // The count goes back to 0 once past 10.7, so it stays below the cap by itself. A timer set to
    // 11 or more stands still, and no waypoint is given up until an arrival before the last one
    // resets it.
    if (takeNextWPTimer < kTimerCap) {
        takeNextWPTimer += dt;
        if (takeNextWPTimer > kGiveUp) {
            takeNextWPTimer = 0;
            nextWaypoint();
        }
    }

    eng::SceneObject* wp = target();
    if (!wp) return;
    const eng::Vec3 to = wp->transform().position() - jet.position();
    // Takes a fraction of the remaining turn, so the turn eases out: `rotationSpeed` 2 and a frame
    // of 0.02 s close 4 percent of it.
    jet.setRotation(eng::slerp(jet.rotation(), eng::Quat::lookRotation(to), rotationSpeed * dt));

    if (eng::SceneObject* model = jetModel.get()) {
        const eng::Vec3 fwd = jet.forward();
        float bank = eng::angle(to, fwd);
        // The angle has no sign, so the cross product supplies the side: for a level jet facing
        // +z, a waypoint 30 degrees toward +x gives a bank of -30.
        if (eng::cross(to, fwd).y < 0) bank = -bank;
        eng::Transform& m = model->transform();
        m.setLocalRotation(eng::slerp(m.localRotation(), eng::Quat::euler(0, 0, bank), dt * tiltSpeed));
    }
}

eng::Routine FollowWaypointsNew::ChangeTarget() {
    // Checked only at the start; clearing the flag later does not stop a routine already under
    // way.
    if (!enabledAntiRocket) co_return;
    for (int k = 0; k < 2; ++k) {
        co_await eng::seconds(0.1f);
        dropDecoy();
        co_await eng::nextFrame();
    }
}

void FollowWaypointsNew::dropDecoy() {
    // Comes before the template check, so the jet is renamed even when there is no decoy to spawn.
    object().setName(GOTarget);
    if (!antiRocket) return;
    eng::Transform& jet = transform();
    eng::SceneObject& decoy = engine().spawn(antiRocket, jet.position(), jet.rotation());
    eng::Random& random = engine().random();
    const float x = random.range(-5.f, 5.f);
    // Never above 0, so the kick sends the decoy level or downward in the jet's own axes, with 20
    // forward against at most 5 sideways.
    const float y = random.range(-5.f, 0.f);
    if (auto* body = decoy.getComponent<eng::RigidBody>())
        body->addForce(jet.toWorldDirection({x, y, 20}), eng::ForceMode::Impulse);
    decoy.setName(AntiGOTarget);
}

void FollowWaypointsNew::fields(eng::FieldTable& t) {
    t.field<&FollowWaypointsNew::waypoint>("waypoint");
    t.field<&FollowWaypointsNew::speed>("speed");
    t.field<&FollowWaypointsNew::currentWaypoint>("currentWaypoint");
    t.field<&FollowWaypointsNew::myTransform>("myTransform");
    t.field<&FollowWaypointsNew::jetModel>("jetModel");
    t.field<&FollowWaypointsNew::rotationSpeed>("rotationSpeed");
    t.field<&FollowWaypointsNew::tiltSpeed>("tiltSpeed");
    t.field<&FollowWaypointsNew::takeNextWPTimer>("takeNextWPTimer");
    t.field<&FollowWaypointsNew::antiRocket>("antiRocket");
    t.field<&FollowWaypointsNew::enabledAntiRocket>("enabledAntiRocket");
    t.field<&FollowWaypointsNew::GOTarget>("GOTarget");
    t.field<&FollowWaypointsNew::AntiGOTarget>("AntiGOTarget");
}
