#include "app/content_override.h"

#include <array>
#include <charconv>
#include <cmath>
#include <variant>

#include "content/game_scene.h"
#include "content/game_scenes.h"
#include "content/weapon_rig.h"
#include "engine/engine.h"
#include "weapons/script_weapon.h"

namespace app {

std::string ContentOverride::text() const { return templateName + ":" + className + "." + field + "=" + valueText; }

std::optional<std::string> parseOverride(std::string_view text, ContentOverride& out) {
    const auto eq = text.find('=');
    const auto colon = text.substr(0, eq).find(':');
    const auto dot = colon == std::string_view::npos ? colon : text.substr(0, eq).find('.', colon);
    if (eq == std::string_view::npos || colon == std::string_view::npos || dot == std::string_view::npos || colon == 0 ||
        dot == colon + 1 || eq == dot + 1 || eq + 1 == text.size())
        return "--set wants TEMPLATE:CLASS.field=VALUE (weapons/rifle:ScriptWeapon.damage=40), not '" +
               std::string(text) + "'";
    out = {std::string(text.substr(0, colon)), std::string(text.substr(colon + 1, dot - colon - 1)),
           std::string(text.substr(dot + 1, eq - dot - 1)), std::string(text.substr(eq + 1))};
    return std::nullopt;
}

// --- Stand-in until the game's content comes from content files ---------------
// The guns are built in C++ (content/weapon_rig.h), so this knows their
// templates and the firearm's tunable fields by hand. With the content
// loader, the loader's field tables check and set every field of every
// template instead, and this section goes.

namespace {

using Member = std::variant<float ScriptWeapon::*, int ScriptWeapon::*, bool ScriptWeapon::*>;
struct FirearmField {
    const char* name;
    Member member;
};
constexpr std::array<FirearmField, 18> kFirearmFields{{
    {"autoReload", &ScriptWeapon::autoReload},       {"SGpelletsPerShot", &ScriptWeapon::SGpelletsPerShot},
    {"shotsPerBurst", &ScriptWeapon::shotsPerBurst}, {"burstTime", &ScriptWeapon::burstTime},
    {"maxPenetration", &ScriptWeapon::maxPenetration}, {"damage", &ScriptWeapon::damage},
    {"bulletSpeed", &ScriptWeapon::bulletSpeed},     {"fireRate", &ScriptWeapon::fireRate},
    {"force", &ScriptWeapon::force},                 {"bulletsPerClip", &ScriptWeapon::bulletsPerClip},
    {"numberOfClips", &ScriptWeapon::numberOfClips}, {"reloadTime", &ScriptWeapon::reloadTime},
    {"baseSpread", &ScriptWeapon::baseSpread},       {"hipMaxSpread", &ScriptWeapon::hipMaxSpread},
    {"aimMaxSpread", &ScriptWeapon::aimMaxSpread},   {"spreadIncrease", &ScriptWeapon::spreadIncrease},
    {"spreadDecrease", &ScriptWeapon::spreadDecrease}, {"canAim", &ScriptWeapon::canAim},
}};
constexpr const char* kFirearmClass = "ScriptWeapon";

struct GunTemplate {
    const char* name;
    content::RigWeapon weapon;
};
constexpr std::array<GunTemplate, 7> kGunTemplates{{{"weapons/hands", content::RigWeapon::Hands},
                                                    {"weapons/pistol", content::RigWeapon::Pistol},
                                                    {"weapons/rifle", content::RigWeapon::Rifle},
                                                    {"weapons/carbine", content::RigWeapon::Carbine},
                                                    {"weapons/shotgun", content::RigWeapon::Shotgun},
                                                    {"weapons/sniper", content::RigWeapon::Sniper},
                                                    {"weapons/launcher", content::RigWeapon::Launcher}}};

const GunTemplate* gunTemplate(std::string_view name) {
    for (const GunTemplate& g : kGunTemplates)
        if (name == g.name) return &g;
    return nullptr;
}

const FirearmField* firearmField(std::string_view name) {
    for (const FirearmField& f : kFirearmFields)
        if (name == f.name) return &f;
    return nullptr;
}

// The value as a content file's error shows it: a number or a bool as
// written, anything else in double quotes.
std::string describe(std::string_view v) {
    double d = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if ((ec == std::errc{} && end == v.data() + v.size()) || v == "true" || v == "false") return std::string(v);
    return "\"" + std::string(v) + "\"";
}

// The value read for the field's kind, or the reason it does not fit.
using Value = std::variant<float, int, bool>;
std::optional<std::string> readValue(const Member& member, std::string_view text, Value& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (std::holds_alternative<bool ScriptWeapon::*>(member)) {
        if (text != "true" && text != "false") return "wants true or false, not " + describe(text);
        out = text == "true";
    } else if (std::holds_alternative<int ScriptWeapon::*>(member)) {
        int v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc{} || end != last) return "wants a whole number, not " + describe(text);
        out = v;
    } else {
        float v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc{} || end != last || !std::isfinite(v)) return "wants a number, not " + describe(text);
        out = v;
    }
    return std::nullopt;
}

std::string listOf(auto const& table) {
    std::string s;
    for (const auto& t : table) s += (s.empty() ? "" : ", ") + std::string(t.name);
    return s;
}

}  // namespace

std::optional<std::string> checkOverride(const ContentOverride& o) {
    const std::string at = "--set " + o.text() + ": ";
    if (!gunTemplate(o.templateName))
        return at + "unknown template \"" + o.templateName + "\"; the templates that can be set: " +
               listOf(kGunTemplates);
    if (o.className != kFirearmClass)
        return at + o.templateName + " has no component \"" + o.className + "\" on its root; it has " + kFirearmClass;
    const FirearmField* f = firearmField(o.field);
    if (!f)
        return at + std::string(kFirearmClass) + " has no field \"" + o.field + "\"; its fields: " +
               listOf(kFirearmFields);
    Value v;
    if (auto why = readValue(f->member, o.valueText, v)) return at + *why;
    return std::nullopt;
}

void registerScenesWithOverrides(eng::Engine& engine, std::span<const ContentOverride> overrides) {
    content::registerGameScenes(engine);
    if (overrides.empty()) return;
    std::vector<ContentOverride> kept(overrides.begin(), overrides.end());
    engine.registerScene(content::kGameScene, "Game", [kept](eng::Engine& e) {
        const content::GameSceneSettings settings;
        content::buildGameScene(e, settings);
        for (const ContentOverride& o : kept) {
            const GunTemplate* g = gunTemplate(o.templateName);
            const FirearmField* f = firearmField(o.field);
            Value v;
            if (!g || !f || readValue(f->member, o.valueText, v)) continue;  // checked before the run
            const std::string name = content::rigWeaponName(g->weapon);
            for (const auto& object : e.allObjects()) {
                if (object->name() != name) continue;
                for (ScriptWeapon* w : object->getComponents<ScriptWeapon>())
                    std::visit([&](auto member) {
                        using T = std::remove_reference_t<decltype(w->*member)>;
                        w->*member = std::get<T>(v);
                    }, f->member);
            }
        }
    });
}

}  // namespace app
