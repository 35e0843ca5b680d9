// The model viewer's scene, headless: any file centred on the floor, its clip playing in place,
// the file's structure in the log, and every shipped model importing cleanly.
#include "platform/anim/Animator.h"
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelAsset.h"
#include "platform/model/ModelViewer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Opens models through ModelViewer::Open into the fixture's world, steps that world, then checks
// what came out: object rotation and bounds, the animator's current state, and log lines. The last
// test needs no world: it hands files straight to GltfImporter and counts any captured log line as
// a failure.
class ModelViewerTest : public bctest::WorldFixture {};

TEST_F(ModelViewerTest, AHandWrittenFileIsShownCentredAndPlaysItsClip) {
  std::string error;
  const std::string file = std::string(BC_SOURCE_DIR) + "/tests/platform/model/data/HandWritten.gltf";
  ASSERT_TRUE(ModelViewer::Open(world(), file, "", error)) << error;
  EXPECT_TRUE(Logged("Spin: 4.000 s")) << "the structure is logged";
  GameObject* pyramid = world().Find("Pyramid");
  ASSERT_TRUE(pyramid);
  // Sampled before stepping, because the later check measures the angle turned since this moment,
  // not an absolute pose.
  const Quaternion before = pyramid->GetTransform().LocalRotation();
  Step(30);
  EXPECT_GT(math::Angle(before, pyramid->GetTransform().LocalRotation()), 30) << "Spin turns it";
  const Bounds b = pyramid->GetComponent<MeshRenderer>()->WorldBounds();
  EXPECT_NEAR(b.Min().y, 0, 0.02f) << "standing on the floor";
}

TEST_F(ModelViewerTest, TheHumanoidWalksInPlaceAndAnUnknownClipIsNamed) {
  std::string error;
  ASSERT_TRUE(ModelViewer::Open(world(), "models/Humanoid.glb", "Moonwalk", error)) << error;
  EXPECT_TRUE(Logged("no clip \"Moonwalk\""));
  auto* animator = world().FindObjectOfType<Animator>();
  ASSERT_TRUE(animator);
  Step(45);
  // An unknown clip name does not make Open fail; it is logged and the model still plays
  // something.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle") << "the first clip plays instead";
  EXPECT_NEAR(animator->GetTransform().Position().z, 0, 0.2f);
}

TEST_F(ModelViewerTest, AFileThatIsNotAModelIsRefusedWithItsName) {
  std::string error;
  EXPECT_FALSE(ModelViewer::Open(world(), std::string(BC_SOURCE_DIR) + "/README.md", "", error));
  EXPECT_NE(error.find("README.md: not a glTF file"), std::string::npos) << error;
}

TEST(ShippedModels, EveryModelUnderAssetsImportsWithoutAProblem) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SceneCatalog::AssetsRoot() / "models")) {
    const auto ext = entry.path().extension();
    // Anything else in the folder is passed over and does not add to the count.
    if (ext != ".glb" && ext != ".gltf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // Capture starts afresh around each import, so a line reported below belongs to the file named
    // in the trace.
    Log::StartCapture();
    std::string error;
    auto model = GltfImporter::ImportFile(entry.path(), entry.path().filename().string(), &error);
    EXPECT_TRUE(model) << error;
    for (const LogLine& l : Log::Captured()) ADD_FAILURE() << l.text;
    Log::StopCapture();
    ++count;
  }
  // Without this floor, a folder holding no models would pass with nothing checked.
  EXPECT_GE(count, 2);
}

}  // namespace
