// Conversations and the speaker's actions: typing, continue taps, the speaker's camera, actions
// per line, the end, and the action mechanism's placement and animation events.
#include "core/DialogueManager.h"

#include <gtest/gtest.h>

#include "core/ActionTrigger.h"
#include "core/AnimationEventTriggers.h"
#include "core/DialogueTrigger.h"
#include "core/HumanoidBehavior.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Plays a scripted conversation, and the speaker's actions, in a small JSON scene whose objects
// refer to one another by id. The fixture loads the scene, steps once so that start-up code has
// run, and keeps pointers to the manager, the trigger, the speaker and the text being typed. Tests
// start a conversation through the trigger or with a changed copy of its data, move on with
// DisplayNextSentence, and read the text, the speaker's ActionPerforming and the end counter. The
// last two tests leave conversations aside and set an ActionTrigger directly.
constexpr const char* kScene = R"({"scene": "Talk", "objects": [
  {"name": "GM", "components": [{"type": "GameManager"}]},
  {"name": "HUD", "components": [{"type": "UIManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": "name", "name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "line", "name": "Line", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "continue", "name": "Continue", "active": false, "components": [{"type": "RectTransform"}]}]},
  {"name": "Dialogue", "components": [{"type": "DialogueManager", "nameText": {"ref": "name"},
    "dialogueText": {"ref": "line"}, "continueButton": {"ref": "continue"}}]},
  {"id": "owner", "name": "Owner", "components": [{"type": "HumanoidBehavior", "CharacterName": "Marco",
     "DefaultAction": {"ref": "idle"}}],
   "children": [
     {"id": "idle", "name": "Idle", "components": [{"type": "ActionTrigger", "ActionToPerform": "Idle", "Behavior": {"ref": "owner"}}]},
     {"id": "wave", "name": "Wave", "components": [{"type": "ActionTrigger", "ActionToPerform": "Wave", "Behavior": {"ref": "owner"}}]}]},
  {"id": "focus", "name": "OwnerCam", "components": [{"type": "VirtualCamera"}]},
  {"name": "Welcome", "components": [{"type": "DialogueTrigger", "dialogues": {"Human": {"ref": "owner"},
    "Focus": {"ref": "focus"}, "dialogue": [
      {"sentences": "Welcome to the corner, kid."},
      {"sentences": "This place is yours to run now.", "Actions": {"ref": "wave"}},
      {"sentences": "Go on, the grill is hot!"}]}}]}
]})";

class DialogueManagerTest : public bctest::WorldFixture {
 protected:
  DialogueManagerTest() {
    LoadSceneJson(kScene, true, "Talk");
    Step();
    manager = DialogueManager::Instance();
    trigger = FindPath("Welcome")->GetComponent<DialogueTrigger>();
    owner = FindPath("Owner")->GetComponent<HumanoidBehavior>();
    line = FindPath("Canvas/Line")->GetComponent<Text>();
    // Counts how often the trigger's conversation closes: it must stay at 0 until the third tap
    // and at 1 after a fourth.
    trigger->dialogues.DialogueEndEvent.AddListener([this] { ++ends; });
  }
  DialogueManager* manager = nullptr;
  DialogueTrigger* trigger = nullptr;
  HumanoidBehavior* owner = nullptr;
  Text* line = nullptr;
  int ends = 0;
};

TEST_F(DialogueManagerTest, ThreeLinesTakeThreeTapsAndTheLastClosesOnceWithTheCameraBack) {
  EXPECT_FALSE(FindPath("OwnerCam")->ActiveSelf()) << "the focus camera waits off";
  EXPECT_EQ(owner->ActionPerforming, "Idle") << "the default action at start";
  // Starting shows line one, taps one and two bring lines two and three, and the third tap closes.
  // The focus camera is off before this call and must be off again after the close.
  trigger->TriggerDialogue();
  EXPECT_TRUE(manager->isDialoging);
  EXPECT_TRUE(FindPath("Canvas/Continue")->ActiveSelf());
  auto* focus = FindPath("OwnerCam")->GetComponent<VirtualCamera>();
  EXPECT_TRUE(focus->GetGameObject().ActiveSelf());
  EXPECT_EQ(focus->priority, 20);
  EXPECT_FLOAT_EQ(focus->fieldOfView, 22.0f);
  EXPECT_TRUE(UIManager::Instance()->isFocus);
  EXPECT_EQ(FindPath("Canvas/Name")->GetComponent<Text>()->text, "Marco");
  // One character appears per frame, so the wait has to cover the 27 characters of this line.
  StepSeconds(1.0);
  EXPECT_EQ(line->text, "Welcome to the corner, kid.");

  manager->DisplayNextSentence();
  EXPECT_EQ(owner->ActionPerforming, "Wave") << "a line with an action";
  StepSeconds(1.0);
  manager->DisplayNextSentence();
  EXPECT_EQ(owner->ActionPerforming, "Wave") << "a line without one leaves it";
  StepSeconds(1.0);
  EXPECT_EQ(line->text, "Go on, the grill is hot!");
  EXPECT_EQ(ends, 0);
  manager->DisplayNextSentence();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_FALSE(focus->GetGameObject().ActiveSelf());
  EXPECT_EQ(focus->priority, 0);
  EXPECT_FALSE(FindPath("Canvas/Continue")->ActiveSelf());
  EXPECT_FALSE(UIManager::Instance()->isFocus);
  EXPECT_EQ(owner->ActionPerforming, "Idle") << "back to the default action";
  manager->DisplayNextSentence();
  EXPECT_EQ(ends, 1) << "a closed conversation ends once";
}

