// The record-stream writer: the formatter's layout of a small graph byte for byte, and every kind
// of value coming back unchanged through the reader.
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include "NrbfTestSupport.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

using engine::nrbf::BinaryType;
using engine::nrbf::ClassType;
using engine::nrbf::Graph;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Reader;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;
using engine::nrbf::Writer;
using nrbftest::Bytes;

namespace {

// Pins down the writer's byte stream and the graphs that come back from it. Each test assembles a
// Graph with AddString, AddClassObject and AddArray, names its root, and passes it to
// Writer::Write. The layout tests compare the result with a stream spelled out through Bytes; the
// others feed it to Reader::Read and look at the graph that returns. Objects refer to one another
// by the ids the Add calls return, so children are added before the parents that hold them. This
// helper makes the shared class description that instances of one class have in common.
std::shared_ptr<const ClassType> Class(std::string name, std::string library,
                                       std::vector<engine::nrbf::Member> members) {
  return std::make_shared<const ClassType>(
      ClassType{std::move(name), std::move(library), std::move(members), true});
}

}  // namespace

TEST(NrbfWriter, LaysOutAGraphAsTheFormatterDoes) {
  // Holder{name="x", again=the same "x", items=Item[]{Item{1}, null, null, null, Item{2}, null}}
  auto item = Class("Item", "Lib", {{"v", TypeInfo::Primitive(PrimitiveType::Int32)}});
  auto holder = Class("Holder", "Lib",
                      {{"name", TypeInfo::String()},
                       {"again", TypeInfo::String()},
                       {"items", TypeInfo::Class("Item[]", "Lib")}});
  Graph g;
  const uint32_t one = g.AddClassObject(item, {Value::Int32(1)});
  const uint32_t two = g.AddClassObject(item, {Value::Int32(2)});
  const uint32_t items = g.AddArray(
      TypeInfo::Class("Item", "Lib"),
      {Value::Object(one), Value::Null(), Value::Null(), Value::Null(), Value::Object(two), Value::Null()});
  // The two AddString calls with equal text must end in a single string record, so the second
  // member is expected as a reference.
  g.root = g.AddClassObject(
      holder, {Value::String(g.AddString("x")), Value::String(g.AddString("x")), Value::Object(items)});

  Bytes expected;
  // The root takes id 1 and the library id 2. The remaining ids follow in the order the values are
  // met: the string 3, the array 4, the two items 5 and 6.
  expected.Header(1).Library(2);
  // First instance of a class: names, types, library id.
  expected.U8(5)
      .I32(1)
      .Str("Holder")
      .I32(3)
      .Str("name")
      .Str("again")
      .Str("items")
      .U8(1)
      .U8(1)
      .U8(4)
      .Str("Item[]")
      .I32(2)
      .I32(2);
  expected.U8(6).I32(3).Str("x");  // the string, once
  expected.U8(9).I32(3);           // then by reference
  // Only a reference stands here. The array's own record comes after the holder is complete, and
  // the items come after the array in the same way.
  expected.U8(9).I32(4);           // the array, queued
  expected.U8(7).I32(4).U8(0).I32(1).I32(6).U8(4).Str("Item").I32(2);
  // The records add up to the six declared elements: one reference, three nulls, one reference,
  // one null.
  expected.U8(9).I32(5).U8(13).U8(3).U8(9).I32(6).U8(10);  // a run of three nulls, then a single null
  expected.U8(5).I32(5).Str("Item").I32(1).Str("v").U8(0).U8(8).I32(2).I32(1);
  // This is object 6, laid out like object 5, whose record already carried the names and types;
  // only the value 2 follows.
  expected.U8(1).I32(6).I32(5).I32(2);  // later instances by class id
  expected.End();
  EXPECT_EQ(Writer::Write(g), expected.s);
}

