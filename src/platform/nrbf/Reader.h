// Reads a binary-formatter record stream (MS-NRBF) into a Graph. Every length, count and nesting
// level is bounded, so damaged or hostile bytes are rejected with a reason instead of crashing,
// hanging or exhausting memory.
#pragma once

#include "platform/nrbf/Graph.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

struct ReadLimits {
  size_t maxBytes = 16u << 20;         // the whole stream
  uint32_t maxStringBytes = 1u << 20;  // one string, in UTF-8 bytes
  uint32_t maxArrayLength = 1u << 20;  // one array's element count
  uint32_t maxMembers = 1u << 16;      // member declarations of all class records together
  uint32_t maxRecords = 1u << 20;      // records of every kind
  uint64_t maxValues = 1u << 22;       // members and elements in all, every null of a null run included
  uint32_t maxDepth = 64;              // records nested inline, and the longest reference chain from the root
  bool allowCycles = true;             // false: an object reachable from itself is rejected
};

class Reader {
 public:
  // Parses a whole stream, from the header up to and including the message end; nothing may follow
  // it. On success `graph` holds every object and string of the stream with references resolved and
  // `graph.root` set to the root object. On failure returns false and puts a one-line reason (with
  // the byte offset where that makes sense) in `problem`; `graph` is then unspecified.
  static bool Read(std::string_view bytes, Graph& graph, std::string& problem, const ReadLimits& limits = {});
};

}  // namespace engine::nrbf