TEST_F(DialogueManagerTest, TypesOneCharacterPerFrameAndContinueWhileTypingStartsTheNextLine) {
  // A local copy keeps the speaker and focus camera from the scene; only the lines are swapped,
  // and the trigger's own three stay as they were.
  Dialogues d = trigger->dialogues;
  d.dialogue = {{std::string(40, 'a'), {}, {}}, {"é—next", {}, {}}};
  manager->StartDialogue(d);
  // StartDialogue shows the first character at once, so 38 more steps make 39 characters, and the
  // 39th step completes the forty and ends the typing.
  EXPECT_EQ(line->text.size(), 1u);
  Step(38);
  EXPECT_EQ(line->text.size(), 39u);
  EXPECT_TRUE(manager->IsTyping());
  Step(1);
  EXPECT_EQ(line->text, std::string(40, 'a')) << "forty characters in forty frames";
  EXPECT_FALSE(manager->IsTyping());

  manager->StartDialogue(d);
  // Nine steps bring the long line to ten of its forty characters, so the tap arrives in the
  // middle of typing. It does not fill in the rest of the line but goes straight to the next one.
  Step(9);
  manager->DisplayNextSentence();
  // In UTF-8 this letter takes two bytes and the dash after it three. Typing byte by byte would
  // show a broken character here, so the steps must follow whole characters.
  EXPECT_EQ(line->text, "é") << "the next line from its first character, whole";
  Step(1);
  EXPECT_EQ(line->text, "é—");
  Step(10);
  EXPECT_EQ(line->text, "é—next");
}

TEST_F(DialogueManagerTest, WithoutDefaultStateTheLastActionStaysAndWithoutFocusNothingOpens) {
  Dialogues d = trigger->dialogues;
  d.AtEndDefaultState = false;
  manager->StartDialogue(d);
  // The first two calls bring lines two and three and the third closes. With AtEndDefaultState
  // off, the speaker keeps Wave, the last action a line set, instead of going back to Idle.
  for (int i = 0; i < 3; ++i) manager->DisplayNextSentence();
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_EQ(owner->ActionPerforming, "Wave");

  // Without a focus camera the conversation is refused as a whole: a message is logged,
  // isDialoging stays false and the continue button stays hidden.
  d.Focus = nullptr;
  manager->StartDialogue(d);
  EXPECT_TRUE(Logged("There is No Focus For Dialogue"));
  EXPECT_FALSE(manager->isDialoging);
  EXPECT_FALSE(FindPath("Canvas/Continue")->ActiveSelf());
}

TEST_F(DialogueManagerTest, OnlyTheFirstAnimationEventOfANameFires) {
  auto* events = FindPath("Owner")->AddComponent<AnimationEventTriggers>();
  int first = 0, second = 0;
  events->AnimationCallBacks.resize(2);
  // Both entries carry the same name on purpose; the search has to stop at the first match, so the
  // second listener must never be reached.
  events->AnimationCallBacks[0].EventCallBack = events->AnimationCallBacks[1].EventCallBack = "Hit";
  events->AnimationCallBacks[0].OnEventCallBack.AddListener([&first] { ++first; });
  events->AnimationCallBacks[1].OnEventCallBack.AddListener([&second] { ++second; });
  auto* wave = FindPath("Owner/Wave")->GetComponent<ActionTrigger>();
  wave->AnimationEvents = events;
  // The callback list hangs on wave while the events come in through owner, so wave has to be the
  // speaker's action before they are raised. Miss matches no entry and changes neither count.
  wave->SetAction();
  owner->ActionEvents("Hit");
  owner->ActionEvents("Miss");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(DialogueManagerTest, ASnappedActionHoldsTheCharacterOnItsMarkForItsTimeThenLetsGo) {
  GameObject* mark = world().CreateGameObject("Mark");
  mark->GetTransform().SetPosition({2, 0, 3});
  auto* wave = FindPath("Owner/Wave")->GetComponent<ActionTrigger>();
  wave->TeleportPosition = &mark->GetTransform();
  wave->PositionSetTimer = 0.5f;
  int started = 0;
  wave->OnActionStart.AddListener([&started] { ++started; });
  wave->SetAction();
  EXPECT_EQ(started, 1);
  Transform& body = owner->GetTransform();
  Step();
  EXPECT_NEAR(glm::length(body.Position() - Vector3(2, 0, 3)), 0.0f, 1e-5);
  // Pushing the body away by hand shows that the position is corrected again while the timer runs,
  // not just set once at the start.
  body.SetPosition({0, 0, 0});
  StepSeconds(0.2);
  EXPECT_NEAR(glm::length(body.Position() - Vector3(2, 0, 3)), 0.0f, 1e-5) << "held on the mark";
  // With the first step and the 0.2 seconds before it, this passes the 0.5 seconds of
  // PositionSetTimer. PositionSet then turns true and the next push is left alone.
  StepSeconds(0.4);
  EXPECT_TRUE(wave->PositionSet);
  body.SetPosition({0, 0, 0});
  StepSeconds(0.2);
  EXPECT_NEAR(glm::length(body.Position()), 0.0f, 1e-5) << "no longer corrected";

  wave->Lerp = true;
  wave->LerpSpeed = 2;
  wave->PositionLerpTimer = 10;
  wave->SetAction();
  StepSeconds(0.5);
  // The body starts from the origin, about 3.61 units from the mark (the root of 4 + 9). After
  // half a second it must have come closer than 3 without having arrived.
  const float d = glm::length(body.Position() - Vector3(2, 0, 3));
  EXPECT_GT(d, 0.5f) << "glides, does not snap";
  EXPECT_LT(d, 3.0f);
}

}  // namespace
