// The reflection registry: every component and record type registers its fields (for scene data
// and copies) and the operations that scene events and delayed calls may call, by name.
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace engine {

class Component;
class GameObject;
using Json = nlohmann::json;

// The one argument a scene-event operation may take.
enum class ArgKind { None, Int, Float, Bool, String, Object };
using ArgValue = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;
const char* ArgKindName(ArgKind kind);

// While a scene file or prefab is read: reports problems (the loader adds file and object path) and
// resolves references once every object of the batch exists.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // A content problem; never fatal.
  virtual void Report(const std::string& message) = 0;
  // Runs `fixup` after all objects of the batch exist and their plain fields are set.
  virtual void Defer(std::function<void()> fixup) = 0;
  // The object (game object or component) a reference value names; null and reported when none.
  virtual Object* Resolve(const Json& reference) = 0;
};

// While a tree is copied: maps each original object (game objects and components) to its copy.
struct CopyContext {
  std::unordered_map<const Object*, Object*> map;
  Object* Remap(Object* original) const {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& value, ReadContext& ctx)> read;
  std::function<void(const void* from, void* to, const CopyContext& ctx)> copy;
  std::function<Json(const void* self)> write;  // for tools and debugging
};

// One operation by name and argument kind. A name may be registered once per kind ("Play()" and
// "Play(string id)"); a binding picks the one its argument fits.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const ArgValue& arg)> call;
  // Object arguments only: what a resolved object becomes for the operation (an object's component
  // of the wanted type, a component's object), null when it does not fit; and the wanted type's name.
  std::function<Object*(Object*)> fitObject;
  std::function<std::string()> objectTypeName;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  // Makes a new component of this type on an object (null for abstract types and records).
  std::function<std::unique_ptr<Component>()> create;
  // Casts a component of this type (or derived) to the address the field functions expect.
  std::function<void*(Component*)> self;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  // Searches this type, then its bases.
  const FieldInfo* FindField(const std::string& fieldName) const;
  // The first operation of that name, whatever its argument.
  const OperationInfo* FindOperation(const std::string& opName) const;
  // The operation of that name taking exactly `kind`; `declaredBy` gets the type that registered it.
  const OperationInfo* FindOperation(const std::string& opName, ArgKind kind,
                                     const TypeInfo** declaredBy = nullptr) const;
  // The overload a call with `argument` runs: the exact kind first, then a whole number for a float
  // operation, and no argument for an object operation (a null object). Null when none fits.
  const OperationInfo* MatchOperation(const std::string& opName, const ArgValue& argument,
                                      const TypeInfo** declaredBy = nullptr) const;
  // Every argument kind an operation of that name takes, this type's first; empty when none.
  std::vector<ArgKind> OperationKinds(const std::string& opName) const;
  bool IsA(const TypeInfo& other) const;
};

// Field readers, copiers and writers by C++ type; specialised in FieldCodec.h.
template <class T, class Enable = void>
struct FieldCodec;

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(const std::string& name) const;
  void Add(TypeInfo* type);
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, TypeInfo*> byName_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(const std::string& name, F T::*member);
  // An operation callable by name from scene events and delayed calls. One name may be registered
  // once per argument kind; a second registration of the same name and kind is a programming error.
  TypeBuilder& Operation(const std::string& name, void (T::*fn)());
  template <class A>
  TypeBuilder& Operation(const std::string& name, void (T::*fn)(A));

  TypeInfo& Info() { return info_; }

 private:
  void AddOperation(OperationInfo op) {
    for (const OperationInfo& o : info_.operations) {
      assert(!(o.name == op.name && o.arg == op.arg) && "operation registered twice with one argument kind");
      (void)o;
    }
    info_.operations.push_back(std::move(op));
  }
  TypeInfo& info_;
};

namespace detail {
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };
template <class T>
concept HasOwnReflect = HasReflect<T> && requires { typename T::ReflectBase; };
void* CastSelf(Component* c, const TypeInfo& wanted);
}  // namespace detail

// The registered type of T, registered on first use. Components and records alike.
template <class T>
const TypeInfo& TypeOf();

}  // namespace engine

#include "platform/core/FieldCodec.h"

