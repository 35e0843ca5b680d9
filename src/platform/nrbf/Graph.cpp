// Construction helpers of the object-graph model.
#include "platform/nrbf/Graph.h"

namespace engine::nrbf {

// Builds graph values and fills the graph's two tables, strings and objects. Each Add or Append
// call puts its entry at the end of a table and returns its index, which callers wrap with
// Value::String or Value::Object to link entries together. AddString alone consults the intern
// map, and member lookup here is a linear scan that returns the first match.
int ClassType::Find(std::string_view memberName) const {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == memberName) return static_cast<int>(i);
  }
  return -1;
}

// The factory must fit the primitive type: Int, Unsigned and Real each set a different member of
// one union, and readers pick the member by type.
Value Value::Int(PrimitiveType type, int64_t v) {
  Value value;
  value.kind = Kind::Primitive;
  value.primitive = type;
  value.i = v;
  return value;
}

Value Value::Unsigned(PrimitiveType type, uint64_t v) {
  Value value;
  value.kind = Kind::Primitive;
  value.primitive = type;
  value.u = v;
  return value;
}

Value Value::Real(PrimitiveType type, double v) {
  Value value;
  value.kind = Kind::Primitive;
  value.primitive = type;
  value.d = v;
  return value;
}

Value Value::String(uint32_t stringIndex) {
  Value value;
  value.kind = Kind::String;
  value.index = stringIndex;
  return value;
}

Value Value::Object(uint32_t objectIndex) {
  Value value;
  value.kind = Kind::Object;
  value.index = objectIndex;
  return value;
}

uint32_t Graph::AddString(std::string_view text) {
  auto found = interned_.find(text);
  if (found != interned_.end()) return found->second;
  const uint32_t index = AppendString(std::string(text));
  // Only texts added here enter the map. A text stored earlier by AppendString is not found, so it
  // gets a second entry.
  interned_.emplace(strings_.back(), index);
  return index;
}

uint32_t Graph::AppendString(std::string text) {
  strings_.push_back(std::move(text));
  return static_cast<uint32_t>(strings_.size() - 1);
}

uint32_t Graph::AddObject(Object object) {
  // Growth can move the stored objects, so hold on to the index and not to a reference across this
  // call.
  objects_.push_back(std::move(object));
  return static_cast<uint32_t>(objects_.size() - 1);
}

uint32_t Graph::AddClassObject(std::shared_ptr<const ClassType> type, std::vector<Value> values) {
  Object object;
  object.kind = Object::Kind::Class;
  object.type = std::move(type);
  // The number of values is not checked against the type; the caller supplies one per member, in
  // member order.
  object.values = std::move(values);
  return AddObject(std::move(object));
}

uint32_t Graph::AddArray(TypeInfo elementType, std::vector<Value> elements) {
  return AddArray(std::make_shared<const TypeInfo>(std::move(elementType)), std::move(elements));
}

uint32_t Graph::AddArray(std::shared_ptr<const TypeInfo> elementType, std::vector<Value> elements) {
  Object object;
  object.kind = Object::Kind::Array;
  object.elementType = std::move(elementType);
  object.values = std::move(elements);
  return AddObject(std::move(object));
}

}  // namespace engine::nrbf
