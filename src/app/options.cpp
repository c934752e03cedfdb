#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace app {

namespace {

// Asked for with --help or -h: the arguments after it are not read.
struct HelpAsked {};

// CLI11 reads "--name=" as "--name" alone, which takes the next argument,
// and "--flag={}" as the bare flag. No argument holds a NUL, so one put
// after the '=' marks a value written there; the options take it out.
constexpr char kWrittenAfterEquals = '\0';

[[noreturn]] void fail(const CLI::App& app, const std::string& reason) {
    throw UsageError(app.get_name() + ": " + reason);
}

// CLI11 keeps what it does not know (unknown options and stray arguments)
// in order and reads the options as they come, so the first one left over
// is the first fault of the arguments read so far: refused here before
// each option's own value.
void refuseLeftOver(const CLI::App& app) {
    const std::vector<std::string> left = app.remaining();
    if (left.empty()) return;
    const std::string& arg = left.front();
    if (arg == "--help" || arg == "-h") throw HelpAsked{};
    if (!arg.starts_with('-')) fail(app, "unexpected argument '" + eng::printable(arg) + "'");
    fail(app, "unknown option '" + eng::printable(arg.substr(0, arg.find('='))) + "'");
}

// One that looks like an option is not a plain argument: it is left over,
// to be refused in turn.
CLI::Validator notAnOption() {
    return CLI::Validator([](std::string& v) { return v.starts_with('-') ? "an option" : ""; }, "");
}

// The options the help shows: all but the plain arguments the usage names with the command.
std::vector<const CLI::Option*> shown(const CLI::App& app) {
    return app.get_options([](const CLI::Option* o) { return !o->get_group().empty(); });
}

// "--seed N", or "DIR" for the plain argument.
std::string labelOf(const CLI::Option& o) {
    if (o.get_positional()) return o.get_name(true);
    return o.get_type_name().empty() ? o.get_name() : o.get_name() + " " + o.get_type_name();
}

// The program's own help: the usage line, one aligned line per option, then
// the notes (the footer, one paragraph a line) wrapped to fit a terminal.
class Help : public CLI::FormatterBase {
public:
    static std::string usage(const CLI::App& app) {
        std::string s = "usage: " + app.get_name();
        for (const CLI::Option* o : shown(app)) s += " [" + labelOf(*o) + "]";
        return s;
    }

    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::size_t width = 0;
        for (const CLI::Option* o : shown(*app)) width = std::max(width, labelOf(*o).size());
        std::string s = usage(*app) + "\n";
        for (const CLI::Option* o : shown(*app)) {
            const std::string left = labelOf(*o);
            s += "  " + left + std::string(width - left.size() + 2, ' ') + o->get_description() + "\n";
        }
        const std::string& notes = app->get_footer();
        for (std::size_t at = 0; at < notes.size();) {
            const std::size_t end = std::min(notes.find('\n', at), notes.size());
            s += "\n" + wrapped(std::string_view(notes).substr(at, end - at)) + "\n";
            at = end + 1;
        }
        return s;
    }

private:
    static std::string wrapped(std::string_view note) {
        constexpr std::size_t kWidth = 100;
        std::string s;
        std::size_t column = 0;
        for (std::size_t at = 0; at < note.size();) {
            const std::size_t end = std::min(note.find(' ', at), note.size());
            const std::size_t word = end - at;
            if (column > 0 && column + 1 + word > kWidth) {
                s += "\n";
                column = 0;
            } else if (column > 0) {
                s += " ";
                ++column;
            }
            s.append(note, at, word);
            column += word;
            at = end + 1;
        }
        return s;
    }
};

}  // namespace

OptionParser::OptionParser(std::string command) : app_(std::make_unique<CLI::App>("", std::move(command))) {
    app_->set_help_flag();  // --help and -h are left over and seen in order, as the faults are
    app_->allow_extras();
    app_->validate_positionals();
    app_->formatter(std::make_shared<Help>());
}

OptionParser::OptionParser(OptionParser&&) noexcept = default;
OptionParser::~OptionParser() = default;

OptionParser& OptionParser::flag(std::string name, bool& target, std::string help) {
    app_->add_flag(name)
        ->description(std::move(help))
        ->trigger_on_parse()
        ->each([&app = *app_, name, &target](const std::string& v) {
            refuseLeftOver(app);
            if (v != "true") fail(app, name + " takes no value");
            target = true;
        });
    return *this;
}

OptionParser& OptionParser::text(std::string name, std::string& target, std::string valueName, std::string help) {
    return add(name, valueName, std::move(help), {"a value", [&target](std::string_view v) {
                                                      target = std::string(v);
                                                      return Fit::Stored;
                                                  }});
}

OptionParser& OptionParser::list(std::string name, std::vector<std::string>& target, std::string valueName,
                                 std::string help) {
    return add(name, valueName, std::move(help), {"a value", [&target](std::string_view v) {
                                                      target.emplace_back(v);
                                                      return Fit::Stored;
                                                  }});
}

OptionParser& OptionParser::path(std::string name, std::string& target, std::string valueName, std::string help) {
    return add(name, valueName, std::move(help), {"a file path", [&target](std::string_view v) {
                                                      if (v.empty()) return Fit::Unfit;
                                                      target = std::string(v);
                                                      return Fit::Stored;
                                                  }});
}

OptionParser& OptionParser::argument(std::string& target, std::string valueName, std::string help) {
    app_->add_option(valueName, target, std::move(help))->check(notAnOption());
    return *this;
}

OptionParser& OptionParser::arguments(std::vector<std::string>& target) {
    app_->add_option("arguments", target)->check(notAnOption())->group("");
    return *this;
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
    const std::string& notes = app_->get_footer();
    app_->footer(notes.empty() ? std::move(text) : notes + "\n" + text);
    return *this;
}

OptionParser& OptionParser::add(const std::string& name, const std::string& valueName, std::string help,
                                Reader reader) {
    app_->add_option(name)
        ->description(std::move(help))
        ->type_name(valueName)
        ->trigger_on_parse()
        ->each([&app = *app_, name, reader = std::move(reader)](std::string value) {
            refuseLeftOver(app);
            std::erase(value, kWrittenAfterEquals);
            switch (reader.set(value)) {
                case Fit::Stored: break;
                case Fit::Unfit:
                    fail(app,
                         name + " wants " + reader.wants +
                             (reader.problem ? ": " + reader.problem(value) : ", not '" + eng::printable(value) + "'"));
                case Fit::TooLarge:
                    fail(app, name + " " + eng::printable(value) +
                                  (value.starts_with('-') ? " is too small" : " is too large"));
            }
        });
    return *this;
}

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
    // CLI11 takes the arguments from the back.
    std::vector<std::string> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
        std::string arg(*it);
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos)
            arg.insert(equals + 1, 1, kWrittenAfterEquals);
        reversed.push_back(std::move(arg));
    }
    try {
        try {
            app_->parse(reversed);
        } catch (const CLI::ArgumentMismatch&) {
            // An option takes the argument after it whatever it is, so only the last one can lack its value.
            refuseLeftOver(*app_);
            const CLI::Option* o = app_->get_option_no_throw(std::string(args.back()));
            if (!o) throw;
            fail(*app_, o->get_name() + " needs a value " + o->get_type_name());
        }
        refuseLeftOver(*app_);
    } catch (const HelpAsked&) {
        return false;
    }
    return true;
}

std::string OptionParser::usage() const { return Help::usage(*app_); }

std::string OptionParser::help() const { return app_->help(); }

}  // namespace app
