/*
 * Maps an object's tag to the kind of surface a bullet hits; a tag matching no test counts as
 * concrete.
 */
#include "game/damage.h"

HitTypeBullet hitTypeForTag(eng::Name t) {
    if (t == tag::Player || t == tag::Enemy || t == tag::HitBox) return HitTypeBullet::BODY;
    if (t == tag::Wood) return HitTypeBullet::WOOD;
    if (t == tag::Metal) return HitTypeBullet::METAL;
    if (t == tag::Glass) return HitTypeBullet::GLASS;
    if (t == tag::SentryGun) return HitTypeBullet::SENTRYGUN;
    return HitTypeBullet::CONCRETE;
}
