/*
 * Runs taking out and throwing an explosive as timed routines that share the flags `pull`,
 * `readyToThrow` and `throwing`. `Pull` shows the hand model and ends by setting `readyToThrow`;
 * `Throw` passes control to the routine of the current kind, which plays the clip, places the
 * item, lowers the count and hides the model, and then clears the flags. Neither routine checks
 * the count, and `Throw` does not check `readyToThrow`, so callers have to ask `canPull` and the
 * flag first. Meanwhile the frame hook keeps the throw force up to date with the camera.
 */
#include "weapons/throwables.h"

#include <array>

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"

namespace {

const eng::Name kPull{"Pull"}, kThrow{"Throw"};
constexpr int kPullStatus = 1, kThrowStatus = 2;
// Clip lengths the first frame fits the clips to.
constexpr float kGrenadeClipTime = 0.7f, kClaymoreDrawTime = 0.8f;
// Looking down at or below this the throw has a third of the force.
constexpr float kSteepDown = -0.6f;
constexpr float kForceScale = 30;
constexpr float kPlantRay = 5;
constexpr float kPullVolume = 0.7f;

}  // namespace

void ThrowableExplosives::fields(eng::FieldTable& t) {
    t.field<&ThrowableExplosives::explType>("explType");
    t.field<&ThrowableExplosives::grenade>("grenade");
    t.field<&ThrowableExplosives::stickyGrenade>("stickyGrenade");
    t.field<&ThrowableExplosives::spawnPos>("spawnPos");
    t.field<&ThrowableExplosives::throwForce>("throwForce");
    t.field<&ThrowableExplosives::maxThrowForce>("maxThrowForce");
    t.field<&ThrowableExplosives::throwSound>("throwSound");
    t.field<&ThrowableExplosives::grenadePull>("grenadePull");
    t.field<&ThrowableExplosives::grenadeThrow>("grenadeThrow");
    t.field<&ThrowableExplosives::grenadeCount>("grenadeCount").atLeast(0);
    t.field<&ThrowableExplosives::grenadeAnimations>("grenadeAnimations");
    t.field<&ThrowableExplosives::claymoreAnimations>("claymoreAnimations");
    t.field<&ThrowableExplosives::stickGrenadeAnim>("stickGrenadeAnim");
    t.field<&ThrowableExplosives::pullSound>("pullSound");
    t.field<&ThrowableExplosives::_event>("_event");
    t.field<&ThrowableExplosives::readyToThrow>("readyToThrow");
    t.field<&ThrowableExplosives::pull>("pull");
    t.field<&ThrowableExplosives::throwing>("throwing");
    t.field<&ThrowableExplosives::layerMask>("layerMask");
    t.field<&ThrowableExplosives::mainCamera>("mainCamera");
    t.field<&ThrowableExplosives::claymoreGO>("claymoreGO");
    t.field<&ThrowableExplosives::grenadeGO>("grenadeGO");
    t.field<&ThrowableExplosives::stickGrenadeGO>("stickGrenadeGO");
    t.field<&ThrowableExplosives::claymoreDraw>("claymoreDraw");
    t.field<&ThrowableExplosives::claymorePlant>("claymorePlant");
    t.field<&ThrowableExplosives::claymore>("claymore");
    t.field<&ThrowableExplosives::spawner>("spawner");
    t.field<&ThrowableExplosives::grenadeTexture>("grenadeTexture");
    t.field<&ThrowableExplosives::stickyTexture>("stickyTexture");
    t.field<&ThrowableExplosives::claymoreTexture>("claymoreTexture");
}

void ScriptExplosives::fields(eng::FieldTable& t) {
    // The base fields have to be added here, since this static function hides the base one instead
    // of extending it.
    ThrowableExplosives::fields(t);
    t.field<&ScriptExplosives::grenadeText>("grenadeText");
}

void ThrowableExplosives::answers(eng::AnswerTable& t) {
    t.on<&ThrowableExplosives::Pull>(kPull);
    t.on<&ThrowableExplosives::Throw>(kThrow);
}

// `throwing` needs no test of its own after a regular pull: `readyToThrow` stays set until the
// throw ends, and `Throw` clears both together.
bool ThrowableExplosives::canPull() const {
    return explType != Exposives::NONE && !pull && !readyToThrow && grenadeCount > 0;
}

// --- Clips and sounds ---------------------------------------------------------------------

eng::ClipPlayer* ThrowableExplosives::clipsOn(const eng::Handle<eng::SceneObject>& model) {
    return model ? model->getComponent<eng::ClipPlayer>() : nullptr;
}

void ThrowableExplosives::playFromStart(const eng::Handle<eng::SceneObject>& model, eng::Name clip, bool crossFade) {
    eng::ClipPlayer* clips = clipsOn(model);
    if (!clips || clip.empty()) return;
    clips->rewind(clip);
    if (crossFade) clips->crossFade(clip);
    else clips->play(clip);
}

