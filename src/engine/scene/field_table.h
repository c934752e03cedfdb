// Field tables: the editor fields of a component class (or of a record, a
// plain struct held in such a field), which a content file may set.
//
// A class lists its fields once, beside the class, in declaration order:
//   static void fields(eng::FieldTable& t);           // in the class
//   void ScriptWeapon::fields(eng::FieldTable& t) {   // in its .cpp
//       t.field<&ScriptWeapon::typeOfFireMode>("typeOfFireMode");
//       t.field<&ScriptWeapon::bulletsPerClip>("bulletsPerClip");
//   }
// A value held behind a setter (a collider's size) is listed as a property:
//   t.property<&BoxCollider::setSize>("size");
// A class that also wants its base's fields calls `Base::fields(t)` first.
//
// A field may carry hints, as an editor shows them: a range, a unit and a
// line saying what it means; a file's value outside the range is refused.
// Runtime state a class keeps among its fields is listed as state: a file
// may not set it.
//   t.field<&ScriptWeapon::bulletsPerClip>("bulletsPerClip").atLeast(1).unit("rounds")
//       .about("rounds a full clip holds");
//   t.field<&BulletNew::hasHit>("hasHit").state();
//
// The kind of value a field takes follows from its C++ type: whole numbers,
// float, double, bool, std::string, Vec2, Vec3, Color, Quat (Euler degrees),
// enumerations with names (engine/core/enum_names.h), std::vector of any of these,
// records (structs with their own `static void fields(eng::FieldTable&)`),
// handles to scene objects and components, templates, sound / texture /
// animation assets, and UI event lists.
//
// Reading a file compiles each value once into a setter; building a copy
// only runs the setters, so spawning does no parsing and no checking.
//
// A field can also be read back from a built copy, as a file would write it
// (`Field::read`, through a ValueWriter): a data member always, a property
// when it is listed with its getter too:
//   t.property<&BoxCollider::setSize, &BoxCollider::size>("size");
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/template.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/ui_event.h"

