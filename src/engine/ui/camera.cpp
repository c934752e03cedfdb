/*
 * Gives a camera's aspect ratio and viewport, each from the set value or else worked out from the
 * screen at every call, so they follow a resize.
 */
#include "engine/ui/camera.h"
#include "engine/scene/field_table.h"

#include "engine/scene/engine.h"

namespace eng {

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    const Screen& s = engine().screen();
    // A screen of 1920 by 1080 gives about 1.78; a height of 0 gives 1 instead of dividing by
    // zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.f;
}

void Camera::setAspect(float widthOverHeight) {
    aspect_ = widthOverHeight;
    aspectSet_ = true;
}

Rect Camera::viewport() const {
    if (viewportSet_) return viewport_;
    const Screen& s = engine().screen();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Camera::setViewport(Rect pixels) {
    viewport_ = pixels;
    viewportSet_ = true;
}

void Camera::fields(FieldTable& t) {
    t.field<&Camera::fieldOfView>("fieldOfView");
    t.field<&Camera::nearClip>("nearClip");
    t.field<&Camera::farClip>("farClip");
    t.field<&Camera::depth>("depth");
}

}  // namespace eng
