// How each kind of field is read from scene data, copied by Instantiate and written for tools.
// Included by Reflection.h; specialise FieldCodec<T> next to a type to give it its own form.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace engine {

// Names of an enum's values for scene data ("Cheese" rather than 6). Register once at start.
template <class E>
struct EnumTable {
  // Each enum type gets its own list, built on the first call, so registering during static
  // initialisation works whatever the order of the source files.
  static std::vector<std::pair<std::string, int>>& Entries() {
    static std::vector<std::pair<std::string, int>> entries;
    return entries;
  }
};
// Replaces whatever was registered for E before, so a second call must list every name again.
// Order matters when two names share a value: reading accepts both, while writing picks the first.
template <class E>
void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
  auto& e = EnumTable<E>::Entries();
  e.clear();
  for (const auto& [name, value] : values) e.emplace_back(name, static_cast<int>(value));
}

namespace codec_detail {
std::string Describe(const Json& value);
// The codecs below stay silent when this returns false and use `out` only on true; after a false
// ParseColor the caller makes the report itself.
bool ReadFloats(const Json& value, float* out, int minCount, int maxCount, ReadContext& ctx, const char* what);
bool ParseColor(const Json& value, Color& out);
Object* ComponentOrObject(Object* resolved, const TypeInfo* wantedComponent, bool wantGameObject);
}  // namespace codec_detail

// The branch is picked at compile time, with bool tested first because it also counts as integral.
// A refused value is reported and `out` is left alone, so the field keeps what it held before.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(const Json& v, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      if (v.is_boolean()) {
        out = v.get<bool>();
      } else if (v.is_number_integer()) {
        // Zero is false and any other whole number is true, so 2 reads as true; 1.0 is stored as a
        // float and is reported.
        out = v.get<int64_t>() != 0;
      } else {
        ctx.Report("expected true or false, got " + codec_detail::Describe(v));
      }
    } else if constexpr (std::is_integral_v<T>) {
      constexpr auto lo = std::numeric_limits<T>::min();
      constexpr auto hi = std::numeric_limits<T>::max();
      // This test has to come before is_number_integer, which is true for unsigned values as well.
      // For a uint8_t field, 300 is above 255, so it is reported and nothing is stored.
      if (v.is_number_unsigned()) {
        // Above INT64_MAX a signed read would wrap round to a negative number.
        const auto n = v.get<uint64_t>();
        if (n > static_cast<uint64_t>(hi)) {
          ctx.Report("integer out of range: " + codec_detail::Describe(v));
          return;
        }
        out = static_cast<T>(n);
      } else if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        // Each comparison stays within one signedness. The n > 0 guard keeps a negative number
        // from becoming a huge unsigned one: for int8_t, -5 passes both tests, -200 fails the
        // first and 200 fails the second.
        if ((std::is_unsigned_v<T> && n < 0) || (std::is_signed_v<T> && n < static_cast<int64_t>(lo)) ||
            (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(hi))) {
          ctx.Report("integer out of range: " + codec_detail::Describe(v));
          return;
        }
        out = static_cast<T>(n);
      } else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) {
        // A whole number written with a decimal point or an exponent (3.0, 1e3). The bounds are
        // powers of two, exact as doubles: lo itself, and one past hi.
        const double d = v.get<double>();
        // The upper bound is exclusive: for uint8_t, 255.0 is below 256 and passes, while 256.0 is
        // refused. For int64_t, hi already rounds up to 2^63 and adding 1 changes nothing, so 2^63
        // itself is still refused. Infinity passes the floor test above and is caught here.
        if (!(d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0)) {
          ctx.Report("integer out of range: " + codec_detail::Describe(v));
          return;
        }
        out = static_cast<T>(d);
      } else {
        ctx.Report("expected an integer, got " + codec_detail::Describe(v));
      }
    } else {
      if (v.is_number()) {
        const double d = v.get<double>();
        // Narrowing a double beyond the target's range is undefined, so 1e39 for a float field is
        // reported before the cast.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
          ctx.Report("number out of range: " + codec_detail::Describe(v));
          return;
        }
        out = static_cast<T>(d);
      } else {
        ctx.Report("expected a number, got " + codec_detail::Describe(v));
      }
    }
  }
  static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
  static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& v, std::string& out, ReadContext& ctx) {
    // Nothing is converted: the number 5 is reported rather than turned into text.
    if (v.is_string()) {
      out = v.get<std::string>();
    } else {
      ctx.Report("expected a string, got " + codec_detail::Describe(v));
    }
  }
  static void Copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
  static Json Write(const std::string& v) { return v; }
};

