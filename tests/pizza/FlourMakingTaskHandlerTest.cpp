// The pizza task's orchestrator: the texts at the start, drop-zone reveals, the topping placing
// sequence with its finishing check, the table-view switch, the reward and the "PizzaTask" key; and
// the oven's timings from placing the pizza to the closing cut-scene.
#include "pizza/FlourMakingTaskHandler.h"
#include "core/UIManager.h"
#include "pizza/PizzaDropable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// Three toppings on trays at X 144, a flour bag and its zone, the peel, the dough, the player's carry
// point, both camera shots and the oven.
constexpr const char* kKitchen = R"({"scene": "Test", "objects": [
  {"name": "GM", "components": [{"type": "GameManager", "Player": {"ref": "player"},
    "InteractorForRayCasting": {"ref": "player", "component": "PhysicsInteractor"}}]},
  {"id": "player", "name": "Player", "components": [{"type": "PhysicsInteractor", "ParentPos": {"ref": "hand"}}],
   "children": [{"id": "hand", "name": "Hand", "transform": {"position": [0, 1, 0]}}]},
  {"name": "HUD", "components": [{"type": "UIManager", "HintPanel": {"ref": "hint"}}]},
  {"id": "hint", "name": "Hint", "active": false},
  {"id": "main", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
  {"name": "CameraManager", "components": [{"type": "CameraManager", "CameraBrain": {"ref": "main"}}]},
  {"id": "flourShot", "name": "FlourShot", "components": [{"type": "CameraFocus", "VirtualCameraFocus": {"ref": "fc"}}],
   "children": [{"id": "fc", "name": "Cam", "components": [{"type": "VirtualCamera", "priority": 0}]}]},
  {"id": "pizzaShot", "name": "PizzaShot", "components": [{"type": "CameraFocus", "VirtualCameraFocus": {"ref": "pc"}}],
   "children": [{"id": "pc", "name": "Cam", "components": [{"type": "VirtualCamera", "priority": 0}]}]},
  {"id": "task", "name": "Task", "components": [{"type": "FlourMakingTaskHandler",
    "dragAndDropData": [{"dragObject": {"ref": "flour", "component": "DragObject"}, "Dropping": {"ref": "flourZone", "component": "Tov::Dropper"}}],
    "IngredientsDragAndDrop": [
      {"dragObject": {"ref": "t0", "component": "DragObject"}, "Dropping": {"ref": "z0", "component": "Tov::Dropper"}, "Placedobjects": {"ref": "p0"}},
      {"dragObject": {"ref": "t1", "component": "DragObject"}, "Dropping": {"ref": "z1", "component": "Tov::Dropper"}, "Placedobjects": {"ref": "p1"}},
      {"dragObject": {"ref": "t2", "component": "DragObject"}, "Dropping": {"ref": "z2", "component": "Tov::Dropper"}, "Placedobjects": {"ref": "p2"}}],
    "dummyObjSizes": [1.5, 1, 1, 1],
    "startTEXT": {"ref": "start"}, "TutorialTeXT": {"ref": "tutorial"},
    "pizzaShovel": {"ref": "peel"}, "doughTransform": {"ref": "dough"},
    "thingsToDeactivate": [{"ref": "table"}],
    "flourCF": {"ref": "flourShot", "component": "CameraFocus"}, "PizzaCF": {"ref": "pizzaShot", "component": "CameraFocus"}}]},
  {"id": "start", "name": "Start", "active": false},
  {"id": "tutorial", "name": "Tutorial", "active": false},
  {"id": "flour", "name": "Flour", "active": false, "components": [{"type": "BoxCollider"}, {"type": "DragObject"}]},
  {"id": "flourZone", "name": "FlourZone", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]},
  {"id": "t0", "name": "Tomato", "components": [{"type": "BoxCollider"}, {"type": "DragObject", "enabled": false}]},
  {"id": "t1", "name": "Olive", "components": [{"type": "BoxCollider"}, {"type": "DragObject", "enabled": false}]},
  {"id": "t2", "name": "Pepper", "components": [{"type": "BoxCollider"}, {"type": "DragObject", "enabled": false}]},
  {"id": "z0", "name": "Zone0", "active": false, "transform": {"position": [144, 1, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}],
   "children": [{"name": "Inner"}]},
  {"id": "z1", "name": "Zone1", "active": false, "transform": {"position": [144, 1, 1]}, "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]},
  {"id": "z2", "name": "Zone2", "active": false, "transform": {"position": [144, 1, 2]}, "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]},
  {"id": "p0", "name": "Slices0", "active": false},
  {"id": "p1", "name": "Slices1", "active": false},
  {"id": "p2", "name": "Slices2", "active": false},
  {"id": "peel", "name": "Peel", "active": false},
  {"id": "dough", "name": "Dough", "transform": {"position": [145, 1, 0]}},
  {"id": "table", "name": "TableProps"},
  {"id": "oven", "name": "Oven", "transform": {"position": [147.914, 1, 3]}, "components": [{"type": "PizzaDropable",
    "cookedPizza": {"ref": "cooked"}, "refMesh": {"ref": "ghost"}, "ingredients": [{"ref": "p0"}],
    "flourMakingTaskHandler": {"ref": "task", "component": "FlourMakingTaskHandler"},
    "OvenButton": {"ref": "ovenButton", "component": "Button"}, "timelineController": {"ref": "closing", "component": "TimelineController"}}]},
  {"id": "cooked", "name": "Cooked", "active": false},
  {"id": "ghost", "name": "Ghost"},
  {"id": "closing", "name": "Closing", "components": [{"type": "TimelineController",
    "playableDirector": {"ref": "cut", "component": "PlayableDirector"}}]},
  {"id": "cut", "name": "Cut", "active": false, "components": [{"type": "PlayableDirector"}]},
  {"name": "Timelines", "components": [{"type": "TimelineManager", "InitFromGameManager": false}]},
  {"id": "ovenButton", "name": "OvenButton", "active": false, "components": [{"type": "Button"}]}
]})";

