// IK: the two-bone solver reaching and stretching without flipping, look-at on the test humanoid,
// hand effectors, and the foot grounder on steps and dips.
#include "platform/anim/Animator.h"
#include "platform/anim/FullBodyIK.h"
#include "platform/anim/GrounderIK.h"
#include "platform/anim/IKSolvers.h"
#include "platform/anim/LookAtIK.h"
#include "platform/model/ModelTemplates.h"
#include "platform/physics/BoxCollider.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds small skeletons in a fixture world, runs an IK solver on them and compares the resulting
// bone positions with plain geometry. The first tests call SolveTwoBone directly on a bare
// three-transform chain. The later ones load the humanoid, add one IK component and let
// Animator::Advance(0) apply it, so the pose can be read straight after the call. Bones keep the
// solved pose between passes, so a test that needs a fresh start puts the local rotations, and
// where needed the positions, back itself.
class IKTest : public bctest::WorldFixture {
 protected:
  // A leg hanging down from the origin: 1 m thigh, 1 m shin; forward is +z.
  void MakeChain() {
    // Each transform is parented to the one before it, so the local offsets add up: hip at the
    // origin, knee at (0, -1, 0), foot at (0, -2, 0). Full reach is therefore 2 m.
    root_ = &world().CreateGameObject("Root")->GetTransform();
    mid_ = &world().CreateGameObject("Mid", root_)->GetTransform();
    tip_ = &world().CreateGameObject("Tip", mid_)->GetTransform();
    mid_->SetLocalPosition({0, -1, 0});
    tip_->SetLocalPosition({0, -1, 0});
  }
  GameObject* Humanoid() {
    std::string error;
    GameObject* g = ModelTemplates::Instantiate("models/Humanoid.glb", error);
    // A failed load is recorded here but the null pointer is still returned, which is why callers
    // assert on it before using it.
    EXPECT_TRUE(g) << error;
    return g;
  }
  Transform* root_ = nullptr;
  Transform* mid_ = nullptr;
  Transform* tip_ = nullptr;
};

