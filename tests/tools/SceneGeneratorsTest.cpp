// The committed scene files are what their generators write: a scene edited by hand, or a
// generator changed without running it, fails here.
#include "platform/scene/SceneCatalog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(SceneGenerators, EveryCommittedSceneMatchesItsGenerator) {
  const std::filesystem::path script =
      engine::SceneCatalog::AssetsRoot().parent_path() / "tools" / "scenes" / "check_scenes.py";
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  FILE* pipe = ::popen(("python3 '" + script.string() + "' 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
