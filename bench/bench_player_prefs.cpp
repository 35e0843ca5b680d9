// Cost of the preference store's reads and of its write-through (a whole-file atomic rewrite with
// fsync), with a store about the size the game keeps.
#include "platform/files/PersistentData.h"
#include "platform/prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

using engine::PlayerPrefs;

// A fresh folder holding the game's dozen keys.
struct GameSizedStore {
  GameSizedStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bc-prefs-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    engine::PersistentData::SetPath(folder);
    PlayerPrefs::Reload();
    for (const char* key : {"FirstInGame", "Volume", "Cash", "UnlockLevel", "Activity", "Tutorial",
                            "PizzaTask", "Show_Ads", "adspur", "IsRussia", "CanShowRate"}) {
      PlayerPrefs::SetInt(key, 1);
    }
  }
  ~GameSizedStore() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

void BM_GetInt(benchmark::State& state) {
  GameSizedStore store;
  const std::string key = "Cash";
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
  }
}
BENCHMARK(BM_GetInt);

void BM_SetIntUnchanged(benchmark::State& state) {
  GameSizedStore store;
  const std::string key = "Cash";
  for (auto _ : state) {
    PlayerPrefs::SetInt(key, 1);
  }
}
BENCHMARK(BM_SetIntUnchanged);

void BM_SetIntWritesThrough(benchmark::State& state) {
  GameSizedStore store;
  const std::string key = "Cash";
  int32_t cash = 0;
  for (auto _ : state) {
    PlayerPrefs::SetInt(key, cash += 100);
  }
}
BENCHMARK(BM_SetIntWritesThrough)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
