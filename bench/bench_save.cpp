// Cost of writing and reading the save file's default record, directly and through the general
// object graph, beside the runtime's own binary formatter on the same machine: BM_MonoFormatter
// compiles the C# peer of the interop test, lets it time its own encode and decode loops, and
// reports its per-iteration times as counters.
#include "shell/GameDataNrbf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace {

// The record as the game writes and reads it (the direct codec), and the same through the general
// object graph the direct codec falls back to.
template <std::string (*Encode)(const GameData&)>
void EncodeDefault(benchmark::State& state) {
  const GameData data;
  for (auto _ : state) benchmark::DoNotOptimize(Encode(data));
}

template <GameDataNrbf::DecodeResult (*Decode)(std::string_view, GameData&, std::string&)>
void DecodeDefault(benchmark::State& state) {
  const std::string bytes = GameDataNrbf::Encode(GameData());
  std::string problem;
  for (auto _ : state) {
    GameData data = GameData::Blank();
    if (Decode(bytes, data, problem) != GameDataNrbf::DecodeResult::Ok) state.SkipWithError(problem.c_str());
    benchmark::DoNotOptimize(data);
  }
}

template <std::string (*Encode)(const GameData&),
          GameDataNrbf::DecodeResult (*Decode)(std::string_view, GameData&, std::string&)>
void RoundTripDefault(benchmark::State& state) {
  const GameData data;
  std::string problem;
  for (auto _ : state) {
    GameData back = GameData::Blank();
    Decode(Encode(data), back, problem);
    benchmark::DoNotOptimize(back);
  }
}

void BM_EncodeDefault(benchmark::State& s) { EncodeDefault<GameDataNrbf::Encode>(s); }
void BM_DecodeDefault(benchmark::State& s) { DecodeDefault<GameDataNrbf::Decode>(s); }
void BM_RoundTripDefault(benchmark::State& s) { RoundTripDefault<GameDataNrbf::Encode, GameDataNrbf::Decode>(s); }
void BM_EncodeDefaultGraph(benchmark::State& s) { EncodeDefault<GameDataNrbf::EncodeThroughGraph>(s); }
void BM_DecodeDefaultGraph(benchmark::State& s) { DecodeDefault<GameDataNrbf::DecodeThroughGraph>(s); }
void BM_RoundTripDefaultGraph(benchmark::State& s) {
  RoundTripDefault<GameDataNrbf::EncodeThroughGraph, GameDataNrbf::DecodeThroughGraph>(s);
}
BENCHMARK(BM_EncodeDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTripDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeDefaultGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeDefaultGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTripDefaultGraph)->Unit(benchmark::kMicrosecond);

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (::pclose(pipe) != 0) out = "failed: " + out;
  }
  return out;
}

void BM_MonoFormatter(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "bc-bench-save-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string_view library = GameDataNrbf::kLibraryName;
  const std::string peer = pattern + "/" + std::string(library.substr(0, library.find(','))) + ".exe";
  const std::string build =
      Shell("mcs -nologo -out:'" + peer + "' '" BC_SOURCE_DIR "/tests/shell/mono/SavePeer.cs'");
  double encodeUs = 0, decodeUs = 0;
  std::string report;
  for (auto _ : state) {
    report = Shell("mono '" + peer + "' bench " + std::to_string(state.range(0)));
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
  std::istringstream words(report);
  std::string key;
  words >> key >> encodeUs >> key >> decodeUs;
  if (!build.empty() || encodeUs <= 0 || decodeUs <= 0) {
    state.SkipWithError(("the mono peer did not run: " + build + report).c_str());
    return;
  }
  state.counters["mono_encode_us"] = encodeUs;
  state.counters["mono_decode_us"] = decodeUs;
  state.counters["mono_roundtrip_us"] = encodeUs + decodeUs;
}
BENCHMARK(BM_MonoFormatter)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
