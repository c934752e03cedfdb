/*
 * Names the members of renderers, lights and line renderers that a field table can set, and
 * bounds-checks access to single line points.
 */
#include "engine/render.h"
#include "engine/field_table.h"

#include <stdexcept>
#include <string>

namespace eng {

namespace {
void checkIndex(std::size_t index, std::size_t count) {
    // With 3 points, index 2 passes and 3 throws; an empty line rejects every index.
    if (index >= count)
        throw std::out_of_range("LineRenderer point " + std::to_string(index) + " of " + std::to_string(count));
}
}  // namespace

// Never grows the line: the count must be set first, and a bad index throws before anything is
// written.
void LineRenderer::setPosition(std::size_t index, Vec3 point) {
    checkIndex(index, positions_.size());
    positions_[index] = point;
}

Vec3 LineRenderer::position(std::size_t index) const {
    checkIndex(index, positions_.size());
    return positions_[index];
}

void Renderer::fields(FieldTable& t) {
    t.property<&Renderer::setMainTexture>("mainTexture");
    t.property<&Renderer::setColor>("color");
}

void LightSource::fields(FieldTable& t) {
    t.field<&LightSource::color>("color");
    t.field<&LightSource::intensity>("intensity");
    t.field<&LightSource::range>("range");
}

void LineRenderer::fields(FieldTable& t) {
    t.field<&LineRenderer::useWorldSpace>("useWorldSpace");
    t.field<&LineRenderer::startWidth>("startWidth");
    t.field<&LineRenderer::endWidth>("endWidth");
    // Replaces the whole list, so the point count becomes the new list's length.
    t.property<&LineRenderer::setPositions>("positions");
}

}  // namespace eng
