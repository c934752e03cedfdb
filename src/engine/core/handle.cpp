/*
 * Gives objects their identity and the shared anchor through which handles notice destruction.
 * Whichever goes last, the object or its final handle, frees the anchor.
 */
#include "engine/core/handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace eng {

namespace {
std::int32_t nextInstanceId = 1;
}

EmptyHandle::EmptyHandle(const char* typeName) : std::runtime_error(std::string("empty reference to ") + typeName) {}

Object::Object() : id_(nextInstanceId++) {}

// Clearing the target empties the remaining handles at once; the last of them then deletes the
// anchor.
Object::~Object() {
    if (!anchor_) return;
    anchor_->target = nullptr;
    if (anchor_->refs == 0) delete anchor_;
}

// Made on first use with no references; the calling handle adds its own.
detail::Anchor* Object::anchor() {
    if (!anchor_) anchor_ = new detail::Anchor{this, 0};
    return anchor_;
}

const char* prettyTypeName(const std::type_info& info) {
    static std::map<std::type_index, std::string> names;
    auto it = names.find(info);
    if (it == names.end()) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                         std::free);
        std::string name = status == 0 && demangled ? demangled.get() : info.name();
        // Drop namespaces: logs name the class as designers know it.
        auto colon = name.rfind("::");
        // "eng::Transform" becomes "Transform"; template names stay whole, as the last "::" may
        // lie inside their arguments.
        if (colon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(colon + 2);
        it = names.emplace(info, std::move(name)).first;
    }
    return it->second.c_str();
}

}  // namespace eng
