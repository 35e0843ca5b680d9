// Writes a Graph as a binary-formatter record stream (MS-NRBF), the way the platform's own
// formatter lays out such a graph, so that its readers load our files and ours load theirs.
#pragma once

#include "platform/nrbf/Graph.h"

#include <string>

namespace engine::nrbf {

class Writer {
 public:
  // Serialises everything reachable from `graph.root`, breadth first in the formatter's order: the
  // header, then each object once (referenced objects are queued and written after the one that
  // refers to them), a library record before the first record that names it, a class's member names
  // and types with its first instance and only the class's id for later ones (classes are told apart
  // by ClassType pointer, so share one per class), each distinct string once and referred to after,
  // runs of null elements folded, and the message end. Ids are numbered the way the formatter
  // numbers them, so a graph it would write the same way comes out byte for byte as its output.
  // Precondition: every Primitive-typed member holds a primitive of exactly that type.
  static std::string Write(const Graph& graph);
};

}  // namespace engine::nrbf
