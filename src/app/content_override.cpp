/*
 * Splits the text of a --set into its four parts, joins them again for messages, and checks the
 * class and field against a registry. Both checks return the reason as text, so a filled optional
 * means refusal.
 */
#include "app/content_override.h"

#include "engine/content/component_registry.h"

namespace app {

std::string overrideText(const ContentOverride& o) {
    return o.templateName + ":" + o.className + "." + o.field + "=" + o.valueText;
}

std::optional<std::string> parseOverride(std::string_view text, ContentOverride& out) {
    const auto eq = text.find('=');
    // Colon and dot are sought before the first '=', so the value may hold all three characters.
    // In weapons/rifle:ScriptWeapon.damage=40 the colon is at 13, the dot at 26 and the '=' at 33,
    // which makes the class 26 - 13 - 1 = 12 characters long.
    const auto colon = text.substr(0, eq).find(':');
    const auto dot = colon == std::string_view::npos ? colon : text.substr(0, eq).find('.', colon);
    if (eq == std::string_view::npos || colon == std::string_view::npos || dot == std::string_view::npos ||
        colon == 0 || dot == colon + 1 || eq == dot + 1 || eq + 1 == text.size())
        return "--set wants TEMPLATE:CLASS.field=VALUE (weapons/rifle:ScriptWeapon.damage=40), not '" +
               std::string(text) + "'";
    // Written after the tests for empty parts, so a refusal leaves `out` as it was.
    out = {std::string(text.substr(0, colon)), std::string(text.substr(colon + 1, dot - colon - 1)),
           std::string(text.substr(dot + 1, eq - dot - 1)), std::string(text.substr(eq + 1))};
    return std::nullopt;
}

std::optional<std::string> checkOverride(const eng::ComponentRegistry& registry, const ContentOverride& o) {
    const std::string at = "--set " + overrideText(o) + ": ";
    const eng::ComponentClass* c = registry.find(o.className);
    if (!c) return at + "unknown class \"" + o.className + "\"";
    std::string names;
    for (const auto& f : c->fields().fields()) {
        if (f.name == o.field) return std::nullopt;
        names += (names.empty() ? "" : ", ") + f.name;
    }
    return at + o.className + " has no field \"" + o.field + "\"; its fields: " + names;
}

}  // namespace app
