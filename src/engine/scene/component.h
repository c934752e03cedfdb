// Components: the behaviours attached to scene objects.
//
// A component overrides the hooks it needs. Hooks run only while it is
// enabled and its object is active in the hierarchy:
//   onCreate        once, when it first exists on an active object
//   onEnable        each time it becomes enabled and active
//   onDisable       each time it stops being enabled and active
//   onFirstFrame    once, in the first frame step after it was created
//   onPhysicsStep   every physics step (frame time reads as the step length)
//   onFrame         every frame, after the first-frame hook
//   onAfterFrame    every frame, after routines and navigation
//   onGui           the immediate-mode GUI pass
//   onDestroy       when it (or its object) is destroyed
//   onTriggerEnter/Stay/Exit, onCollisionEnter/Stay/Exit   physics contacts
// Hooks are public so the engine can tell at compile time which ones a class
// overrides (only overridden hooks are called); overrides must be public too.
//
// Named operations (answers to messages, delayed calls, routines started by
// name) are declared in a static `answers` function:
//   static void answers(AnswerTable& t) {
//       t.on<&BulletNew::SetUp>("SetUp");
//   }
// A message that carries several values takes a message struct (see
// engine/core/payload.h); a typed name, `Message<T>`, makes the compiler hold
// senders and receivers of that name to T.
// A class that also wants its base's answers calls `Base::answers(t)`.
//
// The fields a content file may set are listed the same way, in a static
// `fields(eng::FieldTable&)` (see engine/scene/field_table.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/payload.h"
#include "engine/core/routine.h"

namespace eng {

class Engine;
class SceneObject;
class Transform;
class Collider;
class FieldTable;
struct Collision;

// The parameter an operation takes.
enum class ParamKind : std::uint8_t { None, Int, Float, Double, String, Struct };

class Component;

// A message name bound to the struct it carries.
template <MessageStruct T>
struct Message {
    explicit Message(Name n) : name(n) {}
    Name name;
};

// The named operations of one component class.
class AnswerTable {
public:
    // Returns false when the payload cannot be converted to the operation's parameter.
    using Thunk = bool (*)(Component& self, const Payload& payload, Name name);
    struct Entry {
        Name name;
        ParamKind param;
        const PayloadType* type;  // the struct taken, for ParamKind::Struct
        bool isRoutine;
        Thunk thunk;
    };

    // Declares `Fn` (a member function of a component class taking no value or
    // one int, float, double, string or message struct, returning void or
    // Routine) as the answer to `name`.
    template <auto Fn>
    void on(Name name);
    // The same for a typed name: `Fn` must take the name's struct.
    template <auto Fn, class T>
    void on(Message<T> message);

    const Entry* find(Name name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    // One bit per name id modulo 64: a quick "certainly not" for message routing.
    std::uint64_t mask() const { return mask_; }
    bool empty() const { return entries_.empty(); }
    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + entries_.size(); }

private:
    std::vector<Entry> entries_;
    std::uint64_t mask_ = 0;
};

inline std::uint64_t nameBit(Name n) { return std::uint64_t{1} << (n.id() & 63); }

// Class ids: a small number per class, given on first use, so "is this
// component a T" is a table look-up instead of a dynamic_cast. The answer for
// a pair of classes comes once from the bases the compiler records for the
// class (a walk up its chain), then from the table.
using ClassId = std::uint32_t;
namespace detail {
ClassId newClassId(const std::type_info& type);
bool derivesSlow(ClassId cls, ClassId base);
// Per class, one answer per base asked about: 0 not asked yet, 1 yes, 2 no.
std::vector<std::vector<std::uint8_t>>& classAnswers();
}  // namespace detail

template <class T>
ClassId classIdOf() {
    static const ClassId id = detail::newClassId(typeid(T));
    return id;
}

// Whether class `cls` is `base` or derives from it.
inline bool classIsA(ClassId cls, ClassId base) {
    if (cls == base) return true;
    const std::vector<std::uint8_t>& answers = detail::classAnswers()[cls];
    if (base < answers.size() && answers[base]) return answers[base] == 1;
    return detail::derivesSlow(cls, base);
}

namespace hooks {
enum : std::uint32_t {
    Frame = 1u << 0,
    PhysicsStep = 1u << 1,
    AfterFrame = 1u << 2,
    Gui = 1u << 3,
    // One bit per contact phase, so a step delivers stays only to those that listen.
    TriggerEnter = 1u << 4,
    TriggerStay = 1u << 5,
    TriggerExit = 1u << 6,
    CollisionEnter = 1u << 7,
    CollisionStay = 1u << 8,
    CollisionExit = 1u << 9,
    Trigger = TriggerEnter | TriggerStay | TriggerExit,
    Collision = CollisionEnter | CollisionStay | CollisionExit,
};
}

class Component : public Object {
public:
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    // The object's name.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isRunning() const;

