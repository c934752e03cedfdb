#include "viewer/scene_batch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace viewer {

namespace {

using Triangle = std::array<eng::Vec3, 3>;

// The sun shines down, from the front left; the sky lights every face a little.
constexpr eng::Vec3 kToSun{0.35f, 0.85f, -0.4f};
constexpr float kSky = 0.35f, kSun = 0.65f;
constexpr eng::Color kParticle{1, 0.75f, 0.3f, 1};
constexpr eng::Color kLine{1, 0.95f, 0.6f, 1};

std::vector<Triangle> unitBox() {
    std::vector<Triangle> out;
    // Two triangles per face of the cube from -0.5 to 0.5.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            auto at = [&](float u, float v) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                return eng::Vec3{p[0], p[1], p[2]};
            };
            out.push_back({at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f)});
            out.push_back({at(-0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, 0.5f)});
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

const std::vector<Triangle>& boxShape() {
    static const std::vector<Triangle> shape = unitBox();
    return shape;
}

const std::vector<Triangle>& sphereShape() {
    static const std::vector<Triangle> shape = unitSphere();
    return shape;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(eng::clamp01(v) * 255.f + 0.5f); }

Vertex vertex(eng::Vec3 p, eng::Color c) { return {p.x, p.y, p.z, byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

struct Light {
    eng::Vec3 at;
    eng::Color color;
    float range;
};

class Gatherer {
public:
    Gatherer(SceneBatch& batch, std::vector<Light>& lights) : batch_(batch), lights_(lights) {}

    void triangle(const eng::Mat4& m, const Triangle& t, eng::Color c) {
        const eng::Vec3 a = m.applyToPoint(t[0]), b = m.applyToPoint(t[1]), d = m.applyToPoint(t[2]);
        const eng::Vec3 n = eng::cross(b - a, d - a).normalized();
        const eng::Color lit = shade(n, (a + b + d) / 3, c);
        auto& to = c.a < 1 ? batch_.seeThrough : batch_.solid;
        to.push_back(vertex(a, lit));
        to.push_back(vertex(b, lit));
        to.push_back(vertex(d, lit));
    }

    void shape(const eng::Mat4& m, const std::vector<Triangle>& tris, eng::Color c) {
        for (const Triangle& t : tris) triangle(m, t, c);
    }

    void renderer(const eng::SceneObject& o, const eng::Renderer& r) {
        const eng::Mat4 world = o.transform().worldMatrix();
        const eng::Color c = r.material().color;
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
        for (const auto& component : o.components()) {
            const auto* collider = dynamic_cast<const eng::Collider*>(component.get());
            if (collider && collider->enabled()) this->collider(o, world, *collider, c);
        }
    }

    void collider(const eng::SceneObject& o, const eng::Mat4& world, const eng::Collider& shape, eng::Color c) {
        const eng::Vec3 at = shape.center();
        if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&shape)) {
            this->shape(world * eng::Mat4::translationRotationScale(at, {}, box->size()), boxShape(), c);
        } else if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(&shape)) {
            const eng::Vec3 s = o.transform().worldScale();
            const float r = sphere->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            const eng::Mat4 place = eng::Mat4::translationRotationScale(world.applyToPoint(at), {}, {r, r, r});
            this->shape(place, sphereShape(), c);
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

    void particles(const eng::SceneObject& o) { batch_.points.push_back(vertex(o.transform().position(), kParticle)); }

private:
    eng::Color shade(eng::Vec3 normal, eng::Vec3 at, eng::Color c) const {
        const float sun = std::fabs(eng::dot(normal, kToSun.normalized()));
        eng::Vec3 light{kSky + kSun * sun, kSky + kSun * sun, kSky + kSun * sun};
        for (const Light& l : lights_) {
            const eng::Vec3 to = l.at - at;
            const float d = to.length();
            if (d >= l.range || d <= 0) continue;
            const float k = std::fabs(eng::dot(normal, to / d)) * (1 - d / l.range);
            light += eng::Vec3{l.color.r, l.color.g, l.color.b} * k;
        }
        return {c.r * light.x, c.g * light.y, c.b * light.z, c.a};
    }

    // Capsules of one shape are alike; keep the last few built.
    const std::vector<Triangle>& capsuleOf(float halfGap) {
        for (const auto& [gap, tris] : capsules_)
            if (gap == halfGap) return tris;
        if (capsules_.size() >= 8) capsules_.erase(capsules_.begin());
        capsules_.emplace_back(halfGap, unitSphere(halfGap));
        return capsules_.back().second;
    }

    SceneBatch& batch_;
    std::vector<Light>& lights_;
    std::vector<std::pair<float, std::vector<Triangle>>> capsules_;
};

bool coversScreen(const eng::Camera& camera, const eng::Screen& screen) {
    const eng::Rect v = camera.viewport();
    return v.x <= 0 && v.y <= 0 && v.width >= static_cast<float>(screen.width) &&
           v.height >= static_cast<float>(screen.height);
}

bool shown(const eng::SceneObject& o) { return o.activeInHierarchy() && !o.destroyRequested(); }

}  // namespace

const eng::Camera* viewingCamera(eng::Engine& engine) {
    const eng::Camera* best = nullptr;
    for (const auto& o : engine.allObjects()) {
        if (!shown(*o)) continue;
        const auto* camera = o->getComponent<eng::Camera>();
        if (!camera || !camera->isRunning() || !coversScreen(*camera, engine.screen())) continue;
        if (!best || camera->depth <= best->depth) best = camera;
    }
    return best;
}

void gatherScene(eng::Engine& engine, SceneBatch& batch) {
    batch.solid.clear();
    batch.seeThrough.clear();
    batch.lines.clear();
    batch.points.clear();
    std::vector<Light> lights;
    for (const auto& o : engine.allObjects()) {
        if (!shown(*o)) continue;
        for (const auto& component : o->components())
            if (const auto* light = dynamic_cast<const eng::LightSource*>(component.get()); light && light->isRunning())
                lights.push_back({o->transform().position(),
                                  {light->color.r * light->intensity, light->color.g * light->intensity,
                                   light->color.b * light->intensity, 1},
                                  light->range});
    }
    Gatherer gather(batch, lights);
    for (const auto& o : engine.allObjects()) {
        if (!shown(*o)) continue;
        for (const auto& component : o->components()) {
            if (!component->isRunning()) continue;
            if (const auto* r = dynamic_cast<const eng::Renderer*>(component.get())) gather.renderer(*o, *r);
            else if (const auto* l = dynamic_cast<const eng::LineRenderer*>(component.get())) gather.line(*o, *l);
            else if (const auto* p = dynamic_cast<const eng::ParticleEmitter*>(component.get()); p && p->isPlaying())
                gather.particles(*o);
        }
    }
}

}  // namespace viewer
