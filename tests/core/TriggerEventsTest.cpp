// Tagged trigger zones and the action button they show.
#include <gtest/gtest.h>

#include "core/ButtonEventsAssign.h"
#include "core/Fading.h"
#include "core/TriggerEvents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class TriggerTest : public bctest::WorldFixture {};

TEST_F(TriggerTest, OnlyTaggedCollidersFireAndLeavingHidesTheActionButton) {
  // The zone is 2 units wide about the origin, so it spans x from -1 to 1: a walker at -5 or 5 is
  // outside and one at 0 is inside.
  LoadSceneJson(R"({"scene": "Zone", "objects": [
    {"id": "button", "name": "ActionButton", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
    {"name": "Zone", "transform": {"position": [0, 0, 0]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "TriggerEvents", "TriggerTags": ["Player"]},
      {"type": "ButtonEventsAssign", "Button": {"ref": "button"}}]}]})",
                true, "Zone");
  auto* zone = FindPath("Zone")->GetComponent<TriggerEvents>();
  int enters = 0, exits = 0;
  zone->OnTriggerEnterEvent.AddListener([&] { ++enters; });
  zone->OnTriggerExitEvent.AddListener([&] { ++exits; });
  zone->OnTriggerEnterEvent.AddListener([zone] { zone->GetComponent<ButtonEventsAssign>()->AssignEvents(); });

  struct Case {
    const char* tag;
    int enters;
    int exits;
  };
  for (Case c : {Case{"Untagged", 0, 0}, Case{"Player", 1, 1}}) {
    // Both counters start again for each tag, so the expected numbers are per walker and not
    // running totals.
    enters = exits = 0;
    GameObject* walker = world().CreateGameObject("walker");
    walker->SetTag(c.tag);
    walker->AddComponent<BoxCollider>();
    // Kinematic keeps gravity off the walker, so it moves only when the test sets its position.
    walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
    walker->GetTransform().SetPosition({-5, 0, 0});
    // Time passes at each of the three places so that the physics sees the walker outside, inside
    // and outside again rather than only its last position.
    StepSeconds(0.1);
    walker->GetTransform().SetPosition({0, 0, 0});
    StepSeconds(0.1);
    EXPECT_EQ(enters, c.enters) << c.tag;
    if (c.enters) {
      EXPECT_TRUE(FindPath("ActionButton")->ActiveSelf());
    }
    walker->GetTransform().SetPosition({5, 0, 0});
    StepSeconds(0.1);
    EXPECT_EQ(exits, c.exits) << c.tag;
    if (c.exits) {
      EXPECT_FALSE(FindPath("ActionButton")->ActiveSelf()) << "leaving hides the action button";
    }
    // The walker is gone, and a frame has passed, before the next one is made, so the two never
    // share the world.
    world().Destroy(walker);
    Step();
  }
}

TEST_F(TriggerTest, TheActionButtonFiresOncePerAssignment) {
  LoadSceneJson(R"({"scene": "Btn", "objects": [
    {"id": "button", "name": "ActionButton", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
    {"name": "Spot", "components": [{"type": "ButtonEventsAssign", "Button": {"ref": "button"}}]}]})",
                true, "Btn");
  auto* assign = FindPath("Spot")->GetComponent<ButtonEventsAssign>();
  int clicks = 0;
  assign->OnButtonClick.AddListener([&] { ++clicks; });
  assign->AssignEvents();
  assign->AssignEvents();  // rewiring never stacks handlers
  Button* b = FindPath("ActionButton")->GetComponent<Button>();
  b->onClick.Invoke();
  // The first press uses up the assignment and hides the button, so this second one finds no
  // handler. Two assignments and two presses therefore give clicks = 1.
  b->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());
}

}  // namespace
