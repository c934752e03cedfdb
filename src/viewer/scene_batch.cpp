#include "viewer/scene_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "viewer/looks.h"
#include "viewer/shown_parts.h"

namespace viewer {

namespace {

using Triangle = std::array<eng::Vec3, 3>;
using Quad = std::array<eng::Vec3, 4>;

// The sun shines down, from the front left; the sky lights every face a little.
constexpr eng::Vec3 kToSun{0.35f, 0.85f, -0.4f};
constexpr float kSky = 0.35f, kSun = 0.65f;
constexpr int kMostParticles = 16;
// Large faces are drawn as tiles of about this size (metres), at most this
// many along a side, each this much lighter or darker at most.
constexpr float kTile = 4;
constexpr int kMostTiles = 24;
constexpr float kGrain = 0.08f;
// The player's arrow on the map: metres from its centre to its tip, and above the player.
constexpr float kMarkerSize = 4, kMarkerLift = 3;
constexpr eng::Color kMarker{1, 0.85f, 0.1f, 1};
constexpr float kParticleSpread = 0.6f;

// The stand-ins' boxes, in their object's space (metres, +z forward).
struct Part {
    eng::Vec3 centre, size;
    eng::Color colour;
};
constexpr eng::Color kGunMetal{0.16f, 0.17f, 0.19f, 1}, kGunDark{0.09f, 0.09f, 0.1f, 1};
constexpr eng::Color kSkin{0.86f, 0.66f, 0.52f, 1}, kSleeve{0.28f, 0.33f, 0.22f, 1};
constexpr eng::Color kBlade{0.75f, 0.77f, 0.8f, 1}, kFlash{1, 0.85f, 0.35f, 0.8f};
// The barrel runs from the receiver's front to the muzzle, wherever it is.
constexpr float kReceiverFront = 0.28f;
constexpr Part kGun[] = {
    {{0, 0, 0.1f}, {0.07f, 0.1f, 0.36f}, kGunMetal},        // receiver
    {{0, 0.065f, 0.05f}, {0.03f, 0.03f, 0.12f}, kGunDark},  // sight
    {{0, -0.1f, 0.02f}, {0.045f, 0.13f, 0.06f}, kGunDark},  // grip
    {{0, -0.1f, 0.17f}, {0.04f, 0.14f, 0.07f}, kGunDark},   // magazine
    {{0, -0.11f, 0.0f}, {0.085f, 0.08f, 0.1f}, kSkin},      // the hand on the grip
    {{0.01f, -0.16f, -0.22f}, {0.1f, 0.1f, 0.42f}, kSleeve},
    {{-0.05f, -0.06f, 0.26f}, {0.07f, 0.06f, 0.09f}, kSkin},  // the other hand, under the barrel
};
constexpr Part kHands[] = {
    {{0.13f, -0.12f, 0.22f}, {0.08f, 0.08f, 0.1f}, kSkin},
    {{0.14f, -0.16f, 0.0f}, {0.09f, 0.09f, 0.36f}, kSleeve},
    {{-0.13f, -0.12f, 0.22f}, {0.08f, 0.08f, 0.1f}, kSkin},
    {{-0.14f, -0.16f, 0.0f}, {0.09f, 0.09f, 0.36f}, kSleeve},
};
constexpr Part kKnife[] = {
    {{0, 0, 0.16f}, {0.012f, 0.035f, 0.22f}, kBlade},
    {{0, 0, 0.0f}, {0.03f, 0.035f, 0.1f}, kGunDark},
    {{0, -0.01f, -0.02f}, {0.07f, 0.07f, 0.09f}, kSkin},
};
constexpr Part kThrowable[] = {
    {{0, 0, 0}, {0.07f, 0.09f, 0.07f}, {0.25f, 0.3f, 0.18f, 1}},
    {{0, -0.04f, -0.01f}, {0.09f, 0.07f, 0.1f}, kSkin},
};
// The player's own legs, feet at the origin and hips at kHipHeight: kept
// below the eye by kBelowEye, so the view is never inside them.
constexpr float kHipHeight = 1.05f, kBelowEye = 0.35f;
constexpr eng::Color kTrousers{0.22f, 0.25f, 0.17f, 1}, kBoot{0.1f, 0.08f, 0.06f, 1};
constexpr Part kLegs[] = {
    {{-0.11f, 0.5f, 0}, {0.15f, 0.82f, 0.17f}, kTrousers},  {{0.11f, 0.5f, 0}, {0.15f, 0.82f, 0.17f}, kTrousers},
    {{-0.11f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.28f}, kBoot}, {{0.11f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.28f}, kBoot},
    {{0, 0.93f, 0}, {0.38f, 0.24f, 0.22f}, kTrousers},
};
constexpr float kFlashSize = 0.18f;
constexpr eng::Color kTyre{0.07f, 0.07f, 0.08f, 1}, kHub{0.55f, 0.57f, 0.6f, 1};
constexpr Part kWheel[] = {{{0, 0, 0}, {0.32f, 0.72f, 0.72f}, kTyre}, {{0, 0, 0}, {0.34f, 0.3f, 0.3f}, kHub}};
constexpr Part kBlades[] = {{{0, 0, 0}, {9, 0.06f, 0.3f}, kTyre}, {{0, 0, 0}, {0.3f, 0.06f, 9}, kTyre}};
constexpr eng::Color kLine{1, 0.95f, 0.6f, 1};

// The cube from -0.5 to 0.5, a quad per face wound outward: a quad is four
// vertices where two triangles would be six, which software OpenGL feels.
std::vector<Quad> unitBox() {
    std::vector<Quad> out;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            auto at = [&](float u, float v) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                return eng::Vec3{p[0], p[1], p[2]};
            };
            Quad q{at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, 0.5f)};
            if (eng::dot(eng::cross(q[1] - q[0], q[2] - q[0]), q[0] + q[2]) < 0) std::swap(q[1], q[3]);
            out.push_back(q);
        }
    return out;
}

