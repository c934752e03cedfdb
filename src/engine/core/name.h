// Interned strings for message names, operation names, tags and axis names.
//
// Interning happens once, when a Name is made from text; comparing and
// hashing a Name is an integer operation. Keep Names for hot paths in
// statics (`static const Name kApplyDamage{"ApplyDamage"};`).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Name {
public:
    Name() = default;  // the empty name, id 0
    Name(std::string_view text);
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    std::uint32_t id() const { return id_; }
    const std::string& str() const;
    bool empty() const { return id_ == 0; }
    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator<(Name a, Name b) { return a.id_ < b.id_; }

private:
    std::uint32_t id_ = 0;
};

}  // namespace eng

template <>
struct std::hash<eng::Name> {
    std::size_t operator()(eng::Name n) const noexcept { return n.id(); }
};