TEST(NrbfWriter, NumbersIdsAsTheFormatterDoes) {
  // Meeting a written string again uses up an id, unless it is the one met just before.
  auto texts = Class("Texts", "Lib",
                     {{"a", TypeInfo::String()},
                      {"b", TypeInfo::String()},
                      {"c", TypeInfo::String()},
                      {"d", TypeInfo::String()},
                      {"e", TypeInfo::String()}});
  Graph g;
  const auto a = Value::String(g.AddString("a"));
  const auto b = Value::String(g.AddString("b"));
  // The order a, b, b, a, c covers both cases: b repeats straight after itself, while a repeats
  // with b in between.
  g.root = g.AddClassObject(texts, {a, b, b, a, Value::String(g.AddString("c"))});
  Bytes expected;
  expected.Header(1).Library(2);
  expected.U8(5)
      .I32(1)
      .Str("Texts")
      .I32(5)
      .Str("a")
      .Str("b")
      .Str("c")
      .Str("d")
      .Str("e")
      .U8(1)
      .U8(1)
      .U8(1)
      .U8(1)
      .U8(1)
      .I32(2);
  // The strings a and b take ids 3 and 4. The second b directly follows the first and costs
  // nothing; the second a refers to 3 but uses up 5, so c gets 6.
  expected.U8(6).I32(3).Str("a").U8(6).I32(4).Str("b").U8(9).I32(4).U8(9).I32(3).U8(6).I32(6).Str("c").End();
  EXPECT_EQ(Writer::Write(g), expected.s);
}

TEST(NrbfWriter, FoldsLongNullRunsIntoOneRecord) {
  Graph g;
  // Default-constructed values count as nulls. 300 of them are more than a one-byte count can
  // hold, which forces the record with the four-byte count.
  std::vector<Value> elements(300);
  elements.push_back(Value::String(g.AddString("end")));
  g.root = g.AddArray(TypeInfo::Object(), std::move(elements));
  Bytes expected;
  // No class means no library record, so the string after the array (id 1) gets id 2. The length
  // 301 covers the nulls and the final string.
  expected.Header(1).U8(16).I32(1).I32(301).U8(14).I32(300).U8(6).I32(2).Str("end").End();
  EXPECT_EQ(Writer::Write(g), expected.s);
}

TEST(NrbfWriter, EveryValueKindSurvivesAReadBack) {
  auto child =
      Class("Child", "Other, Version=1.0.0.0", {{"flag", TypeInfo::Primitive(PrimitiveType::Boolean)}});
  std::vector<engine::nrbf::Member> members;
  std::vector<Value> values;
  Graph g;
  // Members and values are matched by position, so both lists grow together here.
  auto add = [&](const char* name, TypeInfo type, Value value) {
    members.push_back({name, std::move(type)});
    values.push_back(value);
  };
  auto prim = [&](const char* name, PrimitiveType type, Value value) {
    add(name, TypeInfo::Primitive(type), value);
  };
  prim("b", PrimitiveType::Boolean, Value::Bool(true));
  // The integer kinds sit at an end of their range, where a wrong width or sign would change the
  // value.
  prim("by", PrimitiveType::Byte, Value::Unsigned(PrimitiveType::Byte, 255));
  prim("sb", PrimitiveType::SByte, Value::Int(PrimitiveType::SByte, -128));
  // The three characters take one, two and three bytes in UTF-8.
  prim("c1", PrimitiveType::Char, Value::Unsigned(PrimitiveType::Char, 'A'));
  prim("c2", PrimitiveType::Char, Value::Unsigned(PrimitiveType::Char, 0xE9));
  prim("c3", PrimitiveType::Char, Value::Unsigned(PrimitiveType::Char, 0x20AC));
  prim("i16", PrimitiveType::Int16, Value::Int(PrimitiveType::Int16, -32768));
  prim("u16", PrimitiveType::UInt16, Value::Unsigned(PrimitiveType::UInt16, 65535));
  prim("i32", PrimitiveType::Int32, Value::Int32(std::numeric_limits<int32_t>::min()));
  prim("u32", PrimitiveType::UInt32, Value::Unsigned(PrimitiveType::UInt32, 0xFFFFFFFFu));
  prim("i64", PrimitiveType::Int64, Value::Int(PrimitiveType::Int64, std::numeric_limits<int64_t>::max()));
  prim("u64", PrimitiveType::UInt64,
       Value::Unsigned(PrimitiveType::UInt64, std::numeric_limits<uint64_t>::max()));
  prim("f", PrimitiveType::Single, Value::Real(PrimitiveType::Single, 1.5));
  // The magnitude is far beyond what a float can hold, so a detour through single precision would
  // show.
  prim("d", PrimitiveType::Double, Value::Real(PrimitiveType::Double, -2.25e300));
  prim("ts", PrimitiveType::TimeSpan, Value::Int(PrimitiveType::TimeSpan, -36000000000));
  prim("dt", PrimitiveType::DateTime, Value::Int(PrimitiveType::DateTime, 0x48D5F1A2B3C4D5E6));
  // A decimal travels as text: index names the graph string with its digits, and the integer 0 is
  // not its value.
  Value decimal = Value::Int(PrimitiveType::Decimal, 0);
  decimal.index = g.AddString("-12.50");
  prim("dec", PrimitiveType::Decimal, decimal);
  add("s", TypeInfo::String(), Value::String(g.AddString("Grüße, 汉字 🍔")));
  // An empty string and a null one are separate cases and must not turn into each other.
  add("empty", TypeInfo::String(), Value::String(g.AddString("")));
  add("none", TypeInfo::String(), Value::Null());
  // The member is declared only as an object, so the Int64 type has to travel with the value.
  add("boxed", TypeInfo::Object(), Value::Int(PrimitiveType::Int64, -5));
  add("child", TypeInfo::Class("Child", "Other, Version=1.0.0.0"),
      Value::Object(g.AddClassObject(child, {Value::Bool(false)})));
  add("ints", TypeInfo{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}},
      Value::Object(
          g.AddArray(TypeInfo::Primitive(PrimitiveType::Int32), {Value::Int32(3), Value::Int32(-4)})));
  add("texts", TypeInfo{BinaryType::StringArray, PrimitiveType::None, {}, {}},
      Value::Object(g.AddArray(TypeInfo::String(), {Value::String(g.AddString("s")), Value::Null(),
                                                    Value::String(g.AddString("s"))})));
  // A run of 999 nulls before one boxed value checks that the reader expands a long run to the
  // right number of elements.
  std::vector<Value> many(1000);
  many[999] = Value::Bool(true);
  add("mixed", TypeInfo{BinaryType::ObjectArray, PrimitiveType::None, {}, {}},
      Value::Object(g.AddArray(TypeInfo::Object(), std::move(many))));
  add("children", TypeInfo::Class("Child[]", "Other, Version=1.0.0.0"),
      Value::Object(g.AddArray(TypeInfo::Class("Child", "Other, Version=1.0.0.0"), {})));
  // The lists are moved out here, so every add and prim call has to come before this line.
  g.root = g.AddClassObject(Class("Everything", "Lib", std::move(members)), std::move(values));

  Graph back;
  std::string problem;
  ASSERT_TRUE(Reader::Read(Writer::Write(g), back, problem)) << problem;
  EXPECT_EQ(nrbftest::Describe(back), nrbftest::Describe(g));
  const auto& root = back.ObjectAt(back.root);
  // These two checks read the returned graph directly instead of relying on Describe to show a
  // difference.
  EXPECT_EQ(root.values[static_cast<size_t>(root.type->Find("i32"))].i, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(root.type->members[static_cast<size_t>(root.type->Find("child"))].type.library,
            "Other, Version=1.0.0.0");
}

