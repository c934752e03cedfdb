// The phone's host activity as the engine carries it: each engine has at
// most one, installed by whoever runs it (the program its desktop host, a
// test its test host), so two engines in one process never share a host.
// The game's side of the bridge (`host::HostActivity`) builds on this.
#pragma once

#include <string_view>

namespace eng {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Invokes the host's public method `method`; throws on failure.
    virtual void call(std::string_view method) = 0;
};

}  // namespace eng
