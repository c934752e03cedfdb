// The rich-text tags of the display's texts ("<size=30><color=#FFF24D>12
// </color></size>"), read for the whole text: the words without the tags,
// the first colour and the first size given. A colour is "#RRGGBB",
// "#RRGGBBAA" or a name (red, green, blue, yellow, cyan, magenta, orange,
// white, black, grey); an unknown one is left out, as a tag that is not
// one of these two is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace viewer {

struct RichText {
    std::string plain;
    std::optional<eng::Color> colour;
    // Design pixels of a line.
    std::optional<float> size;
};

RichText readRichText(std::string_view marked);

}  // namespace viewer
