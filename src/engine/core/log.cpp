/*
 * Makes text printable by escaping its control characters, and passes each written line to the
 * registered sinks before optionally storing it for later searches.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace eng {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Bytes from 0x80 up, as in UTF-8 text, would be negative where char is signed and pass
        // the < 0x20 test; as unsigned they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

void Log::write(std::string line) {
    for (auto& [id, sink] : sinks_) sink(line);
    // Moving comes last because the sinks above still read the line.
    if (keep_) lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t Log::countStartingWith(std::string_view prefix) const {
    return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

int Log::addSink(Sink sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Log::removeSink(int id) {
    // An unknown id removes nothing.
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

}  // namespace eng
