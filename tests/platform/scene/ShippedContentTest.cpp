// Every shipped scene and prefab loads in strict mode, the build list covers every scene, and the
// sandbox plays: its spawner's routine drops crates and each drop reverses the turntable.
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/SceneManager.h"
#include "sandbox/Spawner.h"
#include "sandbox/Spinner.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using sandbox::Spinner;
using sandbox::Spawner;

namespace {

// Adds nothing to the world fixture and writes no assets of its own, so the tests read the content
// the catalog finds by itself. The first three walk the catalog's file lists and check every
// entry, which means new scenes and prefabs are covered without touching this code. The last one
// plays the sandbox and counts what its objects did.
class ShippedContentTest : public bctest::WorldFixture {};

TEST_F(ShippedContentTest, TheBuildListNamesEverySceneFileOnce) {
  const auto& problems = SceneCatalog::BuildListProblems();
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_FALSE(SceneCatalog::BuildScenes().empty());
  for (const auto& file : SceneCatalog::AllSceneFiles()) {
    EXPECT_GE(SceneCatalog::BuildIndexOf(file.stem().string()), 0)
        << SceneCatalog::Label(file) << " is not in scenes/build.json, so no load can reach it";
  }
}

TEST_F(ShippedContentTest, EverySceneLoadsWithoutAProblem) {
  const auto files = SceneCatalog::AllSceneFiles();
  // With no files the loop below would check nothing and still pass.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    Restart();
    SceneLoadResult result = LoadSceneFromFile(file, true);
    EXPECT_TRUE(result.ok) << result.report.Text();
    EXPECT_FALSE(result.roots.empty()) << SceneCatalog::Label(file) << " is empty";
  }
}

TEST_F(ShippedContentTest, EveryPrefabLoadsWithoutAProblem) {
  for (const auto& file : SceneCatalog::AllPrefabFiles()) {
    Restart();
    LoadReport report;
    std::string error;
    EXPECT_NE(Prefabs::Get(file.stem().string(), error, &report), nullptr) << error;
    // Checked apart from the pointer: the prefab must come back and its report must hold no
    // problem.
    EXPECT_TRUE(report.Ok()) << report.Text();
  }
}

TEST_F(ShippedContentTest, TheSandboxSpawnsCratesOnItsRoutineAndEachSpawnReversesTheTurntable) {
  const Scene sandbox = LoadScene("sandbox");
  EXPECT_EQ(sandbox.name, "Sandbox");
  EXPECT_EQ(sandbox.buildIndex, SceneCatalog::BuildIndexOf("Sandbox"));
  // Needed beside the equality above, which would also hold if both sides were -1.
  EXPECT_GE(sandbox.buildIndex, 0);
  Spawner* spawner = FindPath("CrateSpawner")->GetComponent<Spawner>();
  Spinner* turntable = FindPath("Turntable")->GetComponent<Spinner>();
  Spinner* lid = FindPath("StartCrate/Lid")->GetComponent<Spinner>();
  ASSERT_TRUE(spawner && turntable && lid);
  EXPECT_FLOAT_EQ(lid->degreesPerSecond, 90) << "the placed crate's override";
  const Quaternion lidStart = lid->GetTransform().Rotation();

  StepSeconds(5.5);
  EXPECT_EQ(spawner->SpawnedCount(), 5);
  int crates = 0;
  for (GameObject* g : world().AllObjects()) {
    // Only spawned copies have this name, so the placed StartCrate is not counted.
    if (!g || g->Name() != "Crate(Clone)") continue;
    ++crates;
    EXPECT_NEAR(g->GetTransform().Position().y, 1.5f, 1e-4) << "dropped from the turntable's arm";
    EXPECT_FLOAT_EQ(g->GetTransform().Find("Lid")->GetGameObject().GetComponent<Spinner>()->degreesPerSecond,
                    0);
  }
  EXPECT_EQ(crates, 5);
  // Each drop flips the sign, so an odd number of drops ends opposite to the start: 45, -45, 45,
  // -45, 45, -45.
  EXPECT_FLOAT_EQ(turntable->degreesPerSecond, -45) << "five reversals through the scene event";
  // At 90 degrees per second, 5.5 seconds make 495 degrees, a full turn plus 135, so the lid does
  // not end near its starting pose.
  EXPECT_GT(math::Angle(lidStart, lid->GetTransform().Rotation()), 1.0f);
}

}  // namespace
