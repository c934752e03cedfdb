/*
 * Reads a payload's number by switching on its stored kind, so only the union member that was set
 * is read; kinds that hold no number give 0.
 */
#include "engine/payload.h"

namespace eng {

int Payload::asInt() const {
    switch (kind_) {
        case Kind::Int: return i_;
        // The value must fit an int once its fraction is dropped; NaN or anything larger has no
        // defined result.
        case Kind::Float: return static_cast<int>(f_);
        case Kind::Double: return static_cast<int>(d_);
        default: return 0;
    }
}

float Payload::asFloat() const {
    switch (kind_) {
        // Integers beyond 2^24 may round: 16777217 becomes 16777216.
        case Kind::Int: return static_cast<float>(i_);
        case Kind::Float: return f_;
        case Kind::Double: return static_cast<float>(d_);
        default: return 0;
    }
}

double Payload::asDouble() const {
    switch (kind_) {
        case Kind::Int: return i_;
        case Kind::Float: return f_;
        case Kind::Double: return d_;
        default: return 0;
    }
}

const char* Payload::kindName() const {
    switch (kind_) {
        case Kind::None: return "nothing";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::Double: return "double";
        case Kind::String: return "string";
        case Kind::FloatArray: return "float[]";
    }
    // Reached only when the kind matches no enumerator.
    return "?";
}

}  // namespace eng
