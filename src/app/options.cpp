#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace app {

OptionParser& OptionParser::flag(std::string name, bool& target, std::string help) {
    return add({std::move(name), {}, std::move(help), {}, [&target](std::string_view) {
                    target = true;
                    return Fit::Stored;
                }});
}

OptionParser& OptionParser::text(std::string name, std::string& target, std::string valueName, std::string help) {
    return add({std::move(name), std::move(valueName), std::move(help), "a value", [&target](std::string_view v) {
                    target = std::string(v);
                    return Fit::Stored;
                }});
}

OptionParser& OptionParser::list(std::string name, std::vector<std::string>& target, std::string valueName,
                                 std::string help) {
    return add({std::move(name), std::move(valueName), std::move(help), "a value", [&target](std::string_view v) {
                    target.emplace_back(v);
                    return Fit::Stored;
                }});
}

OptionParser& OptionParser::path(std::string name, std::string& target, std::string valueName, std::string help) {
    return add({std::move(name), std::move(valueName), std::move(help), "a file path", [&target](std::string_view v) {
                    if (v.empty()) return Fit::Unfit;
                    target = std::string(v);
                    return Fit::Stored;
                }});
}

OptionParser& OptionParser::argument(std::string& target, std::string valueName, std::string help) {
    return add({{}, std::move(valueName), std::move(help), "a value", [&target](std::string_view v) {
                    target = std::string(v);
                    return Fit::Stored;
                }});
}

std::string OptionParser::numberProblem(std::string_view value, bool whole) {
    const std::string quoted = "'" + eng::printable(value) + "'";
    if (value.empty()) return "the value is empty";
    double v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (end != value.data() + value.size() || (ec != std::errc{} && ec != std::errc::result_out_of_range))
        return quoted + " is not a number";
    if (!std::isfinite(v)) return quoted + " is not a finite number";
    if (v < 0) return quoted + " is negative";
    if (whole && v != std::floor(v)) return quoted + " is not a whole number";
    if (whole && value.find_first_not_of("+0123456789") != std::string_view::npos)
        return quoted + " is not written in digits";
    if (v == 0) return quoted + " is not above 0";
    return quoted + " does not fit";
}

OptionParser& OptionParser::note(std::string text) {
    notes_.push_back(std::move(text));
    return *this;
}

OptionParser& OptionParser::add(Option option) {
    options_.push_back(std::move(option));
    return *this;
}

void OptionParser::fail(const std::string& reason) const { throw UsageError(command_ + ": " + reason); }

std::optional<int> OptionParser::parseForCommand(std::span<const std::string_view> args, std::ostream& out,
                                                 std::ostream& err) const {
    try {
        if (parse(args)) return std::nullopt;
        out << help();
        return 0;
    } catch (const UsageError& e) {
        err << e.what() << '\n' << usage() << '\n';
        return kUsageExit;
    }
}

bool OptionParser::parse(std::span<const std::string_view> args) const {
    bool takenPlain = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") return false;
        if (!arg.starts_with("-")) {
            auto plain = std::find_if(options_.begin(), options_.end(), [](const Option& o) { return o.name.empty(); });
            if (plain == options_.end() || takenPlain) fail("unexpected argument '" + eng::printable(arg) + "'");
            takenPlain = true;
            plain->set(arg);
            continue;
        }

        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        auto it = std::find_if(options_.begin(), options_.end(),
                               [&](const Option& o) { return !o.name.empty() && o.name == name; });
        if (it == options_.end()) fail("unknown option '" + eng::printable(name) + "'");

        if (it->valueName.empty()) {
            if (inlineValue) fail(it->name + " takes no value");
        } else if (!inlineValue) {
            if (i + 1 == args.size()) fail(it->name + " needs a value " + it->valueName);
            value = args[++i];
        }
        switch (it->set(value)) {
            case Fit::Stored: break;
            case Fit::Unfit:
                fail(it->name + " wants " + it->wants +
                     (it->problem ? ": " + it->problem(value) : ", not '" + eng::printable(value) + "'"));
            case Fit::TooLarge:
                fail(it->name + " " + eng::printable(value) +
                     (value.starts_with('-') ? " is too small" : " is too large"));
        }
    }
    return true;
}

std::string OptionParser::label(const Option& o) {
    if (o.name.empty()) return o.valueName;
    return o.name + (o.valueName.empty() ? "" : " " + o.valueName);
}

std::string OptionParser::usage() const {
    std::string s = "usage: " + command_;
    for (const Option& o : options_) s += " [" + label(o) + "]";
    return s;
}

std::string OptionParser::help() const {
    std::vector<std::string> left;
    std::size_t width = 0;
    for (const Option& o : options_) {
        left.push_back(label(o));
        width = std::max(width, left.back().size());
    }
    std::string s = usage() + "\n";
    for (std::size_t i = 0; i < options_.size(); ++i)
        s += "  " + left[i] + std::string(width - left[i].size() + 2, ' ') + options_[i].help + "\n";
    // Notes wrap at spaces to fit a terminal.
    constexpr std::size_t kWidth = 100;
    for (const std::string& n : notes_) {
        s += "\n";
        std::size_t column = 0;
        for (std::size_t at = 0; at < n.size();) {
            const std::size_t end = std::min(n.find(' ', at), n.size());
            const std::size_t word = end - at;
            if (column > 0 && column + 1 + word > kWidth) {
                s += "\n";
                column = 0;
            } else if (column > 0) {
                s += " ";
                ++column;
            }
            s.append(n, at, word);
            column += word;
            at = end + 1;
        }
        s += "\n";
    }
    return s;
}

}  // namespace app
