// The one boxed value a named message carries.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace eng {

class Payload {
public:
    enum class Kind : std::uint8_t { None, Int, Float, Double, String, FloatArray };

    Payload() = default;
    Payload(int v) : kind_(Kind::Int), i_(v) {}
    Payload(float v) : kind_(Kind::Float), f_(v) {}
    Payload(double v) : kind_(Kind::Double), d_(v) {}
    Payload(std::string_view v) : kind_(Kind::String), s_{v.data(), v.size()} {}
    Payload(const char* v) : Payload(std::string_view(v)) {}
    // The array is borrowed: it must outlive the send (it always does, sends are immediate).
    Payload(std::span<const float> v) : kind_(Kind::FloatArray), a_{v.data(), v.size()} {}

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
    std::span<const float> asFloatArray() const {
        return kind_ == Kind::FloatArray ? std::span<const float>(a_.data, a_.size) : std::span<const float>();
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
    // "int", "float", "float[]"... for log lines.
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
            const float* data;
            std::size_t size;
        } a_;
    };
};

}  // namespace eng
