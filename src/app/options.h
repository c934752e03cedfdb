// The options of one subcommand, declared to CLI11 in the program's own
// words: the table a command reads, its help and its refusals.
//
//   bool quiet = false;
//   std::uint64_t seed = 1;
//   OptionParser options("shooter range");
//   options.number("--seed", seed, "N", "seed of the random generator")
//          .flag("--quiet", quiet, "print only the summary");
//   if (!options.parse(args)) { out << options.help(); return 0; }
//
// Options are written `--name value` or `--name=value`; a flag takes no
// value. A later option of the same name overrides an earlier one (a list
// option keeps them all). The arguments are read in order, and the first
// fault throws UsageError: an unknown option, a missing value, an empty
// path, a malformed number, one out of its type's range ("too large") or a
// stray argument; the program prints it with the usage and exits with 2.
#pragma once

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// The exit code of a command line that does not fit.
inline constexpr int kUsageExit = 2;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OptionParser {
public:
    // `command` as the usage shows it: "shooter range".
    explicit OptionParser(std::string command);
    OptionParser(OptionParser&&) noexcept;
    ~OptionParser();

    // A switch that takes no value: present means true.
    OptionParser& flag(std::string name, bool& target, std::string help);
    // Any text.
    OptionParser& text(std::string name, std::string& target, std::string valueName, std::string help);
    // Any text, each time the option is given: the values in order.
    OptionParser& list(std::string name, std::vector<std::string>& target, std::string valueName, std::string help);
    // A file path: any text but the empty one, which names no file.
    OptionParser& path(std::string name, std::string& target, std::string valueName, std::string help);
    // One optional argument that is not an option, written anywhere among
    // them: `shooter check [DIR]`. A second one is a stray argument.
    OptionParser& argument(std::string& target, std::string valueName, std::string help);
    // Any number of arguments that are not options, written anywhere among
    // them, in order; the usage names them with the command ("shooter batch
    // merge FILE...").
    OptionParser& arguments(std::vector<std::string>& target);
    // A number of type T (integer or floating point); integers take no sign
    // when T is unsigned, floating point numbers must be finite. An optional
    // target stays empty unless the option is given.
    template <class T>
    OptionParser& number(std::string name, T& target, std::string valueName, std::string help);
    template <class T>
    OptionParser& number(std::string name, std::optional<T>& target, std::string valueName, std::string help);
    // As number, and greater than zero.
    template <class T>
    OptionParser& positive(std::string name, T& target, std::string valueName, std::string help);
    // A paragraph the help shows after the options.
    OptionParser& note(std::string text);

    // Reads the arguments after the subcommand into the targets. Returns
    // false when they ask for help ("--help" or "-h") instead.
    bool parse(std::span<const std::string_view> args) const;
    // As parse, for a command: prints the help when asked (exit 0) or the
    // reason and the usage line for bad arguments (exit 2). Empty when the
    // command should run.
    std::optional<int> parseForCommand(std::span<const std::string_view> args, std::ostream& out,
                                       std::ostream& err) const;

    // "usage: shooter range [--seed N] [--quiet]"
    std::string usage() const;
    // The usage and one line per option.
    std::string help() const;

private:
    enum class Fit { Stored, Unfit, TooLarge };
    // How an option reads its value.
    struct Reader {
        std::string wants;  // "a whole number", for the error
        // Stores the value; or says why it does not fit: Unfit for "wants
        // <wants>", TooLarge for a number beyond its type.
        std::function<Fit(std::string_view value)> set;
        // For a number: what is wrong with a value that does not fit
        // ("'-5' is negative"); without it the error quotes the value.
        std::string (*problem)(std::string_view value) = nullptr;
    };
    // Declares an option that takes a value to CLI11.
    OptionParser& add(const std::string& name, const std::string& valueName, std::string help, Reader reader);
    template <class T>
    static std::string wantsNumber() {
        return std::is_floating_point_v<T> ? "a number" : "a whole number";
    }
    // What is wrong with `value` as a number of the kind: not a number, not
    // finite, negative, not whole, or 0 where it must be above.
    static std::string numberProblem(std::string_view value, bool whole);
    template <class T>
    static std::string problemOf(std::string_view value) {
        return numberProblem(value, std::is_integral_v<T>);
    }
    template <class T, class Check, class Store>
    OptionParser& numberIf(std::string name, std::string valueName, std::string help, std::string wants, Check check,
                           Store store);

    // Holds the options, their value names and help, and the notes.
    std::unique_ptr<CLI::App> app_;
};

// --- Templates -------------------------------------------------------------

template <class T>
OptionParser& OptionParser::number(std::string name, T& target, std::string valueName, std::string help) {
    return numberIf<T>(
        std::move(name), std::move(valueName), std::move(help), wantsNumber<T>(), [](T) { return true; },
        [&target](T v) { target = v; });
}

template <class T>
OptionParser& OptionParser::number(std::string name, std::optional<T>& target, std::string valueName,
                                   std::string help) {
    return numberIf<T>(
        std::move(name), std::move(valueName), std::move(help), wantsNumber<T>(), [](T) { return true; },
        [&target](T v) { target = v; });
}

template <class T>
OptionParser& OptionParser::positive(std::string name, T& target, std::string valueName, std::string help) {
    return numberIf<T>(
        std::move(name), std::move(valueName), std::move(help), wantsNumber<T>() + " above 0",
        [](T v) { return v > 0; }, [&target](T v) { target = v; });
}

template <class T, class Check, class Store>
OptionParser& OptionParser::numberIf(std::string name, std::string valueName, std::string help, std::string wants,
                                     Check check, Store store) {
    static_assert(std::is_arithmetic_v<T>);
    return add(name, valueName, std::move(help),
               {std::move(wants),
                [check, store](std::string_view text) {
                    T value{};
                    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                    if (end != text.data() + text.size()) return Fit::Unfit;
                    if (ec == std::errc::result_out_of_range) return Fit::TooLarge;
                    if (ec != std::errc{}) return Fit::Unfit;
                    if constexpr (std::is_floating_point_v<T>)
                        if (!std::isfinite(value)) return Fit::Unfit;
                    if (!check(value)) return Fit::Unfit;
                    store(value);
                    return Fit::Stored;
                },
                &problemOf<T>});
}

}  // namespace app
