#include "viewer/display_batch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace viewer {

namespace {

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(eng::clamp01(v) * 255.f + 0.5f); }

// Boxes that share more than an edge.
bool overlap(const Box& a, const Box& b) {
    return std::fabs(a.centre.x - b.centre.x) * 2 < a.size.x + b.size.x &&
           std::fabs(a.centre.y - b.centre.y) * 2 < a.size.y + b.size.y;
}

}  // namespace

void DisplayBatch::clear() {
    quads_.clear();
    sorted_ = false;
}

void DisplayBatch::fill(const Box& box, eng::Color colour) {
    if (colour.a > 0) add(box, colour, kNoTexture);
}

void DisplayBatch::outline(const Box& box, eng::Color colour, float width) {
    const float w = std::min({width, box.size.x / 2, box.size.y / 2});
    const eng::Vec2 c = box.centre, half = box.size * 0.5f;
    fill({{c.x, c.y + half.y - w / 2}, {box.size.x, w}}, colour);
    fill({{c.x, c.y - half.y + w / 2}, {box.size.x, w}}, colour);
    fill({{c.x - half.x + w / 2, c.y}, {w, box.size.y - 2 * w}}, colour);
    fill({{c.x + half.x - w / 2, c.y}, {w, box.size.y - 2 * w}}, colour);
}

void DisplayBatch::text(const Box& box, eng::Color colour, unsigned texture) {
    if (colour.a > 0) add(box, colour, texture);
}

void DisplayBatch::add(const Box& box, eng::Color colour, unsigned texture) {
    // Over every earlier quad it overlaps: in a later draw than those of
    // another kind, in the same draw as those of its own (a draw keeps its
    // quads' order).
    Quad added{box, colour, texture, texture != kNoTexture || colour.a < 1, 0};
    for (const Quad& q : quads_)
        if (overlap(q.box, box)) added.layer = std::max(added.layer, q.layer + (q.sameKind(added) ? 0 : 1));
    quads_.push_back(added);
    sorted_ = false;
}

void DisplayBatch::sort() {
    if (sorted_) return;
    sorted_ = true;
    order_.resize(quads_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // The index breaks ties, so a plain sort keeps each kind's quads in order
    // (std::stable_sort would take a buffer every frame).
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const Quad &p = quads_[a], &q = quads_[b];
        if (p.layer != q.layer) return p.layer < q.layer;
        if (p.texture != q.texture) return p.texture < q.texture;
        return p.blend != q.blend ? p.blend < q.blend : a < b;
    });
    vertices_.clear();
    draws_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Quad& q = quads_[order_[i]];
        const eng::Vec2 lo = q.box.centre - q.box.size * 0.5f, hi = q.box.centre + q.box.size * 0.5f;
        const std::uint8_t r = byte(q.colour.r), g = byte(q.colour.g), b = byte(q.colour.b), a = byte(q.colour.a);
        // A picture's rows run from its top.
        vertices_.push_back({lo.x, lo.y, 0, 1, r, g, b, a});
        vertices_.push_back({hi.x, lo.y, 1, 1, r, g, b, a});
        vertices_.push_back({hi.x, hi.y, 1, 0, r, g, b, a});
        vertices_.push_back({lo.x, hi.y, 0, 0, r, g, b, a});
        const Quad* previous = i > 0 ? &quads_[order_[i - 1]] : nullptr;
        if (previous && previous->layer == q.layer && previous->sameKind(q)) ++draws_.back().count;
        else draws_.push_back({q.texture, q.blend, i, 1});
    }
}

const std::vector<DisplayVertex>& DisplayBatch::vertices() {
    sort();
    return vertices_;
}

const std::vector<DisplayBatch::Draw>& DisplayBatch::draws() {
    sort();
    return draws_;
}

}  // namespace viewer
