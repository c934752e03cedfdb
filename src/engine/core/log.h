// The engine log: every line in order, copied to the sinks the program sets.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// `text` with its control characters written out ("\t", "\n", "\x1b"), for
// a message that quotes bytes from outside: a file's, an argument's.
std::string printable(std::string_view text);

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    void write(std::string line);
    // Whether lines() keeps what is written: yes by default, for tests; a
    // program that only needs its sinks turns it off, so a long run's memory
    // stays flat.
    void keepLines(bool keep) { keep_ = keep; }
    // Every line written since the engine started (or since clear()) while kept.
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
    bool keep_ = true;
};

}  // namespace eng
