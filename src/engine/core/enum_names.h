// The names a content file uses for the values of an enumeration.
//
// Declare them beside the enumeration, as a function found by argument
// lookup, and a field of that type can be set by name:
//   inline std::span<const eng::EnumName> enumNames(ZoomingGun) {
//       static constexpr eng::EnumName names[] = {{"None", 0}, {"Simple", 1}, {"Scope", 2}};
//       return names;
//   }
#pragma once

#include <cstdint>
#include <span>

namespace eng {

struct EnumName {
    const char* name;
    std::int64_t value;
};

}  // namespace eng
