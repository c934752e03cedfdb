// Projectile bullets fired into small walled scenes the way the firearm
// fires them; impact marks; the contact projectile and the bullet stub.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/bullet_marks_new.h"
#include "combat/bullet_new.h"
#include "combat/bullet_simple_new.h"
#include "combat/projectiles.h"
#include "combat_scene.h"
#include "engine/media/render.h"

namespace combat_test {
namespace {

using eng::Vec3;

// Speed 49 plus the unit forward of `direction`: one unit per 0.02 s frame.
constexpr float kSpeed = 49;

// The lambda keeps its own copy of `lifetime`, so the template stays usable after this function
// returns. Each impact field gets a marker with its own name, which lets a test look up by name
// which one was spawned.
eng::Template simpleBullet(float lifetime = 2) {
    return eng::Template("Bullet", [lifetime](eng::Engine& e) -> eng::SceneObject& {
        auto& root = e.createObject("Bullet");
        auto& b = root.addComponent<BulletSimpleNew>();
        b.destroyBulletAfter = lifetime;
        b.Concrete = marker("Concrete impact");
        b.Wood = marker("Wood impact");
        b.Metal = marker("Metal impact");
        b.Blood = marker("Blood impact");
        b.Glass = marker("Glass impact");
        auto& tracer = e.createObject("Tracer", &root.transform());
        // The tracer starts hidden, so a test that finds it active knows the bullet itself
        // switched it on.
        tracer.setActive(false);
        b.tracer = &tracer;
        return root;
    });
}

// Only the concrete texture and sound are filled in. Marks for the other surfaces run with those
// lists at their defaults, so tests using this template check place, kind and sound play, not
// textures.
eng::Template markTemplate() {
    return eng::Template("Mark", [](eng::Engine& e) -> eng::SceneObject& {
        auto& o = e.createObject("Mark");
        o.addComponent<eng::Renderer>();
        // `Penetration::marksOn` dereferences the emitter of each mark without a null check, so
        // this component has to stay on the template.
        o.addComponent<eng::SoundEmitter>();
        auto& m = o.addComponent<BulletMarksNew>();
        m.concrete = {eng::makeTexture("concrete")};
        m.hitConcreteSound = {eng::makeSound("concrete hit", 0.5f)};
        m.hitVolume = 0.5f;
        m.destroyAfter = 5;
        return o;
    });
}

eng::Template penetratingBullet(float lifetime = 2) {
    return eng::Template("Bullet", [lifetime](eng::Engine& e) -> eng::SceneObject& {
        auto& root = e.createObject("Bullet");
        auto& b = root.addComponent<BulletNew>();
        b.destroyBulletAfter = lifetime;
        b.bulletMarksTemplate = markTemplate();
        auto& tracer = e.createObject("Tracer", &root.transform());
        tracer.setActive(false);
        b.rotate = &tracer;
        b.bulletRotation = true;
        return root;
    });
}

// Compares axis by axis with a tolerance per axis, not by distance. A failure is reported from
// inside this helper, so callers that loop over cases need their SCOPED_TRACE to show which case
// failed.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// --- Simple bullet -------------------------------------------------------------

TEST(BulletSimpleNewTest, ImpactObjectByTagWhileDamageAndPushAlwaysHappen) {
    // The last three tags expect no impact object at all, yet the damage and push checks below run
    // for them too: the tag selects only the effect.
    struct Case {
        const char* tag;
        const char* impact;  // "" for none
    } cases[] = {
        {"Untagged", "Concrete impact"},
        {"Concrete", "Concrete impact"},
        {"Enemy", "Blood impact"},
        {"Wood", "Wood impact"},
        {"Metal", "Metal impact"},
        {"Glass", "Glass impact"},
        {"HitBox", ""},
        {"Player", ""},
        {"Crate", ""},
    };
    // Every impact name is searched for in every case, so a wrong or additional effect fails the
    // test as well as a missing one.
    const char* impacts[] = {"Concrete impact", "Wood impact", "Metal impact", "Blood impact", "Glass impact"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CombatScene s;
        auto& target = s.wall("Target", c.tag, 4.5f);
        auto& log = target.addComponent<DamageLog>();
        auto& body = target.addComponent<eng::RigidBody>();
        // With gravity on, the fall would add to the vertical velocity and spoil the ratio checked
        // at the end of the loop.
        body.setUseGravity(false);
        // A handle turns false once its object is gone, so it can still be asked after the hit,
        // when a plain reference would dangle.
        eng::Handle<eng::SceneObject> bullet =
            &s.fire(simpleBullet(), SimpleBulletSetUp{.damage = 25, .impactForce = 10, .speed = kSpeed});
        s.frames(5);  // the fifth frame's stretch reaches the wall at z = 4.5

        EXPECT_FALSE(bullet) << "a hit removes the bullet";
        EXPECT_EQ(log.got, std::vector<float>{25});
        for (const char* name : impacts) {
            auto spawned = s.named(name);
            // Building a std::string makes this compare the text; two `const char*` operands would
            // compare addresses.
            if (name != std::string(c.impact)) {
                EXPECT_TRUE(spawned.empty()) << name;
                continue;
            }
            ASSERT_EQ(spawned.size(), 1u) << name;
            const eng::Transform& t = spawned[0]->transform();
            // The impact hangs on the object that was hit, lies exactly on the face at z = 4.5,
            // and has its up axis along the surface normal, back toward the gun.
            EXPECT_EQ(t.parent(), &target.transform());
            expectNear(t.position(), {0, 0, 4.5f});
            expectNear(t.up(), {0, 0, -1});
        }
        s.frames(1);  // the push is a force: it acts in the next physics step
        EXPECT_GT(body.velocity().z, 0);
        // The push is not purely along the flight: its upward part is a quarter of the forward
        // part.
        EXPECT_NEAR(body.velocity().y, body.velocity().z / 4, 1e-4);
    }
}

TEST(BulletSimpleNewTest, PausedFrameMovesNothingAndKeepsTheTracerHeading) {
    CombatScene s;
    // The wall is 0.2 thick and centred at x = 1.6, so its near face is at x = 1.5. The bullet
    // starts at x = 1, and a single running frame takes it to x = 2, through that face.
    auto& log = s.box("Wall", tag::Concrete, {1.6f, 0, 0}, {0.2f, 10, 10}).addComponent<DamageLog>();
    const eng::Quat right = eng::Quat::euler(0, 90, 0);
    auto& bullet = s.fire(simpleBullet(), SimpleBulletSetUp{.damage = 25, .speed = kSpeed}, {1, 0, 0}, right);
    eng::SceneObject& tracer = *bullet.getComponent<BulletSimpleNew>()->tracer;
    // Time stops only after the bullet is set up, so the paused frames run on a live bullet whose
    // step has zero length. Such a step gives no direction, and the tracer must keep the heading
    // it was fired with.
    s.engine.time().timeScale = 0;
    s.frames(3);
    EXPECT_EQ(bullet.transform().position(), Vec3(1, 0, 0));
    EXPECT_NEAR(eng::angle(tracer.transform().rotation(), right), 0, 1e-3) << "no direction to turn to";
    EXPECT_TRUE(log.got.empty());
    s.engine.time().timeScale = 1;
    s.frames(1);
    EXPECT_EQ(log.got, std::vector<float>{25});
}

// Both bullets fly through an empty scene, and three frames are only 0.06 s of their 2 s lifetime,
// so the plain references to the bullets' tracers stay valid throughout.
TEST(BulletTest, TracerTiming) {
    CombatScene s;
    const eng::Quat right = eng::Quat::euler(0, 90, 0);

    auto& simple = s.fire(simpleBullet(), SimpleBulletSetUp{.damage = 1, .speed = kSpeed}, {}, right);
    eng::SceneObject& simpleTracer = *simple.getComponent<BulletSimpleNew>()->tracer;
    auto& penetrating = s.fire(penetratingBullet(), BulletSetUp{.damage = 1, .maxHits = 1, .speed = kSpeed}, {}, right);
    eng::SceneObject& penetratingTracer = *penetrating.getComponent<BulletNew>()->rotate;

    EXPECT_FALSE(simpleTracer.activeSelf()) << "the simple bullet shows its tracer 0.02 s after set-up";
    EXPECT_TRUE(penetratingTracer.activeSelf()) << "the penetrating bullet shows it at set-up";
    s.frames(1);
    EXPECT_TRUE(simpleTracer.activeSelf());
    EXPECT_FALSE(penetratingTracer.activeSelf()) << "its first frame, which comes after set-up, hides it again";
    s.frames(2);
    EXPECT_FALSE(penetratingTracer.activeSelf());
    expectNear(simpleTracer.transform().forward(), {1, 0, 0});
    // The bound allows about 8 degrees off the X axis. No gravity is given in this set-up, so the
    // bullet derives one from its speed and its path need not be perfectly straight.
    EXPECT_GT(penetratingTracer.transform().forward().x, 0.99f) << "turned along the flight even while hidden";
}

TEST(BulletTest, BothKindsLiveTheirLifetimeWithoutAHit) {
    for (bool penetrating : {false, true}) {
        SCOPED_TRACE(penetrating ? "BulletNew" : "BulletSimpleNew");
        CombatScene s;
        eng::Handle<eng::SceneObject> bullet =
            penetrating ? &s.fire(penetratingBullet(0.1f), BulletSetUp{.damage = 1, .maxHits = 1, .speed = kSpeed})
                        : &s.fire(simpleBullet(0.1f), SimpleBulletSetUp{.damage = 1, .speed = kSpeed});
        // The lifetime of 0.1 s is five frames. The checks fall at 0.08 s and 0.12 s, one frame to
        // either side, so rounding at the exact boundary cannot decide the result.
        s.frames(4);
        EXPECT_TRUE(bullet);
        s.frames(2);
        EXPECT_FALSE(bullet);
    }
}

// --- Penetrating bullet ----------------------------------------------------------

// Walls A (front face z = 4.5, back 4.7) and B (front 8.7); the bullet flies one unit a frame.
struct Penetration : CombatScene {
    // Members are initialised in declaration order after the CombatScene base, so the walls must
    // stay declared above the logs that are added to them.
    eng::SceneObject& a = wall("A", tag::Concrete, 4.5f);
    eng::SceneObject& b = wall("B", tag::Concrete, 8.7f);
    DamageLog& aLog = a.addComponent<DamageLog>();
    DamageLog& bLog = b.addComponent<DamageLog>();

