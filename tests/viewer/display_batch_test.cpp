// How the window batches the display: as few draws as overlaps allow, a
// widget still over what it was drawn over.
#include <gtest/gtest.h>

#include <string>

#include "viewer/display_batch.h"

namespace {

using viewer::Box;
using viewer::DisplayBatch;

constexpr eng::Color kSolid{1, 1, 1, 1}, kSeeThrough{1, 1, 1, 0.5f};
constexpr unsigned kLabel = 7, kTitle = 8;

// The draws as "texture:blend:quads" words.
std::string draws(DisplayBatch& batch) {
    std::string out;
    for (const DisplayBatch::Draw& d : batch.draws())
        out += std::to_string(d.texture) + (d.blend ? ":b:" : ":o:") + std::to_string(d.count) + " ";
    return out;
}

TEST(DisplayBatch, KeepsAWidgetOverWhatItOverlapsAndMergesTheRest) {
    DisplayBatch batch;
    // Two buttons apart, each with its label: two draws, not four.
    batch.fill({{100, 100}, {80, 40}}, kSolid);
    batch.text({{100, 100}, {60, 20}}, kSolid, kLabel);
    batch.fill({{300, 100}, {80, 40}}, kSolid);
    batch.text({{300, 100}, {60, 20}}, kSolid, kLabel);
    EXPECT_EQ(draws(batch), "0:o:2 7:b:2 ");
    // A see-through panel over the first button and a title on it come after them.
    batch.fill({{120, 100}, {100, 100}}, kSeeThrough);
    batch.text({{120, 100}, {60, 20}}, kSolid, kTitle);
    // A fill between the panel and the second button, touching their edges only, joins the first draw.
    batch.fill({{215, 100}, {90, 100}}, kSolid);
    EXPECT_EQ(draws(batch), "0:o:3 7:b:2 0:b:1 8:b:1 ");
    // Nothing wholly transparent is drawn.
    batch.fill({{500, 500}, {10, 10}}, {1, 1, 1, 0});
    EXPECT_EQ(batch.vertices().size(), 4u * 7);
    batch.clear();
    EXPECT_EQ(draws(batch), "");
}

TEST(DisplayBatch, OutlinesAreFourEdgesInsideTheBoxAndTextShowsItsPictureUpright) {
    DisplayBatch batch;
    batch.outline({{50, 50}, {100, 60}}, kSolid, 2);
    batch.text({{0, 0}, {20, 10}}, kSolid, kLabel);
    const auto& v = batch.vertices();
    ASSERT_EQ(v.size(), 4u * 5);
    // The top edge: y from 78 to 80, the whole width.
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[0].y, 78);
    EXPECT_FLOAT_EQ(v[2].x, 100);
    EXPECT_FLOAT_EQ(v[2].y, 80);
    // The picture's top row (v = 0) at the box's top.
    EXPECT_FLOAT_EQ(v[16].y, -5);
    EXPECT_FLOAT_EQ(v[16].v, 1);
    EXPECT_FLOAT_EQ(v[18].y, 5);
    EXPECT_FLOAT_EQ(v[18].v, 0);
}

}  // namespace
