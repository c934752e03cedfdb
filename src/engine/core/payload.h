// The one boxed value a named message carries.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace eng {

// A struct a message carries: declared once with named fields and the name
// logs show it by, e.g.
//   struct RocketSetUp {
//       static constexpr const char* payloadName = "RocketSetUp";
//       float damage = 0, speed = 0;
//   };
template <class T>
concept MessageStruct = std::is_class_v<T> && requires {
    { T::payloadName } -> std::convertible_to<const char*>;
};

// One per message struct: its identity is its address.
struct PayloadType {
    const char* name;
};
template <MessageStruct T>
const PayloadType& payloadTypeOf() {
    static const PayloadType type{T::payloadName};
    return type;
}

class Payload {
public:
    enum class Kind : std::uint8_t { None, Int, Float, Double, String, Struct };

    Payload() = default;
    Payload(int v) : kind_(Kind::Int), i_(v) {}
    Payload(float v) : kind_(Kind::Float), f_(v) {}
    Payload(double v) : kind_(Kind::Double), d_(v) {}
    Payload(std::string_view v) : kind_(Kind::String), s_{v.data(), v.size()} {}
    Payload(const char* v) : Payload(std::string_view(v)) {}
    // The struct is borrowed: it must outlive the send (it always does, sends are immediate).
    template <MessageStruct T>
    Payload(const T& v) : kind_(Kind::Struct), r_{&v, &payloadTypeOf<T>()} {}

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float || kind_ == Kind::Double; }
    // Numeric conversions: to integers by truncation toward zero, to floats by a plain cast.
    int asInt() const {
        switch (kind_) {
            case Kind::Int: return i_;
            case Kind::Float: return static_cast<int>(f_);
            case Kind::Double: return static_cast<int>(d_);
            default: return 0;
        }
    }
    float asFloat() const {
        switch (kind_) {
            case Kind::Int: return static_cast<float>(i_);
            case Kind::Float: return f_;
            case Kind::Double: return static_cast<float>(d_);
            default: return 0;
        }
    }
    double asDouble() const {
        switch (kind_) {
            case Kind::Int: return i_;
            case Kind::Float: return f_;
            case Kind::Double: return d_;
            default: return 0;
        }
    }
    std::string_view asString() const {
        return kind_ == Kind::String ? std::string_view(s_.data, s_.size) : std::string_view();
    }
    // The struct when it is a T, else null.
    template <MessageStruct T>
    const T* asStruct() const {
        return kind_ == Kind::Struct && r_.type == &payloadTypeOf<T>() ? static_cast<const T*>(r_.data) : nullptr;
    }
    // The same conversions in one step, false for a payload that is not a number.
    bool tryFloat(float& out) const {
        switch (kind_) {
            case Kind::Int: out = static_cast<float>(i_); return true;
            case Kind::Float: out = f_; return true;
            case Kind::Double: out = static_cast<float>(d_); return true;
            default: return false;
        }
    }
    // "int", "float", the struct's name... for log lines.
    const char* kindName() const;

private:
    Kind kind_ = Kind::None;
    union {
        int i_;
        float f_;
        double d_ = 0;
        struct {
            const char* data;
            std::size_t size;
        } s_;
        struct {
            const void* data;
            const PayloadType* type;
        } r_;
    };
};

}  // namespace eng
