// The type registry and the non-template parts of the field codecs.
#include "platform/core/Reflection.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

namespace engine {

// Answers lookups by name at run time and checks JSON values on their way into C++ fields. A type
// name leads through the registry to a TypeInfo, whose searches start at the type itself and climb
// its `base` links, so a derived declaration is found before a base's. The registry holds plain
// pointers to infos that TypeOf builds once and keeps for the life of the process. The codec
// helpers signal bad input by returning false or null; ReadFloats also reports it, ParseColor does
// not.
const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& opName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& o : t->operations) {
      if (o.name == opName) return &o;
    }
  }
  return nullptr;
}

// `declaredBy` is written only on a hit. It matters because `call` casts its `self` pointer
// straight to the class that registered the operation, so the address has to be that class's, not
// the derived one's.
const OperationInfo* TypeInfo::FindOperation(const std::string& opName, ArgKind kind,
                                             const TypeInfo** declaredBy) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& o : t->operations) {
      if (o.arg == kind && o.name == opName) {
        if (declaredBy) *declaredBy = t;
        return &o;
      }
    }
  }
  return nullptr;
}

const OperationInfo* TypeInfo::MatchOperation(const std::string& opName, const ArgValue& argument,
                                              const TypeInfo** declaredBy) const {
  // Kinds in the order they are tried for each kind of value.
  ArgKind tries[2] = {ArgKind::None, ArgKind::None};
  int count = 1;
  // The case numbers are positions in the ArgValue variant, so reordering its alternatives means
  // changing them here too.
  switch (argument.index()) {
    case 0:  // no argument: a plain operation, else an object operation given no object
      tries[0] = ArgKind::None;
      tries[1] = ArgKind::Object;
      count = 2;
      break;
    case 1:  // a whole number: an int operation, else a float one
      tries[0] = ArgKind::Int;
      tries[1] = ArgKind::Float;
      count = 2;
      break;
    case 2:
      tries[0] = ArgKind::Float;
      break;
    case 3:
      tries[0] = ArgKind::Bool;
      break;
    case 4:
      tries[0] = ArgKind::String;
      break;
    default:
      tries[0] = ArgKind::Object;
      break;
  }
  // Each kind is tried over the whole base chain before the next one: for the argument 3, an int
  // operation in a base wins over a float one in the derived type.
  for (int i = 0; i < count; ++i) {
    if (const OperationInfo* op = FindOperation(opName, tries[i], declaredBy)) return op;
  }
  return nullptr;
}

std::vector<ArgKind> TypeInfo::OperationKinds(const std::string& opName) const {
  std::vector<ArgKind> kinds;
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& o : t->operations) {
      if (o.name == opName && std::find(kinds.begin(), kinds.end(), o.arg) == kinds.end()) kinds.push_back(o.arg);
    }
  }
  return kinds;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    // Compares addresses, not names, which works because TypeOf makes a single TypeInfo per type.
    if (t == &other) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// A later type with the same name replaces the earlier one.
void TypeRegistry::Add(TypeInfo* type) { byName_[type->name] = type; }

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : byName_) out.push_back(t);
  return out;
}

namespace detail {
// Records have no `self`, since TypeOf sets it for components only. For a component of another
// type the dynamic_cast inside `self` gives null as well.
void* CastSelf(Component* c, const TypeInfo& wanted) { return wanted.self ? wanted.self(c) : nullptr; }
}  // namespace detail

namespace codec_detail {

std::string Describe(const Json& value) {
  std::string s = value.dump();
  // 57 characters plus the three dots keep the result at 60.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

bool ReadFloats(const Json& value, float* out, int minCount, int maxCount, ReadContext& ctx, const char* what) {
  // Checked before anything is written, so `out` needs room for no more than `maxCount` floats.
  if (!value.is_array() || static_cast<int>(value.size()) < minCount || static_cast<int>(value.size()) > maxCount) {
    ctx.Report(std::string("expected a ") + what + " of " + std::to_string(minCount) + " numbers, got " +
               Describe(value));
    return false;
  }
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      ctx.Report(std::string("expected a ") + what + " of numbers, got " + Describe(value));
      return false;
    }
    const double d = value[i].get<double>();
    // Converting a double beyond float's range is undefined behaviour, so 1e39 is refused before
    // the cast.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      ctx.Report(std::string("number out of range in a ") + what + ": " + Describe(value));
      return false;
    }
    // Written as it goes: when a later element fails, the earlier ones are already in `out`.
    out[i] = static_cast<float>(d);
  }
  return true;
}

bool ParseColor(const Json& v, Color& out) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha stays 1 when only three numbers are given. Values are not clamped, so 2.5 is kept.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number() || std::fabs(v[i].get<double>()) > std::numeric_limits<float>::max()) return false;
      f[i] = static_cast<float>(v[i].get<double>());
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned rgba[4] = {0, 0, 0, 255};
    // Two digits per channel after the '#': 7 characters give three rounds and leave alpha at 255,
    // 9 give four.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      const std::string byte = s.substr(1 + i * 2, 2);
      char* end = nullptr;
      rgba[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
      // strtoul stops at the first character it can't use, so "1G" ends one short and is refused.
      if (end != byte.c_str() + 2) return false;
    }
    out = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
    return true;
  }
  return false;
}

Object* ComponentOrObject(Object* resolved, const TypeInfo* wantedComponent, bool wantGameObject) {
  if (!resolved) return nullptr;
  if (wantGameObject) {
    if (auto* c = dynamic_cast<Component*>(resolved)) return &c->GetGameObject();
    return resolved;
  }
  if (auto* g = dynamic_cast<GameObject*>(resolved)) {
    if (!wantedComponent) return g;
    // The first match in component order wins, and a derived type counts as the wanted one.
    for (const auto& c : g->Components()) {
      if (c->Type().IsA(*wantedComponent)) return c.get();
    }
    return nullptr;
  }
  // A component is passed on without a check against the wanted type; `fitObject` does that with
  // its own dynamic_cast.
  return resolved;
}

}  // namespace codec_detail
}  // namespace engine