// Names are matched exactly, including case. For an enum that was never registered the table is
// empty, so every name is reported, while integers still read and Write falls back to integers.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& v, E& out, ReadContext& ctx) {
    const auto& entries = EnumTable<E>::Entries();
    if (v.is_string()) {
      for (const auto& [name, value] : entries) {
        if (name == v.get<std::string>()) {
          out = static_cast<E>(value);
          return;
        }
      }
      ctx.Report("unknown enum value " + codec_detail::Describe(v));
    } else if (v.is_number_integer()) {
      // Parsed JSON holds non-negative integers as unsigned and negative ones as signed, so each
      // kind is tested at one end: 3000000000 is above the int maximum and -3000000000 is below
      // the minimum.
      if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                 : v.get<int64_t>() < std::numeric_limits<int>::min()) {
        ctx.Report("enum value out of range: " + codec_detail::Describe(v));
        return;
      }
      // Numbers are not looked up in the table, so one without a registered name is accepted as it
      // stands.
      out = static_cast<E>(v.get<int>());
    } else {
      ctx.Report("expected an enum name, got " + codec_detail::Describe(v));
    }
  }
  static void Copy(const E& from, E& to, const CopyContext&) { to = from; }
  static Json Write(const E& v) {
    for (const auto& [name, value] : EnumTable<E>::Entries()) {
      if (value == static_cast<int>(v)) return name;
    }
    return static_cast<int>(v);
  }
};

// Shared by the vector codecs below, which inherit these static functions; V is deduced from the
// field. The buffer holds four floats, so N must not exceed 4. A failed read changes no component.
template <int N>
struct VectorCodec {
  template <class V>
  static void Read(const Json& v, V& out, ReadContext& ctx) {
    float f[4] = {0, 0, 0, 0};
    if (codec_detail::ReadFloats(v, f, N, N, ctx, "vector")) {
      for (int i = 0; i < N; ++i) out[i] = f[i];
    }
  }
  template <class V>
  static void Copy(const V& from, V& to, const CopyContext&) {
    to = from;
  }
  template <class V>
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldCodec<Vector2> : VectorCodec<2> {};
template <>
struct FieldCodec<Vector3> : VectorCodec<3> {};
template <>
struct FieldCodec<Vector4> : VectorCodec<4> {};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& v, Color& out, ReadContext& ctx) {
    if (!codec_detail::ParseColor(v, out)) ctx.Report("expected a colour, got " + codec_detail::Describe(v));
  }
  static void Copy(const Color& from, Color& to, const CopyContext&) { to = from; }
  // Always writes four numbers, alpha included, whichever form the colour was read from.
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& v, Quaternion& out, ReadContext& ctx) {
    float f[3] = {0, 0, 0};
    if (codec_detail::ReadFloats(v, f, 3, 3, ctx, "rotation")) out = math::Euler(f[0], f[1], f[2]);
  }
  static void Copy(const Quaternion& from, Quaternion& to, const CopyContext&) { to = from; }
  static Json Write(const Quaternion& q) {
    // Angles come back in [0, 360), so a rotation read as [0, -90, 0] is written as about [0, 270,
    // 0].
    Vector3 e = math::ToEuler(q);
    return Json::array({e.x, e.y, e.z});
  }
};

