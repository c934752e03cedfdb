// A clip drawn from a designer's list: uniformly from the first entry to the
// last, or from `first` on. A list too short to draw from gives an empty
// reference, which plays nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/random.h"

template <class T>
std::shared_ptr<const T> randomEntry(eng::Random& random, const std::vector<std::shared_ptr<const T>>& list,
                                     std::size_t first = 0) {
    if (list.size() <= first) return nullptr;
    return list[static_cast<std::size_t>(random.range(static_cast<int>(first), static_cast<int>(list.size())))];
}
