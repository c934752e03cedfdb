#include "engine/render.h"

#include <stdexcept>
#include <string>

namespace eng {

namespace {
void checkIndex(std::size_t index, std::size_t count) {
    if (index >= count)
        throw std::out_of_range("LineRenderer point " + std::to_string(index) + " of " + std::to_string(count));
}
}  // namespace

void LineRenderer::setPosition(std::size_t index, Vec3 point) {
    checkIndex(index, positions_.size());
    positions_[index] = point;
}

Vec3 LineRenderer::position(std::size_t index) const {
    checkIndex(index, positions_.size());
    return positions_[index];
}

}  // namespace eng
