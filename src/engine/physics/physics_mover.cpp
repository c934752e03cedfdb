// The character mover's collide-and-slide: push out of overlaps, move the
#include "engine/scene/field_table.h"
// horizontal part of the motion (walls and too-steep slopes stop it, walkable
// slopes lift it, ledges up to the step offset are stepped onto), then the
// vertical part (ground and ledges stop a fall, steep slopes slide it down),
// then look a little below for ground.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace eng {

namespace {
constexpr int kSlideIterations = 4;
constexpr int kPushOutIterations = 4;
// A contact under the capsule whose normal points up at least this much
// stands the mover on something, walkable or too steep: on a steep slope it
// is grounded (and the motor slides it) but cannot climb.
constexpr float kBelowNormalY = 0.05f;

float horizontalLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// What a sweep ran into. A ledge is the rim of something with a walkable top.
enum class Surface : std::uint8_t { Ground, Ledge, Wall, Ceiling };

// A ledge's rim is below when landing on it and beside when walking into it.
std::uint8_t flagOf(Surface s, bool vertical) {
    switch (s) {
        case Surface::Ground: return CharacterMover::Below;
        case Surface::Ledge: return vertical ? CharacterMover::Below : CharacterMover::Sides;
        case Surface::Wall: return CharacterMover::Sides;
        case Surface::Ceiling: return CharacterMover::Above;
    }
    return CharacterMover::None;
}

class Slider {
public:
    // What one slide ran into; `ledge`: stopped by a ledge low enough to step onto.
    struct Pass {
        std::uint8_t flags = CharacterMover::None;
        bool ledge = false;
    };

    Slider(World& w, const CharacterMover& self, const btConvexShape& shape)
        : world_(w),
          self_(self),
          shape_(shape),
          skin_(std::max(self.skinWidth, 1e-3f)),
          cosLimit_(std::cos(clamp(self.slopeLimit, 0.f, 90.f) * kDeg2Rad)) {}

    Surface surfaceOf(const World::SweepHit& hit) const {
        if (hit.normal.y >= cosLimit_) return Surface::Ground;
        if (hit.normal.y <= -cosLimit_) return Surface::Ceiling;
        return hit.normal.y > 0 && onRim(hit) ? Surface::Ledge : Surface::Wall;
    }

    Vec3 pushOut(Vec3 pos) const {
        Vec3 push;
        for (int i = 0; i < kPushOutIterations && world_.deepestOverlap(self_, shape_, pos, push); ++i)
            pos += push + push.normalized() * 1e-3f;
        return pos;
    }

    // `stepTop`: the highest contact a ledge may have to be stepped onto.
    Vec3 slide(Vec3 pos, Vec3 motion, bool vertical, float stepTop, Pass& pass) const {
        Vec3 remaining = motion;
        Vec3 previousPlane;
        for (int i = 0; i < kSlideIterations && remaining.sqrLength() > 1e-12f; ++i) {
            World::SweepHit hit;
            if (!world_.sweepSolid(self_, shape_, pos, pos + remaining, hit)) {
                pos += remaining;
                break;
            }
            const float length = remaining.length();
            const Vec3 dir = remaining / length;
            const float travel = std::max(0.f, hit.fraction * length - skin_);
            pos += dir * travel;
            const Surface surface = surfaceOf(hit);
            Vec3 rest = dir * (length - travel);
            pass.flags |= vertical && rest.y < 0 && hit.normal.y > kBelowNormalY ? std::uint8_t{CharacterMover::Below}
                                                                                 : flagOf(surface, vertical);
            if (vertical && surface != Surface::Wall && surface != Surface::Ceiling && rest.y < 0) break;  // landed
            // Walls, steep slopes and ledges push back level, so walking never climbs them.
            Vec3 plane = hit.normal;
            if (!vertical && surface != Surface::Ground) {
                if (surface == Surface::Ledge && hit.point.y <= stepTop) pass.ledge = true;
                const Vec3 level = Vec3{plane.x, 0, plane.z}.normalized();
                if (level != Vec3{}) plane = level;
            }
            if (float into = dot(rest, plane); into < 0) rest -= plane * into;
            // Into a second surface: follow the crease between the two.
            if (i > 0 && dot(rest, previousPlane) < 0) {
                const Vec3 crease = cross(previousPlane, plane).normalized();
                rest = crease * dot(rest, crease);
            }
            previousPlane = plane;
            remaining = rest;
        }
        return pos;
    }

