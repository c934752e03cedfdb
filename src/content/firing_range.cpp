#include "content/firing_range.h"

#include <algorithm>
#include <cmath>

#include "combat/enemy_damage_new.h"
#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/health_controller.h"
#include "combat/object_damage_new.h"
#include "weapons/sentry_gun_health_new.h"
#include "content/combat_templates.h"
#include "content/range_parts.h"
#include "engine/engine.h"
#include "combat/manager_score.h"

namespace content {

namespace {

const eng::Name kUnknownTag{"Cardboard"};

constexpr eng::Vec3 kMuzzle{0, 1.7f, 0};
// Pitch that brings a level shot from the muzzle down to body height (about 1 m) at 8 to 10 m.
constexpr float kBodyPitch = 4.3f;
constexpr float kHeadPitch = 0;
constexpr float kQuietEnd = 2;  // seconds without shots at the end of a run
constexpr eng::Vec3 kPanel{1, 2.5f, 0.2f};

// Sixteen places on arcs in front of the muzzle, 7.5° apart, left to right.
float slotYaw(int slot) { return -56.25f + 7.5f * static_cast<float>(slot); }

void addSpawnCounter(eng::SceneObject& root, const eng::Handle<RangeTally>& tally, SpawnCounter::Kind kind,
                     HitTypeBullet surface) {
    auto& c = root.addComponent<SpawnCounter>();
    c.tally = tally;
    c.kind = kind;
    c.surface = surface;
}

// Builds the range; it lives only while the scene is being built, so the
// templates it makes capture nothing of it.
class RangeBuilder {
public:
    explicit RangeBuilder(eng::Engine& e) : e_(e) {
        tally_ = &e.createObject("Range tally").addComponent<RangeTally>();
        // Rows for every tag the panels show, in a fixed order, even if a row stays at 0.
        for (eng::Name t : {tag::Untagged, tag::Concrete, tag::Wood, tag::Metal, tag::Glass, tag::SentryGun,
                            tag::Enemy, kUnknownTag})
            tally_->rowFor(t);
    }

    void build(const FiringRangeSettings& settings) {
        e_.spawn(makeScoreManagerTemplate());
        buildRoom();
        buildMuzzle(settings);
        placeTargets();
    }

private:
    // Counts each spawned copy into the tally as `kind`.
    Extra counted(SpawnCounter::Kind kind, HitTypeBullet surface = HitTypeBullet::CONCRETE) const {
        return [tally = eng::Handle<RangeTally>(tally_), kind, surface](eng::SceneObject& root) {
            addSpawnCounter(root, tally, kind, surface);
        };
    }

    // Spawns `t` at `slot` on the arc of `radius`, its origin `lift` above
    // the ground, facing the muzzle, as a counted target; a receiver's state
    // goes into the report.
    eng::SceneObject& place(const eng::Template& t, int slot, float radius, float lift, bool receiver = false,
                            std::string name = {}) {
        const float yaw = slotYaw(slot);
        const float rad = yaw * 3.14159265f / 180;
        const eng::Vec3 at{std::sin(rad) * radius, lift, std::cos(rad) * radius};
        eng::SceneObject& target = e_.spawn(t, at, eng::Quat::euler(0, yaw, 0));
        if (!name.empty()) target.setName(std::move(name));
        count(target);
        if (receiver) {
            tally_->receivers.emplace_back(&target);
            tally_->receiverNames.push_back(target.name());
        }
        return target;
    }

    // Panels stand on the ground; their boxes are centred.
    void placePanel(eng::Name tag, int slot) {
        place(makePanelTemplate(tag.str() + " panel", tag, kPanel), slot, 10, kPanel.y / 2);
    }

    void count(eng::SceneObject& target) {
        auto& counter = target.addComponent<TargetCounter>();
        counter.tally = tally_;
        counter.row = tally_->rowFor(target.tag());
    }

    void buildRoom() {
        auto block = [&](std::string name, eng::Name tag, eng::Vec3 center, eng::Vec3 size) {
            count(e_.spawn(makePanelTemplate(std::move(name), tag, size), center, {}));
        };
        block("Ground", tag::Untagged, {0, -0.5f, 7}, {34, 1, 20});
        block("Back wall", tag::Concrete, {0, 2.5f, 16.25f}, {34, 5, 0.5f});
        block("Front wall", tag::Concrete, {0, 2.5f, -2.25f}, {34, 5, 0.5f});
        block("Left wall", tag::Concrete, {-16.25f, 2.5f, 7}, {0.5f, 5, 20});
        block("Right wall", tag::Concrete, {16.25f, 2.5f, 7}, {0.5f, 5, 20});
    }

    void buildMuzzle(const FiringRangeSettings& settings) {
        const ImpactTemplates impacts = makeImpactTemplates(
            [tally = eng::Handle<RangeTally>(tally_)](eng::SceneObject& root, HitTypeBullet surface) {
                addSpawnCounter(root, tally, SpawnCounter::Kind::Impact, surface);
            });
        const eng::Template mark = makeMarkTemplate(makeImpactParticles(), 10, counted(SpawnCounter::Kind::Mark));
        const BulletSettings ballistics;

        eng::SceneObject& muzzle = e_.createObject("Muzzle");
        muzzle.transform().setPosition(kMuzzle);
        auto& gun = muzzle.addComponent<RangeMuzzle>();
        gun.simpleBullet = makeBulletSimpleTemplate(ballistics, impacts);
        gun.penetratingBullet = makeBulletTemplate(ballistics, mark);
        gun.ceaseFireAt = std::max(0.f, settings.seconds - kQuietEnd);
        gun.pitches = {kBodyPitch, kHeadPitch};
    }

