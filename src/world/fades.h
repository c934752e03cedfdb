// Fades: a light that dies down after a delay, and the screen fading in
// from white through the display's full-screen fade image.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class LightSource;
}
class HUDManager;

// After `delay` seconds the light's intensity falls by `fadeSpeed` per
// second until it reaches 0 (the last step may take it below). The fade
// lasts |`fadeTime`| seconds, or one second when that is 0. Without a light
// on its object the component removes itself on its first frame.
class FadeLightNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float delay = 0;
    float fadeTime = 0;
    // Intensity per second, computed on the first frame.
    float fadeSpeed = 0;
    // The current intensity.
    float intensity = 0;
    // Not read.
    eng::Color color;

    void onFirstFrame() override;
    void onFrame() override;

private:
    eng::Handle<eng::LightSource> light_;
};

// From its first frame the display's fade image goes from opaque white to
// clear over `fadeTime` seconds, while `fadeOutSound` plays on its emitter;
// then the component switches itself off (at once for a `fadeTime` of 0 or
// less). Without a display set it takes the first of the scene.
class FadeOutNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float fadeTime = 5;
    bool fadeOut = false;
    // How far the fade is, 0..1.
    float tempTime = 0;
    // Seconds into the fade.
    float time = 0;
    eng::SoundClipRef fadeOutSound;
    eng::Handle<HUDManager> HUD;

    void onFirstFrame() override;
    void onFrame() override;
};
