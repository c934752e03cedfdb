/*
 * Turns settings into templates: each maker returns a name paired with a builder function that
 * holds its own copies of the settings. Nothing appears in the scene until a builder is called
 * with an engine; it then creates the root, adds components, copies the settings into their fields
 * and passes the root through `finish`. Sounds, textures and clips made by a maker are created
 * before its builder, so all copies from one template share them, while objects and components are
 * made afresh for each copy. Pointers between components always stay within one copy.
 */
#include "content/combat_templates.h"

#include "combat/bullet_marks_new.h"
#include "combat/bullet_new.h"
#include "combat/bullet_simple_new.h"
#include "combat/enemy_damage_new.h"
#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/health_controller.h"
#include "combat/object_damage_new.h"
#include "weapons/sentry_gun_health_new.h"
#include "content/remove_after.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "combat/manager_score.h"
#include "weapons/sentry_gun_ai.h"

namespace content {

namespace {

// Runs last in every builder, so `extra` sees the root with its parts and settings in place and
// may override them. The test is needed because calling an empty std::function throws.
eng::SceneObject& finish(eng::SceneObject& root, const Extra& extra) {
    if (extra) extra(root);
    return root;
}

// The position is relative to `parent`, so a part keeps its place when the spawner moves the root.
eng::SceneObject& addPart(eng::Engine& e, eng::SceneObject& parent, std::string name, eng::Vec3 localPosition) {
    eng::SceneObject& part = e.createObject(std::move(name), &parent.transform());
    part.transform().setLocalPosition(localPosition);
    return part;
}

// A hidden child for the bullet's tracer streak.
eng::SceneObject& addTracer(eng::Engine& e, eng::SceneObject& bullet) {
    // With world space off, the line's points are local to the tracer, so the streak follows the
    // bullet without being updated. Point 1 lies 1.5 down the local z axis. The object is returned
    // inactive, and the bullet makers store its address in their component, which has to switch it
    // on for it to show.
    eng::SceneObject& tracer = addPart(e, bullet, "Tracer", {});
    auto& line = tracer.addComponent<eng::LineRenderer>();
    line.useWorldSpace = false;
    line.setPositionCount(2);
    line.setPosition(1, {0, 0, -1.5f});
    line.startWidth = line.endWidth = 0.02f;
    tracer.setActive(false);
    return tracer;
}

// Has no rigid body, so the box stays static unless the caller adds one, as the wreck and prop
// makers do. The other targets built on it rely on that.
eng::SceneObject& buildPanel(eng::Engine& e, const std::string& name, eng::Name tag, eng::Vec3 size) {
    eng::SceneObject& panel = e.createObject(name);
    panel.setTag(tag);
    panel.addComponent<eng::BoxCollider>().setSize(size);
    panel.addComponent<eng::Renderer>();
    return panel;
}

// A figure 1.88 tall with its origin at the feet: a body box and a head sphere.
struct Figure {
    // Both point into the copy just built and own nothing. The head is handed out because its
    // damage component needs the address of the health on the root, which the caller adds later.
    eng::SceneObject* root;
    eng::SceneObject* head;
};
Figure buildFigure(eng::Engine& e, const std::string& name) {
    eng::SceneObject& root = e.createObject(name);
    root.setTag(tag::Enemy);
    eng::SceneObject& body = addPart(e, root, "Body", {0, 0.78f, 0});
    body.setTag(tag::Enemy);
    body.addComponent<eng::BoxCollider>().setSize({0.6f, 1.56f, 0.4f});
    body.addComponent<eng::Renderer>();
    eng::SceneObject& head = addPart(e, root, "Head", {0, 1.7f, 0});
    head.setTag(tag::Enemy);
    head.addComponent<eng::SphereCollider>().setRadius(0.18f);
    head.addComponent<eng::Renderer>();
    return {&root, &head};
}

// Each call makes new textures, so call it once per template and not inside a builder.
std::vector<eng::TextureRef> textures(const std::string& kind) {
    return {eng::makeTexture(kind + " mark 1"), eng::makeTexture(kind + " mark 2")};
}

std::vector<eng::SoundClipRef> clips(const std::string& kind) {
    return {eng::makeSound(kind + " hit 1", 0.4f), eng::makeSound(kind + " hit 2", 0.5f)};
}

}  // namespace

// --- Effects -------------------------------------------------------------------

eng::Template makeParticlesTemplate(std::string name, float seconds, const Extra& extra) {
    // `name` is read twice, for the template and for the builder's own copy, so it must not be
    // moved into the first. `seconds` sets both the burst's length and the removal time, which
    // keeps the two in step.
    return {name, [name, seconds, extra](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& root = e.createObject(name);
                auto& burst = root.addComponent<eng::ParticleEmitter>();
                burst.duration = seconds;
                burst.loop = false;
                burst.emissionRate = 60;
                root.addComponent<RemoveAfter>().seconds = seconds;
                return finish(root, extra);
            }};
}

ImpactParticles makeImpactParticles() {
    // Filled by position, in the order of the struct: glass comes before blood here, the reverse
    // of ImpactTemplates. All five have the same type, so swapped entries would still compile.
    return {makeParticlesTemplate("Concrete dust"), makeParticlesTemplate("Wood chips"),
            makeParticlesTemplate("Metal sparks"), makeParticlesTemplate("Glass shards"),
            makeParticlesTemplate("Blood spray")};
}

eng::Template makeImpactTemplate(std::string name, eng::SoundClipRef sound, float seconds, const Extra& extra) {
    // The burst lasts a fixed 0.3 s, but the object stays for `seconds` because it also carries
    // the sound emitter. Keep `seconds` above the clip's length: the longest clip passed below is
    // 0.5 s against a life of 2 s.
    return {name, [name, sound, seconds, extra](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& root = e.createObject(name);
                auto& burst = root.addComponent<eng::ParticleEmitter>();
                burst.duration = 0.3f;
                burst.loop = false;
                burst.emissionRate = 60;
                // A null sound leaves the emitter out altogether, so an `extra` that looks for one
                // on a silent impact finds none.
                if (sound) {
                    auto& emitter = root.addComponent<eng::SoundEmitter>();
                    emitter.clip = sound;
                    emitter.spatialBlend = 1;
                    // Nothing in this builder starts the clip, so the emitter has to do it by
                    // itself when the copy is created.
                    emitter.playOnCreate = true;
                }
                root.addComponent<RemoveAfter>().seconds = seconds;
                return finish(root, extra);
            }};
}

ImpactTemplates makeImpactTemplates(const std::function<void(eng::SceneObject&, HitTypeBullet)>& extra) {
    // Binds the surface to the two-argument `extra`. The early return matters: a lambda wrapped
    // round an empty function would itself count as non-empty, pass the test in `finish` and throw
    // when called. The inner lambda copies `extra` because the templates outlive this call; the
    // outer one may use references, as it is used only here.
    auto forSurface = [&](HitTypeBullet surface) -> Extra {
        if (!extra) return {};
        return [extra, surface](eng::SceneObject& root) { extra(root, surface); };
    };
    // Filled by position, so the order must follow ImpactTemplates. The BODY surface goes with the
    // blood entry.
    return {
        makeImpactTemplate("Concrete impact", eng::makeSound("concrete impact", 0.4f), 2,
                           forSurface(HitTypeBullet::CONCRETE)),
        makeImpactTemplate("Wood impact", eng::makeSound("wood impact", 0.4f), 2, forSurface(HitTypeBullet::WOOD)),
        makeImpactTemplate("Metal impact", eng::makeSound("metal impact", 0.5f), 2, forSurface(HitTypeBullet::METAL)),
        makeImpactTemplate("Blood impact", nullptr, 2, forSurface(HitTypeBullet::BODY)),
        makeImpactTemplate("Glass impact", nullptr, 2, forSurface(HitTypeBullet::GLASS)),
    };
}

eng::Template makeMarkTemplate(const ImpactParticles& particles, float destroyAfter, const Extra& extra) {
    // Made once here and copied into the builder as references, so a level full of marks still
    // uses a single set of textures and clips.
    auto concrete = textures("concrete"), wood = textures("wood"), metal = textures("metal"), glass = textures("glass");
    auto transparent = eng::makeTexture("transparent mark");
    auto woodSounds = clips("wood"), metalSounds = clips("metal"), concreteSounds = clips("concrete");
    // `[=]` copies the object behind a reference parameter, not the reference, so the caller's
    // `particles` may be gone by the time a mark is built. The other makers that use `[=]` depend
    // on the same rule.
    return {"Bullet mark", [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& root = e.createObject("Bullet mark");
                root.addComponent<eng::Renderer>();
                root.addComponent<eng::SoundEmitter>().spatialBlend = 1;
                auto& marks = root.addComponent<BulletMarksNew>();
                marks.concrete = concrete;
                marks.wood = wood;
                marks.metal = metal;
                marks.glass = glass;
                marks.transparent = transparent;
                // The particle fields are lists, here with a single template each; further bursts
                // for a surface can be added inside the braces.
                marks.ConcreteParticles = {particles.concrete};
                marks.WoodParticles = {particles.wood};
                marks.MetalParticles = {particles.metal};
                marks.GlassParticles = {particles.glass};
                marks.BloodParticles = {particles.blood};
                marks.hitWoodSound = woodSounds;
                marks.hitMetalSound = metalSounds;
                marks.hitConcreteSound = concreteSounds;
                marks.hitVolume = 0.8f;
                marks.destroyAfter = destroyAfter;
                return finish(root, extra);
            }};
}

// --- Bullets -------------------------------------------------------------------

eng::Template makeBulletSimpleTemplate(const BulletSettings& settings, const ImpactTemplates& impacts,
                                       const Extra& extra) {
    return {"Bullet simple", [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& root = e.createObject("Bullet simple");
                auto& bullet = root.addComponent<BulletSimpleNew>();
                bullet.bulletGravity = settings.gravity;
                bullet.destroyBulletAfter = settings.lifetime;
                bullet.layerMask = settings.layerMask;
                // Built inside the builder so that each bullet has its own tracer; one captured
                // from outside would be shared by all copies.
                bullet.tracer = &addTracer(e, root);
                bullet.Concrete = impacts.concrete;
                bullet.Wood = impacts.wood;
                bullet.Metal = impacts.metal;
                bullet.Blood = impacts.blood;
                bullet.Glass = impacts.glass;
                return finish(root, extra);
            }};
}

eng::Template makeBulletTemplate(const BulletSettings& settings, const eng::Template& mark, const Extra& extra) {
    // `settings.gravity` is not read here, so changing it alters simple bullets alone.
    return {"Bullet", [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& root = e.createObject("Bullet");
                auto& bullet = root.addComponent<BulletNew>();
                bullet.destroyBulletAfter = settings.lifetime;
                bullet.layerMask = settings.layerMask;
                // Hands over the template itself; no mark is built along with the bullet.
                bullet.bulletMarksTemplate = mark;
                bullet.rotate = &addTracer(e, root);
                bullet.bulletRotation = true;
                return finish(root, extra);
            }};
}

// --- Targets -------------------------------------------------------------------

eng::Template makePanelTemplate(std::string name, eng::Name tag, eng::Vec3 size, const Extra& extra) {
    return {name, [=](eng::Engine& e) -> eng::SceneObject& { return finish(buildPanel(e, name, tag, size), extra); }};
}

eng::Template makePenetrablePanelTemplate(std::string name, eng::Name tag, eng::Vec3 size, int count,
                                          const Extra& extra) {
    return {name, [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& panel = buildPanel(e, name, tag, size);
                // The one difference from a plain panel: a wall without this component carries no
                // penetration cost for a bullet to read.
                panel.addComponent<PenetrationNew>().count = count;
                return finish(panel, extra);
            }};
}

eng::Template makeRagdollEnemyTemplate(const EnemySettings& settings, const Extra& extra) {
    auto idle = eng::makeAnimation("Idle", 2, eng::Wrap::Loop);
    return {"Ragdoll enemy", [=](eng::Engine& e) -> eng::SceneObject& {
                Figure f = buildFigure(e, "Ragdoll enemy");
                auto& health = f.root->addComponent<EnemyDamageRagdollNew>();
                health.hitPoints = settings.hitPoints;
                health.pointsToAdd = settings.pointsToAdd;
                health.headShotPoints = settings.headShotPoints;
                health.dieSound = settings.dieSound;
                // This local hides the `clips` function above for the rest of the builder. The
                // clip is added before `play`, which asks for it by name.
                auto& clips = f.root->addComponent<eng::ClipPlayer>();
                clips.addClip(idle);
                clips.play(idle->name);
                auto& zone = f.head->addComponent<BodyPartsDamageNew>();
                // The head keeps the address of the root's health, so the health must be added
                // first and must not move when later components are added.
                zone.healthScript = &health;
                zone.multiplier = settings.headMultiplier;
                return finish(*f.root, extra);
            }};
}

// Reads just the hit points and the head multiplier; the points and the death sound in `settings`
// have no effect on this enemy. The multiplier is stored with the health on the root, whereas the
// ragdoll enemy keeps it on the head.
eng::Template makeEnemyTemplate(const EnemySettings& settings, const Extra& extra) {
    return {"Enemy", [=](eng::Engine& e) -> eng::SceneObject& {
                Figure f = buildFigure(e, "Enemy");
                auto& health = f.root->addComponent<EnemyDamageNew>();
                health.hitPoints = settings.hitPoints;
                health.headDamageMultiplier = settings.headMultiplier;
                f.head->addComponent<EnemyDamageHeadNew>().enemyDamage = &health;
                return finish(*f.root, extra);
            }};
}

eng::Template makeWreckTemplate(std::string name, eng::Name tag, eng::Vec3 size, const Extra& extra) {
    return {name, [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& wreck = buildPanel(e, name, tag, size);
                // Turns the static panel into a dynamic body. The mass is fixed at 10, whatever
                // the size or the mass of the prop it replaces.
                wreck.addComponent<eng::RigidBody>().setMass(10);
                return finish(wreck, extra);
            }};
}

eng::Template makePropTemplate(std::string name, const PropSettings& settings, const Extra& extra) {
    return {name, [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& prop = buildPanel(e, name, settings.tag, settings.size);
                prop.addComponent<eng::RigidBody>().setMass(settings.mass);
                auto& damage = prop.addComponent<ObjectDamageNew>();
                damage.hitPoints = settings.hitPoints;
                damage.pointsToAdd = settings.pointsToAdd;
                // The wreck brings its own size and tag, and nothing here matches them to the
                // prop, so the caller should give both the same values if the swap is to look
                // seamless.
                damage.deadReplacement = settings.wreck;
                return finish(prop, extra);
            }};
}

eng::Template makeHealthPoolTemplate(const HealthPoolSettings& settings, const Extra& extra) {
    // No rigid body is added, so hits cannot push the block about.
    return {"Health pool", [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& pool = buildPanel(e, "Health pool", settings.tag, settings.size);
                auto& health = pool.addComponent<HealthController>();
                health.maxHitPoints = settings.maxHitPoints;
                health.healingSpeed = settings.healingSpeed;
                health.damage = settings.damage;
                return finish(pool, extra);
            }};
}

eng::Template makeSentryGunTemplate(const SentryGunSettings& settings, const Extra& extra) {
    auto explosion = eng::makeSound("sentry gun explosion", 1.5f);
    return {"Sentry gun", [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& gun = buildPanel(e, "Sentry gun", tag::SentryGun, {0.8f, kSentryGunHeight, 0.8f});
                auto& sound = gun.addComponent<eng::SoundEmitter>();
                sound.clip = explosion;
                sound.spatialBlend = 1;
                // With the box 1.2 tall the muzzle sits 0.3 above its centre, or 0.9 above the
                // floor the gun stands on. Its z of 0.5 is 0.1 beyond the front face at 0.4, so
                // bullets start outside the gun's own collider. Keep that gap if the box gets
                // deeper.
                eng::SceneObject& muzzle = addPart(e, gun, "Muzzle", {0, kSentryGunHeight / 4, 0.5f});
                auto& ai = gun.addComponent<SentryGunAI>();
                ai.range = settings.range;
                ai.bullet = settings.bullet;
                ai.muzzle = &muzzle;
                auto& health = gun.addComponent<SentryGunHealthNew>();
                health.hitPoints = settings.hitPoints;
                health.pointsToAdd = settings.pointsToAdd;
                // The health component refers to the AI, which is why the AI is added before it.
                health.sentryGunAI = &ai;
                health.destroyParticles = settings.destroyParticles;
                health.selfDestryAfter = settings.selfDestructAfter;
                return finish(gun, extra);
            }};
}

eng::Template makeScoreManagerTemplate(const Extra& extra) {
    auto hit = eng::makeSound("hit marker", 0.2f), reward = eng::makeSound("reward", 1),
         buy = eng::makeSound("buy", 0.5f);
    std::vector<eng::SoundClipRef> announcer = {eng::makeSound("double kill", 1.2f),
                                                eng::makeSound("triple kill", 1.2f),
                                                eng::makeSound("multi kill", 1.4f)};
    auto crosshair = eng::makeTexture("hit crosshair");
    return {"Score manager", [=](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& root = e.createObject("Score manager");
                root.setTag(tag::ScoreManager);
                root.addComponent<eng::SoundEmitter>();
                auto& score = root.addComponent<ManagerScore>();
                score.hitSound = hit;
                score.rewardSound = reward;
                score.buySound = buy;
                score.UTKillSounds = announcer;
                score.hitCrosshairTexture = crosshair;
                // The reward and announcer emitters sit on children of their own, apart from the
                // one on the root, so each of the three can be set and played separately.
                score.aSource = &addPart(e, root, "Reward sound", {}).addComponent<eng::SoundEmitter>();
                score.quakeASource = &addPart(e, root, "Announcer", {}).addComponent<eng::SoundEmitter>();
                return finish(root, extra);
            }};
}

}  // namespace content