namespace eng {

class Component;
class ComponentClass;
class FieldTable;
class SceneObject;

// The objects and components of one fresh copy, in creation order: where
// the references of its setters land.
struct Links {
    SceneObject* const* objects = nullptr;
    Component* const* components = nullptr;
};
// An index into Links; -1 is an empty reference.
using Slot = std::int32_t;

// Sets one field of an owner (a component or a record) in a fresh copy.
using FieldApply = std::function<void(void* owner, const Links& links)>;

// A compiled value with the index of its field in the owner's table.
struct FieldValue {
    std::uint32_t field;
    FieldApply apply;
};

// One call of a UI event list, as a file binds it.
struct EventCall {
    Slot target;  // the component whose named operation is called
    Name operation;
    UiEventArgument argument;
};

// How a setter reads one value of a file; the content loader implements it.
// Every read returns false when the value does not fit the field, after
// recording why (with the value's place in the file).
class ValueReader {
public:
    virtual bool readInt(std::int64_t& out, std::int64_t min, std::int64_t max) = 0;
    virtual bool readNumber(double& out) = 0;
    virtual bool readBool(bool& out) = 0;
    virtual bool readString(std::string& out) = 0;
    // An array of minCount up to out.size() numbers; the rest of out is left as it was.
    virtual bool readFloats(std::span<float> out, std::size_t minCount) = 0;
    virtual bool readEnum(std::span<const EnumName> names, std::int64_t& out) = 0;
    // Calls `element` with a reader for each element of an array, in order.
    virtual bool readArray(const std::function<bool(ValueReader&)>& element) = 0;
    // An object whose keys are fields of `table`; out is in table order.
    virtual bool readRecord(const FieldTable& table, std::vector<FieldValue>& out) = 0;
    // A scene object by path ({"object": "a/b"}), or null.
    virtual bool readObject(Slot& out) = 0;
    // A component ({"component": "Class", "on": "a/b"}), or null. `accepts`
    // tells whether a class can be held by the field; `wanted` names it.
    virtual bool readComponent(bool (*accepts)(const ComponentClass&), std::string_view wanted, Slot& out) = 0;
    virtual bool readTemplate(Template& out) = 0;
    virtual bool readSound(SoundClipRef& out) = 0;
    virtual bool readTexture(TextureRef& out) = 0;
    virtual bool readAnimation(AnimationClipRef& out) = 0;
    virtual bool readEvents(std::vector<EventCall>& out) = 0;

protected:
    ~ValueReader() = default;
};

// How a field's value is written back out, as a file would hold it; a
// content dump implements it. Empty references and assets write null.
class ValueWriter {
public:
    virtual void writeInt(std::int64_t v) = 0;
    virtual void writeNumber(double v) = 0;
    virtual void writeFloat(float v) = 0;
    virtual void writeBool(bool v) = 0;
    virtual void writeString(std::string_view v) = 0;
    virtual void writeFloats(std::span<const float> v) = 0;
    // An enumeration's name (a value without one writes as its number).
    virtual void writeEnum(std::span<const EnumName> names, std::int64_t v) = 0;
    // An array of `count` elements, each written by `element(i, writer)`.
    virtual void writeArray(std::size_t count, const std::function<void(std::size_t, ValueWriter&)>& element) = 0;
    // A record: every field of `table`, read from `record`.
    virtual void writeRecord(const FieldTable& table, const void* record) = 0;
    virtual void writeObject(const SceneObject* o) = 0;
    virtual void writeComponent(const Component* c) = 0;
    // A template's or an asset's name; null for none.
    virtual void writeName(const std::string* name) = 0;
    virtual void writeEvents(const UiEvent& events) = 0;

protected:
    ~ValueWriter() = default;
};

// How values of type T are read and set; specialised below per kind.
template <class T>
using Setter = std::function<void(T& field, const Links& links)>;
template <class T>
struct FieldCodec;

// What an editor shows of a field beside its value.
struct FieldHints {
    // The range a number of the field (or each number of an array) keeps.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::string unit;    // "s", "m", "hit points", "rounds"
    std::string about;   // one line: what the value means
    bool state = false;  // kept by the class at run time, not set by a file
    bool ranged() const {
        return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
    }
    // "0 to 100 rounds", "at least 0 s"
    std::string rangeText() const;
};

class FieldTable {
public:
    // Reads a value for the field; false (with the reason recorded) when it does not fit.
    using Compile = bool (*)(ValueReader& reader, FieldApply& out);
    // Writes the field's value of an owner (a Component* or a record); null
    // for a property listed without a getter.
    using Read = void (*)(const void* owner, ValueWriter& writer);
    struct Field {
        std::string name;
        Compile compile;
        FieldHints hints;
        Read read = nullptr;
    };

    // The hints of the field just listed, set in a chain.
    class Hints {
    public:
        Hints(FieldTable& table, std::size_t index) : table_(table), index_(index) {}
        Hints& range(double min, double max);
        Hints& atLeast(double min) { return range(min, std::numeric_limits<double>::infinity()); }
        Hints& unit(std::string unit);
        Hints& about(std::string about);
        Hints& state();

    private:
        FieldHints& hints() { return table_.fields_[index_].hints; }
        FieldTable& table_;
        std::size_t index_;
    };

    // Lists a data member (`&Class::member`).
    template <auto Member>
    Hints field(std::string name);
    // Lists a value set through a member function taking it (`&Class::setSize`).
    template <auto SetterFn>
    Hints property(std::string name);
    // As property, readable back through `GetterFn` (`&Class::size`).
    template <auto SetterFn, auto GetterFn>
    Hints property(std::string name);

    // The index of the field of that name, or -1.
    int indexOf(std::string_view name) const;
    const std::vector<Field>& fields() const { return fields_; }

private:
    Hints add(std::string name, Compile compile);
    void setRead(Read read) { fields_.back().read = read; }
    std::vector<Field> fields_;
};

// The table of a class or record, built once.
template <class T>
const FieldTable& fieldTableOf() {
    static const FieldTable table = [] {
        FieldTable t;
        if constexpr (requires { T::fields(t); }) T::fields(t);
        return t;
    }();
    return table;
}

// --- Implementation details ------------------------------------------------

namespace detail {

template <class T>
struct MemberOf;
template <class T, class C>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};
template <class F>
struct SetterOf;
template <class R, class C, class A>
struct SetterOf<R (C::*)(A)> {
    using Class = C;
    using Type = std::remove_cvref_t<A>;
};

// The owner a setter gets: a component arrives as Component*, a record as itself.
template <class C>
C& ownerOf(void* owner) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<C&>(*static_cast<Component*>(owner));
    else return *static_cast<C*>(owner);
}

