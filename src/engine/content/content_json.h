// Reading one content file's text as JSON, with the limits a content file
// keeps: nesting at most kMaxJsonDepth deep, each key once per object, every
// number within a double. Comments (// and /* */) are allowed. Internal to
// the content loader.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Deep enough for any hand-written file, shallow enough that reading a file
// never nears the limits of the stack.
inline constexpr int kMaxJsonDepth = 128;

struct JsonProblem {
    std::string pointer;  // where the file breaks a limit ("" for the whole file)
    std::string reason;
};

// Parses `text` into `out`; false with the problem (the pointer and the
// reason, or the line and column of malformed JSON) when it cannot.
bool readContentJson(const std::string& text, nlohmann::ordered_json& out, JsonProblem& problem);

// A key as one token of a JSON pointer ('~' and '/' escaped).
std::string pointerToken(std::string_view key);

}  // namespace eng