TEST(NrbfWriter, StringLengthsUseSevenBitsPerPrefixByteOnEachSideOfEveryBoundary) {
  // Each prefix byte carries seven bits, lowest first, with its top bit set while more follow. So
  // 127 fits in one byte, 128 becomes 0x80 0x01 (0 + 1 * 128), and 16384 needs a third byte. No
  // prefix contains a zero byte, so building it from a literal keeps it whole.
  const std::pair<size_t, std::string> cases[] = {
      {1, "\x01"},
      {127, "\x7F"},
      {128, "\x80\x01"},
      {16383, "\xFF\x7F"},
      {16384, "\x80\x80\x01"},
      {2097151, "\xFF\xFF\x7F"},
      {2097152, "\x80\x80\x80\x01"},
  };
  for (const auto& [length, prefix] : cases) {
    SCOPED_TRACE(length);
    Graph g;
    // The letter q occurs in none of the class, library or member names, so the search below finds
    // the value even at length 1.
    const std::string text(length, 'q');
    g.root = g.AddClassObject(Class("Texts", "Lib", {{"s", TypeInfo::String()}}), {Value::String(g.AddString(text))});
    const std::string bytes = Writer::Write(g);
    // The prefix sits right before the text.
    const size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos);
    // The subtraction below is unsigned and would wrap if the text were found too near the start.
    ASSERT_GE(at, prefix.size());
    EXPECT_EQ(bytes.substr(at - prefix.size(), prefix.size()), prefix);

    Graph back;
    std::string problem;
    engine::nrbf::ReadLimits limits;
    // 4 MiB leaves room for the longest case, 2097152 bytes.
    limits.maxStringBytes = 4u << 20;
    ASSERT_TRUE(Reader::Read(bytes, back, problem, limits)) << problem;
    const auto& root = back.ObjectAt(back.root);
    EXPECT_EQ(back.StringAt(root.values[0].index), text);
  }
}