template <class T>
Setter<T> assign(T value) {
    return [value = std::move(value)](T& f, const Links&) { f = value; };
}

template <class T>
inline constexpr bool hasEnumNames = requires(T v) {
    enumNames(v);
};

}  // namespace detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static bool compile(ValueReader& r, Setter<T>& out) {
        std::int64_t v = 0;
        // Files hold 64-bit signed numbers; wider unsigned types stop there.
        constexpr std::int64_t max = std::numeric_limits<T>::max() > std::numeric_limits<std::int64_t>::max()
                                         ? std::numeric_limits<std::int64_t>::max()
                                         : static_cast<std::int64_t>(std::numeric_limits<T>::max());
        if (!r.readInt(v, static_cast<std::int64_t>(std::numeric_limits<T>::min()), max)) return false;
        out = detail::assign(static_cast<T>(v));
        return true;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static bool compile(ValueReader& r, Setter<T>& out) {
        double v = 0;
        if (!r.readNumber(v)) return false;
        out = detail::assign(static_cast<T>(v));
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static bool compile(ValueReader& r, Setter<bool>& out) {
        bool v = false;
        if (!r.readBool(v)) return false;
        out = detail::assign(v);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool compile(ValueReader& r, Setter<std::string>& out) {
        std::string v;
        if (!r.readString(v)) return false;
        out = detail::assign(std::move(v));
        return true;
    }
};

template <>
struct FieldCodec<Name> {
    static bool compile(ValueReader& r, Setter<Name>& out) {
        std::string v;
        if (!r.readString(v)) return false;
        out = detail::assign(Name(v));
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool compile(ValueReader& r, Setter<Vec2>& out) {
        float v[2] = {0, 0};
        if (!r.readFloats(v, 2)) return false;
        out = detail::assign(Vec2{v[0], v[1]});
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool compile(ValueReader& r, Setter<Vec3>& out) {
        float v[3] = {0, 0, 0};
        if (!r.readFloats(v, 3)) return false;
        out = detail::assign(Vec3{v[0], v[1], v[2]});
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool compile(ValueReader& r, Setter<Color>& out) {
        float v[4] = {1, 1, 1, 1};
        if (!r.readFloats(v, 3)) return false;
        out = detail::assign(Color{v[0], v[1], v[2], v[3]});
        return true;
    }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat> {
    static bool compile(ValueReader& r, Setter<Quat>& out) {
        float v[3] = {0, 0, 0};
        if (!r.readFloats(v, 3)) return false;
        out = detail::assign(Quat::euler(v[0], v[1], v[2]));
        return true;
    }
};

template <class T>
requires(std::is_enum_v<T>&& detail::hasEnumNames<T>) struct FieldCodec<T> {
    static bool compile(ValueReader& r, Setter<T>& out) {
        std::int64_t v = 0;
        if (!r.readEnum(enumNames(T{}), v)) return false;
        out = detail::assign(static_cast<T>(v));
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool compile(ValueReader& r, Setter<std::vector<T>>& out) {
        std::vector<Setter<T>> elements;
        bool ok = r.readArray([&](ValueReader& e) {
            Setter<T> s;
            if (!FieldCodec<T>::compile(e, s)) return false;
            elements.push_back(std::move(s));
            return true;
        });
        if (!ok) return false;
        out = [elements = std::move(elements)](std::vector<T>& f, const Links& links) {
            f.clear();
            f.resize(elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) elements[i](f[i], links);
        };
        return true;
    }
};

// Records: plain structs with a field table of their own.
template <class T>
requires(std::is_class_v<T>&& requires(FieldTable& t) { T::fields(t); } &&
         !std::is_base_of_v<Component, T>) struct FieldCodec<T> {
    static bool compile(ValueReader& r, Setter<T>& out) {
        std::vector<FieldValue> values;
        if (!r.readRecord(fieldTableOf<T>(), values)) return false;
        out = [values = std::move(values)](T& f, const Links& links) {
            for (const FieldValue& v : values) v.apply(&f, links);
        };
        return true;
    }
};

// A record shared by pointer: each element of the file is a record of its own.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool compile(ValueReader& r, Setter<std::shared_ptr<T>>& out) {
        Setter<T> record;
        if (!FieldCodec<T>::compile(r, record)) return false;
        out = [record = std::move(record)](std::shared_ptr<T>& f, const Links& links) {
            auto made = std::make_shared<T>();
            record(*made, links);
            f = std::move(made);
        };
        return true;
    }
};

template <>
struct FieldCodec<Handle<SceneObject>> {
    static bool compile(ValueReader& r, Setter<Handle<SceneObject>>& out) {
        Slot slot = -1;
        if (!r.readObject(slot)) return false;
        out = [slot](Handle<SceneObject>& f, const Links& links) { f = slot < 0 ? nullptr : links.objects[slot]; };
        return true;
    }
};

// The id of the class the registry makes.
ClassId classIdOf(const ComponentClass& c);

template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Handle<T>> {
    static bool compile(ValueReader& r, Setter<Handle<T>>& out) {
        Slot slot = -1;
        auto accepts = [](const ComponentClass& c) { return classIsA(classIdOf(c), classIdOf<T>()); };
        if (!r.readComponent(accepts, prettyTypeName(typeid(T)), slot)) return false;
        out = [slot](Handle<T>& f, const Links& links) {
            f = slot < 0 ? nullptr : static_cast<T*>(links.components[slot]);
        };
        return true;
    }
};

template <>
struct FieldCodec<Template> {
    static bool compile(ValueReader& r, Setter<Template>& out) {
        Template v;
        if (!r.readTemplate(v)) return false;
        out = detail::assign(std::move(v));
        return true;
    }
};

template <>
struct FieldCodec<SoundClipRef> {
    static bool compile(ValueReader& r, Setter<SoundClipRef>& out) {
        SoundClipRef v;
        if (!r.readSound(v)) return false;
        out = detail::assign(std::move(v));
        return true;
    }
};

template <>
struct FieldCodec<TextureRef> {
    static bool compile(ValueReader& r, Setter<TextureRef>& out) {
        TextureRef v;
        if (!r.readTexture(v)) return false;
        out = detail::assign(std::move(v));
        return true;
    }
};

template <>
struct FieldCodec<AnimationClipRef> {
    static bool compile(ValueReader& r, Setter<AnimationClipRef>& out) {
        AnimationClipRef v;
        if (!r.readAnimation(v)) return false;
        out = detail::assign(std::move(v));
        return true;
    }
};

template <>
struct FieldCodec<UiEvent> {
    static bool compile(ValueReader& r, Setter<UiEvent>& out) {
        std::vector<EventCall> calls;
        if (!r.readEvents(calls)) return false;
        out = [calls = std::move(calls)](UiEvent& f, const Links& links) {
            for (const EventCall& c : calls) f.add(links.components[c.target], c.operation, c.argument);
        };
        return true;
    }
};

// How values of type T are written back; specialised per kind as FieldCodec is.
template <class T>
struct FieldWrite;

namespace detail {
template <class C>
const C& ownerOf(const void* owner) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<const C&>(*static_cast<const Component*>(owner));
    else return *static_cast<const C*>(owner);
}
template <class P>
void writeName(const P& p, ValueWriter& w) {
    w.writeName(p ? &p->name : nullptr);
}
}  // namespace detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldWrite<T> {
    static void write(const T& v, ValueWriter& w) { w.writeInt(static_cast<std::int64_t>(v)); }
};
template <class T>
requires std::is_floating_point_v<T>
struct FieldWrite<T> {
    static void write(const T& v, ValueWriter& w) {
        if constexpr (std::is_same_v<T, float>) w.writeFloat(v);
        else w.writeNumber(static_cast<double>(v));
    }
};
template <>
struct FieldWrite<bool> {
    static void write(const bool& v, ValueWriter& w) { w.writeBool(v); }
};
template <>
struct FieldWrite<std::string> {
    static void write(const std::string& v, ValueWriter& w) { w.writeString(v); }
};
template <>
struct FieldWrite<Name> {
    static void write(const Name& v, ValueWriter& w) { w.writeString(v.str()); }
};
template <>
struct FieldWrite<Vec2> {
    static void write(const Vec2& v, ValueWriter& w) {
        const float f[2] = {v.x, v.y};
        w.writeFloats(f);
    }
};
template <>
struct FieldWrite<Vec3> {
    static void write(const Vec3& v, ValueWriter& w) {
        const float f[3] = {v.x, v.y, v.z};
        w.writeFloats(f);
    }
};
template <>
struct FieldWrite<Color> {
    static void write(const Color& v, ValueWriter& w) {
        const float f[4] = {v.r, v.g, v.b, v.a};
        w.writeFloats(f);
    }
};
template <>
struct FieldWrite<Quat> {
    static void write(const Quat& v, ValueWriter& w) { FieldWrite<Vec3>::write(v.eulerAngles(), w); }
};
template <class T>
requires(std::is_enum_v<T>&& detail::hasEnumNames<T>) struct FieldWrite<T> {
    static void write(const T& v, ValueWriter& w) { w.writeEnum(enumNames(T{}), static_cast<std::int64_t>(v)); }
};
template <class T>
struct FieldWrite<std::vector<T>> {
    static void write(const std::vector<T>& v, ValueWriter& w) {
        w.writeArray(v.size(), [&v](std::size_t i, ValueWriter& e) { FieldWrite<T>::write(v[i], e); });
    }
};
template <class T>
requires(std::is_class_v<T>&& requires(FieldTable& t) { T::fields(t); } &&
         !std::is_base_of_v<Component, T>) struct FieldWrite<T> {
    static void write(const T& v, ValueWriter& w) { w.writeRecord(fieldTableOf<T>(), &v); }
};
template <class T>
struct FieldWrite<std::shared_ptr<T>> {
    static void write(const std::shared_ptr<T>& v, ValueWriter& w) {
        if (v) FieldWrite<T>::write(*v, w);
        else w.writeName(nullptr);
    }
};
template <>
struct FieldWrite<Handle<SceneObject>> {
    static void write(const Handle<SceneObject>& v, ValueWriter& w) { w.writeObject(v.get()); }
};
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldWrite<Handle<T>> {
    static void write(const Handle<T>& v, ValueWriter& w) { w.writeComponent(v.get()); }
};
template <>
struct FieldWrite<Template> {
    static void write(const Template& v, ValueWriter& w) { w.writeName(v ? &v.name() : nullptr); }
};
template <>
struct FieldWrite<SoundClipRef> {
    static void write(const SoundClipRef& v, ValueWriter& w) { detail::writeName(v, w); }
};
template <>
struct FieldWrite<TextureRef> {
    static void write(const TextureRef& v, ValueWriter& w) { detail::writeName(v, w); }
};
template <>
struct FieldWrite<AnimationClipRef> {
    static void write(const AnimationClipRef& v, ValueWriter& w) { detail::writeName(v, w); }
};
template <>
struct FieldWrite<UiEvent> {
    static void write(const UiEvent& v, ValueWriter& w) { w.writeEvents(v); }
};

template <auto Member>
FieldTable::Hints FieldTable::field(std::string name) {
    using M = detail::MemberOf<decltype(Member)>;
    using C = typename M::Class;
    using T = typename M::Type;
    Hints hints = add(std::move(name), [](ValueReader& r, FieldApply& out) {
        Setter<T> s;
        if (!FieldCodec<T>::compile(r, s)) return false;
        out = [s = std::move(s)](void* owner, const Links& links) { s(detail::ownerOf<C>(owner).*Member, links); };
        return true;
    });
    setRead([](const void* owner, ValueWriter& w) { FieldWrite<T>::write(detail::ownerOf<C>(owner).*Member, w); });
    return hints;
}

template <auto SetterFn>
FieldTable::Hints FieldTable::property(std::string name) {
    using S = detail::SetterOf<decltype(SetterFn)>;
    using C = typename S::Class;
    using T = typename S::Type;
    return add(std::move(name), [](ValueReader& r, FieldApply& out) {
        Setter<T> s;
        if (!FieldCodec<T>::compile(r, s)) return false;
        out = [s = std::move(s)](void* owner, const Links& links) {
            T value{};
            s(value, links);
            (detail::ownerOf<C>(owner).*SetterFn)(std::move(value));
        };
        return true;
    });
}

template <auto SetterFn, auto GetterFn>
FieldTable::Hints FieldTable::property(std::string name) {
    using C = typename detail::SetterOf<decltype(SetterFn)>::Class;
    using T = typename detail::SetterOf<decltype(SetterFn)>::Type;
    Hints hints = property<SetterFn>(std::move(name));
    setRead(
        [](const void* owner, ValueWriter& w) { FieldWrite<T>::write((detail::ownerOf<C>(owner).*GetterFn)(), w); });
    return hints;
}

}  // namespace eng
