// The display as the window draws it: each frame's widgets as quads, plain
// or with a text's picture on them, gathered in drawing order and handed
// out as few draws as their overlaps allow. Software OpenGL pays for every
// draw; a widget drawn over another keeps its place over it.
//
//   batch.clear();
//   batch.fill(box, colour);  batch.text(box, colour, texture);  ...
//   for (const DisplayBatch::Draw& d : batch.draws()) ...   // vertices()[4 * d.first ...]
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "viewer/display_layout.h"

namespace viewer {

struct DisplayVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

class DisplayBatch {
public:
    // Quads that use no picture.
    static constexpr unsigned kNoTexture = 0;

    // One draw: `count` quads from quad `first` on, all with `texture`;
    // `blend` unless they are plain and opaque (blending costs software
    // OpenGL a read of every pixel it covers).
    struct Draw {
        unsigned texture;
        bool blend;
        std::size_t first, count;
    };

    // Forgets the last frame's quads (keeping their room).
    void clear();
    // A box in one colour; nothing when it is wholly transparent.
    void fill(const Box& box, eng::Color colour);
    // The edges of a box, `width` pixels wide, inside it.
    void outline(const Box& box, eng::Color colour, float width);
    // A box showing all of `texture`, tinted by `colour`, the picture's top
    // at the box's top.
    void text(const Box& box, eng::Color colour, unsigned texture);

    // The quads, four vertices each, in the order of the draws.
    const std::vector<DisplayVertex>& vertices();
    // The draws, in order. A quad is drawn after every quad it overlaps that
    // was added before it; quads of one kind (texture and blending) that no
    // quad of another kind needs between them share a draw.
    const std::vector<Draw>& draws();

private:
    struct Quad {
        Box box;
        eng::Color colour;
        unsigned texture;
        bool blend;
        int layer;
        bool sameKind(const Quad& q) const { return texture == q.texture && blend == q.blend; }
    };
    void add(const Box& box, eng::Color colour, unsigned texture);
    void sort();

    std::vector<Quad> quads_;
    std::vector<std::size_t> order_;
    std::vector<DisplayVertex> vertices_;
    std::vector<Draw> draws_;
    bool sorted_ = true;
};

}  // namespace viewer
