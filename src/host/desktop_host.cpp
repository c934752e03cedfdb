/*
 * Turns a host request into a log line and, where a configured route matches, into a delayed
 * callback. A granted match is handed to a courier component on the ad controller's object, whose
 * routine waits and then calls deliverCallback. A request without a route ends at the log.
 */
#include "host/desktop_host.h"

#include <utility>

#include "engine/scene/engine.h"
#include "host/ad_controller.h"

namespace host {

std::vector<RewardRoute> rewardRoutes(std::string_view playerObject, std::string_view menuObject,
                                      std::string_view weaponHolderObject) {
    const std::string player(playerObject), menu(menuObject), holder(weaponHolderObject);
    return {
        {"HealthGameVideo", player, std::string(receiver::HealthCallBack)},
        {"GameVideoZhanJi", holder, std::string(receiver::zhanjiCallBack)},
        {"GameVideobreathheal", player, std::string(receiver::breathCallBack)},
        {"SurUnLockGameVideo", menu, std::string(receiver::SurCallBack)},
        {"TotalGoldReward", menu, std::string(receiver::RewarGold)},
        {"GunsReward", menu, std::string(receiver::RewardGuns)},
    };
}

DesktopHost::DesktopHost(eng::Engine& engine, DesktopHostConfig config)
    : HostActivity(engine), config_(std::move(config)) {}

void DesktopHost::call(std::string_view method) {
    engine_.log("Host request: " + std::string(method));
    for (const RewardRoute& r : config_.routes) {
        // The first route with this name wins, since both outcomes below return; a later duplicate
        // is not reached.
        if (r.request != method) continue;
        if (!config_.grantRewards) {
            engine_.log("Host refuses the reward of " + r.request);
            return;
        }
        eng::SceneObject& bridge = ADController::of(engine_).object();
        RewardCourier* courier = bridge.getComponent<RewardCourier>();
        // Added for the first granted reward and found again by later ones, so one component
        // carries several pending waits.
        if (!courier) courier = &bridge.addComponent<RewardCourier>();
        courier->deliverAfter(config_.rewardDelay, r.object, r.callback);
        return;
    }
}

void RewardCourier::deliverAfter(float seconds, std::string object, std::string callback) {
    startRoutine(deliver(seconds, std::move(object), std::move(callback)));
}

// The strings are taken by value because the coroutine must own them across the wait; views into
// the caller's would dangle.
eng::Routine RewardCourier::deliver(float seconds, std::string object, std::string callback) {
    co_await eng::realSeconds(seconds);
    engine().log("Host callback: " + callback + " to " + object);
    deliverCallback(engine(), object, callback);
}

}  // namespace host
