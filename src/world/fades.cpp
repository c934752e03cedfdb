/*
 * Runs two fades on frame time, each set up on its first frame and advanced in onFrame. The light
 * fade counts a delay down and then lowers a running intensity that it copies to the light; the
 * screen fade counts time up and turns it into the image's alpha.
 */
#include "world/fades.h"

#include <cmath>

#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "flow/hud_manager.h"
#include "world/own_emitter.h"

// --- FadeLightNew ------------------------------------------------------------------

void FadeLightNew::onFirstFrame() {
    eng::LightSource* light = getComponent<eng::LightSource>();
    if (!light) {
        engine().destroy(*this);
        return;
    }
    light_ = light;
    // The light's own value replaces whatever the field held, and must be read before the speed is
    // derived from it.
    intensity = light->intensity;
    fadeTime = std::fabs(fadeTime);
    // An intensity of 2 with a fadeTime of 4 or -4 falls by 0.5 a second; with 0 it falls by 2 a
    // second, which also avoids dividing by zero.
    fadeSpeed = fadeTime == 0 ? intensity : intensity / fadeTime;
}

void FadeLightNew::onFrame() {
    const float dt = engine().time().deltaTime;
    if (delay > 0) {
        // The frame that uses up the delay does not fade: with 0.01 s left and a 0.02 s frame,
        // dimming starts on the next frame.
        delay -= dt;
    } else if (intensity > 0) {
        intensity -= fadeSpeed * dt;
        if (eng::LightSource* light = light_.get()) light->intensity = intensity;
    }
}

// --- FadeOutNew ---------------------------------------------------------------------

void FadeOutNew::onFirstFrame() {
    if (!HUD) HUD = engine().findComponent<HUDManager>();
    fadeOut = true;
    playOnOwnEmitter(*this, fadeOutSound);
}

void FadeOutNew::onFrame() {
    if (!fadeOut) return;
    if (time < fadeTime) time += engine().time().deltaTime;
    // A fade of no length is over at once, not stuck at opaque.
    tempTime = fadeTime > 0 ? eng::inverseLerp(0, fadeTime, time) : 1;
    // At 1.25 s of a 5 s fade tempTime is 0.25, so the alpha is 0.75.
    if (HUDManager* hud = HUD.get())
        if (eng::UiImage* image = hud->FadeTexture.get()) image->color = eng::Color(1, 1, 1, 1 - tempTime);
    // Tested after the image is written, so the final colour is in place before the updates end.
    if (tempTime >= 1) setEnabled(false);
}

void FadeLightNew::fields(eng::FieldTable& t) {
    t.field<&FadeLightNew::delay>("delay").atLeast(0).unit("s");
    t.field<&FadeLightNew::fadeTime>("fadeTime").atLeast(0).unit("s");
    t.field<&FadeLightNew::fadeSpeed>("fadeSpeed");
    t.field<&FadeLightNew::intensity>("intensity");
    t.field<&FadeLightNew::color>("color");
}

void FadeOutNew::fields(eng::FieldTable& t) {
    t.field<&FadeOutNew::fadeTime>("fadeTime").atLeast(0).unit("s");
    t.field<&FadeOutNew::fadeOut>("fadeOut");
    t.field<&FadeOutNew::tempTime>("tempTime");
    t.field<&FadeOutNew::time>("time");
    t.field<&FadeOutNew::fadeOutSound>("fadeOutSound");
    t.field<&FadeOutNew::HUD>("HUD");
}
