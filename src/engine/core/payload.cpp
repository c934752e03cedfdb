/*
 * Names the kind of value a payload holds for log lines; a struct's name comes from its shared
 * PayloadType record.
 */
#include "engine/core/payload.h"

namespace eng {

const char* Payload::kindName() const {
    switch (kind_) {
        case Kind::None: return "nothing";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::Double: return "double";
        case Kind::String: return "string";
        case Kind::Struct: return r_.type->name;
    }
    return "?";
}

}  // namespace eng
