// The display's rich-text tags, read for the whole text.
#include <gtest/gtest.h>

#include "viewer/rich_text.h"

namespace {

// Runs a table of marked-up strings through readRichText and compares the plain text, colour and
// size it returns. One colour and one size stand for the whole text, so the row with two size tags
// expects the first, 8 and not 40.
TEST(RichText, TagsGiveTheWholeTextItsColourAndSize) {
    const struct {
        const char* marked;
        const char* plain;
        std::optional<eng::Color> colour;
        std::optional<float> size;
    } cases[] = {
        {"<size=30><color=#FFF24D>12</color></size>", "12", eng::Color{1, 242 / 255.f, 77 / 255.f, 1}, 30.f},
        {"<color=cyan>ready</color>", "ready", eng::Color{0, 1, 1, 1}, std::nullopt},
        {"<color=#00000080>half</color>", "half", eng::Color{0, 0, 0, 128 / 255.f}, std::nullopt},
        {"plain", "plain", std::nullopt, std::nullopt},
        // What is not one of the two tags is dropped; a lone "<" is a letter.
        {"<b>bold</b> 1 < 2", "bold 1 < 2", std::nullopt, std::nullopt},
        {"<color=nope>x<size=-3>", "x", std::nullopt, std::nullopt},
        {"<size=8>a</size><size=40>b", "ab", std::nullopt, 8.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        const viewer::RichText r = viewer::readRichText(c.marked);
        EXPECT_EQ(r.plain, c.plain);
        // Presence is asserted first, so the channels below are read only when both sides hold a
        // colour. They are compared within 1e-6 since a hex pair becomes a fraction: F2 is 242,
        // giving 242 / 255.
        ASSERT_EQ(r.colour.has_value(), c.colour.has_value());
        if (c.colour) {
            EXPECT_NEAR(r.colour->r, c.colour->r, 1e-6f);
            EXPECT_NEAR(r.colour->g, c.colour->g, 1e-6f);
            EXPECT_NEAR(r.colour->b, c.colour->b, 1e-6f);
            EXPECT_NEAR(r.colour->a, c.colour->a, 1e-6f);
        }
        EXPECT_EQ(r.size, c.size);
    }
}

}  // namespace
