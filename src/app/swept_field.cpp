/*
 * Splits a `--set` text into its field and the numbers to try, and writes a number back as `--set`
 * text. parseSwept tests for a range first, then for a list, and hands anything else back empty as
 * a plain setting. setText goes through valueText, so a value reaches a batch rounded as it is
 * printed.
 */
#include "app/swept_field.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {

namespace {

std::optional<double> numberIn(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", hence the test for a finite number.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string valueText(double value) {
    // The bound keeps the cast within long long. Other values keep 7 significant digits: 1/3
    // becomes 0.3333333.
    if (value == std::round(value) && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    std::ostringstream s;
    s.precision(7);
    s << value;
    return s.str();
}

std::string SweptField::setText(double value) const { return field + "=" + valueText(value); }

SweptParse parseSwept(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return {};
    const std::string field = text.substr(0, eq);
    const std::string_view value = std::string_view(text).substr(eq + 1);
    auto refuse = [&](const std::string& why) { return SweptParse{std::nullopt, "--set " + text + ": " + why}; };
    SweptField f{field, 0, 0, {}};
    if (const auto dots = value.find(".."); dots != std::string_view::npos) {
        const auto slash = value.find('/', dots);
        const auto low = numberIn(value.substr(0, dots));
        // For 10..40/7, dots is 2 and slash 6, so the upper end is the 2 characters from 4.
        const auto high = numberIn(value.substr(dots + 2, slash == std::string_view::npos ? slash : slash - dots - 2));
        if (!low || !high) return refuse("a range wants LOW..HIGH or LOW..HIGH/COUNT with numbers");
        if (*low == *high) return refuse("a range wants two different ends");
        f.low = *low;
        f.high = *high;
        if (slash != std::string_view::npos) {
            const auto count = numberIn(value.substr(slash + 1));
            if (!count || *count < 2 || *count != std::round(*count) || *count > 1000)
                return refuse("a range's COUNT wants a whole number from 2 to 1000");
            const int n = static_cast<int>(*count);
            // A count of at least 2 keeps n - 1 above zero; 10..40/7 steps by 30 / 6 = 5.
            for (int i = 0; i < n; ++i) f.values.push_back(*low + (*high - *low) * i / (n - 1));
        }
        return {f, std::nullopt};
    }
    if (value.starts_with('[') || value.find(',') == std::string_view::npos) return {};
    // The <= lets a trailing comma produce an empty last item, which numberIn refuses: "10,15," is
    // an error.
    for (std::size_t at = 0; at <= value.size();) {
        const auto comma = std::min(value.find(',', at), value.size());
        const auto v = numberIn(value.substr(at, comma - at));
        if (!v) return refuse("a list wants numbers between its commas");
        f.values.push_back(*v);
        at = comma + 1;
    }
    f.low = f.values.front();
    f.high = f.values.back();
    return {f, std::nullopt};
}

}  // namespace app
