// A `--set` whose value is a range or a list: the field a sweep or a tune
// varies, and the `--set` texts of its values.
//
//   weapons/rifle:ScriptWeapon.damage=10..40/7   seven values, 10 to 40 evenly
//   weapons/rifle:ScriptWeapon.damage=10..40     a range with no count (tune)
//   weapons/rifle:ScriptWeapon.damage=10,15,25   a list
//
// A value that is neither (`=40`, `=[1, 2]`) is a plain `--set`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct SweptField {
    std::string field;           // "weapons/rifle:ScriptWeapon.damage"
    double low = 0, high = 0;    // the range's ends; the list's first and last
    std::vector<double> values;  // in order; empty for a range with no count
    // The `--set` that gives the field `value`.
    std::string setText(double value) const;
};

// Reads a `--set`'s text. Empty when it is a plain `--set`; the reason when
// it is a range or list that does not fit (fewer than two values, a count
// below 2, a bound that is not a number).
struct SweptParse {
    std::optional<SweptField> field;
    std::optional<std::string> why;
};
SweptParse parseSwept(const std::string& text);

// A value as a content file writes it: "12.5", "10".
std::string valueText(double value);

}  // namespace app
