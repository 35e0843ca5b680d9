// Helpers for the record-stream tests: a byte builder for hand-made streams and a canonical text
// of a graph, so two graphs compare by content rather than by index layout.
#pragma once

#include "platform/nrbf/Graph.h"

#include <cstdint>
#include <set>
#include <string>

namespace nrbftest {

// Builds record streams byte by byte and turns a graph into text for comparison. Each Bytes call
// appends to one string and returns the builder, so records are written as chains in stream order.
// Describe starts at the graph's root, and DescribeObject and DescribeValue call each other down
// from there, sharing a set of the objects currently being described.
struct Bytes {
  std::string s;
  Bytes& U8(int v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& I32(int32_t v) {
    // Lowest byte first: 258 becomes 02 01 00 00. The cast to unsigned makes negative values shift
    // predictably, so -1 gives four FF bytes.
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    return *this;
  }
  Bytes& Str(const std::string& text) {
    size_t n = text.size();
    // The length is written in groups of seven bits, lowest first, with the high bit set while
    // more follow. A length of 200 becomes C8 01.
    while (n >= 0x80) {
      U8(static_cast<int>((n & 0x7F) | 0x80));
      n >>= 7;
    }
    U8(static_cast<int>(n));
    s += text;
    return *this;
  }
  // Adds no length prefix, so a test can declare one length and supply fewer bytes.
  Bytes& Raw(const std::string& raw) {
    s += raw;
    return *this;
  }
  // Serialization header with root id `root`.
  Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& Library(int32_t id, const std::string& name = "Lib") { return U8(12).I32(id).Str(name); }
  Bytes& End() { return U8(11); }
};

inline std::string DescribeValue(const engine::nrbf::Graph& g, const engine::nrbf::Value& v,
                                 std::set<uint32_t>& path);

inline std::string DescribeObject(const engine::nrbf::Graph& g, uint32_t index, std::set<uint32_t>& path) {
  using engine::nrbf::Object;
  // The set holds only the objects on the way down to this one, so an object reached twice by
  // separate routes is described in full both times; only a true loop is cut.
  if (path.count(index)) return "<cycle>";
  path.insert(index);
  const Object& o = g.ObjectAt(index);
  std::string out;
  if (o.kind == Object::Kind::Class) {
    out = o.type->name + "@" + o.type->library + "{";
    for (size_t m = 0; m < o.values.size(); ++m) {
      out += (m ? "," : "") + o.type->members[m].name + "=" + DescribeValue(g, o.values[m], path);
    }
    out += "}";
  } else {
    out = "[" + std::to_string(static_cast<int>(o.elementType->binaryType)) + ":" + o.elementType->className +
          "|";
    for (size_t k = 0; k < o.values.size(); ++k) out += (k ? "," : "") + DescribeValue(g, o.values[k], path);
    out += "]";
  }
  path.erase(index);
  return out;
}

inline std::string DescribeValue(const engine::nrbf::Graph& g, const engine::nrbf::Value& v,
                                 std::set<uint32_t>& path) {
  using engine::nrbf::PrimitiveType;
  using engine::nrbf::Value;
  switch (v.kind) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::String:
      return "\"" + g.StringAt(v.index) + "\"";
    case Value::Kind::Object:
      return DescribeObject(g, v.index, path);
    case Value::Kind::Primitive:
      break;
  }
  // The type number keeps equal values of different types apart: a 7 of type 8 reads "8:7".
  const std::string type = std::to_string(static_cast<int>(v.primitive)) + ":";
  switch (v.primitive) {
    case PrimitiveType::Single:
    case PrimitiveType::Double:
      return type + std::to_string(v.d);
    case PrimitiveType::Decimal:
      // A decimal's text is looked up in the graph's strings by index, not held in the value's
      // numeric fields.
      return type + g.StringAt(v.index);
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
      return type + std::to_string(v.u);
    default:
      return type + std::to_string(v.i);
  }
}

inline std::string Describe(const engine::nrbf::Graph& g) {
  std::set<uint32_t> path;
  return DescribeObject(g, g.root, path);
}

}  // namespace nrbftest
