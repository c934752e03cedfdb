/*
 * Turns a submitted console line into an action on the game and a coloured line of output.
 * Submitting either field copies both texts into the display, whose ChangeValueCommand starts
 * runCommand; that routine looks the name up, acts through the display's handles and pushes its
 * result into the display's entries. Control comes back at the routine's first wait, so
 * ChangeValueCommand prints and clears those entries in the same call.
 */
#include "flow/console.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "combat/manager_score.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/hud_manager.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"
#include "weapons/script_weapon.h"
#include "weapons/throwables.h"
#include "weapons/weapons_player.h"

namespace {

// The values are positions in the display's variable list, so their order must follow the names
// stored in content. kCommandCount, 15, bounds the lookup and must stay last.
enum Command : int {
    kBulletSpeed = 0,
    kExit,
    kFantastic,
    kFastest,
    kAmmo,
    kFrameRate,
    kTimeScale,
    kGrenades,
    kClaymore,
    kSticky,
    kCash,
    kSuicide,
    kList,
    kHealth,
    kClear,
    kCommandCount
};

constexpr int kMaxWaiting = 50;

// A number of type T, as the console reads its argument: surrounding spaces
// allowed, finite only.
template <class T>
std::optional<T> parseAs(std::string_view a) {
    // std::from_chars skips no leading space and takes no plus sign, so both are stripped first: "
    // +2.5 " becomes "2.5". A blank argument is refused here, before substr would be given npos.
    const auto first = a.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    a = a.substr(first, a.find_last_not_of(" \t") - first + 1);
    // The a[1] test keeps "+-5" whole, so that it fails as a number instead of being read as -5.
    if (a.size() > 1 && a[0] == '+' && a[1] != '-') a.remove_prefix(1);
    T v = 0;
    const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
    // Requiring end at the last character refuses "12abc", of which from_chars would read 12.
    // isfinite is needed too because "inf" and "nan" parse without an error.
    if (ec != std::errc{} || end != a.data() + a.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<float> parse(std::string_view a) { return parseAs<float>(a); }

// A time scale past the largest the frame keeps up with, even one beyond a
// float: the console says so rather than ignore it.
bool pastLargestTimeScale(std::string_view a) {
    // Read as a double because 1e300 overflows the float parse and would look like plain text. A
    // number beyond a double as well, such as 1e400, gives false.
    const std::optional<double> wide = parseAs<double>(a);
    return wide && *wide > eng::kMaxTimeScale;
}

// Truncated toward zero, held in the int range.
int whole(float v) {
    constexpr float kMax = 2147483520.f;  // the largest float below 2^31
    // Converting a float outside the int range is undefined behaviour, hence the clamp before the
    // cast: 1e10 gives 2147483520, and -2.9 gives -2.
    return static_cast<int>(std::fmax(-kMax, std::fmin(v, kMax)));
}

// Index of the first name equal to `c`, or -1.
int commandIndex(const std::vector<std::string>& names, const std::string& c) {
    const int n = std::min(static_cast<int>(names.size()), static_cast<int>(kCommandCount));
    for (int i = 0; i < n; ++i)
        if (names[static_cast<std::size_t>(i)] == c) return i;
    return -1;
}

ScriptWeapon* currentWeapon(const HUDManager& hud) {
    const WeaponsPlayer* inventory = hud.ManagerWeapon.get();
    if (!inventory || inventory->currentWeapon < 0) return nullptr;
    const auto slot = static_cast<std::size_t>(inventory->currentWeapon);
    if (slot >= inventory->weaponsInUse.size() || !inventory->weaponsInUse[slot]) return nullptr;
    return inventory->weaponsInUse[slot]->weapon.get();
}

HealthControllerPlayer* playerHealth(const HUDManager& hud) {
    const PlayerController* player = hud.Player.get();
    return player ? player->getComponent<HealthControllerPlayer>() : nullptr;
}

}  // namespace

namespace console {

std::string formatEntry(const ConsoleEntryFps& e) {
    return "<color=green>" + e.text + "</color><color=yellow>" + e.text2 + "</color> <color=cyan>" + e.note +
           "</color>\n";
}

// Name and argument are taken by value because CloseConsole clears the display's own strings while
// the routine runs, and because a coroutine would keep a reference past the caller's scope. hud
// can be a reference since the display hosts the routine.
eng::Routine runCommand(HUDManager& hud, std::string c, std::string a) {
    ConsoleEntryFps e{c, "", ""};
    std::vector<ConsoleEntryFps>& entries = hud.entries;
    const std::optional<float> v = parse(a);
    bool unknown = false;
    const int index = commandIndex(hud.variable, c);
    switch (index) {
        case kBulletSpeed:
            if (v) {
                if (ScriptWeapon* w = currentWeapon(hud)) w->bulletSpeed = *v;
                e.note = "- speed changed to";
                e.text2 = eng::formatFloat(*v);
            }
            entries.push_back(e);
            break;
        case kExit:
            hud.engine().quit();
            hud.engine().log("exit");
            break;
        case kFantastic:
        case kFastest:
            e.note = " -  changed to ";
            e.text2 = index == kFantastic ? "Fantastic" : "Fastest";
            entries.push_back(e);
            break;
        case kAmmo:
            if (v)
                if (ScriptWeapon* w = currentWeapon(hud)) w->numberOfClips = whole(*v);
            break;
        case kFrameRate:
            if (!v) break;
            hud.engine().time().targetFrameRate = whole(*v);
            e.note = " - max frame rate set to ";
            e.text2 = eng::formatFloat(*v);
            entries.push_back(e);
            break;
        case kTimeScale:
            // Checked before v, since a value such as 1e300 leaves v empty and would otherwise be
            // dropped in silence.
            if (pastLargestTimeScale(a)) {
                e.note = " - is above the largest TimeScale, " + eng::formatFloat(eng::kMaxTimeScale);
                e.text2 = a;
                entries.push_back(e);
                break;
            }
            if (!v || *v < 0) break;
            hud.engine().time().timeScale = *v;
            e.note = " - TimeScale set to ";
            e.text2 = eng::formatFloat(*v);
            entries.push_back(e);
            hud.CloseConsole();
            break;
        case kGrenades:
        case kClaymore:
        case kSticky:
            if (ScriptExplosives* x = hud.Explosives.get()) {
                x->explType = index == kGrenades   ? Exposives::GRENADES
                              : index == kClaymore ? Exposives::CLAYMORE
                                                   : Exposives::STICKY;
                x->grenadeCount = 3;
            }
            e.note = index == kSticky ? " - Explosives changed to Sticky " : " - Explosives changed to ";
            e.text2 = index == kGrenades ? "Grenades" : index == kClaymore ? "Claymore" : "Sticky";
            entries.push_back(e);
            break;
        case kCash:
            if (!v) break;
            if (ManagerScore* score = hud.ScoreManager.get()) score->addScore(whole(*v));
            e.note = " Cash + ";
            e.text2 = eng::formatFloat(*v);
            entries.push_back(e);
            break;
        case kSuicide:
            if (HealthControllerPlayer* health = playerHealth(hud)) health->ApplyDamage(500);
            break;
        case kList:
            entries.push_back({"List of available commands:", "", ""});
            for (std::size_t k = 0; k + 1 < hud.variable.size(); ++k)
                entries.push_back({"", std::to_string(k) + ":  " + hud.variable[k], ""});
            break;
        case kHealth:
            if (!v) break;
            if (HealthControllerPlayer* health = playerHealth(hud)) health->hitPoints = health->maximumHitPoints = *v;
            break;
        case kClear:
            if (hud.OutputText) hud.OutputText->text.clear();
            break;
        default:
            e.note = " - is not recognized command";
            entries.push_back(e);
            unknown = true;
            break;
    }
    if (unknown) co_await eng::nextFrame();
    if (entries.size() > static_cast<std::size_t>(kMaxWaiting)) entries.erase(entries.begin());
    co_await eng::seconds(1);
}

}  // namespace console

// --- The display's console operations ---------------------------------------------------------------

void HUDManager::ChangeValueCommand() {
    // The command runs up to its first co_await inside this call, so its entries are complete when
    // the loop below reads them.
    startRoutine(console::runCommand(*this, inputField, value));
    for (const ConsoleEntryFps& e : entries) {
        std::string line = console::formatEntry(e);
        if (OutputText) OutputText->text += line;
        // formatEntry always ends in a line break, so the string is never empty here. The
        // on-screen text keeps the break, the log copy drops it.
        line.pop_back();
        engine().log(std::move(line));
    }
    entries.clear();
}

void HUDManager::CloseConsole() {
    inputField.clear();
    value.clear();
    if (clearTextFromConsole) entries = {};
}

// --- The input fields ---------------------------------------------------------------------------------

void ConsoleInputSubmit::onFirstFrame() { HUD = engine().findComponent<HUDManager>(); }

// Returns false only when the base field refuses the submit, in which case no command runs. True
// without a display means that the submit was taken, not that a command ran.
bool ConsoleInputSubmit::submit() {
    if (!UiInputField::submit()) return false;
    HUDManager* hud = HUD.get();
    if (!hud) return true;
    // The typed text is what runs: the fields are read here, at the submit.
    if (const eng::UiInputField* command = hud->Command_Input.get()) hud->inputField = command->text;
    if (const eng::UiInputField* argument = hud->Value_Input.get()) hud->value = argument->text;
    hud->ChangeValueCommand();
    return true;
}

void ConsoleInputSubmit::fields(eng::FieldTable& t) {
    eng::UiInputField::fields(t);
    t.field<&ConsoleInputSubmit::HUD>("HUD");
}