// Loads the whole kitchen for each test and calls the handler's methods directly, so no dragging
// or pointer input is involved. Time moves only through Step and StepSeconds, and the waits are
// picked to end shortly before or after a moment in the sequence.
class FlourMakingTaskHandlerTest : public bctest::WorldFixture {
 protected:
  FlourMakingTaskHandlerTest() {
    LoadSceneJson(kKitchen);
    Step(2);
    task = FindPath("Task")->GetComponent<FlourMakingTaskHandler>();
    // Kept as pointers because the dough changes parent during the flow, and with it the path that
    // FindPath would need.
    for (const char* n : {"Dough", "Peel", "TableProps", "Zone0", "Zone1", "Zone2", "Slices0", "Cooked", "OvenButton"}) {
      objects[n] = FindPath(n);
    }
    task->OnComplete.AddListener([this] { ++completes; });
  }
  GameObject* Obj(const std::string& n) { return objects.at(n); }
  // Reads the object's own switch, so a hidden parent would not turn this false.
  bool Shown(const std::string& n) { return Obj(n)->ActiveSelf(); }

  FlourMakingTaskHandler* task = nullptr;
  std::map<std::string, GameObject*> objects;
  int completes = 0;
};

TEST_F(FlourMakingTaskHandlerTest, TheStartTextBobsShrinksAndGivesWayToTheTutorialText) {
  task->ActivateInitObjects();
  EXPECT_TRUE(FindPath("Flour")->ActiveSelf()) << "the bottles come up";
  EXPECT_TRUE(FindPath("Start")->ActiveSelf());
  // The text is checked twice: at 1.4 s, while it is still moving, and at 1.4 + 1.3 = 2.7 s, when
  // it has been switched off and the tutorial text has taken its place.
  StepSeconds(1.4);
  EXPECT_TRUE(FindPath("Start")->ActiveSelf());
  EXPECT_LT(FindPath("Start")->GetTransform().LocalPosition().x, -5) << "it bobs";
  StepSeconds(1.3);
  EXPECT_FALSE(FindPath("Start")->ActiveSelf());
  EXPECT_TRUE(FindPath("Tutorial")->ActiveSelf());
}

