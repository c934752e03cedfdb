// Weak references to scene objects and components.
//
// Everything a behaviour points at (an editor reference, a found object, a
// static instance) is held as a Handle. Once the target is destroyed the
// handle reads as empty; dereferencing an empty handle throws EmptyHandle,
// which the engine's fault boundary logs, so a missing reference skips the
// step that needs it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

class Object;

namespace detail {
// Shared between an object and the handles to it; outlives the object while
// handles remain. Single-threaded: the count is a plain integer.
struct Anchor {
    Object* target;
    std::uint32_t refs;
};
}  // namespace detail

// Thrown on use of an empty handle.
class EmptyHandle : public std::runtime_error {
public:
    explicit EmptyHandle(const char* typeName);
};

// Base of scene objects and components: an identity and a handle anchor.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the life of the process; never reused.
    std::int32_t instanceId() const { return id_; }

private:
    template <class T>
    friend class Handle;
    detail::Anchor* anchor();

    detail::Anchor* anchor_ = nullptr;
    std::int32_t id_;
};

const char* prettyTypeName(const std::type_info& info);

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : a_(target ? static_cast<Object*>(target)->anchor() : nullptr) { retain(); }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
        : Handle(other.get()) {}
    Handle(const Handle& o) : a_(o.a_) { retain(); }
    Handle(Handle&& o) noexcept : a_(o.a_) { o.a_ = nullptr; }
    Handle& operator=(const Handle& o) {
        if (a_ != o.a_) {
            release();
            a_ = o.a_;
            retain();
        }
        return *this;
    }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            release();
            a_ = o.a_;
            o.a_ = nullptr;
        }
        return *this;
    }
    ~Handle() { release(); }

    // The target, or null once it is destroyed (or if never set).
    T* get() const { return a_ ? static_cast<T*>(a_->target) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    void reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw EmptyHandle(prettyTypeName(typeid(T)));
        return *p;
    }
    void retain() {
        if (a_) ++a_->refs;
    }
    void release() {
        if (a_ && --a_->refs == 0 && !a_->target) delete a_;
        a_ = nullptr;
    }

    detail::Anchor* a_ = nullptr;
};

}  // namespace eng
