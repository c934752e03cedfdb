// The minimap: the view of `minimapCamera` as a square in a top or bottom
// corner of the screen, `minimapSize` tenths of the screen width wide (the
// tenth in whole pixels), with an overlay and a frame drawn over it in the
// GUI pass.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class Camera;
}

enum class posOnScreen : std::int32_t { TopLeft = 0, BottomLeft = 1 };
inline std::span<const eng::EnumName> enumNames(posOnScreen) {
    static constexpr eng::EnumName names[] = {{"TopLeft", 0}, {"BottomLeft", 1}};
    return names;
}

class MiniMap : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    posOnScreen placement = posOnScreen::TopLeft;
    // Side of the square in tenths of the screen width.
    float minimapSize = 2;
    // Pixels from the left edge, and from the top or bottom edge.
    float offsetX = 10;
    float offsetY = 10;
    // A tenth of the screen width, whole pixels; recomputed every frame.
    float adjustSize = 0;
    // The frame over the map, and the overlay under the frame.
    eng::TextureRef borderTexture;
    eng::TextureRef effectTexture;
    eng::Handle<eng::Camera> minimapCamera;

    void onFrame() override;
    void onGui() override;

private:
    float side() const { return minimapSize * adjustSize; }
};