TEST_F(FlourMakingTaskHandlerTest, PouringZonesGrowToTheirSizeAndIndexesBeyondThreeChangeNothing) {
  // The scene lists four sizes, so 4 is the first index past the end, and the call has to return
  // without showing the zone.
  task->ActivateDummyObj(4);
  Step();
  EXPECT_FALSE(FindPath("FlourZone")->ActiveSelf());
  // The first size is 1.5 and the others are 1, so the scale check below proves that index 0 picks
  // its own entry.
  task->ActivateDummyObj(0);
  StepSeconds(0.7);
  EXPECT_TRUE(FindPath("FlourZone")->ActiveSelf());
  EXPECT_NEAR(FindPath("FlourZone")->GetTransform().LocalScale().x, 1.5f, 1e-3);
}

TEST_F(FlourMakingTaskHandlerTest, ThreeToppingsCountOnceEachAndTheFinishingCheckHandsThePizzaOverOnce) {
  // The toppings have DragObject switched off in the scene; this call has to turn it on.
  task->EnableDragObject();
  EXPECT_TRUE(FindPath("Olive")->GetComponent<DragObject>()->Enabled());
  task->ActivateDummyDropperIngredients(0);
  StepSeconds(0.6);
  EXPECT_TRUE(Shown("Zone0"));
  // This size is not in the scene's dummyObjSizes, which hold only 1.5 and 1: the topping zones do
  // not take their scale from that list.
  EXPECT_NEAR(Obj("Zone0")->GetTransform().LocalScale().x, 2.21505f, 1e-3);
  task->Passfunction(0);
  task->DisableInnerMesh(0);
  EXPECT_FALSE(FindPath("Zone0/Inner")->ActiveSelf());

  // The drop event firing twice counts once.
  task->AnimateDropper(0);
  task->AnimateDropper(0);
  EXPECT_EQ(task->counter, 1);
  // The sequence after a drop is watched in two halves. By 1.6 s the slices are on the pizza; by
  // 3.2 s the tray has slid from X 144 to 147 and is hidden, and the next one is up.
  StepSeconds(1.6);
  EXPECT_TRUE(Shown("Slices0")) << "the topping lands on the pizza";
  StepSeconds(1.6);
  EXPECT_FALSE(Shown("Zone0"));
  EXPECT_NEAR(Obj("Zone0")->GetTransform().Position().x, 147, 1e-3) << "slid off to the side";
  EXPECT_TRUE(Shown("Zone1")) << "the next tray comes up";
  // The flag is down again once the next tray is up, and the two drops that follow still raise
  // counter to 2 and 3.
  EXPECT_FALSE(task->count);

  task->AnimateDropper(1);
  // Longer than the 3.2 s above, so the second topping's sequence is over before the third is
  // dropped.
  StepSeconds(3.5);
  task->AnimateDropper(2);
  // Kept below 3.2 s so that the loop can find the frame in which the last zone goes.
  StepSeconds(3.0);
  EXPECT_EQ(task->counter, 3);
  // Frame by frame until the last zone has left: the check fires on the next frame, once.
  int frames = 0;
  // Single steps are needed because the completion is raised and consumed within a frame or so,
  // which a longer wait would skip over. The cap of 120 frames keeps a broken sequence from
  // hanging the test.
  while (!task->IsCompleted && Shown("Zone2") && frames < 120) {
    Step();
    ++frames;
  }
  Step();
  // The handler lowers the flag itself when it hands the pizza over, so the next frame does not
  // handle the same completion again.
  EXPECT_FALSE(task->IsCompleted) << "consumed";
  EXPECT_EQ(Obj("Dough")->GetTransform().Parent(), &FindPath("Player/Hand")->GetTransform());
  EXPECT_TRUE(FindPath("Hint")->ActiveSelf());
  EXPECT_FALSE(Shown("TableProps"));
  EXPECT_TRUE(Shown("Peel"));
  // OnComplete has been raised by 1.2 s after the hand-over. The further 2 s give a repeated check
  // time to raise it again, and the count has to stay at 1.
  StepSeconds(1.2);
  EXPECT_EQ(completes, 1);
  StepSeconds(2);
  EXPECT_EQ(completes, 1);
}

TEST_F(FlourMakingTaskHandlerTest, TheTableViewSwitchesOnceToTheOrthographicCamera) {
  Camera* cam = FindPath("Main Camera")->GetComponent<Camera>();
  task->SetInMidAction();
  EXPECT_TRUE(cam->orthographic);
  EXPECT_TRUE(task->setMidAction);
  // Going back to perspective makes the next call visible: if it still switched the view, the
  // camera would turn orthographic again.
  task->ChangeCamToPrespective();
  task->SetInMidAction();
  EXPECT_FALSE(cam->orthographic) << "a second call changes nothing";
}

