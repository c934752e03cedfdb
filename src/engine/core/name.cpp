/*
 * Gives equal texts the same id through one process-wide table, and turns an id back into its text
 * by index.
 */
#include "engine/core/name.h"

#include <deque>
#include <unordered_map>

namespace eng {

namespace {
struct Registry {
    std::unordered_map<std::string_view, std::uint32_t> ids;
    // Slot 0 holds the empty text, so the first interned name gets id 1.
    std::deque<std::string> texts{std::string()};  // deque: stable addresses for the views
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Name::Name(std::string_view text) {
    if (text.empty()) return;
    Registry& r = registry();
    auto it = r.ids.find(text);
    if (it != r.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(r.texts.size());
    r.texts.emplace_back(text);
    // The key must view the stored copy, since the caller's text may not last.
    r.ids.emplace(r.texts.back(), id_);
}

const std::string& Name::str() const { return registry().texts[id_]; }

}  // namespace eng
