/*
 * Strips the tags from a text in one pass and keeps the first readable colour and size. Nesting is
 * not tracked: closing and unknown tags are simply dropped, and a value found anywhere counts for
 * the whole text.
 */
#include "viewer/rich_text.h"

#include <charconv>
#include <cstdint>

namespace viewer {

namespace {

struct Named {
    std::string_view name;
    eng::Color colour;
};
constexpr Named kNamed[] = {
    {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.65f, 0, 1}}, {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}},
};

// Names must match exactly, in lower case; anything unreadable gives no colour.
std::optional<eng::Color> colourNamed(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        std::uint32_t rgba = 0;
        const std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), rgba, 16);
        // from_chars stops at the first character that is not a hex digit, so the end is checked
        // too: "12G456" would otherwise pass as 0x12.
        if (ec != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
        // Six digits get full alpha: FFF24D becomes FFF24DFF, so both lengths split at the same
        // shifts.
        if (hex.size() == 6) rgba = rgba << 8 | 0xFF;
        auto part = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.f; };
        return eng::Color{part(24), part(16), part(8), part(0)};
    }
    for (const Named& n : kNamed)
        if (n.name == v) return n.colour;
    return std::nullopt;
}

}  // namespace

RichText readRichText(std::string_view marked) {
    RichText out;
    out.plain.reserve(marked.size());
    for (std::size_t i = 0; i < marked.size();) {
        // In "1 < 2 <size=30>" the first "<" finds the ">" of the tag, but the second "<" between
        // them shows it is a letter.
        const std::size_t close = marked[i] == '<' ? marked.find('>', i) : std::string_view::npos;
        // A "<" without its ">", or with another "<" before it, is a letter.
        if (close == std::string_view::npos ||
            marked.substr(i + 1, close - i - 1).find('<') != std::string_view::npos) {
            out.plain += marked[i++];
            continue;
        }
        const std::string_view tag = marked.substr(i + 1, close - i - 1);
        i = close + 1;
        // An unreadable colour leaves the field empty, so a later tag can still fill it.
        if (tag.starts_with("color=") && !out.colour) out.colour = colourNamed(tag.substr(6));
        if (tag.starts_with("size=") && !out.size) {
            float size = 0;
            const std::string_view v = tag.substr(5);
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
            // The whole value must be a number above zero; "30px" and "0" are ignored.
            if (ec == std::errc{} && end == v.data() + v.size() && size > 0) out.size = size;
        }
    }
    return out;
}

}  // namespace viewer