TEST_F(FlourMakingTaskHandlerTest, TheRewardAddsCashAndThePizzaKeyHoldsWhatTheFlowWrites) {
  // An unset key reads as 0. This needs a store without the key, since a 1 left by an earlier test
  // would fail here.
  EXPECT_EQ(PrefKeys::Read(PrefKeys::PizzaTask), 0);
  task->SetPizzaTaskPref(1);
  // Read by its literal name, so a renamed key is caught even though PrefKeys would still agree
  // with itself.
  EXPECT_EQ(PlayerPrefs::GetInt("PizzaTask"), 1);
  task->LevelCompleted();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100) << "no stored cash: 100";
  EXPECT_EQ(UIManager::Instance()->CashGot, 100) << "the mission-complete panel shows the 100 the save got";
  // The reward adds to the stored sum and does not overwrite it: 100 + 100 = 200.
  task->LevelCompleted();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 200);
  task->SetPizzaTaskPref(0);
  EXPECT_EQ(PlayerPrefs::GetInt("PizzaTask"), 0);
}

TEST_F(FlourMakingTaskHandlerTest, TheOvenBakesOnTheButtonAndHandsOverToTheCutScene) {
  // Puts the dough in the player's hand first, so that placing it has a parent to detach it from.
  task->MakeDoughToPlayerChild();
  auto* oven = FindPath("Oven")->GetComponent<PizzaDropable>();
  oven->PlacePizza();
  EXPECT_EQ(Obj("Dough")->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(FindPath("Ghost")->ActiveSelf());
  EXPECT_FALSE(FindPath("Hint")->ActiveSelf());
  // The extra 0.05 s keeps frame rounding from leaving a 1 s move a step short. Counted from the
  // placing, the dough is checked at 1.05 s, the button at 1.55 s, and the press comes at 2.65 s.
  StepSeconds(1.05);
  EXPECT_NEAR(Obj("Dough")->GetTransform().Position().x, 147.914f, 1e-3) << "on the oven point after 1 s";
  EXPECT_FALSE(Shown("OvenButton"));
  StepSeconds(0.5);
  EXPECT_TRUE(Shown("OvenButton")) << "offered at 1.5 s";
  StepSeconds(1.1);
  // The later times count from this press: 1 s in, 3 s baking and 1 s out make 5 s, and the 2 s
  // wait for the cut-scene makes 7 s.
  Obj("OvenButton")->GetComponent<Button>()->Press();
  StepSeconds(1.05);
  // The dough has moved 148.94 - 147.914 = 1.026 further along X, and by now the cooked pizza is
  // already showing.
  EXPECT_NEAR(Obj("Dough")->GetTransform().Position().x, 148.94f, 1e-3) << "into the oven in 1 s";
  EXPECT_TRUE(Shown("Cooked"));
  EXPECT_FALSE(Shown("Slices0"));
  StepSeconds(0.4);
  EXPECT_FALSE(Shown("OvenButton"));
  // 1.05 + 0.4 + 2.6 = 4.05 s after the press, when the baking has ended. The next second covers
  // the way out and brings the total to 5.05 s.
  StepSeconds(2.6);  // 3 s baking, then 1 s out
  StepSeconds(1.0);
  EXPECT_NEAR(Obj("Dough")->GetTransform().Position().x, 147.914f, 1e-3);
  // Now 6.85 s after the press, just before the 7 s mark; the next 0.3 s makes it 7.15 s and
  // crosses it.
  StepSeconds(1.8);
  EXPECT_TRUE(Shown("Cooked")) << "the cut-scene waits 2 s";
  EXPECT_FALSE(FindPath("Cut")->ActiveSelf());
  StepSeconds(0.3);
  EXPECT_FALSE(Shown("Cooked")) << "the cut-scene plays and the cooked pizza goes";
  // The director is reached through the TimelineController that the scene gives the oven. Its
  // object starts inactive, so finding it active shows that the hand-over arrived.
  EXPECT_TRUE(FindPath("Cut")->ActiveSelf()) << "the closing cut-scene's director is switched on and played";
}

}  // namespace