// Sets the speed so that a clip lasts 1 / `speedPerLength` seconds whatever its length. A 1.4 s
// clip with the factor 1 / 0.7 gets speed 2 and plays in 0.7 s. A missing model, player or clip is
// skipped.
void ThrowableExplosives::fitClip(const eng::Handle<eng::SceneObject>& model, eng::Name clip, float speedPerLength) {
    eng::ClipPlayer* clips = clipsOn(model);
    eng::ClipState* state = clips ? clips->findState(clip) : nullptr;
    if (!state) return;
    state->wrap = eng::Wrap::Once;
    state->speed = state->length() * speedPerLength;
}

void ThrowableExplosives::playSound(const eng::SoundClipRef& sound, float volume) {
    if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(sound, volume);
}

void ThrowableExplosives::RendererBool(bool status, const eng::Handle<eng::SceneObject>& root) {
    if (!root) return;
    for (eng::Renderer* r : root->getComponentsInChildren<eng::Renderer>(true)) r->setEnabled(status);
}

// --- Hooks ------------------------------------------------------------------------------

void ThrowableExplosives::onFirstFrame() {
    for (const auto* model : {&grenadeAnimations, &stickGrenadeAnim})
        for (eng::Name clip : {grenadePull, grenadeThrow}) fitClip(*model, clip, 1 / kGrenadeClipTime);
    fitClip(claymoreAnimations, claymoreDraw, 1 / kClaymoreDrawTime);
    // The factor 2 makes planting last half a second, which fits in the 0.6 s that `plantClaymore`
    // waits before placing the mine.
    fitClip(claymoreAnimations, claymorePlant, 2);
    for (const auto* model : {&grenadeAnimations, &claymoreAnimations})
        if (eng::ClipPlayer* clips = clipsOn(*model)) clips->stop();
    // Hides everything under this object; `Pull` later shows just the model it needs.
    RendererBool(false, &object());
}

void ThrowableExplosives::onFrame() {
    // The force is refreshed during the throw, so where the player looks just before the release
    // counts, not where they looked when the throw began.
    if (!throwing || !mainCamera) return;
    // For a unit forward axis the limit of -0.6 is about 37 degrees below the horizon. With
    // `maxThrowForce` 30, the force is 10 from there on down and 30 above.
    const bool steep = !(mainCamera->transform().forward().y > kSteepDown);
    throwForce = steep ? maxThrowForce / 3 : maxThrowForce;
}

void ScriptExplosives::onFrame() {
    count_.show(grenadeText, grenadeCount);
    // Without this call `throwForce` would no longer follow the camera in this variant.
    ThrowableExplosives::onFrame();
}

void Explosives::onGui() {
    const eng::TextureRef* icon = nullptr;
    float y = 0, size = 0;
    // Distances from the right screen edge to each icon's x, indexed by item number less one.
    std::array<float, 3> fromRight{};
    switch (explType) {
        case Exposives::GRENADES:
        case Exposives::STICKY:
            icon = explType == Exposives::GRENADES ? &grenadeTexture : &stickyTexture;
            y = 65;
            size = explType == Exposives::GRENADES ? 55.f : 50.f;
            // Item 1 sits rightmost, item 3 leftmost.
            fromRight = {220, 240, 260};
            break;
        case Exposives::CLAYMORE:
            icon = &claymoreTexture;
            y = 95;
            size = 100;
            fromRight = {270, 300, 330};
            break;
        // Has to return here, because `icon` is still null and is dereferenced below.
        case Exposives::NONE: return;
    }
    const auto& screen = engine().screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const std::string name = *icon ? (*icon)->name : std::string();
    // A count of 5 draws three icons, and 0 draws none. Counting down draws the leftmost first, so
    // item 1 ends up on top where they overlap. On a screen 1920 wide, grenade icons land at x
    // 1660, 1680 and 1700.
    for (int item = std::min(grenadeCount, 3); item >= 1; --item)
        engine().gui().texture({w - fromRight[static_cast<std::size_t>(item - 1)], h - y, size, size}, name);
}

// --- Pull ---------------------------------------------------------------------------------

eng::Routine ThrowableExplosives::Pull(int status) {
    if (status != kPullStatus || explType == Exposives::NONE) co_return;
    if (pull) {
        if (!variant_.pullWaits) co_return;
        co_await eng::nextFrame();
    }
    // Set before the first timed wait, so `canPull` refuses from this moment on.
    pull = true;
    switch (explType) {
        case Exposives::GRENADES:
        case Exposives::STICKY: {
            // The model and clips are chosen before the waits, so a change of `explType` during
            // the pull does not mix two kinds.
            const auto& model = explType == Exposives::GRENADES ? grenadeGO : stickGrenadeGO;
            const auto& clips = explType == Exposives::GRENADES ? grenadeAnimations : stickGrenadeAnim;
            co_await eng::seconds(0.4f);
            RendererBool(true, model);
            playSound(pullSound, kPullVolume);
            playFromStart(clips, grenadePull, false);
            co_await eng::seconds(0.4f);
            break;
        }
        case Exposives::CLAYMORE:
            // The claymore is ready 1.4 s after the pull starts; the second wait matches the 0.8 s
            // its draw clip is fitted to.
            co_await eng::seconds(0.6f);
            RendererBool(true, claymoreGO);
            if (!grenadePull.empty()) playFromStart(claymoreAnimations, claymoreDraw, false);
            co_await eng::seconds(0.8f);
            break;
        case Exposives::NONE: break;
    }
    // No wait lies between these two lines, so `canPull` cannot find both flags clear and allow
    // another pull.
    readyToThrow = true;
    pull = false;
}

