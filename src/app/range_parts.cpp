/*
 * Holds the components the firing range is built from and gathers their counts into one report.
 * RangeMuzzle fires bullets and RangeDetonator sets off charges; TargetCounter turns damage
 * messages into RangeTally rows, SpawnCounter adds impacts, marks, wrecks and blasts, and
 * ExplosiveStand keeps counts of its own. Targets reach the tally through a field, spawned objects
 * by searching the engine. readFiringRange takes a snapshot of it all, in the middle of a run as
 * well as at its end.
 */
#include "app/range_parts.h"

#include <algorithm>
#include <cmath>

#include "combat/bullet_marks_new.h"
#include "combat/enemy_damage_new.h"
#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/health_controller.h"
#include "combat/manager_score.h"
#include "combat/object_damage_new.h"
#include "combat/shot.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/explosions.h"
#include "weapons/sentry_gun_health_new.h"

namespace app {

namespace {

std::string formatPoint(eng::Vec3 p) {
    return eng::formatFloat(p.x) + ", " + eng::formatFloat(p.y) + ", " + eng::formatFloat(p.z);
}

}  // namespace

// --- RangeTally ------------------------------------------------------------------

void RangeTally::fields(eng::FieldTable& t) {
    t.field<&RangeTally::tags>("tags");
    t.field<&RangeTally::receivers>("receivers");
}

// The listed tags get rows up front, so they are reported even with no hits. Names are copied now
// because a destroyed receiver can't be asked for its name later; a null one adds an empty name to
// keep both lists in step.
void RangeTally::onCreate() {
    for (eng::Name tag : tags) rowFor(tag);
    for (const auto& r : receivers) receiverNames.push_back(r ? r->name() : std::string());
}

// Rows are appended and not reordered, so an index kept by a TargetCounter stays valid. With rows
// Wood and Metal, Metal gives 1 and Glass is added as 2.
std::size_t RangeTally::rowFor(eng::Name tag) {
    auto it = std::find_if(hitsByTag.begin(), hitsByTag.end(), [tag](const TagRow& r) { return r.tag == tag; });
    if (it != hitsByTag.end()) return static_cast<std::size_t>(it - hitsByTag.begin());
    hitsByTag.push_back({tag});
    return hitsByTag.size() - 1;
}

void RangeTally::hit(std::size_t row, float amount) {
    ++hitsByTag.at(row).hits;
    damage += amount;
}

// --- TargetCounter ---------------------------------------------------------------

void TargetCounter::fields(eng::FieldTable& t) { t.field<&TargetCounter::tally>("tally"); }

void TargetCounter::answers(eng::AnswerTable& t) { t.on<&TargetCounter::ApplyDamage>(msg::ApplyDamage); }

// The row is settled once, from the tag the object has now; a later change of tag doesn't move its
// hits. This works before the tally's own onCreate too, as rowFor adds a missing row.
void TargetCounter::onCreate() {
    if (RangeTally* t = tally.get()) row_ = t->rowFor(object().tag());
}

void TargetCounter::ApplyDamage(float damage) {
    if (!tally) return;
    tally->hit(row_, damage);
    engine().log("hit " + name() + " (" + tally->hitsByTag.at(row_).tag.str() + ") for " + eng::formatFloat(damage) +
                 " at " + eng::formatFloat(static_cast<float>(engine().time().time)) + " s");
}

// --- SpawnCounter ----------------------------------------------------------------

std::span<const eng::EnumName> enumNames(SpawnCounter::Kind) {
    static constexpr eng::EnumName names[] = {{"Impact", 0}, {"Mark", 1}, {"Wreck", 2}, {"Blast", 3}};
    return names;
}

void SpawnCounter::fields(eng::FieldTable& t) {
    t.field<&SpawnCounter::kind>("kind");
    t.field<&SpawnCounter::surface>("surface");
}

void SpawnCounter::onCreate() { tally_ = engine().findComponent<RangeTally>(); }

// Counting waits for the first frame, as markSurface reads the material and parent the object has
// by then. onDestroy catches an object that goes before that frame.
void SpawnCounter::onFirstFrame() { count(); }

void SpawnCounter::onDestroy() { count(); }

// counted_ keeps the two callers from counting an object twice, and is set only when there is a
// tally to count in. An impact uses its `surface` field, while a mark's surface is worked out from
// what it shows.
void SpawnCounter::count() {
    RangeTally* tally = tally_.get();
    if (counted_ || !tally) return;
    counted_ = true;
    switch (kind) {
        case Kind::Impact: ++tally->impacts[static_cast<std::size_t>(surface)]; break;
        case Kind::Mark: ++tally->marks[static_cast<std::size_t>(markSurface())]; break;
        case Kind::Wreck: ++tally->wrecks; break;
        case Kind::Blast:
            ++tally->blasts;
            engine().log("blast at " + formatPoint(transform().position()) + " at " +
                         eng::formatFloat(static_cast<float>(engine().time().time)) + " s");
            break;
    }
}

// Works back from the texture the mark shows to the surface that was hit, by finding it among
// those of BulletMarksNew. Concrete is the answer when nothing matches or a component is missing.
HitTypeBullet SpawnCounter::markSurface() const {
    const auto* marks = getComponent<BulletMarksNew>();
    const auto* renderer = getComponent<eng::Renderer>();
    if (!marks || !renderer) return HitTypeBullet::CONCRETE;
    const eng::TextureRef& shown = renderer->material().mainTexture;
    auto in = [&](const std::vector<eng::TextureRef>& list) {
        return std::find(list.begin(), list.end(), shown) != list.end();
    };
    if (in(marks->wood)) return HitTypeBullet::WOOD;
    if (in(marks->metal)) return HitTypeBullet::METAL;
    if (in(marks->glass)) return HitTypeBullet::GLASS;
    // An unset texture would equal an unset `transparent`, hence the first test. Such a mark is
    // BODY unless its parent carries the SentryGun tag; without a parent it is BODY too.
    if (shown && shown == marks->transparent) {
        const eng::Transform* on = transform().parent();
        return on && on->object().hasTag(tag::SentryGun) ? HitTypeBullet::SENTRYGUN : HitTypeBullet::BODY;
    }
    return HitTypeBullet::CONCRETE;
}

// --- ExplosiveStand --------------------------------------------------------------

void ExplosiveStand::fields(eng::FieldTable& t) { t.field<&ExplosiveStand::explosives>("explosives"); }

void ExplosiveStand::answers(eng::AnswerTable& t) { t.on<&ExplosiveStand::ApplyDamage>(msg::ApplyDamage); }

void ExplosiveStand::ApplyDamage(float amount) {
    ++hits;
    damage += amount;
    engine().log(name() + ": hit for " + eng::formatFloat(amount) + " at " +
                 eng::formatFloat(static_cast<float>(engine().time().time)) + " s");
}

std::size_t ExplosiveStand::gone() const {
    return static_cast<std::size_t>(
        std::count_if(explosives.begin(), explosives.end(), [](const auto& e) { return !e; }));
}

// --- RangeMover ------------------------------------------------------------------

void RangeMover::fields(eng::FieldTable& t) {
    t.field<&RangeMover::velocity>("velocity");
    t.field<&RangeMover::startAt>("startAt");
    t.field<&RangeMover::duration>("duration").atLeast(0).unit("s");
}

// Moves by the overlap of this frame and the move, so the whole distance is velocity times
// duration whatever the frame length. With startAt 1 and duration 2, a frame from 0.9 to 1.1 s
// moves for 0.1 s.
void RangeMover::onFrame() {
    const eng::Time& time = engine().time();
    // The part of this frame that falls inside the move.
    const double from = std::max<double>(time.time - time.deltaTime, startAt);
    const double to = std::min<double>(time.time, static_cast<double>(startAt) + duration);
    if (to <= from) return;
    transform().setPosition(transform().position() + velocity * static_cast<float>(to - from));
}

// --- RangeDetonator --------------------------------------------------------------

void RangeDetonator::fields(eng::FieldTable& t) {
    t.field<&RangeDetonator::charges>("charges");
    t.field<&RangeDetonator::at>("at");
    t.field<&RangeDetonator::interval>("interval");
}

void RangeDetonator::onFirstFrame() { startRoutine(detonate()); }

// With `at` 5 and interval 0.5, three charges go off at about 5, 5.5 and 6 s. An `at` already past
// waits 0; a charge that is gone is skipped, but its interval is still waited.
eng::Routine RangeDetonator::detonate() {
    co_await eng::seconds(std::max(0.f, at - static_cast<float>(engine().time().time)));
    for (std::size_t i = 0; i < charges.size(); ++i) {
        if (i > 0) co_await eng::seconds(interval);
        if (ScripotExplosion* charge = charges[i].get()) charge->Activate();
    }
}

// --- RangeMuzzle -----------------------------------------------------------------

void RangeMuzzle::fields(eng::FieldTable& t) {
    t.field<&RangeMuzzle::simpleBullet>("simpleBullet");
    t.field<&RangeMuzzle::penetratingBullet>("penetratingBullet");
    t.field<&RangeMuzzle::firstShotAt>("firstShotAt");
    t.field<&RangeMuzzle::ceaseFireAt>("ceaseFireAt");
    t.field<&RangeMuzzle::interval>("interval");
    t.field<&RangeMuzzle::yawFrom>("yawFrom");
    t.field<&RangeMuzzle::yawTo>("yawTo");
    t.field<&RangeMuzzle::yawStep>("yawStep");
    t.field<&RangeMuzzle::pitches>("pitches");
    t.field<&RangeMuzzle::damage>("damage").atLeast(0).unit("hit points");
    t.field<&RangeMuzzle::impactForce>("impactForce");
    t.field<&RangeMuzzle::spread>("spread");
    t.field<&RangeMuzzle::speed>("speed");
    t.field<&RangeMuzzle::gravity>("gravity");
    t.field<&RangeMuzzle::maxHits>("maxHits").atLeast(0);
}

// Fires every shot that has fallen due, so a long frame catches up. Due times come from the shot
// number, not a running sum: with firstShotAt 0.5 and interval 0.1, shot 3 is due at 0.8 s. The
// loop ends because fire advances shot_ and interval is above 0, which the scene has to keep to.
void RangeMuzzle::onFrame() {
    const double now = engine().time().time;
    for (;;) {
        const double due = firstShotAt + static_cast<double>(shot_) * interval;
        // The epsilon lets a shot fire in a frame that lands a rounding error short of its time;
        // one due exactly at ceaseFireAt isn't fired.
        if (due > now + eng::kTimeEpsilon || due >= ceaseFireAt) break;
        fire();
    }
}

// Sweeps the yaw back and forth, one pitch per pass. From -30 to 30 in steps of 10 a pass has 7
// shots: shot 6 aims at 30, shot 7 starts pass 1 at 30 again, and shot 8 aims at 20. Pitches are
// taken in turn and start over after the last.
void RangeMuzzle::fire() {
    const auto stepsPerPass = static_cast<std::int64_t>(std::lround((yawTo - yawFrom) / yawStep)) + 1;
    const std::int64_t pass = shot_ / stepsPerPass;
    const float step = static_cast<float>(shot_ % stepsPerPass) * yawStep;
    const float yaw = pass % 2 == 0 ? yawFrom + step : yawTo - step;
    const float pitch = pitches.empty() ? 0.f : pitches[static_cast<std::size_t>(pass) % pitches.size()];
    const eng::Quat aim = eng::Quat::euler(pitch, yaw, 0);
    // Kinds alternate by shot number, and since the sweep turns round, a yaw that got one kind in
    // one pass gets the other in the next.
    const bool simple = shot_ % 2 == 0;
    // Advances even when the bullet for this turn isn't set, which keeps onFrame's loop moving;
    // the counters below grow only for shots fired.
    ++shot_;

    const eng::Vec3 from = transform().position();
    if (simple && simpleBullet) {
        fireBullet(engine(), simpleBullet, from, aim,
                   SimpleBulletSetUp{.damage = damage, .impactForce = impactForce, .spread = spread, .speed = speed});
        ++simpleShots;
    } else if (!simple && penetratingBullet) {
        fireBullet(engine(), penetratingBullet, from, aim,
                   BulletSetUp{.damage = damage,
                               .impactForce = impactForce,
                               .maxHits = maxHits,
                               .gravity = gravity,
                               .spread = spread,
                               .speed = speed});
        ++penetratingShots;
    }
}

// --- The report ------------------------------------------------------------------

namespace {

std::string hitPointsText(float hitPoints) { return eng::formatFloat(hitPoints) + " hit points"; }

// "Crate: 20 hit points" for whichever receiver the target carries.
std::string receiverState(const std::string& name, const eng::SceneObject* target) {
    // A null target is one destroyed since. Otherwise the first receiver found in this order is
    // reported, so an object with several shows one.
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
        r.blasts = tally->blasts;
        // Relies on RangeTally::onCreate having stored one name per receiver, at the same index.
        for (std::size_t i = 0; i < tally->receivers.size(); ++i)
            r.receivers.push_back(receiverState(tally->receiverNames[i], tally->receivers[i].get()));
    }
    for (const ExplosiveStand* stand : engine.findComponents<ExplosiveStand>())
        r.stands.push_back(stand->name() + ": " + std::to_string(stand->gone()) + " of " +
                           std::to_string(stand->explosives.size()) + " explosives gone, " +
                           std::to_string(stand->hits) + (stand->hits == 1 ? " hit, " : " hits, ") +
                           eng::formatFloat(static_cast<float>(stand->damage)) + " damage");
    if (const auto* score = findScoreManager(engine)) r.score = score->tempScore;
    return r;
}

}  // namespace app