    // The class name as logs show it ("BulletNew").
    const char* className() const { return prettyTypeName(typeid(*this)); }

    // --- Timed routines -------------------------------------------------
    // Runs the first step at once; `name` allows stopRoutine(name).
    RoutineRef startRoutine(Routine routine, Name name = {});
    // Starts the named operation (declared in `answers`) as a routine.
    RoutineRef startRoutine(Name name, const Payload& arg = {});
    // Stops every routine of that name hosted here.
    void stopRoutine(Name name);
    void stopAllRoutines();

    // --- Delayed calls (named operations without a parameter) -----------
    // They run even while the object is inactive; they end when it is
    // destroyed. So a repeating call is how a component keeps watching while
    // its own object is switched off, and can switch it back on.
    void callLater(Name operation, float delay);
    void callRepeating(Name operation, float delay, float rate);
    void cancelCall(Name operation);
    void cancelCall();
    bool hasPendingCall(Name operation) const;

    // --- Lookups on the own object ---------------------------------------
    template <class T>
    T* getComponent() const;

    // --- Hooks (see the header comment) ----------------------------------
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onGui() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& c) {}
    virtual void onCollisionStay(const Collision& c) {}
    virtual void onCollisionExit(const Collision& c) {}

    static void answers(AnswerTable&) {}