// --- Throw --------------------------------------------------------------------------------

eng::Routine ThrowableExplosives::Throw(int status) {
    if (status != kThrowStatus || throwing) co_return;
    // Set before the first wait, so a second call during the throw returns at once.
    throwing = true;
    co_await eng::seconds(0.3f);
    // The kind is read after the 0.3 s wait, so a change made during it decides what is thrown.
    switch (explType) {
        case Exposives::GRENADES: co_await throwGrenade(); break;
        case Exposives::CLAYMORE: co_await plantClaymore(); break;
        case Exposives::STICKY: co_await throwSticky(); break;
        case Exposives::NONE: break;
    }
    // Reached 0.9 s after the start for grenades. A claymore takes 1.5 s when the ray finds ground
    // and 1.8 s when it does not.
    readyToThrow = false;
    throwing = false;
}

eng::SceneObject* ThrowableExplosives::spawnAtHand(const eng::Template& t) {
    if (!t || !spawnPos) return nullptr;
    const eng::Transform& hand = spawnPos->transform();
    return &engine().spawn(t, hand.position(), hand.rotation());
}

eng::Routine ThrowableExplosives::throwGrenade() {
    playFromStart(grenadeAnimations, grenadeThrow, true);
    playSound(throwSound, 1);
    co_await eng::seconds(0.3f);
    if (eng::SceneObject* thrown = spawnAtHand(grenade)) {
        // `spawnPos` needs no check here, as `spawnAtHand` returns null without it. With a
        // `throwForce` of 20 the push is 600, and with a steep look that cuts it to a third, 200.
        if (auto* body = thrown->getComponent<eng::RigidBody>())
            body->addForce(spawnPos->transform().forward() * (kForceScale * throwForce));
        auto* own = thrown->getComponent<eng::Collider>();
        auto* player = transform().root().object().getComponent<eng::Collider>();
        // The grenade appears at the hand, where it could otherwise bump into the player's own
        // collider. The player is taken to be the root of this object's hierarchy.
        if (own && player) engine().part<eng::Physics>().ignoreCollision(*own, *player);
    }
    // Lowered even when nothing could be spawned.
    grenadeCount -= 1;
    co_await eng::seconds(0.3f);
    RendererBool(false, grenadeGO);
}

eng::Routine ThrowableExplosives::plantClaymore() {
    playFromStart(claymoreAnimations, claymorePlant, true);
    playSound(pullSound, kPullVolume);
    co_await eng::seconds(0.6f);
    // Without a spawner or template nothing is placed and the count stays; only the clip, the
    // sound and the hiding of the model take place.
    if (spawner && claymore) {
        const eng::Transform& from = spawner->transform();
        eng::RayHit ground;
        if (engine().part<eng::Physics>().raycast(from.position(), eng::Vec3::down(), kPlantRay, ground)) {
            // The mine sits at the hit point but takes its rotation from the spawner, not from the
            // slope of the ground.
            engine().spawn(claymore, ground.point, from.rotation());
            grenadeCount -= 1;
            co_await eng::seconds(0.6f);
        } else {
            // Held through a handle because the mine may be destroyed during the wait, which a
            // plain reference would not reveal. The rigid body added afterwards lets it fall, and
            // a mine that already has one keeps it.
            eng::Handle<eng::SceneObject> mine = &engine().spawn(claymore, from.position(), from.rotation());
            co_await eng::seconds(0.3f);
            // A mine tripped and gone meanwhile still counts as placed.
            if (mine && !mine->getComponent<eng::RigidBody>()) mine->addComponent<eng::RigidBody>();
            grenadeCount -= 1;
            co_await eng::seconds(0.6f);
        }
    }
    RendererBool(false, claymoreGO);
}

eng::Routine ThrowableExplosives::throwSticky() {
    playFromStart(stickGrenadeAnim, grenadeThrow, true);
    playSound(throwSound, kPullVolume);
    co_await eng::seconds(0.3f);
    // No push is given here, unlike for the hand grenade, so the result is not needed.
    if (variant_.releasesSticky) spawnAtHand(stickyGrenade);
    grenadeCount -= 1;
    co_await eng::seconds(0.3f);
    RendererBool(false, stickGrenadeGO);
}
