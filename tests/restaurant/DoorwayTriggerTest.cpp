// The shop's glass doors with two people in the doorway: the doors stay open while anyone is still
// in it, and close once the last one has gone, however it went (walked off, destroyed, switched off).
#include "restaurant/DoorwayTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

constexpr const char* kWalkers = R"({"scene": "Walkers", "objects": [
  {"name": "Walker", "tag": "Player", "transform": {"position": [0, 1, -11]}, "components": [
    {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Guest", "tag": "Customer", "transform": {"position": [1, 1, -11]}, "components": [
    {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true}]}
]})";

class DoorwayTriggerTest : public bctest::WorldFixture {
 protected:
  void SetUp() override {
    PrefKeys::Write(PrefKeys::Activity, 0);
    LoadScene("GamePlay");
    Step(3);
    LoadSceneJson(kWalkers, true, "Walkers");
    Step();
  }
  // How far the left leaf has swung from shut, in degrees.
  float Openness() {
    const Vector3 f = FindPath("Doors/DoorLeft")->GetTransform().LocalRotation() * Vector3(0, 0, 1);
    return glm::degrees(std::acos(std::clamp(f.z, -1.0f, 1.0f)));
  }
  void MoveTo(const char* who, Vector3 p) {
    FindPath(who)->GetTransform().SetPosition(p);
    StepSeconds(0.1);
  }
};

TEST_F(DoorwayTriggerTest, TheDoorsStayOpenWhileAnyoneIsInTheDoorwayAndCloseWhenTheLastHasGone) {
  enum class Goes { WalksOff, Destroyed, SwitchedOff };
  struct Case {
    const char* first;   // leaves the doorway while the other is still in it
    const char* second;  // then goes like this
    Goes goes;
  };
  const Case cases[] = {
      {"Walker", "Guest", Goes::WalksOff},
      {"Guest", "Walker", Goes::WalksOff},
      {"Walker", "Guest", Goes::Destroyed},
      {"Walker", "Guest", Goes::SwitchedOff},
  };
  for (const Case& c : cases) {
    const char* how[] = {"walks off", "is destroyed", "is switched off"};
    SCOPED_TRACE(std::string(c.first) + " leaves first, then " + c.second + " " + how[static_cast<int>(c.goes)]);
    TearDown();
    SetUp();
    ASSERT_LT(Openness(), 1.0f);
    // Both come in from the street to the outside volume: the doors swing open.
    MoveTo(c.first, {0, 1, -6.3f});
    MoveTo(c.second, {0.8f, 1, -6.3f});
    StepSeconds(0.6);
    ASSERT_GT(Openness(), 80.0f);
    MoveTo(c.first, {0, 1, -11});
    // Watched frame by frame: a door that swings towards shut and bounces open again closed on them.
    float least = 180;
    for (int i = 0; i < 150; ++i) {
      Step();
      least = std::min(least, Openness());
    }
    EXPECT_GT(least, 80.0f) << "the doors closed on " << c.second << ", still in the doorway";
    GameObject* second = FindPath(c.second);
    switch (c.goes) {
      case Goes::WalksOff: MoveTo(c.second, {0.8f, 1, -11}); break;
      case Goes::Destroyed: World::Current().Destroy(second); break;
      case Goes::SwitchedOff: second->SetActive(false); break;
    }
    StepSeconds(2.5);
    EXPECT_LT(Openness(), 5.0f) << "the doors close once the doorway is empty";
  }
}

}  // namespace
