// The test characters' rig and controller.
#include "support/CharacterFixture.h"

#include "platform/core/Registrar.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace bctest {
namespace {

// Builds the stage for character tests: a floor, a model with one motionless clip, and an animator
// controller parsed from this JSON. The constructor prepares them once per fixture, and each call
// to Character then assembles a physics root with an animated body below it that shares the same
// model and controller. MoveDriver passes the test's wishes on to the character in the physics
// step.
constexpr const char* kWalker = R"({
  "parameters": [
    {"name": "Walk", "type": "Float"}, {"name": "Turn", "type": "Float"}, {"name": "Run", "type": "Float"},
    {"name": "OnGround", "type": "Bool"}, {"name": "CanMove", "type": "Bool"}, {"name": "Jumping", "type": "Bool"},
    {"name": "Interacting", "type": "Bool"}, {"name": "JumpHeight", "type": "Float"},
    {"name": "JumpForward", "type": "Float"}, {"name": "AngleDeltaRad", "type": "Float"},
    {"name": "StickToGround", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
    {"name": "Idle", "motion": "Still", "behaviours": [{"type": "m_AnimatorSetBool"}]},
    {"name": "Jump", "motion": "Still", "behaviours": [
       {"type": "m_AnimatorSetBool", "BoolString": "Jumping", "BoolEnterValue": true, "BoolUpdate": true,
        "BoolExitValue": true}]},
    {"name": "Land", "motion": "Still", "behaviours": [{"type": "m_AnimatorExitBool", "BoolString": "Jumping"}]},
    {"name": "RunLand", "motion": "Still", "behaviours": [{"type": "m_AnimatorExitBool", "BoolString": "Jumping"}]}]}]
})";

}  // namespace

void MoveDriver::FixedUpdate() {
  if (auto* c = GetComponent<Kel_CharacterController>()) c->Move(move, jump);
  // The jump request lasts for one physics step, while `move` stays in force until the test
  // changes it.
  jump = false;
}

CharacterFixture::CharacterFixture() {
  GameObject* ground = world().CreateGameObject("Ground");
  // Half the box's 0.1 height above a centre at -0.05 puts the walking surface exactly at y 0.
  ground->GetTransform().SetPosition({0, -0.05f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({40, 0.1f, 40});
  model_ = std::make_shared<ModelAsset>();
  model_->file = "test rig";
  auto clip = std::make_shared<AnimationClip>();
  // Every state in the JSON names this clip as its motion, so the two names must stay equal.
  clip->SetName("Still");
  ClipChannel c;
  c.target = "Pelvis0";
  c.property = ClipProperty::Translation;
  c.components = 3;
  c.times = {0, 1};
  // Two keys of three components each need six values, all zero. The channel's target must match
  // the "Pelvis0" object that Character creates.
  c.values.assign(6, 0);
  clip->channels.push_back(c);
  clip->RecalculateLength();
  model_->clips = {clip};
  std::vector<std::string> problems;
  controller_ = AnimatorController::FromJson(kWalker, "Walker.controller", problems);
  // front() is evaluated only when the check fails, and the list then has an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

Kel_CharacterController* CharacterFixture::Character(const Vector3& at, bool withGrounder, bool driven) {
  GameObject* root = world().CreateGameObject("Walker");
  root->GetTransform().SetPosition(at);
  root->AddComponent<Rigidbody>();
  CapsuleCollider* capsule = root->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.8f);
  // Half the height of 1.8 puts the capsule's bottom at the root's position, so `at` is where the
  // feet are.
  capsule->SetCenter({0, 0.9f, 0});
  GameObject* body = world().CreateGameObject("Body", &root->GetTransform());
  world().CreateGameObject("Pelvis0", &body->GetTransform());
  Animator* animator = body->AddComponent<Animator>();
  animator->model = model_;
  animator->SetRuntimeAnimatorController(controller_);
  auto* k = root->AddComponent<Kel_CharacterController>();
  // The references are set before Step, so the first frame already finds them.
  k->m_Character = Ref<Animator>(animator);
  k->UseRootMotion = false;
  if (withGrounder) k->m_Grounder = Ref<Grounder>(root->AddComponent<Grounder>());
  if (driven) root->AddComponent<MoveDriver>();
  Step();
  return k;
}

}  // namespace bctest

BC_REGISTER(bctest::MoveDriver)
