// The shipped test humanoid: its humanoid bones, its size, its clips, and walking by root motion.
#include "platform/anim/Animator.h"
#include "platform/model/ModelAsset.h"
#include "platform/model/ModelTemplates.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Loads the humanoid model once per test and checks its skeleton, size, clips and root motion
// through the Animator that comes with it. The constructor instantiates the character and keeps
// its animator, which stays null if loading failed, so each test asserts on animator_ before using
// it. For playback, PlayOnly swaps in a controller with a single state, and Step then advances the
// clip frame by frame.
class HumanoidTest : public bctest::WorldFixture {
 protected:
  HumanoidTest() {
    std::string error;
    character_ = ModelTemplates::Instantiate("models/Humanoid.glb", error);
    EXPECT_TRUE(character_) << error;
    animator_ = character_ ? character_->GetComponent<Animator>() : nullptr;
  }
  // Needs a non-null animator_. The clip name is pasted into the JSON as it is, so it must not
  // contain quotes or backslashes.
  void PlayOnly(const std::string& clip) {
    std::vector<std::string> problems;
    auto c = AnimatorController::FromJson(
        R"({"layers": [{"name": "Base", "states": [{"name": "S", "motion": ")" + clip + R"("}]}]})", "test", problems);
    // A failed ASSERT leaves only this method; the calling test carries on with the controller it
    // had.
    ASSERT_TRUE(problems.empty());
    animator_->SetRuntimeAnimatorController(c);
  }
  GameObject* character_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(HumanoidTest, EveryBodyBoneIsFoundAndTheRestAreNot) {
  ASSERT_TRUE(animator_);
  EXPECT_TRUE(animator_->IsHuman());
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<HumanBodyBones>(b);
    // These four are the bones this model does without; the lookup must give null for them and not
    // some nearby bone.
    const bool optional = bone == HumanBodyBones::UpperChest || bone == HumanBodyBones::LeftEye ||
                          bone == HumanBodyBones::RightEye || bone == HumanBodyBones::Jaw;
    Transform* t = animator_->GetBoneTransform(bone);
    SCOPED_TRACE(HumanBoneName(bone));
    if (optional) {
      EXPECT_FALSE(t);
    } else {
      ASSERT_TRUE(t);
      EXPECT_EQ(t->GetGameObject().Name(), HumanBoneName(bone));
    }
  }
  // The left hand is on the character's left: -x, as the model faces +z.
  EXPECT_LT(animator_->GetBoneTransform(HumanBodyBones::LeftHand)->Position().x, -0.1f);
  EXPECT_GT(animator_->GetBoneTransform(HumanBodyBones::Head)->Position().y, 1.4f);
}

TEST_F(HumanoidTest, ItStandsAboutOnePointSevenMetresWithTheFourClips) {
  ASSERT_TRUE(animator_);
  for (const char* clip : {"Idle", "Walk", "Run", "Talk"}) EXPECT_TRUE(animator_->model->FindClip(clip)) << clip;
  auto* body = character_->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_TRUE(body && body->IsSkinned());
  const Bounds posed = body->PosedMesh()->GetBounds();
  EXPECT_NEAR(posed.Min().y, 0, 0.01f);
  EXPECT_NEAR(posed.Max().y, 1.72f, 0.05f);
  // The cheap posed bounds (bone boxes) hold the exact ones.
  const Bounds b = body->WorldBounds();
  // The bone boxes may be larger than the exact bounds but not smaller, on each axis, with 0.0001
  // m of slack for rounding.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LE(b.Min()[axis], posed.Min()[axis] + 1e-4f);
    EXPECT_GE(b.Max()[axis], posed.Max()[axis] - 1e-4f);
  }
  EXPECT_LE(body->SourceMesh()->TriangleCount(), 5000);
}

TEST_F(HumanoidTest, WalkingHandsOverItsTravelAndStaysInPlace) {
  ASSERT_TRUE(animator_);
  PlayOnly("Walk");
  Vector3 travelled(0);
  // Adds up the travel of each frame. The handler refers to a local variable, so no frame may run
  // after this test body returns.
  animator_->SetRootMotionHandler([&](Animator&, const Vector3& d, const Quaternion&) { travelled += d; });
  Transform* hips = animator_->GetBoneTransform(HumanBodyBones::Hips);
  Transform* leftFoot = animator_->GetBoneTransform(HumanBodyBones::LeftFoot);
  // Start values far outside the model, so the first frame sets both.
  float footMin = 1e9f, footMax = -1e9f;
  for (int i = 0; i < 60; ++i) {
    Step();
    footMin = std::min(footMin, leftFoot->Position().z);
    footMax = std::max(footMax, leftFoot->Position().z);
    // The clip covers 1.4 m in this second, so hips that stay within 0.08 m show that the travel
    // was taken out of the pose.
    EXPECT_NEAR(hips->Position().z, 0, 0.08f) << "frame " << i;
  }
  EXPECT_NEAR(travelled.z, 1.4f, 0.05f) << "a second of walking at 1.4 m/s, forward";
  EXPECT_NEAR(travelled.x, 0, 0.01f);
  EXPECT_GT(footMax - footMin, 0.3f) << "the feet stride";
  // With a handler set, the travel goes to it and the character itself is not moved.
  EXPECT_NEAR(character_->GetTransform().Position().z, 0, 1e-5f);
}

}  // namespace