    // Marks parented to `o`: entry marks sit on the face toward the gun, exits on the far one.
    struct Marks {
        int entries = 0, exits = 0, entriesWithSound = 0, exitsWithSound = 0;
    };
    // `front` is the z of the near face. Marks sit 0.01 off the surface, so on wall A an entry
    // mark is at 4.49 and an exit mark at 4.71; comparing with 4.5 alone tells them apart. Only
    // direct children are looked at, and those not named "Mark" are skipped.
    Marks marksOn(eng::SceneObject& o, float front) {
        Marks m;
        for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
            eng::SceneObject& mark = o.transform().child(i).object();
            if (mark.name() != "Mark") continue;
            const bool entry = mark.transform().position().z < front;
            (entry ? m.entries : m.exits) += 1;
            if (mark.getComponent<eng::SoundEmitter>()->playCount() > 0)
                (entry ? m.entriesWithSound : m.exitsWithSound) += 1;
        }
        return m;
    }
};

TEST(BulletNewTest, PenetrationBudget) {
    // `budget` becomes the bullet's `maxHits` and `cost` the wall's `count`. The bullet comes out
    // the far side only when the budget is strictly greater: 2 against 1 passes, while 1 against 1
    // leaves an entry mark but no exit mark and never reaches B.
    struct Case {
        const char* name;
        float budget;
        int cost;
        bool rigidA;
        int aEntries, aExits;
        std::size_t bHits;
        // A's face at 4.5 is met in the fifth frame. B's face at 8.7 would be met in the ninth at
        // one unit a frame, but 11 is expected here after passing one wall, and the next test
        // expects 13 after two: each wall passed adds two frames.
        int framesToRemoval;
    } cases[] = {
        {"budget above the cost goes through", 2, 1, false, 1, 1, 1, 11},
        {"budget exactly the cost goes in and ends there", 1, 1, false, 1, 0, 0, 5},
        {"budget below the cost stops", 1, 2, false, 1, 0, 0, 5},
        {"a rigid body stops it", 5, 1, true, 1, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Penetration s;
        // Only A gets a penetration cost. B has none, and a bullet that gets through A is expected
        // to end there.
        s.a.addComponent<PenetrationNew>().count = c.cost;
        // The budget of 5 in this case is far above the cost of 1, so the stop can only come from
        // the rigid body.
        if (c.rigidA) s.a.addComponent<eng::RigidBody>().setUseGravity(false);
        eng::Handle<eng::SceneObject> bullet = &s.fire(
            penetratingBullet(), BulletSetUp{.damage = 30, .impactForce = 10, .maxHits = c.budget, .speed = kSpeed});
        EXPECT_FLOAT_EQ(bullet->getComponent<BulletNew>()->bulletGravity, kSpeed / 25) << "gravity 0 is derived";
        // Checking one frame before removal and again right after it pins the exact frame, not
        // just an upper limit.
        s.frames(c.framesToRemoval - 1);
        EXPECT_TRUE(bullet);
        s.frames(1);
        EXPECT_FALSE(bullet);

        EXPECT_EQ(s.aLog.got, std::vector<float>{30}) << "the entered wall is damaged once";
        EXPECT_EQ(s.bLog.got.size(), c.bHits);
        Penetration::Marks m = s.marksOn(s.a, 4.5f);
        EXPECT_EQ(m.entries, c.aEntries);
        EXPECT_EQ(m.exits, c.aExits);
        EXPECT_EQ(m.entriesWithSound, m.entries);
        EXPECT_EQ(m.exitsWithSound, 0) << "exit marks are silent";
        EXPECT_EQ(s.marksOn(s.b, 8.7f).entries, static_cast<int>(c.bHits));
    }
}

TEST(BulletNewTest, EachEntryDamagedOnceAndEachExitMarkedOnce) {
    // C's front face is so close behind A that the stretch entering C still reaches back past A's exit.
    Penetration s;
    // A's back face is at 4.7, so the gap to C is 0.9, shorter than the one-unit stretch flown in
    // a frame. An exit already marked on A can therefore be found a second time and must not get a
    // second mark.
    auto& c = s.wall("C", tag::Wood, 5.6f);
    auto& cLog = c.addComponent<DamageLog>();
    s.a.addComponent<PenetrationNew>();
    c.addComponent<PenetrationNew>();
    eng::Handle<eng::SceneObject> bullet =
        &s.fire(penetratingBullet(), BulletSetUp{.damage = 30, .maxHits = 5, .speed = kSpeed});
    s.frames(12);
    EXPECT_TRUE(bullet);
    s.frames(1);
    EXPECT_FALSE(bullet) << "stopped by B";

    EXPECT_EQ(s.aLog.got.size(), 1u);
    EXPECT_EQ(cLog.got.size(), 1u);
    EXPECT_EQ(s.bLog.got.size(), 1u);
    Penetration::Marks ma = s.marksOn(s.a, 4.5f);
    Penetration::Marks mc = s.marksOn(c, 5.6f);
    EXPECT_EQ(ma.entries, 1);
    EXPECT_EQ(ma.exits, 1);
    EXPECT_EQ(mc.entries, 1);
    EXPECT_EQ(mc.exits, 1);
}

TEST(BulletNewTest, MarksSitOffTheSurfaceOnTheHitObjectWithTheSurfaceKind) {
    // Entry and exit can differ for the same tag: HitBox and SentryGun have their own kind going
    // in but count as concrete coming out.
    struct Case {
        const char* tag;
        HitTypeBullet entry, exit;
    } cases[] = {
        {"Player", HitTypeBullet::BODY, HitTypeBullet::BODY},
        {"Enemy", HitTypeBullet::BODY, HitTypeBullet::BODY},
        {"HitBox", HitTypeBullet::BODY, HitTypeBullet::CONCRETE},
        {"Wood", HitTypeBullet::WOOD, HitTypeBullet::WOOD},
        {"Metal", HitTypeBullet::METAL, HitTypeBullet::METAL},
        {"Glass", HitTypeBullet::GLASS, HitTypeBullet::GLASS},
        {"SentryGun", HitTypeBullet::SENTRYGUN, HitTypeBullet::CONCRETE},
        {"Untagged", HitTypeBullet::CONCRETE, HitTypeBullet::CONCRETE},
        {"Crate", HitTypeBullet::CONCRETE, HitTypeBullet::CONCRETE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CombatScene s;
        auto& target = s.wall("Target", c.tag, 4.5f);
        target.addComponent<PenetrationNew>();
        // The gravity is tiny but not zero, because zero would be replaced by a value derived from
        // the speed. The drop then stays within the 1e-3 tolerance of the positions checked below.
        auto& bullet =
            s.fire(penetratingBullet(), BulletSetUp{.damage = 1, .maxHits = 5, .gravity = 1e-4f, .speed = kSpeed});
        const BulletNew& b = *bullet.getComponent<BulletNew>();
        s.frames(5);
        // `hitType` is overwritten when the bullet leaves the wall, so the entry kind has to be
        // read before the next two frames run.
        EXPECT_EQ(b.hitType, c.entry);
        ASSERT_EQ(target.transform().childCount(), 1u);
        const eng::Transform& entry = target.transform().child(0);
        expectNear(entry.position(), {0, 0, 4.49f});
        expectNear(entry.up(), {0, 0, -1});
        s.frames(2);
        EXPECT_EQ(b.hitType, c.exit);
        ASSERT_EQ(target.transform().childCount(), 2u);
        // Children are in the order they were attached, so the exit mark comes second. It sits
        // 0.01 beyond the back face at 4.7, with its up axis pointing away from the gun.
        const eng::Transform& exit = target.transform().child(1);
        expectNear(exit.position(), {0, 0, 4.71f});
        expectNear(exit.up(), {0, 0, 1});
    }
}

// --- Impact mark -----------------------------------------------------------------

TEST(BulletMarksNewTest, TextureParticlesSoundAndLifetimeBySurface) {
    // Kind 3 silences concrete, wood and metal, but not the sentry gun. Metal plays at volume 1
    // instead of the `hitVolume` of 0.5, and glass lasts 3 s although `destroyAfter` is 5.
    struct Case {
        HitTypeBullet type;
        int kind;
        const char* texture;
        const char* particles;  // "" for none
        const char* sound;      // "" for none
        float volume;
        float lifetime;
    } cases[] = {
        {HitTypeBullet::BODY, 1, "transparent", "blood fx", "", 0, 5},
        {HitTypeBullet::CONCRETE, 1, "concrete", "", "concrete hit", 0.5f, 5},
        {HitTypeBullet::CONCRETE, 3, "concrete", "", "", 0, 5},
        {HitTypeBullet::WOOD, 1, "wood", "wood fx", "wood hit", 0.5f, 5},
        {HitTypeBullet::WOOD, 3, "wood", "wood fx", "", 0, 5},
        {HitTypeBullet::METAL, 1, "metal", "", "metal hit", 1, 5},
        {HitTypeBullet::METAL, 3, "metal", "", "", 0, 5},
        {HitTypeBullet::GLASS, 1, "glass", "", "", 0, 3},
        {HitTypeBullet::SENTRYGUN, 1, "transparent", "metal fx", "metal hit", 0.5f, 5},
        {HitTypeBullet::SENTRYGUN, 3, "transparent", "metal fx", "metal hit", 0.5f, 5},
    };
    // Concrete and glass effects are set on the mark below but expected by no case; listing them
    // here catches one that spawns anyway.
    const char* effects[] = {"blood fx", "wood fx", "metal fx", "concrete fx", "glass fx"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " kind " << c.kind);
        CombatScene s;
        // The mark is built by hand so that each surface has its own named texture. Each list
        // holds a single entry, which leaves no doubt about which one is picked.
        auto& mark = s.engine.createObject("Mark");
        mark.transform().setPosition({1, 2, 3});
        auto& renderer = mark.addComponent<eng::Renderer>();
        auto& sound = mark.addComponent<eng::SoundEmitter>();
        auto& m = mark.addComponent<BulletMarksNew>();
        m.concrete = {eng::makeTexture("concrete")};
        m.wood = {eng::makeTexture("wood")};
        m.metal = {eng::makeTexture("metal")};
        m.glass = {eng::makeTexture("glass")};
        m.transparent = eng::makeTexture("transparent");
        m.BloodParticles = {marker("blood fx")};
        m.WoodParticles = {marker("wood fx")};
        m.MetalParticles = {marker("metal fx")};
        m.ConcreteParticles = {marker("concrete fx")};
        m.GlassParticles = {marker("glass fx")};
        m.hitConcreteSound = {eng::makeSound("concrete hit", 0.4f)};
        m.hitWoodSound = {eng::makeSound("wood hit", 0.4f)};
        m.hitMetalSound = {eng::makeSound("metal hit", 0.4f)};
        m.hitVolume = 0.5f;
        m.destroyAfter = 5;
        eng::Handle<eng::SceneObject> handle = &mark;

        m.BulletHitObject(c.type, c.kind);
        ASSERT_TRUE(renderer.material().mainTexture);
        EXPECT_EQ(renderer.material().mainTexture->name, c.texture);
        for (const char* fx : effects) {
            auto spawned = s.named(fx);
            EXPECT_EQ(spawned.size(), fx == std::string(c.particles) ? 1u : 0u) << fx;
            if (!spawned.empty()) expectNear(spawned[0]->transform().position(), {1, 2, 3});
        }
        auto played = sound.history();
        // The first character of "" is the terminating zero, so this is false for the cases that
        // expect silence.
        if (*c.sound) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].clip->name, c.sound);
            EXPECT_FLOAT_EQ(played[0].volume, c.volume);
        } else {
            EXPECT_TRUE(played.empty());
        }
        // The lifetime is bracketed by 0.1 s on each side: with 5 s the mark must exist at 4.9 s
        // and be gone at 5.1 s.
        s.runFor(c.lifetime - 0.1f);
        EXPECT_TRUE(handle);
        s.runFor(0.2f);
        EXPECT_FALSE(handle);
    }
}