    const AnswerTable& answerTable() const { return *answers_; }
    std::uint32_t hookMask() const { return hooks_; }
    // The id of the class it was made as.
    ClassId classId() const { return classId_; }
    // A T, or null; no dynamic_cast for component classes.
    template <class T>
    T* as() {
        if constexpr (std::is_base_of_v<Component, T>)
            return classIsA(classId_, classIdOf<T>()) ? static_cast<T*>(this) : nullptr;
        else return dynamic_cast<T*>(this);
    }
    // Order of creation across the whole engine.
    std::uint64_t creationOrder() const { return order_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Scheduler;

    SceneObject* object_ = nullptr;
    const AnswerTable* answers_ = nullptr;
    std::uint64_t order_ = 0;
    std::uint32_t hooks_ = 0;
    ClassId classId_ = 0;
    bool enabled_ = true;
    bool created_ = false;                           // creation hook ran
    bool enabledHookOn_ = false;                     // last hook was onEnable
    bool started_ = false;                           // first-frame hook ran
    bool destroyed_ = false;                         // destruction requested
    bool dying_ = false;                             // being freed at the end of this frame
    std::vector<detail::RoutinePromise*> routines_;  // hosted here or member of this
};

// --- Implementation details of AnswerTable::on -----------------------------

namespace detail {

template <class T>
struct ParamOf;
template <class T>
requires std::is_integral_v<T>
struct ParamOf<T> {
    static constexpr ParamKind kind = ParamKind::Int;
    static T get(const Payload& p) { return static_cast<T>(p.asInt()); }
};
template <>
struct ParamOf<float> {
    static constexpr ParamKind kind = ParamKind::Float;
    static float get(const Payload& p) { return p.asFloat(); }
};
template <>
struct ParamOf<double> {
    static constexpr ParamKind kind = ParamKind::Double;
    static double get(const Payload& p) { return p.asDouble(); }
};
template <>
struct ParamOf<std::string> {
    static constexpr ParamKind kind = ParamKind::String;
    static std::string get(const Payload& p) { return std::string(p.asString()); }
};
template <>
struct ParamOf<std::string_view> {
    static constexpr ParamKind kind = ParamKind::String;
    static std::string_view get(const Payload& p) { return p.asString(); }
};
template <MessageStruct T>
struct ParamOf<T> {
    static constexpr ParamKind kind = ParamKind::Struct;
};

inline bool payloadFits(ParamKind param, const Payload& p) {
    switch (param) {
        case ParamKind::None: return true;
        case ParamKind::Int:
        case ParamKind::Float:
        case ParamKind::Double: return p.isNumber();
        case ParamKind::String: return p.kind() == Payload::Kind::String;
        case ParamKind::Struct: return false;  // checked against its type by the thunk
    }
    return false;
}

template <class Fn>
struct MemberFn;
template <class R, class C>
struct MemberFn<R (C::*)()> {
    using Class = C;
    using Result = R;
    static constexpr ParamKind param = ParamKind::None;
};
template <class R, class C, class A>
struct MemberFn<R (C::*)(A)> {
    using Class = C;
    using Result = R;
    using Arg = std::remove_cvref_t<A>;
    using RawArg = A;
    static constexpr ParamKind param = ParamOf<Arg>::kind;
};

}  // namespace detail

template <auto Fn>
void AnswerTable::on(Name name) {
    using Traits = detail::MemberFn<decltype(Fn)>;
    using C = typename Traits::Class;
    static_assert(std::is_base_of_v<Component, C>, "answers must be members of a component class");
    constexpr bool isRoutine = std::is_same_v<typename Traits::Result, Routine>;
    static_assert(isRoutine || std::is_void_v<typename Traits::Result>, "answers return void or Routine");
    if constexpr (Traits::param == ParamKind::Struct)
        static_assert(!isRoutine || !std::is_reference_v<typename Traits::RawArg>,
                      "a routine keeps its struct by value: the sender's is gone after the first wait");
    const PayloadType* type = nullptr;
    if constexpr (Traits::param == ParamKind::Struct) type = &payloadTypeOf<typename Traits::Arg>();
    Thunk thunk = [](Component& self, const Payload& p, Name n) -> bool {
        C& c = static_cast<C&>(self);
        if constexpr (Traits::param == ParamKind::Float && !isRoutine) {
            // Damage is the hot case: convert and check in one step.
            float arg;
            if (!p.tryFloat(arg)) return false;
            (c.*Fn)(arg);
            return true;
        }
        if constexpr (Traits::param == ParamKind::Struct) {
            // A struct of another type reaches no one: the caller logs it.
            const auto* arg = p.template asStruct<typename Traits::Arg>();
            if (!arg) return false;
            if constexpr (isRoutine) self.startRoutine((c.*Fn)(*arg), n);
            else (c.*Fn)(*arg);
            return true;
        } else {
            if (!detail::payloadFits(Traits::param, p)) return false;
            if constexpr (Traits::param == ParamKind::None) {
                if constexpr (isRoutine) self.startRoutine((c.*Fn)(), n);
                else (c.*Fn)();
            } else {
                auto arg = detail::ParamOf<typename Traits::Arg>::get(p);
                if constexpr (isRoutine) self.startRoutine((c.*Fn)(std::move(arg)), n);
                else (c.*Fn)(std::move(arg));
            }
            return true;
        }
    };
    for (Entry& e : entries_)
        if (e.name == name) {
            e = {name, Traits::param, type, isRoutine, thunk};
            return;
        }
    entries_.push_back({name, Traits::param, type, isRoutine, thunk});
    mask_ |= nameBit(name);
}

template <auto Fn, class T>
void AnswerTable::on(Message<T> message) {
    static_assert(std::is_same_v<typename detail::MemberFn<decltype(Fn)>::Arg, T>,
                  "the answer takes another struct than the message carries");
    on<Fn>(message.name);
}

// The table of a class, built once.
template <class T>
const AnswerTable& answerTableOf() {
    static const AnswerTable table = [] {
        AnswerTable t;
        T::answers(t);
        return t;
    }();
    return table;
}

template <class T>
std::uint32_t hookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) m |= hooks::Frame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) m |= hooks::PhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>) m |= hooks::AfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) m |= hooks::Gui;
    using TriggerFn = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerFn>) m |= hooks::TriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), TriggerFn>) m |= hooks::TriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), TriggerFn>) m |= hooks::TriggerExit;
    using CollisionFn = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), CollisionFn>) m |= hooks::CollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), CollisionFn>) m |= hooks::CollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionExit), CollisionFn>) m |= hooks::CollisionExit;
    return m;
}

}  // namespace eng
