// The phone's host activity, as the game sees it.
//
// The game calls the host by method name, with no arguments and no result
// (`host::request`); the host answers a watched rewarded video by calling a
// reward receiver by name on a named scene object (`host::deliverCallback`).
//
// Each engine has its own host, installed by a HostScope: the program
// installs the desktop host, tests a test host. Where none is installed the
// calls reach nothing and do nothing. A host call that fails throws
// HostCallError; nothing in the game catches it, so the operation that made
// the call ends there and the engine's fault boundary logs it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/host_bridge.h"

namespace eng {
class Engine;
}

namespace host {

// `call` throws HostCallError on failure.
class HostActivity : public eng::HostBridge {
public:
    explicit HostActivity(eng::Engine& engine) : engine_(engine) {}

protected:
    friend class HostScope;
    eng::Engine& engine_;
};

// Installs `host` in its engine for its lifetime and restores the previous
// one after, so a host never outlives its installation.
class HostScope {
public:
    explicit HostScope(HostActivity& host);
    ~HostScope();
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

private:
    eng::Engine& engine_;
    eng::HostBridge* previous_;
};

class HostCallError : public std::runtime_error {
public:
    explicit HostCallError(std::string_view method);
};

// Calls `method` on the engine's host, if it has one.
void request(eng::Engine& engine, std::string_view method);
// Writes `logLine`, then calls `method`: the form of every logged host call.
void request(eng::Engine& engine, std::string_view logLine, std::string_view method);

// The game's reward receivers, the only operations the host may call.
namespace receiver {
inline constexpr std::string_view HealthCallBack = "HealthCallBack";
inline constexpr std::string_view zhanjiCallBack = "zhanjiCallBack";
inline constexpr std::string_view breathCallBack = "breathCallBack";
inline constexpr std::string_view SurCallBack = "SurCallBack";
inline constexpr std::string_view RewarGold = "RewarGold";
inline constexpr std::string_view RewardGuns = "RewardGuns";
inline constexpr std::string_view QudaoReward = "QudaoReward";
}  // namespace receiver

// Whether `name` is one of the reward receivers above.
bool isRewardReceiver(std::string_view name);

// Delivers a callback from the host: the named call `callback` with the
// string `payload` on the active scene object named `object`, reaching every
// component of it that answers. A name that is not a reward receiver is
// refused, so the host cannot reach the game's other named operations; a
// missing object and a callback that reaches no receiver are logged.
void deliverCallback(eng::Engine& engine, std::string_view object, std::string_view callback,
                     std::string_view payload = {});

}  // namespace host
