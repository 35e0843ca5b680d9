// Blend definitions from game code and scene data, including values that make no sense.
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraFixture.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks how blend definitions are judged and sampled, and how scene data fills in the camera
// components. The first test works on plain values with no world. The scene tests load JSON, find
// the objects by path and read the fields back; the larger one also steps the world, so it covers
// the way from data to the position and field of view of the main camera.
TEST(CameraBlendDefinition, MeaninglessBlendsAreCutsAndOddCurvesStayInRange) {
  EXPECT_TRUE(CameraBlendDefinition::Of(BlendStyle::Linear, -1).IsCut());
  EXPECT_TRUE(CameraBlendDefinition::Of(BlendStyle::Linear, std::nanf("")).IsCut());
  EXPECT_TRUE(CameraBlendDefinition::Of(static_cast<BlendStyle>(9), 2).IsCut())
      << "a style number from bad data";
  EXPECT_FALSE(CameraBlendDefinition::Of(BlendStyle::Custom, 2).IsCut());

  CameraBlendDefinition custom = CameraBlendDefinition::Of(BlendStyle::Custom, 2);
  EXPECT_FLOAT_EQ(custom.Weight(0.3f), 0.3f) << "no keys: linear";
  custom.customCurve.keys = {{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 1.6f, 0, 0}};  // unsorted, overshooting
  // The key at 0.5 holds 1.6, but the weight is kept within 1. The ends read 0 and 1 although the
  // keys were given out of order.
  EXPECT_FLOAT_EQ(custom.Weight(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(custom.Weight(0), 0.0f);
  EXPECT_FLOAT_EQ(custom.Weight(1), 1.0f);
  EXPECT_FLOAT_EQ(CameraBlendDefinition::Of(BlendStyle::EaseInOut, 2).Weight(1.7f), 1.0f)
      << "progress is clamped";
}

class CameraSceneData : public bctest::CameraFixture {};

TEST_F(CameraSceneData, ASceneSetsUpTheBrainItsCamerasAndAShaker) {
  // The fixture's own camera and brain go first, so that the scene's are the ones that run and are
  // found by name. The fixture's brain must not be used after this.
  world().DestroyImmediate(&brain->GetGameObject());
  auto result = LoadSceneJson(R"({
    "scene": "Test",
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera"},
        {"type": "CameraBrain", "updateMethod": 1, "impulseGain": 0.5,
         "defaultBlend": {"style": "Custom", "time": 1.5,
                          "customCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}}]},
      {"id": "player", "name": "Player", "transform": {"position": [0, 0, 4]}},
      {"name": "Shot", "components": [
        {"type": "VirtualCamera", "priority": 12, "fieldOfView": 22, "followOffset": [0, 1.5, -2],
         "follow": {"ref": "player"}, "lookAt": {"ref": "player"}, "lookAtOffset": [0, 1.5, 0]}]},
      {"name": "Shaker", "components": [{"type": "ImpulseSource", "amplitude": 0.2, "duration": 1}]}
    ]
  })");
  ASSERT_TRUE(result.ok);
  auto* loaded = FindPath("Main Camera")->GetComponent<CameraBrain>();
  ASSERT_NE(loaded, nullptr);
  // The data gives this value as the number 1 and the blend style as a name; both forms are read.
  EXPECT_EQ(loaded->updateMethod, CameraUpdateMethod::LateUpdate);
  EXPECT_EQ(loaded->defaultBlend.style, BlendStyle::Custom);
  EXPECT_FLOAT_EQ(loaded->defaultBlend.time, 1.5f);
  EXPECT_EQ(loaded->defaultBlend.customCurve.keys.size(), 2u);

  Step();
  // Player at (0, 0, 4) plus follow offset (0, 1.5, -2) gives (0, 1.5, 2). One step is enough
  // because the first camera is shown without a blend.
  EXPECT_EQ(loaded->GetTransform().Position(), Vector3(0, 1.5f, 2));
  EXPECT_FLOAT_EQ(FindPath("Main Camera")->GetComponent<Camera>()->fieldOfView, 22);

  // Scene events fire the shake by name.
  const OperationInfo* shake = TypeOf<ImpulseSource>().FindOperation("GenerateImpulse");
  ASSERT_NE(shake, nullptr);
  shake->call(FindPath("Shaker")->GetComponent<ImpulseSource>(), {});
  Step(3);
  // Three frames are well within the one-second shake, so the view must be off its resting place.
  EXPECT_NE(loaded->GetTransform().Position(), Vector3(0, 1.5f, 2));
}

TEST_F(CameraSceneData, AnUnknownStyleNameIsReportedAndTheDefaultKept) {
  auto result = LoadSceneJson(R"({"scene": "Test", "objects": [
      {"name": "Cam", "components": [{"type": "CameraBrain", "defaultBlend": {"style": "Sideways"}}]}]})",
                              false);
  // The report has to quote the bad value so that it can be found in the data. The component is
  // still created.
  EXPECT_NE(result.report.Text().find("Sideways"), std::string::npos) << result.report.Text();
  EXPECT_EQ(FindPath("Cam")->GetComponent<CameraBrain>()->defaultBlend.style, BlendStyle::EaseInOut);
}

}  // namespace