    void placeTargets() {
        EnemySettings enemy;
        // Not a multiple of a bullet's 20: the enemies drop below 0 and get up
        // again (at exactly 0 they would stay down for good).
        enemy.hitPoints = 90;
        enemy.dieSound = eng::makeSound("enemy groan", 1.1f);
        const eng::Template ragdoll = makeRagdollEnemyTemplate(enemy);

        PropSettings crate;
        crate.size = {1, 1.2f, 0.8f};
        crate.tag = tag::Wood;
        crate.wreck = makeWreckTemplate("Crate wreck", tag::Wood, {1, 0.5f, 0.8f}, counted(SpawnCounter::Kind::Wreck));
        PropSettings locker = crate;
        locker.tag = tag::Metal;
        locker.hitPoints = 80;
        locker.wreck =
            makeWreckTemplate("Locker wreck", tag::Metal, {1, 0.5f, 0.8f}, counted(SpawnCounter::Kind::Wreck));

        SentryGunSettings sentry;
        sentry.range = 0;  // a target here: nothing is in its reach
        sentry.destroyParticles = makeParticlesTemplate("Sentry gun explosion", 1.5f);

        placePanel(tag::Untagged, 0);
        placePanel(tag::Concrete, 1);
        place(ragdoll, 2, 8, 0, true, "Ragdoll enemy 1");
        placePanel(tag::Wood, 3);
        const eng::Vec3 thin{kPanel.x, kPanel.y, 0.05f};
        const eng::Template penetrable = makePenetrablePanelTemplate("Penetrable panel", tag::Wood, thin);
        place(penetrable, 4, 9, kPanel.y / 2, false, "Penetrable panel 1");
        place(penetrable, 4, 9.7f, kPanel.y / 2, false, "Penetrable panel 2");
        placePanel(tag::Metal, 5);
        place(makePropTemplate("Crate", crate), 6, 10, crate.size.y / 2, true);
        placePanel(tag::Glass, 7);
        place(ragdoll, 8, 8, 0, true, "Ragdoll enemy 2");
        placePanel(tag::SentryGun, 9);
        place(makeSentryGunTemplate(sentry), 10, 9, kSentryGunHeight / 2, true);
        placePanel(tag::Enemy, 11);
        place(makeEnemyTemplate(enemy), 12, 8, 0, true);
        place(makePropTemplate("Locker", locker), 13, 10, locker.size.y / 2, true);
        HealthPoolSettings pool;
        pool.damage = 1;  // so a run's hits leave some of its maximum
        place(makeHealthPoolTemplate(pool), 14, 10, pool.size.y / 2, true);
        placePanel(kUnknownTag, 15);
    }

    eng::Engine& e_;
    RangeTally* tally_;
};

std::string hitPointsText(float hitPoints) { return eng::formatFloat(hitPoints) + " hit points"; }

// "Crate: 20 hit points" for whichever receiver the target carries.
std::string receiverState(const std::string& name, const eng::SceneObject* target) {
    if (!target) return name + ": gone";
    if (auto* r = target->getComponent<EnemyDamageRagdollNew>()) return name + ": " + hitPointsText(r->hitPoints);
    if (auto* r = target->getComponent<EnemyDamageNew>()) return name + ": " + hitPointsText(r->hitPoints);
    if (auto* r = target->getComponent<ObjectDamageNew>()) return name + ": " + hitPointsText(r->hitPoints);
    if (auto* r = target->getComponent<SentryGunHealthNew>())
        return name + ": " + (r->hitPoints <= 0 ? std::string("destroyed") : hitPointsText(r->hitPoints));
    if (auto* r = target->getComponent<HealthController>())
        return name + ": " + eng::formatFloat(r->hitPoints) + " of " + hitPointsText(r->maxHitPoints);
    return name + ": no receiver";
}

}  // namespace

void buildFiringRange(eng::Engine& engine, const FiringRangeSettings& settings) {
    RangeBuilder(engine).build(settings);
}

void registerFiringRange(eng::Engine& engine, const FiringRangeSettings& settings) {
    engine.registerScene(kFiringRangeScene, "Firing range", [settings](eng::Engine& e) { buildFiringRange(e, settings); });
}

FiringRangeReport readFiringRange(eng::Engine& engine) {
    FiringRangeReport r;
    r.simulatedSeconds = engine.time().time;
    if (const auto* muzzle = engine.findComponent<RangeMuzzle>()) {
        r.simpleShots = muzzle->simpleShots;
        r.penetratingShots = muzzle->penetratingShots;
    }
    if (const auto* tally = engine.findComponent<RangeTally>()) {
        for (const auto& row : tally->hitsByTag) {
            r.hitsByTag.push_back({row.tag.str(), row.hits});
            r.hits += row.hits;
        }
        r.impacts = tally->impacts;
        r.marks = tally->marks;
        r.damage = tally->damage;
        r.wrecks = tally->wrecks;
        for (std::size_t i = 0; i < tally->receivers.size(); ++i)
            r.receivers.push_back(receiverState(tally->receiverNames[i], tally->receivers[i].get()));
    }
    if (const auto* score = findScoreManager(engine)) r.score = score->tempScore;
    return r;
}

}  // namespace content