constexpr int kSlices = 6, kStacks = 4;

eng::Vec3 onSphere(int slice, int stack) {
    const float theta = eng::kPi * static_cast<float>(stack) / kStacks;
    const float phi = 2 * eng::kPi * static_cast<float>(slice) / kSlices;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// A sphere of radius 1; a capsule is its halves pulled apart along y by
// 2 * halfGap, with a tube between.
std::vector<Triangle> unitSphere(float halfGap = 0) {
    std::vector<Triangle> out;
    auto band = [&](int stack, float lift) {
        const eng::Vec3 up{0, lift, 0};
        for (int slice = 0; slice < kSlices; ++slice) {
            const eng::Vec3 a = onSphere(slice, stack) + up, b = onSphere(slice + 1, stack) + up;
            const eng::Vec3 c = onSphere(slice, stack + 1) + up, d = onSphere(slice + 1, stack + 1) + up;
            out.push_back({a, b, d});
            out.push_back({a, d, c});
        }
    };
    for (int stack = 0; stack < kStacks; ++stack) band(stack, stack < kStacks / 2 ? halfGap : -halfGap);
    if (halfGap > 0)
        for (int slice = 0; slice < kSlices; ++slice) {
            const eng::Vec3 a = onSphere(slice, kStacks / 2), b = onSphere(slice + 1, kStacks / 2);
            const eng::Vec3 up{0, halfGap, 0};
            out.push_back({a + up, b + up, b - up});
            out.push_back({a + up, b - up, a - up});
        }
    return out;
}

// Winds every triangle of a closed shape around its origin so that its
// normal (b - a) x (c - a) points outward.
std::vector<Triangle> outward(std::vector<Triangle> tris) {
    for (Triangle& t : tris) {
        const eng::Vec3 n = eng::cross(t[1] - t[0], t[2] - t[0]);
        if (eng::dot(n, t[0] + t[1] + t[2]) < 0) std::swap(t[1], t[2]);
    }
    return tris;
}

// How far the unit cube's corners lie from its centre: half of the square root of 3.
constexpr float kUnitBoxReach = 0.8661f;

const std::vector<Quad>& boxShape() {
    static const std::vector<Quad> shape = unitBox();
    return shape;
}

const std::vector<Triangle>& sphereShape() {
    static const std::vector<Triangle> shape = outward(unitSphere());
    return shape;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(eng::clamp01(v) * 255.f + 0.5f); }

Vertex vertex(eng::Vec3 p, eng::Color c) { return {p.x, p.y, p.z, byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// The longest of a matrix's axes: how much it can stretch a radius.
float largestScale(const eng::Mat4& m) {
    float most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, eng::Vec3{m.m[0][c], m.m[1][c], m.m[2][c]}.length());
    return most;
}

// What the viewing camera can see. Software OpenGL transforms every vertex it
// is given, even of a face it then culls or clips away, so shapes out of
// view and the far sides of opaque closed shapes are not handed to it.
class Sight {
public:
    explicit Sight(ViewPoint view) : fogColour_(view.fogColour), fogWhole_(view.fogWhole) {
        const eng::Camera* camera = view.camera;
        if (!camera) return;
        known_ = true;
        eye_ = camera->transform().position();
        toLocal_ = camera->transform().rotation().inverse();
        near_ = camera->nearClip;
        far_ = camera->farClip;
        const float tanUp = std::tan(camera->fieldOfView * eng::kDeg2Rad / 2);
        const float tanSide = tanUp * view.aspect;
        // Each side plane through the eye, as its normal's (across, forward) parts.
        up_ = {1 / std::sqrt(1 + tanUp * tanUp), tanUp / std::sqrt(1 + tanUp * tanUp)};
        side_ = {1 / std::sqrt(1 + tanSide * tanSide), tanSide / std::sqrt(1 + tanSide * tanSide)};
    }

    // Whether a ball of `radius` round `centre` reaches into the view.
    bool sees(eng::Vec3 centre, float radius) const {
        if (!known_) return true;
        const eng::Vec3 p = toLocal_ * (centre - eye_);
        if (p.z < near_ - radius || p.z > far_ + radius) return false;
        return std::fabs(p.x) * side_.x - p.z * side_.y <= radius && std::fabs(p.y) * up_.x - p.z * up_.y <= radius;
    }

    // How far into the fog `point` is: 0 clear to 1 whole.
    float fogAt(eng::Vec3 point) const {
        if (!known_ || fogWhole_ <= 0) return 0;
        const float d = (point - eye_).length();
        return eng::clamp01((d - fogWhole_ / 4) / (fogWhole_ * 0.75f));
    }
    const eng::Color& fogColour() const { return fogColour_; }
    // The camera's position; null without a camera.
    const eng::Vec3* eye() const { return known_ ? &eye_ : nullptr; }

    // Whether a face at `point` whose outside is `outward` is turned to the eye.
    bool faces(eng::Vec3 point, eng::Vec3 outward) const { return !known_ || eng::dot(outward, point - eye_) < 0; }

private:
    eng::Color fogColour_;
    float fogWhole_ = 0;
    bool known_ = false;
    eng::Vec3 eye_;
    eng::Quat toLocal_;
    float near_ = 0, far_ = 0;
    eng::Vec2 up_, side_;
};

class Gatherer {
public:
    Gatherer(SceneBatch& batch, const Sight& sight) : batch_(batch), sight_(sight) {}

    // `closed`: part of an outward-wound closed shape, placed by `m`; an
    // opaque one is left out when turned away from the eye.
    void triangle(const eng::Mat4& m, const Triangle& t, eng::Color c, bool closed = false) {
        const eng::Vec3 a = m.applyToPoint(t[0]), b = m.applyToPoint(t[1]), d = m.applyToPoint(t[2]);
        // A mirroring matrix turns the winding inward; turn it back.
        const bool mirrored = closed && m.determinant3() < 0;
        const eng::Vec3 n = eng::cross(b - a, d - a).normalized();
        if (closed && c.a >= 1 && !sight_.faces(a, mirrored ? -n : n)) return;
        const eng::Color lit = shade(n, (a + b + d) / 3, c);
        auto& to = c.a < 1 ? batch_.seeThrough : closed ? batch_.closed : batch_.open;
        to.push_back(vertex(a, lit));
        to.push_back(vertex(mirrored ? d : b, lit));
        to.push_back(vertex(mirrored ? b : d, lit));
    }

    void shape(const eng::Mat4& m, const std::vector<Triangle>& tris, eng::Color c) {
        for (const Triangle& t : tris) triangle(m, t, c, true);
    }

    void shape(const eng::Mat4& m, const std::vector<Quad>& quads, eng::Color c) {
        const bool mirrored = m.determinant3() < 0;
        for (const Quad& q : quads) {
            if (c.a < 1) {
                triangle(m, {q[0], q[1], q[2]}, c, true);
                triangle(m, {q[0], q[2], q[3]}, c, true);
                continue;
            }
            eng::Vec3 p[4];
            for (int i = 0; i < 4; ++i) p[i] = m.applyToPoint(q[static_cast<std::size_t>(i)]);
            const eng::Vec3 n = eng::cross(p[1] - p[0], p[2] - p[0]).normalized();
            if (!sight_.faces(p[0], mirrored ? -n : n)) continue;
            const int order[4] = {0, mirrored ? 3 : 1, 2, mirrored ? 1 : 3};
            const int across = tiles((p[1] - p[0]).length()), up = tiles((p[3] - p[0]).length());
            if (across == 1 && up == 1) {
                const eng::Color lit = shade(n, (p[0] + p[2]) * 0.5f, c);
                for (int i : order) batch_.closedQuads.push_back(vertex(p[i], lit));
                continue;
            }
            tiled(p, order, n, c, across, up);
        }
    }

    // A large face as tiles a few metres across, each a shade lighter or
    // darker: a generated texture, at the cost of vertices only.
    static int tiles(float length) {
        return length <= kTile * 1.5f ? 1 : std::min(kMostTiles, static_cast<int>(std::ceil(length / kTile)));
    }
    void tiled(const eng::Vec3 (&p)[4], const int (&order)[4], eng::Vec3 n, eng::Color c, int across, int up) {
        auto at = [&](int i, int j) {
            const float u = static_cast<float>(i) / static_cast<float>(across);
            const float v = static_cast<float>(j) / static_cast<float>(up);
            return p[0] + (p[1] - p[0]) * u + (p[3] - p[0]) * v;
        };
        for (int j = 0; j < up; ++j)
            for (int i = 0; i < across; ++i) {
                const eng::Vec3 corner[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                const eng::Vec3 centre = (corner[0] + corner[2]) * 0.5f;
                // The same grain for a tile wherever it is seen from.
                std::uint32_t h = static_cast<std::uint32_t>(std::lround(centre.x * 7) * 73856093) ^
                                  static_cast<std::uint32_t>(std::lround(centre.y * 7) * 19349663) ^
                                  static_cast<std::uint32_t>(std::lround(centre.z * 7) * 83492791);
                h = (h ^ (h >> 13)) * 0x5bd1e995u;
                const float grain = 1 + kGrain * (static_cast<float>(h >> 24) / 127.5f - 1);
                const eng::Color lit = shade(n, centre, {c.r * grain, c.g * grain, c.b * grain, c.a});
                for (int k : order) batch_.closedQuads.push_back(vertex(corner[k], lit));
            }
    }

    void renderer(const eng::SceneObject& o, const eng::Renderer& r) {
        const eng::Mat4 world = o.transform().worldMatrix();
        const eng::Color c = r.material().mainTexture ? r.material().color : lookOf(o, r.material().color);
        if (r.mesh) {
            const eng::Mesh& mesh = *r.mesh;
            for (const auto& sub : mesh.subMeshes)
                for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
                    auto v = [&](std::size_t k) {
                        const int index = sub[i + k];
                        return index >= 0 && static_cast<std::size_t>(index) < mesh.vertices.size()
                                   ? mesh.vertices[static_cast<std::size_t>(index)]
                                   : eng::Vec3{};
                    };
                    triangle(world, {v(0), v(1), v(2)}, c);
                }
            return;
        }
        bool shaped = false;
        for (const auto& component : o.components()) {
            const auto* collider = dynamic_cast<const eng::Collider*>(component.get());
            if (collider && collider->enabled()) {
                this->collider(o, world, *collider, c);
                shaped = true;
            }
        }
        if (!shaped) standIn(o, world);
    }

    // A vehicle's body without a renderer: its solid colliders, in its paint.
    void vehicle(const eng::SceneObject& o) {
        const eng::Mat4 world = o.transform().worldMatrix();
        const eng::Color c = lookOf(o, eng::Color::white());
        for (const auto& component : o.components()) {
            const auto* collider = dynamic_cast<const eng::Collider*>(component.get());
            if (collider && collider->enabled() && !collider->isTrigger()) this->collider(o, world, *collider, c);
        }
    }

    void standIn(const eng::SceneObject& o, const eng::Mat4& world) {
        const std::string& name = o.name();
        if (name == "MuzzleFlash") return flash(world);
        if (name == "Knife") return parts(world, kKnife);
        if (name.find("Wheel") != std::string::npos) return parts(world, kWheel);
        if (name == "Blades") return parts(world, kBlades);
        if (name == "Legs") return legs(world);
        if (name != "Model") return;
        const eng::Transform* parent = o.transform().parent();
        if (parent && parent->object().name().find("Hand") != std::string::npos &&
            parent->object().name().find("C4") == std::string::npos)
            return parts(world, kThrowable);
        const eng::Transform* muzzle = parent ? parent->find("Muzzle") : nullptr;
        if (!muzzle) return parts(world, kHands);
        parts(world, kGun);
        // The barrel, from the receiver to the muzzle, in the model's space.
        const eng::Vec3 end = o.transform().worldMatrix().inverseAffine().applyToPoint(muzzle->position());
        const float length = std::max(0.05f, end.z - kReceiverFront);
        const Part barrel{{end.x, end.y, kReceiverFront + length / 2}, {0.035f, 0.035f, length}, kGunDark};
        parts(world, std::span(&barrel, 1));
    }

    // Squeezed down to stay below the eye when it is lower than the hips.
    void legs(const eng::Mat4& world) {
        float top = kHipHeight;
        if (const eng::Vec3* eye = sight_.eye())
            top = std::min(top, world.inverseAffine().applyToPoint(*eye).y - kBelowEye);
        if (top <= 0) return;
        parts(world * eng::Mat4::translationRotationScale({}, {}, {1, top / kHipHeight, 1}), kLegs);
    }

    void parts(const eng::Mat4& world, std::span<const Part> list) {
        for (const Part& p : list) {
            const eng::Mat4 place = world * eng::Mat4::translationRotationScale(p.centre, {}, p.size);
            this->shape(place, boxShape(), p.colour);
        }
    }

    // Three crossed quads, unlit: a flash lights itself.
    void flash(const eng::Mat4& world) {
        const eng::Vec3 at = world.applyToPoint({});
        const float s = kFlashSize * largestScale(world) / 2;
        const eng::Vec3 axes[3][2] = {{{s, 0, 0}, {0, s, 0}}, {{s, 0, 0}, {0, 0, s}}, {{0, s, 0}, {0, 0, s}}};
        for (const auto& [u, v] : axes) {
            const eng::Vec3 du = world.applyToDirection(u), dv = world.applyToDirection(v);
            for (const eng::Vec3& p :
                 {at - du - dv, at + du - dv, at + du + dv, at - du - dv, at + du + dv, at - du + dv})
                batch_.seeThrough.push_back(vertex(p, kFlash));
        }
    }

    void collider(const eng::SceneObject& o, const eng::Mat4& world, const eng::Collider& shape, eng::Color c) {
        const eng::Vec3 at = shape.center();
        if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&shape)) {
            const eng::Mat4 place = world * eng::Mat4::translationRotationScale(at, {}, box->size());
            if (sight_.sees(place.applyToPoint({}), largestScale(place) * kUnitBoxReach))
                this->shape(place, boxShape(), c);
        } else if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(&shape)) {
            const eng::Vec3 s = o.transform().worldScale();
            const float r = sphere->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            const eng::Mat4 place = eng::Mat4::translationRotationScale(world.applyToPoint(at), {}, {r, r, r});
            if (sight_.sees(place.applyToPoint({}), r)) this->shape(place, sphereShape(), c);
        } else if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(&shape)) {
            const eng::Quat turn = capsule->axis() == eng::CapsuleCollider::Axis::X   ? eng::Quat::euler(0, 0, 90)
                                   : capsule->axis() == eng::CapsuleCollider::Axis::Z ? eng::Quat::euler(90, 0, 0)
                                                                                      : eng::Quat{};
            this->capsule(world * eng::Mat4::translationRotationScale(at, turn, eng::Vec3::one()), capsule->radius(),
                          capsule->height(), c);
        } else if (const auto* mover = dynamic_cast<const eng::CharacterMover*>(&shape)) {
            // The mover's capsule ignores the object's rotation and scale.
            const eng::Vec3 centre = o.transform().position() + at;
            this->capsule(eng::Mat4::translationRotationScale(centre, {}, eng::Vec3::one()), mover->radius(),
                          mover->height(), c);
        } else if (const auto* mesh = dynamic_cast<const eng::MeshCollider*>(&shape)) {
            const auto& v = mesh->vertices();
            const auto& t = mesh->triangles();
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                auto p = [&](std::size_t k) {
                    const int index = t[i + k];
                    return index >= 0 && static_cast<std::size_t>(index) < v.size() ? v[static_cast<std::size_t>(index)]
                                                                                    : eng::Vec3{};
                };
                triangle(world, {p(0), p(1), p(2)}, c);
            }
        }
    }

    // A capsule along its local y: two half spheres and a tube, built per
    // size since the tube's length depends on the radius.
    void capsule(const eng::Mat4& m, float radius, float height, eng::Color c) {
        if (!sight_.sees(m.applyToPoint({}), largestScale(m) * std::max(radius, height / 2))) return;
        const float halfGap = std::max(0.f, height / 2 - radius);
        const eng::Mat4 scaled = m * eng::Mat4::translationRotationScale({}, {}, {radius, radius, radius});
        if (halfGap <= 0) return shape(scaled, sphereShape(), c);
        shape(scaled, capsuleOf(halfGap / radius), c);
    }

    void line(const eng::SceneObject& o, const eng::LineRenderer& l) {
        const eng::Mat4 world = o.transform().worldMatrix();
        for (std::size_t i = 0; i + 1 < l.positionCount(); ++i) {
            eng::Vec3 a = l.position(i), b = l.position(i + 1);
            if (!l.useWorldSpace) {
                a = world.applyToPoint(a);
                b = world.applyToPoint(b);
            }
            batch_.lines.push_back(vertex(a, kLine));
            batch_.lines.push_back(vertex(b, kLine));
        }
    }

    // An arrow over the object along its heading, unlit, seen from above.
    void marker(const eng::SceneObject& o) {
        const eng::Transform& t = o.transform();
        eng::Vec3 ahead = t.rotation() * eng::Vec3{0, 0, 1};
        ahead.y = 0;
        ahead = ahead.length() > 0 ? ahead.normalized() * kMarkerSize : eng::Vec3{0, 0, kMarkerSize};
        const eng::Vec3 side{ahead.z * 0.6f, 0, -ahead.x * 0.6f};
        const eng::Vec3 at = t.position() + eng::Vec3{0, kMarkerLift, 0};
        for (const eng::Vec3& p : {at + ahead, at - ahead * 0.6f + side, at - ahead * 0.6f - side})
            batch_.open.push_back(vertex(p, kMarker));
    }

    // A cloud of points, as many as the emitter's rate makes in a quarter second,
    // spread a little about it; the same each frame for one emitter.
    void particles(const eng::SceneObject& o, const eng::ParticleEmitter& e) {
        const eng::Vec3 at = o.transform().position();
        const eng::Color c = particleLookOf(o);
        const int count = std::clamp(static_cast<int>(e.emissionRate / 4), 1, kMostParticles);
        std::uint32_t seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&o) >> 4);
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        };
        for (int i = 0; i < count; ++i)
            batch_.points.push_back(vertex(at + eng::Vec3{next(), next() + 0.2f, next()} * kParticleSpread, c));
    }

