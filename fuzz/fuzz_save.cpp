// Feeds arbitrary bytes to the save-file reader. It must never crash, hang or read out of bounds;
// whatever the general reader accepts must survive a rewrite unchanged, and whatever maps onto a
// GameData must encode and decode to the same record.
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "shell/GameDataNrbf.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using engine::nrbf::Graph;
using engine::nrbf::Reader;
using engine::nrbf::Writer;

void CheckGeneralReader(std::string_view bytes) {
  Graph graph;
  std::string problem;
  if (!Reader::Read(bytes, graph, problem)) {
    if (problem.empty()) std::abort();
    return;
  }
  // Our writer's output is canonical: reading it back and writing again gives the same bytes.
  const std::string written = Writer::Write(graph);
  Graph again;
  if (!Reader::Read(written, again, problem)) std::abort();
  if (Writer::Write(again) != written) std::abort();
}

void CheckGameData(std::string_view bytes) {
  GameData data = GameData::Blank();
  std::string problem;
  if (GameDataNrbf::Decode(bytes, data, problem) != GameDataNrbf::DecodeResult::Ok) {
    if (problem.empty()) std::abort();
    return;
  }
  const std::string encoded = GameDataNrbf::Encode(data);
  GameData again = GameData::Blank();
  if (GameDataNrbf::Decode(encoded, again, problem) != GameDataNrbf::DecodeResult::Ok) std::abort();
  if (!(again == data) || GameDataNrbf::Encode(again) != encoded) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckGeneralReader(bytes);
  CheckGameData(bytes);
  return 0;
}
