// The host tests run with: it records every call in order, throws for the
// methods it is told to fail (the call is still recorded), and lets the test
// deliver a callback the way the host would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host_activity.h"

namespace eng {
class Engine;
}

namespace host {

class TestHost : public HostActivity {
public:
    explicit TestHost(eng::Engine& engine) : HostActivity(engine) {}

    void call(std::string_view method) override;
    const std::vector<std::string>& calls() const { return calls_; }

    // Every later call of `method` throws HostCallError.
    void fail(std::string method) { failing_.push_back(std::move(method)); }

    // The host calling `callback` on the scene object `object` (see deliverCallback).
    void deliver(std::string_view object, std::string_view callback, std::string_view payload = {});

private:
    std::vector<std::string> calls_;
    std::vector<std::string> failing_;
};

}  // namespace host
