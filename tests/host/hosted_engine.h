// An engine with a test host installed: the base of the scenes whose code
// calls the host (ads, rewards), so each builds on the same three members.
#pragma once

#include "engine/scene/engine.h"
#include "host/host_activity.h"
#include "host/test_host.h"

struct HostedEngine {
    eng::Engine engine;
    host::TestHost host{engine};
    host::HostScope hostScope{host};
};
