// The record-stream reader: record kinds other writers pick, and streams that are damaged, hostile
// or beyond the limits, each rejected with a reason.
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include "NrbfTestSupport.h"
#include <gtest/gtest.h>

#include <memory>

using engine::nrbf::ClassType;
using engine::nrbf::Graph;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Reader;
using engine::nrbf::ReadLimits;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;
using engine::nrbf::Writer;
using nrbftest::Bytes;

namespace {

std::string ReadProblem(const std::string& bytes, const ReadLimits& limits = {}) {
  Graph g;
  std::string problem;
  if (Reader::Read(bytes, g, problem, limits)) return "accepted";
  EXPECT_FALSE(problem.empty());
  return problem;
}

// A linked list Node{next} of `length` nodes, written by our writer.
std::string Chain(int length, bool closeTheLoop) {
  auto node =
      std::make_shared<ClassType>(ClassType{"Node", "Lib", {{"next", TypeInfo::Class("Node", "Lib")}}, true});
  Graph g;
  for (int k = 0; k < length; ++k) g.AddClassObject(node, {Value::Null()});
  for (int k = 0; k + 1 < length; ++k)
    g.Objects()[static_cast<size_t>(k)].values[0] = Value::Object(static_cast<uint32_t>(k + 1));
  if (closeTheLoop) g.Objects().back().values[0] = Value::Object(0);
  g.root = 0;
  return Writer::Write(g);
}

// A class record "C" (id `id`, library 2) with one member of the given type byte and no extra info.
Bytes OneMemberClass(Bytes b, int32_t id, int typeByte) {
  return b.U8(5).I32(id).Str("C").I32(1).Str("m").U8(typeByte);
}

}  // namespace

TEST(NrbfReader, AcceptsRecordKindsOtherWritersPick) {
  Bytes b;
  b.Header(1).Library(2);
  b.U8(3).I32(1).Str("Box").I32(3).Str("a").Str("b").Str("c").I32(2);  // members without types
  b.U8(8).U8(8).I32(7);                                                // a: a typed primitive record
  b.Library(3, "Other");  // b: an inline class, its library just before it
  b.U8(5).I32(4).Str("Inner").I32(1).Str("s").U8(1).I32(3);
  b.U8(9).I32(5);  // a string defined only later
  b.U8(9).I32(6);  // c
  b.U8(6).I32(5).Str("late");
  b.U8(7).I32(6).U8(1).I32(1).I32(3).U8(2);          // a jagged array of objects
  b.U8(10).U8(2).I32(7).Str("System.Thing").I32(0);  // a null, an inline system class without members,
  b.U8(4).I32(8).Str("System.Pair").I32(1).Str("k").U8(0).U8(8).I32(-3);  // and one with typed members
  b.End();
  Graph g;
  std::string problem;
  ASSERT_TRUE(Reader::Read(b.s, g, problem)) << problem;
  EXPECT_EQ(nrbftest::Describe(g),
            "Box@Lib{a=8:7,b=Inner@Other{s=\"late\"},c=[2:|null,System.Thing@{},System.Pair@{k=8:-3}]}");
}

