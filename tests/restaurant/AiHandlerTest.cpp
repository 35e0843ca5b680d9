// Customers in the gameplay scene as the player meets them: one of the looks the character models
// provide, animated through its animator, with a shadow under it; the doors open as it comes in;
// and its waiting timer reads from the player's place behind the counter.
#include "restaurant/AiHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "restaurant/CustomizorAi.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/OrderSystem.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class AiHandlerTest : public bctest::WorldFixture {
 protected:
  void SetUp() override {
    PrefKeys::Write(PrefKeys::Activity, 0);
    LoadScene("GamePlay");
    Step(3);
    orders = OrderSystem::instance();
    gm = GamePlayManager::Instance();
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(gm, nullptr);
  }
  AiHandler* CallCustomer() {
    orders->GetDataFromCurrentAi();
    gm->Ai_Generator();
    return gm->Current_AiHandle.Get();
  }
  void UntilOrdered() {
    for (int i = 0; i < 60 * 40 && !orders->WaitingForDelivery(); ++i) Step();
    ASSERT_TRUE(orders->WaitingForDelivery()) << "the customer never reached the till";
  }
  OrderSystem* orders = nullptr;
  GamePlayManager* gm = nullptr;
};

TEST_F(AiHandlerTest, TheWaitingTimerReadsAboveTheCustomerFromBehindTheCounter) {
  AiHandler* ai = CallCustomer();
  ASSERT_NE(ai, nullptr);
  UntilOrdered();
  Step(2);
  GameObject* timer = ai->Timer.Get();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->ActiveInHierarchy()) << "the timer shows while the customer waits";
  // The player steps behind the counter: the timer turns its face to the player's eye.
  Transform* place = gm->PlayerPosInShop.Get();
  ASSERT_NE(place, nullptr);
  gm->CallPlayerPos(place);
  Step(3);
  Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  Transform& view = cam->GetTransform();
  const Vector3 eye = view.Position();
  ASSERT_LT(glm::length(Vector3(eye.x, 0, eye.z) - Vector3(place->Position().x, 0, place->Position().z)), 0.5f);
  const Vector3 at = timer->GetTransform().Position();
  const Vector3 toTimer = glm::normalize(Vector3(at.x - eye.x, 0, at.z - eye.z));
  EXPECT_GT(glm::dot(timer->GetTransform().Forward(), toTimer), 0.99f) << "the timer's face looks at the camera";
  // Looking at the customer's face, the timer is on screen, nothing stands in front of it, and it
  // is big enough to read: the bar spans over a tenth of a 1280 px wide view.
  const Vector3 face = ai->GetTransform().Position() + Vector3(0, 1.55f, 0);
  view.SetRotation(math::LookRotation(glm::normalize(face - eye)));
  const Vector3 v = cam->WorldToViewportPoint(at);
  EXPECT_GT(v.z, 0.0f);
  EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.9f) << "on screen without looking up";
  const Vector3 d = at - eye;
  for (const RaycastHit& hit : Physics::RaycastAll(eye, glm::normalize(d), glm::length(d) - 0.05f,
                                                   Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    ADD_FAILURE() << "the view of the timer is blocked by " << hit.gameObject->Name();
  }
  const Vector3 right = view.Right() * 0.4f;
  const float wide = std::fabs(cam->WorldToViewportPoint(at + right).x - cam->WorldToViewportPoint(at - right).x);
  EXPECT_GT(wide * 1280, 128.0f);
}

TEST_F(AiHandlerTest, EachCustomerWearsOneOfTheModelsLooksAnimatedWithAShadowUnderIt) {
  Random::Seed(7);
  std::set<std::string> seen;
  for (int i = 0; i < 16; ++i) {
    AiHandler* ai = CallCustomer();
    ASSERT_NE(ai, nullptr);
    Step(2);
    CustomizorAi* looks = ai->GetGameObject().GetComponent<CustomizorAi>();
    ASSERT_NE(looks, nullptr);
    ASSERT_GE(looks->Bodies.size(), 2u);
    int shown = 0;
    for (const Ref<GameObject>& body : looks->Bodies) {
      ASSERT_TRUE(body);
      if (!body->ActiveSelf()) continue;
      ++shown;
      seen.insert(body->Name());
      Animator* animator = body->GetComponent<Animator>();
      ASSERT_NE(animator, nullptr) << body->Name();
      const std::string state = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).name
                                                            : animator->GetCurrentAnimatorStateInfo(0).name;
      EXPECT_EQ(state, "Walk") << "walking in";
    }
    EXPECT_EQ(shown, 1) << "one look per customer";
    BlobShadow* shadow = ai->GetGameObject().GetComponent<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->Disc(), nullptr);
    EXPECT_TRUE(shadow->Disc()->ActiveSelf());
    EXPECT_NEAR(shadow->Disc()->GetTransform().Position().x, ai->GetTransform().Position().x, 0.05f);
    if (i < 15) World::Current().Destroy(&ai->GetGameObject());
  }
  EXPECT_GE(seen.size(), 5u) << "the looks come from the six customer models";
  for (const std::string& name : seen) EXPECT_EQ(name.rfind("Customer", 0), 0u) << name;

  // At the till the look plays "Talk", then stands.
  AiHandler* last = gm->Current_AiHandle.Get();
  UntilOrdered();
  Animator* animator = nullptr;
  for (const Ref<GameObject>& body : last->GetGameObject().GetComponent<CustomizorAi>()->Bodies) {
    if (body->ActiveSelf()) animator = body->GetComponent<Animator>();
  }
  ASSERT_NE(animator, nullptr);
  Step(20);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Talk");
  StepSeconds(8);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle") << "waiting after the order";
}

TEST_F(AiHandlerTest, TheGlassDoorsSwingOpenForACustomerWalkingInAndCloseBehindIt) {
  Transform& left = FindPath("Doors/DoorLeft")->GetTransform();
  Transform& right = FindPath("Doors/DoorRight")->GetTransform();
  // How far a leaf has swung from shut, in degrees.
  const auto openness = [](Transform& leaf) {
    const Vector3 f = leaf.LocalRotation() * Vector3(0, 0, 1);
    return glm::degrees(std::acos(std::clamp(f.z, -1.0f, 1.0f)));
  };
  ASSERT_LT(openness(left), 1.0f);
  AiHandler* ai = CallCustomer();
  ASSERT_NE(ai, nullptr);
  // As it reaches the doorway (z -5) both leaves are open.
  bool openAtTheDoor = false;
  for (int i = 0; i < 60 * 30; ++i) {
    Step();
    const float z = ai->GetTransform().Position().z;
    if (z > -5.3f && z < -4.7f) {
      openAtTheDoor = openness(left) > 60 && openness(right) > 60;
      break;
    }
  }
  EXPECT_TRUE(openAtTheDoor) << "the customer walks through open doors";
  UntilOrdered();
  ai->ExitFromShop();
  for (int i = 0; i < 60 * 30 && ai->GetTransform().Position().z > -8.0f; ++i) Step();
  StepSeconds(2.5);
  EXPECT_LT(openness(left), 5.0f) << "the doors close again behind it";
  EXPECT_LT(openness(right), 5.0f);
}

}  // namespace
