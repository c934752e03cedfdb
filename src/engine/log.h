// The engine log: every line in order, copied to the sinks the program sets.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    void write(std::string line);
    // Every line written since the engine started (or since clear()).
    const std::vector<std::string>& lines() const { return lines_; }
    // True when some line equals `line` exactly.
    bool contains(std::string_view line) const;
    // How many lines start with `prefix`.
    std::size_t countStartingWith(std::string_view prefix) const;
    void clear() { lines_.clear(); }

    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

private:
    std::vector<std::string> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
};

}  // namespace eng
