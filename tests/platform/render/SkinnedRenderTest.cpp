// Skinned meshes drawn through the GL backend: the GPU pose matches the bones.
#include "platform/anim/Animator.h"
#include "platform/model/ModelTemplates.h"
#include "platform/render/Renderer.h"

#include "RenderFixture.h"
#include <gtest/gtest.h>

using namespace engine;
using bctest::ColorNear;
using bctest::Rgb;

namespace {

class SkinnedRender : public bctest::RenderFixture {};

TEST_F(SkinnedRender, ARaisedArmIsDrawnWhereItsBonesHoldIt) {
  Camera* camera = AddCamera({0, 0, 0, 1});
  camera->GetTransform().SetPosition({0, 1.1f, -2.2f});
  FlatWhiteLight();
  std::string error;
  GameObject* g = ModelTemplates::Instantiate("models/Humanoid.glb", error);
  ASSERT_TRUE(g) << error;
  auto* animator = g->GetComponent<Animator>();
  Transform* arm = animator->GetBoneTransform(HumanBodyBones::LeftUpperArm);
  Transform* forearm = animator->GetBoneTransform(HumanBodyBones::LeftLowerArm);
  const Vector3 restForearm = (forearm->Position() + animator->GetBoneTransform(HumanBodyBones::LeftHand)->Position()) * 0.5f;
  // Swing the whole arm up over the head, about the axis through the shoulder facing the camera.
  arm->SetRotation(math::AngleAxis(180, math::Forward()) * arm->Rotation());
  const Vector3 raisedForearm =
      (forearm->Position() + animator->GetBoneTransform(HumanBodyBones::LeftHand)->Position()) * 0.5f;
  ASSERT_GT(raisedForearm.y, 1.6f);
  RenderFrame(false);
  SaveShot("skinned_raised_arm");
  EXPECT_FALSE(ColorNear(AtWorld(raisedForearm), {0, 0, 0}, 8)) << "the raised forearm is drawn";
  EXPECT_TRUE(ColorNear(AtWorld(restForearm), {0, 0, 0}, 8)) << "nothing is left where it hung";
}

}  // namespace