// --- Contact projectile and stub ---------------------------------------------------

TEST(LauncherNewTest, DamagesOnlyTheNamedObjectAndRemovesItsWholeProjectile) {
    // The two runs differ only in the target's name, so the name alone decides whether damage is
    // sent. The projectile goes in both.
    for (const char* targetName : {"PlayerController", "Wall"}) {
        SCOPED_TRACE(targetName);
        CombatScene s;
        auto& soldier = s.engine.createObject("Soldier");
        auto& soldierLog = soldier.addComponent<DamageLog>();
        auto& target = s.box(targetName, tag::Untagged, {0, 0, 2}, {2, 2, 1}, &soldier.transform());
        auto& targetLog = target.addComponent<DamageLog>();

        auto& rocket = s.engine.createObject("Rocket");
        // Collider, body and LauncherNew all sit on the child, while the handle below watches the
        // parent. Removing only the object that made contact would leave the handle true and fail
        // the test.
        auto& warhead = s.engine.createObject("Warhead", &rocket.transform());
        warhead.addComponent<eng::SphereCollider>().setRadius(0.2f);
        auto& body = warhead.addComponent<eng::RigidBody>();
        body.setUseGravity(false);
        body.setVelocity({0, 0, 10});
        warhead.addComponent<LauncherNew>();
        eng::Handle<eng::SceneObject> projectile = &rocket;

        // The target's near face is at z = 1.5 and the warhead's radius is 0.2, so at 10 units a
        // second they touch after about 0.13 s, well inside this run.
        s.runFor(0.5f);
        EXPECT_FALSE(projectile) << "the root of the projectile goes";
        EXPECT_TRUE(soldierLog.got.empty()) << "object only: the target's parent is not reached";
        if (targetName == std::string("PlayerController")) {
            ASSERT_EQ(targetLog.got.size(), 1u);
            // The amount is checked as a range from 30 to 40, not as one fixed value.
            EXPECT_GE(targetLog.got[0], 30);
            EXPECT_LE(targetLog.got[0], 40);
        } else {
            EXPECT_TRUE(targetLog.got.empty());
        }
    }
}

TEST(BulletStubTest, GoesAFiftiethOfASecondAfterItsFirstFrame) {
    CombatScene s;
    auto& stub = s.engine.createObject("Stub");
    stub.addComponent<Bullet>();
    eng::Handle<eng::SceneObject> handle = &stub;
    s.frames(3);  // first frame at 0.02 s: due at 0.07 s
    EXPECT_TRUE(handle);
    // Three frames end at 0.06 s and the fourth at 0.08 s, so the due time lies between two frames
    // and not on one.
    s.frames(1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace combat_test
