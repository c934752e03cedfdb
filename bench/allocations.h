// Heap allocations made so far by the benchmark binary (operator new and
// Bullet's allocator), counted by the hooks in physics_bench.cpp.
#pragma once

#include <cstddef>

namespace bench {
std::size_t allocations();
}