private:
    eng::Color shade(eng::Vec3 normal, eng::Vec3 at, eng::Color c) const {
        const float sun = std::fabs(eng::dot(normal, kToSun.normalized()));
        eng::Vec3 light{kSky + kSun * sun, kSky + kSun * sun, kSky + kSun * sun};
        for (const SceneBatch::Light& l : batch_.lights) {
            const eng::Vec3 to = l.at - at;
            const float d = to.length();
            if (d >= l.range || d <= 0) continue;
            const float k = std::fabs(eng::dot(normal, to / d)) * (1 - d / l.range);
            light += eng::Vec3{l.color.r, l.color.g, l.color.b} * k;
        }
        const eng::Color lit{c.r * light.x, c.g * light.y, c.b * light.z, c.a};
        const float fog = sight_.fogAt(at);
        if (fog <= 0) return lit;
        const eng::Color& f = sight_.fogColour();
        return {lit.r + (f.r - lit.r) * fog, lit.g + (f.g - lit.g) * fog, lit.b + (f.b - lit.b) * fog, c.a};
    }

    // Capsules of one shape are alike; keep the last few built.
    const std::vector<Triangle>& capsuleOf(float halfGap) {
        for (const auto& [gap, tris] : capsules_)
            if (gap == halfGap) return tris;
        if (capsules_.size() >= 8) capsules_.erase(capsules_.begin());
        capsules_.emplace_back(halfGap, outward(unitSphere(halfGap)));
        return capsules_.back().second;
    }

    SceneBatch& batch_;
    const Sight& sight_;
    std::vector<std::pair<float, std::vector<Triangle>>> capsules_;
};

}  // namespace

void gatherScene(const ShownParts& shown, ViewPoint view, SceneBatch& batch) {
    batch.closed.clear();
    batch.closedQuads.clear();
    batch.open.clear();
    batch.seeThrough.clear();
    batch.lines.clear();
    batch.points.clear();
    batch.lights.clear();
    for (const eng::LightSource* light : shown.lights) {
        const float k = light->intensity;
        batch.lights.push_back({light->transform().position(),
                                {light->color.r * k, light->color.g * k, light->color.b * k, 1},
                                light->range});
    }
    const Sight sight(view);
    Gatherer gather(batch, sight);
    if (view.held) {
        for (const eng::Renderer* r : shown.heldRenderers) gather.renderer(r->object(), *r);
        return;
    }
    for (const eng::Renderer* r : shown.renderers) gather.renderer(r->object(), *r);
    for (const eng::SceneObject* o : shown.vehicles) gather.vehicle(*o);
    for (const eng::LineRenderer* l : shown.lines) gather.line(l->object(), *l);
    for (const eng::SceneObject* o : shown.particles) gather.particles(*o, *o->getComponent<eng::ParticleEmitter>());
    if (view.map && shown.player) gather.marker(*shown.player);
}

}  // namespace viewer