TEST_F(IKTest, TwoBonesReachATargetInReachAndStretchTowardOneOutOfIt) {
  MakeChain();
  // The pole is a point in world space, not a direction; the checks below subtract the hip
  // position from it.
  const Vector3 pole(0, -1, 1);  // knee forward
  struct Case {
    const char* name;
    Vector3 target;
    bool reachable;
  };
  // With a reach of 2, the first three targets lie about 1.34, 0.55 and 1.45 m from the hip, and
  // the last two about 5.02 and 4.13 m.
  const Case cases[] = {{"in front, bent", {0, -1.2f, 0.6f}, true},
                        {"close to the hip", {0.2f, -0.5f, 0.1f}, true},
                        {"to the side", {1.0f, -1.0f, 0.3f}, true},
                        {"too far below", {0, -5, 0.5f}, false},
                        {"too far ahead", {0.3f, -1, 4}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to identity (w comes first), so that each case starts from the straight leg and not
    // from the previous solution.
    root_->SetLocalRotation(Quaternion(1, 0, 0, 0));
    mid_->SetLocalRotation(Quaternion(1, 0, 0, 0));
    SolveTwoBone(*root_, *mid_, *tip_, c.target, pole, 1);
    const Vector3 a = root_->Position(), b = mid_->Position(), t = tip_->Position();
    EXPECT_NEAR(glm::distance(a, b), 1, 1e-4f) << "bones keep their lengths";
    EXPECT_NEAR(glm::distance(b, t), 1, 1e-4f);
    if (c.reachable) {
      EXPECT_NEAR(glm::distance(t, c.target), 0, 1e-3f);
    } else {
      // Straight, pointing at the target.
      EXPECT_NEAR(glm::distance(a, t), 2, 1e-3f);
      // A dot product of 0.9999 allows about 0.8 degrees between the leg and the direction to the
      // target.
      EXPECT_GT(glm::dot(glm::normalize(t - a), glm::normalize(c.target - a)), 0.9999f);
    }
    // Taking away the part that runs along the hip-to-foot line leaves the sideways offset of the
    // knee and of the pole. For the first target the pole (0, -1, 1) leaves (0, 0.2, 0.4), and the
    // knee's offset must not point against that.
    const Vector3 line = glm::normalize(t - a);
    const Vector3 knee = (b - a) - line * glm::dot(b - a, line);
    const Vector3 towardPole = (pole - a) - line * glm::dot(pole - a, line);
    // A stretched leg has almost no sideways offset, so the product is near zero and rounding may
    // make it slightly negative.
    EXPECT_GE(glm::dot(knee, towardPole), -1e-4f) << "the knee bends toward the pole";
  }
}

TEST_F(IKTest, ATargetSweptFromNearToOutOfReachNeverFlipsTheKnee) {
  MakeChain();
  const Vector3 pole(0, -1, 1);
  // The pose is not reset between steps: each solve starts from the last one's result, as it would
  // frame after frame.
  for (int i = 0; i <= 40; ++i) {
    // The distance from the hip grows from 0.63 m at step 0 to 3.0 m at step 40. It passes the 2 m
    // reach between step 23 (1.99 m) and step 24 (2.05 m), where the leg goes straight.
    const Vector3 target(0, -0.6f - 0.06f * i, 0.2f);  // from bent up close to far past the foot
    SolveTwoBone(*root_, *mid_, *tip_, target, pole, 1);
    const Vector3 a = root_->Position(), b = mid_->Position(), t = tip_->Position();
    const Vector3 line = glm::normalize(t - a);
    const Vector3 knee = (b - a) - line * glm::dot(b - a, line);
    // Below a millimetre the offset is mostly rounding and its sign means nothing.
    if (glm::length(knee) > 1e-3f) {
      EXPECT_GT(knee.z, 0) << "step " << i;
    }
    // Needed on its own: a NaN offset makes the length comparison above false, so that check would
    // be skipped without a failure.
    EXPECT_FALSE(std::isnan(b.x) || std::isnan(t.x));
  }
}

TEST_F(IKTest, AHalfWeightLeavesTheLimbBetweenPoseAndSolution) {
  MakeChain();
  SolveTwoBone(*root_, *mid_, *tip_, {0, -1.2f, 0.6f}, {0, -1, 1}, 0.5f);
  const Vector3 t = tip_->Position();
  // The unsolved foot hangs at (0, -2, 0), exactly 1 m from the target. Leaving z = 0 proves that
  // the solver acted, and the remaining distance proves that it stopped short.
  EXPECT_GT(t.z, 0.05f);
  EXPECT_GT(glm::distance(t, Vector3(0, -1.2f, 0.6f)), 0.05f);
}

TEST_F(IKTest, LookAtTurnsTheFaceToTheTargetWithinItsClamp) {
  GameObject* g = Humanoid();
  ASSERT_TRUE(g);
  auto* animator = g->GetComponent<Animator>();
  auto* look = g->AddComponent<LookAtIK>();
  Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
  const Quaternion restHead = head->Rotation();
  // Multiplying by the inverse of the rest rotation gives the turn since rest, whatever way the
  // head bone's own axes point. Applied to forward, it gives the direction of the face.
  auto face = [&] { return head->Rotation() * glm::inverse(restHead) * math::Forward(); };
  GameObject* target = world().CreateGameObject("Target");
  look->target = &target->GetTransform();
  look->clampWeight = 0;
  // Up and to the character's left, in front of it.
  target->GetTransform().SetPosition(head->Position() + Vector3(-1, 0.6f, 1.5f));
  animator->Advance(0.0f);
  // Measured after the pass, because turning the bones below the head also moves the head.
  const Vector3 want = glm::normalize(target->GetTransform().Position() - head->Position());
  EXPECT_GT(glm::dot(face(), want), std::cos(3 * math::kDeg2Rad)) << "the face looks at the target";
  // Behind the character, clamped to 45 degrees off its forward.
  look->clampWeight = 0.75f;
  // This target is about 166 degrees off forward, far past the limit, so the angle measured below
  // is the clamp's and not the target's.
  target->GetTransform().SetPosition(head->Position() + Vector3(0.5f, 0, -2));
  // No animation rewrites these bones here, so the turn from the previous pass has to be removed
  // by hand.
  for (Transform* t : {animator->GetBoneTransform(HumanBodyBones::Spine), animator->GetBoneTransform(HumanBodyBones::Chest),
                       animator->GetBoneTransform(HumanBodyBones::Neck), head})
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
  animator->Advance(0.0f);
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
  const float off = std::acos(std::clamp(glm::dot(face(), math::Forward()), -1.0f, 1.0f)) * math::kRad2Deg;
  EXPECT_NEAR(off, 45, 3);
  // Weight 0: nothing moves.
  for (Transform* t : {animator->GetBoneTransform(HumanBodyBones::Spine), animator->GetBoneTransform(HumanBodyBones::Chest),
                       animator->GetBoneTransform(HumanBodyBones::Neck), head})
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
  // The target stays behind the character, so any leftover influence would show as a turned face.
  look->weight = 0;
  animator->Advance(0.0f);
  EXPECT_GT(glm::dot(face(), math::Forward()), 0.9999f);
}

TEST_F(IKTest, AHandEffectorPutsTheHandOnItsTargetAndItsSwitchLetsGo) {
  GameObject* g = Humanoid();
  ASSERT_TRUE(g);
  auto* animator = g->GetComponent<Animator>();
  auto* body = g->AddComponent<FullBodyIK>();
  Transform* hand = animator->GetBoneTransform(HumanBodyBones::RightHand);
  // Read before the first pass, as the reference for the switched-off check at the end.
  const Vector3 restHand = hand->Position();
  GameObject* cup = world().CreateGameObject("Cup");
  cup->GetTransform().SetPosition({0.25f, 1.15f, 0.35f});  // in front of the chest, on its right
  body->SetTarget(IKLimb::RightHand, &cup->GetTransform());
  body->SetPositionWeight(IKLimb::RightHand, 1);
  animator->Advance(0.0f);
  EXPECT_NEAR(glm::distance(hand->Position(), cup->GetTransform().Position()), 0, 1e-3f);
  Transform* elbow = animator->GetBoneTransform(HumanBodyBones::RightLowerArm);
  EXPECT_LT(elbow->Position().z, cup->GetTransform().Position().z) << "the elbow stays behind the hand";
  // Switched off, the next pass leaves the arm as it was before the IK (nothing animates it here).
  body->SetEnabled(false);
  animator->Advance(0.0f);
  EXPECT_NEAR(glm::distance(hand->Position(), restHand), 0, 1e-4f) << "switched off, the pose is the animation's";
}

TEST_F(IKTest, TheGrounderLiftsAFootOntoAStepAndLowersThePelvisIntoADip) {
  GameObject* g = Humanoid();
  ASSERT_TRUE(g);
  auto* animator = g->GetComponent<Animator>();
  auto* grounder = g->AddComponent<GrounderIK>();
  Transform* left = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
  Transform* right = animator->GetBoneTransform(HumanBodyBones::RightFoot);
  Transform* hips = animator->GetBoneTransform(HumanBodyBones::Hips);
  // Heights are taken before the grounder has run; the checks below compare with these.
  const float leftRest = left->Position().y, rightRest = right->Position().y, hipsRest = hips->Position().y;
  auto ground = [&](const char* name, float x, float top) {
    GameObject* box = world().CreateGameObject(name);
    box->AddComponent<BoxCollider>()->SetSize({0.3f, 1, 1});
    // The box is 1 m tall, so its centre goes half a metre below the wanted surface: a top at 0.12
    // needs a centre at -0.38. At 0.3 m wide it reaches 15 cm to either side of the foot.
    box->GetTransform().SetPosition({x, top - 0.5f, 0});
    return box;
  };
  // A 12 cm step under the left foot (x < 0), level ground under the right.
  GameObject* step = ground("Step", left->Position().x, 0.12f);
  GameObject* floor = ground("Floor", right->Position().x, 0);
  Step();
  animator->Advance(0.0f);
  EXPECT_NEAR(left->Position().y - leftRest, 0.12f, 0.01f);
  EXPECT_NEAR(right->Position().y, rightRest, 0.01f);
  EXPECT_NEAR(hips->Position().y, hipsRest, 1e-3f) << "a step up leaves the pelvis where it is";

  // Now a 15 cm dip under the left foot: the pelvis comes down so that leg reaches.
  for (Transform* t : {hips, animator->GetBoneTransform(HumanBodyBones::LeftUpperLeg),
                       animator->GetBoneTransform(HumanBodyBones::LeftLowerLeg), left,
                       animator->GetBoneTransform(HumanBodyBones::RightUpperLeg),
                       animator->GetBoneTransform(HumanBodyBones::RightLowerLeg), right}) {
    // Rest values come from the rig by bone name. Both parts are restored, because grounding
    // shifts the hips as well as bending the legs.
    const int j = animator->GetRig().Find(t->GetGameObject().Name());
    t->SetLocalPosition(animator->GetRig().rest[static_cast<size_t>(j)].translation);
    t->SetLocalRotation(animator->GetRig().rest[static_cast<size_t>(j)].rotation);
  }
  // The same box is reused; its centre at -0.65 puts the top at -0.15.
  step->GetTransform().SetPosition({left->Position().x, -0.15f - 0.5f, 0});
  Step();
  animator->Advance(0.0f);
  // The offset is signed, negative meaning down. Ground at +0.12 and 0 left the pelvis alone,
  // while -0.15 and 0 lowers it by the full 0.15, so the right leg has to bend to keep its foot on
  // the floor.
  EXPECT_NEAR(grounder->PelvisOffset(), -0.15f, 0.01f);
  EXPECT_NEAR(hips->Position().y, hipsRest - 0.15f, 0.01f);
  EXPECT_NEAR(left->Position().y - leftRest, -0.15f, 0.01f);
  EXPECT_NEAR(right->Position().y, rightRest, 0.01f) << "the other foot stays on the floor";
  (void)floor;
}

}  // namespace
