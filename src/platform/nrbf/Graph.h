// The in-memory form of a binary-formatter object graph: classes with typed members, class
// instances, arrays and strings, as the reader produces it and the writer consumes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

// Wire values of the primitive type byte.
enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Wire values of the member/element type byte.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// The declared type of a class member or of an array's elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray only
  std::string className;                          // SystemClass and Class only
  std::string library;                            // Class only: the declaring library's name

  static TypeInfo Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
  static TypeInfo String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
  static TypeInfo Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
  }
  bool operator==(const TypeInfo&) const = default;
};

struct Member {
  std::string name;
  TypeInfo type;
};

// A class's metadata, shared by all its instances. Classes read from a record without member types
// have `typed` false and every member typed as Object.
struct ClassType {
  std::string name;
  std::string library;  // empty for system classes
  std::vector<Member> members;
  bool typed = true;

  // Index of the member called `memberName`, or -1.
  int Find(std::string_view memberName) const;
};

// One member or array element. Strings and objects are indexes into the owning graph.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, String, Object };

  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  uint32_t index = 0;  // String and Object; also Decimal, whose text sits in the string table
  union {
    int64_t i = 0;  // Boolean, SByte, Int16..Int64, TimeSpan, DateTime (raw ticks)
    uint64_t u;     // Byte, Char (code point), UInt16..UInt64
    double d;       // Single, Double
  };

  static Value Null() { return {}; }
  static Value Bool(bool b) { return Int(PrimitiveType::Boolean, b ? 1 : 0); }
  static Value Int32(int32_t v) { return Int(PrimitiveType::Int32, v); }
  static Value Int(PrimitiveType type, int64_t v);
  static Value Unsigned(PrimitiveType type, uint64_t v);
  static Value Real(PrimitiveType type, double v);
  static Value String(uint32_t stringIndex);
  static Value Object(uint32_t objectIndex);

  bool Is(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
};

struct Object {
  enum class Kind : uint8_t { Class, Array };

  Kind kind = Kind::Class;
  std::shared_ptr<const ClassType> type;        // Class only
  std::shared_ptr<const TypeInfo> elementType;  // Array only; shared like classes
  std::vector<Value> values;                    // members in the class's order, or the elements
};

// A whole graph. The root is an object index. Strings added through AddString are interned by
// value, so the writer emits each distinct text once and refers to it afterwards.
class Graph {
 public:
  uint32_t AddString(std::string_view text);
  uint32_t AddObject(Object object);
  uint32_t AddClassObject(std::shared_ptr<const ClassType> type, std::vector<Value> values);
  uint32_t AddArray(std::shared_ptr<const TypeInfo> elementType, std::vector<Value> elements);
  uint32_t AddArray(TypeInfo elementType, std::vector<Value> elements);
  void Reserve(size_t objects) { objects_.reserve(objects); }

  // Strings appended as they are (the reader keeps one entry per string record of the file).
  uint32_t AppendString(std::string text);

  const std::vector<Object>& Objects() const { return objects_; }
  std::vector<Object>& Objects() { return objects_; }
  const std::vector<std::string>& Strings() const { return strings_; }
  const std::string& StringAt(uint32_t index) const { return strings_[index]; }
  const Object& ObjectAt(uint32_t index) const { return objects_[index]; }

  uint32_t root = 0;

 private:
  std::vector<Object> objects_;
  std::vector<std::string> strings_;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> interned_;
};

}  // namespace engine::nrbf