namespace engine {

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::Field(const std::string& name, F T::*member) {
  FieldInfo f;
  f.name = name;
  f.read = [member](void* self, const Json& value, ReadContext& ctx) {
    FieldCodec<F>::Read(value, static_cast<T*>(self)->*member, ctx);
  };
  f.copy = [member](const void* from, void* to, const CopyContext& ctx) {
    FieldCodec<F>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, ctx);
  };
  f.write = [member](const void* self) { return FieldCodec<F>::Write(static_cast<const T*>(self)->*member); };
  info_.fields.push_back(std::move(f));
  return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Operation(const std::string& name, void (T::*fn)()) {
  OperationInfo op;
  op.name = name;
  op.arg = ArgKind::None;
  op.call = [fn](void* self, const ArgValue&) { (static_cast<T*>(self)->*fn)(); };
  AddOperation(std::move(op));
  return *this;
}

template <class T>
template <class A>
TypeBuilder<T>& TypeBuilder<T>::Operation(const std::string& name, void (T::*fn)(A)) {
  using Arg = std::remove_cvref_t<A>;
  ArgKind kind;
  if constexpr (std::is_same_v<Arg, int>) {
    kind = ArgKind::Int;
  } else if constexpr (std::is_same_v<Arg, float>) {
    kind = ArgKind::Float;
  } else if constexpr (std::is_same_v<Arg, bool>) {
    kind = ArgKind::Bool;
  } else if constexpr (std::is_same_v<Arg, std::string>) {
    kind = ArgKind::String;
  } else {
    static_assert(std::is_pointer_v<Arg>, "scene-event operations take int, float, bool, string or an object pointer");
    kind = ArgKind::Object;
  }
  OperationInfo op;
  op.name = name;
  op.arg = kind;
  if constexpr (std::is_pointer_v<Arg>) {
    using Target = std::remove_pointer_t<Arg>;
    // What the operation receives for a resolved object: the wanted component of a game object, a
    // component's game object, or the object itself when it already is one.
    op.fitObject = [](Object* o) -> Object* {
      if constexpr (std::is_base_of_v<Component, Target> && requires { Target::StaticTypeName(); }) {
        o = codec_detail::ComponentOrObject(o, &TypeOf<Target>(), false);
      } else if constexpr (std::is_same_v<Target, GameObject>) {
        o = codec_detail::ComponentOrObject(o, nullptr, true);
      }
      return dynamic_cast<Target*>(o) ? o : nullptr;
    };
    op.objectTypeName = []() -> std::string {
      if constexpr (requires { Target::StaticTypeName(); }) {
        return Target::StaticTypeName();
      } else if constexpr (std::is_same_v<Target, GameObject>) {
        return "GameObject";
      } else {
        return "object";
      }
    };
  }
  op.call = [fn, fit = op.fitObject](void* self, const ArgValue& arg) {
    T* t = static_cast<T*>(self);
    if constexpr (std::is_same_v<Arg, int> || std::is_same_v<Arg, float> || std::is_same_v<Arg, bool> ||
                  std::is_same_v<Arg, std::string>) {
      const Arg* v = std::get_if<Arg>(&arg);
      (t->*fn)(v ? *v : Arg{});
    } else {
      using Target = std::remove_pointer_t<Arg>;
      Object* o = nullptr;
      if (const auto* r = std::get_if<Ref<Object>>(&arg)) o = r->Get();
      (t->*fn)(o ? dynamic_cast<Target*>(fit(o)) : nullptr);
    }
  };
  AddOperation(std::move(op));
  return *this;
}

template <class T>
const TypeInfo& TypeOf() {
  static TypeInfo* info = [] {
    auto* ti = new TypeInfo();  // lives for the process, like the registry
    ti->name = T::StaticTypeName();
    if constexpr (requires { typename T::ReflectBase; }) {
      using B = typename T::ReflectBase;
      if constexpr (!std::is_same_v<B, void> && requires { B::StaticTypeName(); }) ti->base = &TypeOf<B>();
    }
    if constexpr (std::is_base_of_v<Component, T>) {
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        ti->create = [] { return std::unique_ptr<Component>(new T()); };
      }
      ti->self = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    }
    TypeBuilder<T> builder(*ti);
    // Each class reflects its own fields only; bases are searched through `base`.
    if constexpr (detail::HasReflect<T>) {
      using Fn = void (*)(TypeBuilder<T>&);
      Fn fn = &T::Reflect;
      fn(builder);
    }
    TypeRegistry::Instance().Add(ti);
    return ti;
  }();
  return *info;
}

// Registers a type for lookup by name (scene files name component types) without using it yet.
template <class T>
void RegisterType() {
  (void)TypeOf<T>();
}

}  // namespace engine