// References to scene objects and components: resolved after every object of the batch exists.
// A reference to a game object where a component is expected picks that object's component.
// Copies made by Instantiate point at the copies when the target was inside the copied tree.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& v, Ref<T>& out, ReadContext& ctx) {
    if (v.is_null()) {
      out.Reset();
      return;
    }
    // The lambda runs later, so it holds its own copy of the JSON value but only references to the
    // field and the context. Both must stay alive and at the same address until then; moving the
    // owner of the field in between would leave `out` dangling.
    ctx.Defer([&out, v, &ctx] {
      Object* o = ctx.Resolve(v);
      // An unresolved reference leaves the field as it was, and this codec adds no report.
      if (!o) return;
      const TypeInfo* wanted = nullptr;
      // `wanted` stays null for a T that is not a component or has no StaticTypeName; the requires
      // test lets such types compile.
      if constexpr (std::is_base_of_v<Component, T> && requires { T::StaticTypeName(); }) wanted = &TypeOf<T>();
      Object* picked = codec_detail::ComponentOrObject(o, wanted, std::is_same_v<T, GameObject>);
      // The final check on the kind of object. The cast is dynamic because T may be an interface
      // that does not derive from Object; a null `picked` also ends in the report.
      T* t = dynamic_cast<T*>(picked);
      if (!t) {
        ctx.Report("reference " + codec_detail::Describe(v) + " does not name the expected kind of object");
        return;
      }
      out = Ref<T>(t);
    });
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
    T* target = from.Get();
    // Get is null for a destroyed target too, so the copy becomes truly empty instead of carrying
    // a stale id.
    if (!target) {
      to.Reset();
      return;
    }
    Object* asObject = dynamic_cast<Object*>(target);
    to = Ref<T>(dynamic_cast<T*>(ctx.Remap(asObject)));
  }
  // Only the slot index is written, without the generation, so the number identifies the object
  // only while it occupies that slot.
  static Json Write(const Ref<T>& r) { return r.Get() ? Json(r.Id().index) : Json(); }
};

// Shared assets (meshes, materials, clips, textures) by name.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static void Read(const Json& v, std::shared_ptr<A>& out, ReadContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) {
      ctx.Report("expected an asset name, got " + codec_detail::Describe(v));
      return;
    }
    std::string error;
    // The result is assigned before it is checked, so a failed load empties the field, whereas a
    // value of the wrong JSON type leaves the earlier asset in place.
    out = AssetDatabase::Load<A>(v.get<std::string>(), &error);
    if (!out) ctx.Report(error);
  }
  // Both fields then share one asset; the asset itself is not duplicated.
  static void Copy(const std::shared_ptr<A>& from, std::shared_ptr<A>& to, const CopyContext&) { to = from; }
  static Json Write(const std::shared_ptr<A>& a) { return a ? Json(a->Name()) : Json(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
    if (!v.is_array()) {
      ctx.Report("expected a list, got " + codec_detail::Describe(v));
      return;
    }
    // Sized once: deferred reference fix-ups keep addresses into the list.
    out.clear();
    out.resize(v.size());
    // A bad element is reported and keeps its default, so positions do not shift: [1, "x", 3] read
    // into ints gives 1, 0, 3.
    for (size_t i = 0; i < v.size(); ++i) FieldCodec<T>::Read(v[i], out[i], ctx);
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
    to.clear();
    to.resize(from.size());
    // Goes through the element codec rather than assigning the whole list, so that references
    // inside the elements are remapped to the copied objects.
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], ctx);
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

// Nested records: plain structs with ENGINE_RECORD and a static Reflect, read from a JSON object.
template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && !std::is_base_of_v<Object, S> &&
                                      requires { S::IsEngineRecord; }>> {
  static void Read(const Json& v, S& out, ReadContext& ctx) {
    if (!v.is_object()) {
      ctx.Report("expected a record, got " + codec_detail::Describe(v));
      return;
    }
    const TypeInfo& type = TypeOf<S>();
    // Driven by the keys present in the data: fields not mentioned keep their values, and an
    // unknown key is reported without stopping the rest.
    for (auto it = v.begin(); it != v.end(); ++it) {
      const FieldInfo* f = type.FindField(it.key());
      if (!f) {
        ctx.Report("unknown field \"" + it.key() + "\" of " + type.name);
        continue;
      }
      f->read(&out, it.value(), ctx);
    }
  }
  static void Copy(const S& from, S& to, const CopyContext& ctx) {
    // Walks up the base types so that inherited fields are copied too. Only reflected fields are
    // carried over; other members of `to` stay as they were.
    for (const TypeInfo* t = &TypeOf<S>(); t; t = t->base) {
      for (const FieldInfo& f : t->fields) f.copy(&from, &to, ctx);
    }
  }
  static Json Write(const S& s) {
    Json o = Json::object();
    for (const FieldInfo& f : TypeOf<S>().fields) o[f.name] = f.write(&s);
    return o;
  }
};

}  // namespace engine

// Declares a plain record usable as a field: ENGINE_RECORD(ActivityData) plus static Reflect.
#define ENGINE_RECORD(TYPE)                                           \
 public:                                                              \
  static constexpr bool IsEngineRecord = true;                        \
  static constexpr const char* StaticTypeName() { return #TYPE; }