    // Retries a horizontal move lifted by `offset`, then puts it down on
    // ground or a ledge no higher than `stepTop`; keeps whichever got further.
    Vec3 stepUp(Vec3 start, Vec3 horizontal, Vec3 plain, float offset, float stepTop, std::uint8_t& flags) const {
        World::SweepHit hit;
        Vec3 lifted = start + Vec3{0, offset, 0};
        if (world_.sweepSolid(self_, shape_, start, lifted, hit))
            lifted = start + Vec3{0, std::max(0.f, hit.fraction * offset - skin_), 0};
        const float lift = lifted.y - start.y;
        if (lift <= skin_) return plain;
        Pass stepped;
        Vec3 pos = slide(lifted, horizontal, false, stepTop, stepped);
        if (!world_.sweepSolid(self_, shape_, pos, pos - Vec3{0, lift, 0}, hit) || hit.point.y > stepTop) return plain;
        const Surface landing = surfaceOf(hit);
        if (landing != Surface::Ground && landing != Surface::Ledge) return plain;
        pos.y -= std::max(0.f, hit.fraction * lift - skin_);
        if (horizontalLength(pos - start) <= horizontalLength(plain - start) + 1e-4f) return plain;
        flags = std::uint8_t((flags & ~CharacterMover::Sides) | stepped.flags | CharacterMover::Below);
        return pos;
    }

    bool groundWithin(Vec3 pos, float distance) const {
        World::SweepHit hit;
        return world_.sweepSolid(self_, shape_, pos, pos - Vec3{0, distance, 0}, hit) &&
               (hit.normal.y > kBelowNormalY || flagOf(surfaceOf(hit), true) == CharacterMover::Below);
    }

    float skin() const { return skin_; }

private:
    // A ray dropped just inside the contact finds a walkable top at the contact's
    // height on a ledge, and the face itself on a steep slope or a wall.
    bool onRim(const World::SweepHit& hit) const {
        const Vec3 in = Vec3{-hit.normal.x, 0, -hit.normal.z}.normalized();
        const Vec3 from = hit.point + in * 0.03f + Vec3{0, 0.1f, 0};
        World::SweepHit top;
        return world_.raySolid(self_, from, from - Vec3{0, 0.15f, 0}, top) && top.normal.y >= cosLimit_ &&
               top.point.y >= hit.point.y - 0.05f;
    }

    World& world_;
    const CharacterMover& self_;
    const btConvexShape& shape_;
    float skin_;
    float cosLimit_;
};
}  // namespace

CharacterMover::CharacterMover() {
    impl()->mover = this;
    setCenter({0, 1, 0});
}

void CharacterMover::setHeight(float h) { setShapeField(height_, h); }

void CharacterMover::setRadius(float r) { setShapeField(radius_, r); }

std::unique_ptr<btCollisionShape> CharacterMover::makeShape(Vec3) const {
    const float r = std::max(std::fabs(radius_), 1e-3f);
    return std::make_unique<btCapsuleShape>(r, std::max(std::fabs(height_) - 2 * r, 0.f));
}

std::uint8_t CharacterMover::move(Vec3 motion) {
    flags_ = None;
    grounded_ = false;
    velocity_ = {};
    World* world = impl()->world;
    if (!world) return flags_;  // a disabled mover stays put
    world->flush();
    const Slider slider(*world, *this, static_cast<const btConvexShape&>(*impl()->shape));

    const Vec3 start = transform().position() + center();
    const Vec3 free = slider.pushOut(start);
    const Vec3 horizontal{motion.x, 0, motion.z};
    const float stepTop = free.y - height_ / 2 + stepOffset + slider.skin();
    Slider::Pass walk, fall;
    Vec3 pos = slider.slide(free, horizontal, false, stepTop, walk);
    std::uint8_t flags = walk.flags;
    if (walk.ledge && stepOffset > 0) pos = slider.stepUp(free, horizontal, pos, stepOffset, stepTop, flags);
    pos = slider.slide(pos, {0, motion.y, 0}, true, stepTop, fall);
    flags |= fall.flags;
    if (!(flags & Below) && motion.y <= 0 && slider.groundWithin(pos, 2 * slider.skin())) flags |= Below;

    const Vec3 delta = pos - start;
    if (delta != Vec3{}) transform().setPosition(transform().position() + delta);
    const float dt = engine().time().deltaTime;
    velocity_ = dt > 0 ? delta / dt : Vec3{};
    flags_ = flags;
    grounded_ = (flags & Below) != 0;
    return flags_;
}

void CharacterMover::fields(FieldTable& t) {
    t.property<&CharacterMover::setCenter, &CharacterMover::center>("center");
    t.property<&CharacterMover::setHeight, &CharacterMover::height>("height");
    t.property<&CharacterMover::setRadius, &CharacterMover::radius>("radius").atLeast(0).unit("m");
    t.field<&CharacterMover::slopeLimit>("slopeLimit");
    t.field<&CharacterMover::stepOffset>("stepOffset");
    t.field<&CharacterMover::skinWidth>("skinWidth");
}

}  // namespace eng
