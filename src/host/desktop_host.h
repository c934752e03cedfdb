// The host the command-line program runs with: there is no phone, so each
// request is written to the log ("Host request: ChaPing"), and a rewarded
// video counts as watched after `rewardDelay` seconds of real (unscaled)
// time, so a reward also comes while the game is paused. The reward then
// arrives inside a frame, from a routine on "AndroidObj", as the callback
// its route names ("Host callback: RewarGold to <object>"). Told to refuse
// rewards, it logs "Host refuses the reward of <request>" and sends nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "host/host_activity.h"

namespace eng {
class Engine;
}

namespace host {

// Which receiver answers a rewarded video, and on which scene object.
struct RewardRoute {
    std::string request;
    std::string object;
    std::string callback;
};

// The game's rewarded videos: the health and breath-heal rewards go to the
// player object, the slash reward to the weapon holder that carries the
// inventory, the locked mode, gold and gun rewards to the menu object.
std::vector<RewardRoute> rewardRoutes(std::string_view playerObject = "PlayerController",
                                      std::string_view menuObject = "MainmenuManager",
                                      std::string_view weaponHolderObject = "Weapon Holder");

struct DesktopHostConfig {
    // Real seconds from the request to the reward.
    float rewardDelay = 2;
    bool grantRewards = true;
    std::vector<RewardRoute> routes = rewardRoutes();
};

class DesktopHost : public HostActivity {
public:
    explicit DesktopHost(eng::Engine& engine, DesktopHostConfig config = {});
    void call(std::string_view method) override;

private:
    DesktopHostConfig config_;
};

// Carries the desktop host's pending rewards as routines. It sits on
// "AndroidObj", which outlasts scene loads, so a reward asked for in one
// scene still arrives after the next one has loaded.
class RewardCourier : public eng::Component {
public:
    void deliverAfter(float seconds, std::string object, std::string callback);

private:
    eng::Routine deliver(float seconds, std::string object, std::string callback);
};

}  // namespace host
