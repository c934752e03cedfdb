/*
 * Fires bullets on a fixed schedule and gathers what they do. RangeMuzzle works out from the game
 * clock which shots are due and spawns a bullet for each. TargetCounter hears the damage messages
 * and SpawnCounter rides on the objects left behind; both write into one shared RangeTally through
 * a handle and do nothing while that handle is empty. A target's row must exist in the tally
 * before a hit uses its index.
 */
#include "content/range_parts.h"

#include <algorithm>
#include <cmath>

#include "combat/bullet_marks_new.h"
#include "combat/shot.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace content {

// --- RangeTally ------------------------------------------------------------------

std::size_t RangeTally::rowFor(eng::Name tag) {
    // Targets that share a tag share a row. Callers get an index, not a pointer, since a later
    // push_back may move the rows in memory.
    auto it = std::find_if(hitsByTag.begin(), hitsByTag.end(), [tag](const TagRow& r) { return r.tag == tag; });
    if (it != hitsByTag.end()) return static_cast<std::size_t>(it - hitsByTag.begin());
    hitsByTag.push_back({tag});
    return hitsByTag.size() - 1;
}

void RangeTally::hit(std::size_t row, float amount) {
    // at() throws on an unknown row before the damage total is touched.
    ++hitsByTag.at(row).hits;
    damage += amount;
}

// --- TargetCounter ---------------------------------------------------------------

void TargetCounter::answers(eng::AnswerTable& t) { t.on<&TargetCounter::ApplyDamage>(msg::ApplyDamage); }

void TargetCounter::ApplyDamage(float damage) {
    if (!tally) return;
    tally->hit(row, damage);
    engine().log("hit " + name() + " (" + tally->hitsByTag.at(row).tag.str() + ") for " + eng::formatFloat(damage) +
                 " at " + eng::formatFloat(static_cast<float>(engine().time().time)) + " s");
}

// --- SpawnCounter ----------------------------------------------------------------

void SpawnCounter::onFirstFrame() { count(); }

void SpawnCounter::onDestroy() { count(); }

void SpawnCounter::count() {
    // Both hooks lead here; the flag keeps an object counted at its first frame from being counted
    // again when destroyed.
    if (counted_ || !tally) return;
    counted_ = true;
    switch (kind) {
        case Kind::Impact: ++tally->impacts[static_cast<std::size_t>(surface)]; break;
        case Kind::Mark: ++tally->marks[static_cast<std::size_t>(markSurface())]; break;
        case Kind::Wreck: ++tally->wrecks; break;
    }
}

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
    // The first test keeps an unset texture from matching an unset `transparent`.
    if (shown && shown == marks->transparent) {
        const eng::Transform* on = transform().parent();
        return on && on->object().hasTag(tag::SentryGun) ? HitTypeBullet::SENTRYGUN : HitTypeBullet::BODY;
    }
    return HitTypeBullet::CONCRETE;
}

// --- RangeMuzzle -----------------------------------------------------------------

void RangeMuzzle::onFrame() {
    const double now = engine().time().time;
    for (;;) {
        // Due times come from the shot number, so rounding errors do not pile up, and the loop
        // catches up after a slow frame. With a first shot at 0.25 and an interval of 0.025, shot
        // 4 is due at 0.35. `interval` must be positive, or `due` never passes `now`.
        const double due = firstShotAt + static_cast<double>(shot_) * interval;
        if (due > now + eng::kTimeEpsilon || due >= ceaseFireAt) break;
        fire();
    }
}

void RangeMuzzle::fire() {
    // With the defaults, 120 / 1.25 = 96 steps, so 97 shots a pass with both ends included. Shot
    // 96 fires at 60 degrees and shot 97 opens the next pass at 60 again. As 97 is odd, each angle
    // gets the other bullet on the way back.
    const auto stepsPerPass = static_cast<std::int64_t>(std::lround((yawTo - yawFrom) / yawStep)) + 1;
    const std::int64_t pass = shot_ / stepsPerPass;
    const float step = static_cast<float>(shot_ % stepsPerPass) * yawStep;
    const float yaw = pass % 2 == 0 ? yawFrom + step : yawTo - step;
    const float pitch = pitches.empty() ? 0.f : pitches[static_cast<std::size_t>(pass) % pitches.size()];
    const eng::Quat aim = eng::Quat::euler(pitch, yaw, 0);
    const bool simple = shot_ % 2 == 0;
    // Advances even when a template is missing, or onFrame would loop on the same shot.
    ++shot_;

    const eng::Vec3 from = transform().position();
    if (simple && simpleBullet) {
        fireBullet(engine(), simpleBullet, from, aim, simpleBulletSetUp(damage, impactForce, spread, speed));
        ++simpleShots;
    } else if (!simple && penetratingBullet) {
        fireBullet(engine(), penetratingBullet, from, aim,
                   bulletSetUp(damage, impactForce, maxHits, gravity, spread, speed));
        ++penetratingShots;
    }
}

}  // namespace content
