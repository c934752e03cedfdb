/*
 * Recording comes before the failure check, and delivery takes the same checked path as the
 * desktop host's callbacks.
 */
#include "host/test_host.h"

#include <algorithm>

namespace host {

void TestHost::call(std::string_view method) {
    calls_.emplace_back(method);
    if (std::find(failing_.begin(), failing_.end(), method) != failing_.end()) throw HostCallError(method);
}

void TestHost::deliver(std::string_view object, std::string_view callback, std::string_view payload) {
    deliverCallback(engine_, object, callback, payload);
}

}  // namespace host