TEST(NrbfReader, RejectsDamagedAndHostileStreams) {
  const std::string end = Bytes().End().s;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  auto header = [] { return Bytes().Header(1).Library(2); };
  const Case cases[] = {
      {"empty", "", "empty stream"},
      {"no header", Bytes().Library(2).End().s, "serialization header"},
      {"other version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().s, "version 2.0"},
      {"no message end", Bytes().Header(1).s, "without a message end"},
      {"bytes after the end", Bytes().Header(1).U8(6).I32(1).Str("x").End().U8(0).s, "after the message end"},
      {"unknown record", Bytes().Header(1).U8(0x2A).s, "record type 42"},
      {"method call", Bytes().Header(1).U8(21).s, "record type 21"},
      {"root missing", Bytes().Header(9).U8(6).I32(1).Str("x").End().s, "root object 9"},
      {"root is a string", Bytes().Header(1).U8(6).I32(1).Str("x").End().s, "root is a string"},
      {"id defined twice", Bytes().Header(1).U8(6).I32(1).Str("x").U8(6).I32(1).Str("y").End().s,
       "defined twice"},
      {"dangling reference", OneMemberClass(header(), 1, 2).I32(2).U8(9).I32(77).End().s, "object 77"},
      {"unknown library", Bytes().Header(1).U8(5).I32(1).Str("C").I32(0).I32(5).End().s, "library id 5"},
      {"unknown class metadata", Bytes().Header(1).U8(1).I32(1).I32(40).End().s, "unknown metadata 40"},
      {"bad member type", OneMemberClass(header(), 1, 9).s, "bad member type 9"},
      {"bad primitive type",
       Bytes().Header(1).Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").U8(0).U8(18).s,
       "bad primitive type 18"},
      {"negative member count", Bytes().Header(1).U8(4).I32(1).Str("C").I32(-1).s, "member count -1"},
      {"huge array", Bytes().Header(1).U8(16).I32(1).I32(0x7FFFFFFF).s, "array length 2147483647"},
      {"huge primitive array, few bytes", Bytes().Header(1).U8(15).I32(1).I32(1000000).U8(8).s, "truncated"},
      {"huge string", Bytes().Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).s,
       "longer than the limit"},
      {"string length of six bytes",
       Bytes().Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).s, "bad string length"},
      {"string past the end", Bytes().Header(1).U8(6).I32(1).U8(50).Raw("abc").s, "truncated"},
      {"not UTF-8", Bytes().Header(1).U8(6).I32(1).Str("\xC3\x28").End().s, "not valid UTF-8"},
      {"overlong UTF-8", Bytes().Header(1).U8(6).I32(1).Str("\xC0\xAF").End().s, "not valid UTF-8"},
      {"null run past its array", Bytes().Header(1).U8(16).I32(1).I32(2).U8(13).U8(3).End().s, "overruns"},
      {"empty null run", Bytes().Header(1).U8(16).I32(1).I32(2).U8(13).U8(0).End().s, "empty null run"},
      {"null run in a class", OneMemberClass(header(), 1, 2).I32(2).U8(13).U8(1).End().s, "outside an array"},
      {"multi-dimensional array", Bytes().Header(1).U8(7).I32(1).U8(2).I32(2).s, "array shape 2"},
      {"message end as a member", OneMemberClass(header(), 1, 2).I32(2).End().s, "unexpected record type 11"},
      {"truncated primitive",
       Bytes().Header(1).Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").U8(0).U8(9).I32(2).U8(1).s,
       "truncated"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(ReadProblem(c.bytes).find(c.reason), std::string::npos)
        << c.what << ": " << ReadProblem(c.bytes);
  }
}

TEST(NrbfReader, BoundsReferenceChainsAndInlineNesting) {
  EXPECT_EQ(ReadProblem(Chain(60, false)), "accepted");
  EXPECT_NE(ReadProblem(Chain(100000, false)).find("reference chain longer than 64"), std::string::npos);

  // Records nested inline, each the single member of the one before: no stack is spent on them.
  Bytes deep;
  deep.Header(1).Library(2);
  for (int k = 0; k < 200000; ++k) deep.U8(5).I32(k + 1).Str("C").I32(1).Str("m").U8(2).I32(2);
  EXPECT_NE(ReadProblem(deep.s).find("nested deeper than 64"), std::string::npos);
}

TEST(NrbfReader, DetectsCyclesWhenTheCallerForbidsThem) {
  ReadLimits tree;
  tree.allowCycles = false;
  EXPECT_EQ(ReadProblem(Chain(3, true)), "accepted");
  EXPECT_NE(ReadProblem(Chain(3, true), tree).find("reference cycle"), std::string::npos);
  EXPECT_EQ(ReadProblem(Chain(3, false), tree), "accepted");

  // Two references to one object are sharing, not a cycle.
  auto pair = std::make_shared<ClassType>(
      ClassType{"Pair", "Lib", {{"a", TypeInfo::Object()}, {"b", TypeInfo::Object()}}, true});
  Graph g;
  const uint32_t shared = g.AddArray(TypeInfo::Object(), {});
  g.root = g.AddClassObject(pair, {Value::Object(shared), Value::Object(shared)});
  EXPECT_EQ(ReadProblem(Writer::Write(g), tree), "accepted");
}

TEST(NrbfReader, CapsWhatAFewBytesCanMakeItAllocate) {
  // Each array costs a dozen bytes but declares a million null elements.
  Bytes b;
  b.Header(1).U8(16).I32(1).I32(10);
  for (int k = 0; k < 10; ++k) b.U8(16).I32(k + 2).I32(1 << 20).U8(14).I32(1 << 20);
  b.End();
  EXPECT_NE(ReadProblem(b.s).find("values"), std::string::npos);
  ReadLimits generous;
  generous.maxValues = 1u << 24;
  EXPECT_EQ(ReadProblem(b.s, generous), "accepted");

  // Member declarations cost far more in memory than their one-byte names: 100 classes of 1000.
  Bytes classes;
  classes.Header(1);
  for (int k = 0; k < 100; ++k) {
    classes.U8(2).I32(k + 1).Str("C" + std::to_string(k)).I32(1000);
    for (int m = 0; m < 1000; ++m) classes.Str("");
    for (int m = 0; m < 1000; ++m) classes.U8(10);
  }
  classes.End();
  EXPECT_NE(ReadProblem(classes.s).find("member count 1000"), std::string::npos);
}
