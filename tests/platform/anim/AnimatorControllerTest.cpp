// Controller files: problems named and skipped, and every shipped controller reading cleanly and
// playing on the test humanoid.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/model/ModelTemplates.h"
#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine;

namespace {

// Pairs one faulty layer with a piece of the message it must produce. Each layer goes into a small
// controller and is loaded, and exactly one problem is expected, so a case must hold a single
// mistake. The second half of the tests loads the real controller files, which must give no
// problems at all, and plays one of them on a model.
struct ProblemCase {
  const char* name;
  const char* layerJson;  // one layer
  const char* says;
};

TEST(AnimatorController, ProblemsAreNamedWithLayerAndStateAndSkipped) {
  const ProblemCase cases[] = {
      {"unknown target", R"({"name": "L", "states": [{"name": "A", "motion": "X", "transitions": [{"to": "Nowhere", "hasExitTime": true}]}]})",
       "c: layer L: state A: transition to unknown state \"Nowhere\""},
      {"unknown parameter", R"({"name": "L", "states": [{"name": "A", "motion": "X", "transitions": [{"to": "A", "conditions": [{"parameter": "Nope"}]}]}]})",
       "condition on unknown parameter \"Nope\""},
      {"mode for another type", R"({"name": "L", "states": [{"name": "A", "motion": "X", "transitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "Greater"}]}]}]})",
       "mode Greater does not suit parameter \"Go\""},
      {"no condition, no exit time", R"({"name": "L", "states": [{"name": "A", "motion": "X", "transitions": [{"to": "A"}]}]})",
       "needs \"hasExitTime\": true"},
      {"unknown default", R"({"name": "L", "defaultState": "Zed", "states": [{"name": "A", "motion": "X"}]})",
       "default state \"Zed\" is not one of its states"},
      {"tree without its parameter", R"({"name": "L", "states": [{"name": "A", "blendTree": {"type": "1D", "parameter": "Go", "children": [{"motion": "X"}]}}]})",
       "\"Go\" is not a float parameter"},
      {"unknown key", R"({"name": "L", "states": [{"name": "A", "motion": "X", "sped": 2}]})", "unknown key \"sped\""},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    // The wrapper declares a single parameter, the Bool "Go". That is why the Greater mode and the
    // blend tree, which needs a float, are both refused for it.
    auto controller = AnimatorController::FromJson(
        std::string(R"({"parameters": [{"name": "Go", "type": "Bool"}], "layers": [)") + c.layerJson + "]}", "c",
        problems);
    ASSERT_TRUE(controller) << "a controller with problems still loads";
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    ASSERT_EQ(controller->layers.size(), 1u);
    // The state survives even when its transition, blend tree or key is refused.
    EXPECT_EQ(controller->layers[0].states.size(), 1u);
  }
  std::vector<std::string> problems;
  // Broken JSON is the one case with nothing to keep: no controller comes back, and the problem
  // list says so once.
  EXPECT_FALSE(AnimatorController::FromJson("[1, 2", "c", problems));
  EXPECT_EQ(problems.size(), 1u);
}

class ShippedControllers : public bctest::WorldFixture {};

TEST_F(ShippedControllers, EveryControllerReadsCleanlyAndTheHumanoidOnePlays) {
  int count = 0;
  // Scanning the folder means that a newly added controller file is tested without touching this
  // code.
  for (const auto& entry : std::filesystem::directory_iterator(SceneCatalog::AssetsRoot() / "controllers")) {
    if (entry.path().extension() != ".controller") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    EXPECT_TRUE(AnimatorController::FromJson(text.str(), entry.path().filename().string(), problems));
    for (const std::string& p : problems) ADD_FAILURE() << p;
    ++count;
  }
  // An empty folder would let the loop pass without testing anything.
  EXPECT_GE(count, 1);

  std::string error;
  GameObject* g = ModelTemplates::Instantiate("models/Humanoid.glb", error);
  ASSERT_TRUE(g) << error;
  auto* animator = g->GetComponent<Animator>();
  animator->SetRuntimeAnimatorController(AssetDatabase::Load<AnimatorController>("Humanoid"));
  // A handler that does nothing takes the root motion, so the character stays in place while its
  // states change.
  animator->SetRootMotionHandler([](Animator&, const Vector3&, const Quaternion&) {});
  Step(5);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  animator->SetFloat("Speed", 0.5f);
  // Half a second of frames gives the state change time to finish, since a state still fading in
  // is not yet the current one.
  Step(30);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Locomotion");
  animator->SetFloat("Speed", 0);
  animator->SetBool("Talking", true);
  Step(60);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Talk");
  // A misspelt state or parameter is logged by the animator and otherwise ignored, so the log is
  // checked as well as the states.
  EXPECT_EQ(LogCount("Animator"), 0) << "no unknown names on the way";
}

}  // namespace
