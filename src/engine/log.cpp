/*
 * Passes each line to the sinks, then stores it for later searches.
 */
#include "engine/log.h"

#include <algorithm>

namespace eng {

void Log::write(std::string line) {
    // Runs before the move below empties line. A sink must not add or remove sinks here, as that
    // would invalidate the loop.
    for (auto& [id, sink] : sinks_) sink(line);
    lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t Log::countStartingWith(std::string_view prefix) const {
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const std::string& l) { return l.starts_with(prefix); });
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
