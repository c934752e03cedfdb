/*
 * Carries calls both ways between the game and its host. Outgoing requests go to the host the
 * engine holds at that moment, which HostScope swaps in and out. Incoming callbacks pass a name
 * check and then an object lookup before they are sent on as a named call.
 */
#include "host/host_activity.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/scene/engine.h"

namespace host {

// The previous host is read before the body replaces it. Nested scopes must end in reverse order,
// or an older host would be put back.
HostScope::HostScope(HostActivity& host) : engine_(host.engine_), previous_(host.engine_.host()) {
    engine_.setHost(&host);
}

HostScope::~HostScope() { engine_.setHost(previous_); }

HostCallError::HostCallError(std::string_view method)
    : std::runtime_error("host call \"" + std::string(method) + "\" failed") {}

void request(eng::Engine& engine, std::string_view method) {
    if (eng::HostBridge* h = engine.host()) h->call(method);
}

void request(eng::Engine& engine, std::string_view logLine, std::string_view method) {
    engine.log(std::string(logLine));
    request(engine, method);
}

namespace {
// A new receiver needs an entry here and a larger array size; until then its callbacks are
// refused.
constexpr std::array<std::string_view, 7> kRewardReceivers = {
    receiver::HealthCallBack, receiver::zhanjiCallBack, receiver::breathCallBack, receiver::SurCallBack,
    receiver::RewarGold,      receiver::RewardGuns,     receiver::QudaoReward,
};
}  // namespace

bool isRewardReceiver(std::string_view name) {
    return std::find(kRewardReceivers.begin(), kRewardReceivers.end(), name) != kRewardReceivers.end();
}

void deliverCallback(eng::Engine& engine, std::string_view object, std::string_view callback,
                     std::string_view payload) {
    if (!isRewardReceiver(callback)) {
        engine.log("Host callback refused: \"" + std::string(callback) + "\" is not a reward receiver");
        return;
    }
    eng::SceneObject* target = engine.findObject(object);
    if (!target) {
        engine.log("Host callback \"" + std::string(callback) + "\" found no scene object \"" + std::string(object) +
                   "\"");
        return;
    }
    target->send(eng::Name(callback), eng::Payload(payload), eng::Reach::Object, eng::Receiver::Required);
}

}  // namespace host
