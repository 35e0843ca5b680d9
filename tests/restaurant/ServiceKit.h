// The shop of ShopKit with the service in it: the order system, the kitchen hub, a coordinator with
// one customer template for each draw walking a short entry and exit path, the burger station, the
// pan with its flip prompt, a patty stack and a cheese dispenser, shelved buns and ketchup, the
// delivery counter and the cash. Everything the player uses sits in front of the camera (which
// looks down +Z from (0, 1.6, 0)); tests aim by turning the camera and press the HUD buttons.
#pragma once

#include <string>

#include "core/AllEventContainer.h"
#include "platform/core/Time.h"
#include "restaurant/AiHandler.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/CutletPick.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PickCash.h"
#include "restaurant/ShopKit.h"

namespace servicekit {

// Returns a comma-separated run of scene objects without enclosing brackets, to be spliced into
// the shop scene. References between objects use ids, while the tests look objects up by name, so
// "cashAt" in the JSON is "CashAt" in a test. The station, the fryer, the flip prompt and the
// counter start inactive and are not there to aim at until the service opens them. Both customer
// entries share one template and one spawn point, so a test runs the same way whichever entry is
// drawn.
inline std::string Objects(const std::string& extra) {
  // Positions are chosen so that the aim ray meets its target first. Grill reaches up to 0.45 +
  // 0.45 = 0.9, just under the fryer's collider, which begins at 0.95. The counter stands behind
  // the station, yet a ray from the camera to its centre is still at about 1.19 where it passes
  // the station's far edge, above the station's top at 1.1. Templates sit under an inactive
  // parent, so they stay out of play until copied. Moving or resizing one of these objects means
  // checking those lines again.
  std::string s = R"(
  {"id": "orders", "name": "OrderSystem", "components": [{"type": "OrderSystem", "WaitingTime": 20}]},
  {"id": "cook", "name": "CookManager", "components": [{"type": "CookManager", "SponsersofCooking": [{"ref": "station"}],
    "bakingTrigger": {"ref": "fryer"}, "FlipTrigger": {"ref": "flip"}}]},
  {"id": "gpm", "name": "GamePlayManager", "components": [{"type": "GamePlayManager",
    "PlayerSpawnPos": [{"ref": "spawn"}, {"ref": "spawn"}],
    "AiData": [{"GenderNumber": 0, "Ai_SpawnPos": {"ref": "spawn"}, "AiGender": {"ref": "customer"}, "ParentPos": {"ref": "people"}},
               {"GenderNumber": 1, "Ai_SpawnPos": {"ref": "spawn"}, "AiGender": {"ref": "customer"}, "ParentPos": {"ref": "people"}}],
    "ManagerPathForEntering": {"ref": "entry"}, "For_EXisting": {"ref": "exit"},
    "FinalCounterTrigger": {"ref": "counter"}, "FryingTrigger": {"ref": "fryer"}, "Cash_Position": {"ref": "cashAt"}}]},
  {"id": "spawn", "name": "Spawn", "transform": {"position": [3, 0, 6]}},
  {"id": "people", "name": "People"},
  {"id": "entry", "name": "Entry", "components": [{"type": "WaypointPath"}], "children": [
    {"name": "A", "transform": {"position": [3, 0, 6]}}, {"name": "Till", "transform": {"position": [0, 0, 6]}}]},
  {"id": "exit", "name": "Exit", "components": [{"type": "WaypointPath"}], "children": [
    {"name": "A", "transform": {"position": [0, 0, 6]}}, {"name": "Street", "transform": {"position": [-3, 0, 6]}}]},
  {"id": "station", "name": "Station", "layer": 6, "active": false, "transform": {"position": [0, 1, 2]},
   "components": [{"type": "BoxCollider", "size": [0.6, 0.2, 0.4]},
    {"type": "CookSponsor", "BurgerComplete": {"ref": "burger"},
     "Burger_needs": [{"ref": "l0"}, {"ref": "l1"}, {"ref": "l2"}, {"ref": "l3"}, {"ref": "l4"}, {"ref": "l5"}],
     "BurgerTop": {"ref": "top"}, "BurgerTopAnimator": {"ref": "top"}, "Hud": {"ref": "marker"},
     "BurgerBox": {"ref": "boxTemplate"}, "BurgerSpawnPos": {"ref": "boxAt"}, "BottleParentContainer": {"ref": "bottleAt"},
     "Partiles": {"ref": "glow"}, "Renderes": [{"ref": "g0"}, {"ref": "g1"}, {"ref": "g2"}, {"ref": "g3"}, {"ref": "g4"}, {"ref": "g5"}, {"ref": "g6"}]}],
   "children": [
    {"id": "burger", "name": "Burger", "children": [
      {"id": "l0", "name": "L0", "active": false}, {"id": "l1", "name": "L1", "active": false},
      {"id": "l2", "name": "L2", "active": false}, {"id": "l3", "name": "L3", "active": false},
      {"id": "l4", "name": "L4", "active": false}, {"id": "l5", "name": "L5", "active": false},
      {"id": "top", "name": "Top", "active": false}]},
    {"name": "Guides", "children": [{"id": "g0", "name": "G0"}, {"id": "g1", "name": "G1"}, {"id": "g2", "name": "G2"},
      {"id": "g3", "name": "G3"}, {"id": "g4", "name": "G4"}, {"id": "g5", "name": "G5"}, {"id": "g6", "name": "G6"}]},
    {"id": "marker", "name": "Marker"}, {"id": "glow", "name": "Glow"},
    {"id": "boxAt", "name": "BoxAt"}, {"id": "bottleAt", "name": "BottleAt", "transform": {"position": [0, 0.4, 0]}}]},
  {"id": "fryer", "name": "Fryer", "layer": 6, "active": false, "transform": {"position": [-1, 1, 2]},
   "components": [{"type": "BoxCollider", "size": [0.5, 0.1, 0.5]}, {"type": "FryingMaker", "Positions": {"ref": "pan"}, "Particles": {"ref": "fryGlow"}}],
   "children": [{"id": "pan", "name": "Pan", "transform": {"position": [0, 0.1, 0]}}, {"id": "fryGlow", "name": "Glow"}]},
  {"name": "Grill", "transform": {"position": [-1, 0.45, 2], "scale": [1, 0.9, 1]}, "components": [{"type": "BoxCollider"}]},
  {"id": "flip", "name": "Flip", "active": false, "components": [{"type": "FlipMe"},
    {"type": "EventTriggers", "OnEnableEvent": [{"target": {"ref": "flip", "component": "FlipMe"}, "operation": "AssignEvents"}]}]},
  {"id": "stack", "name": "Stack", "layer": 6, "transform": {"position": [1, 1, 2]},
   "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
    {"type": "CutletPick", "Cutlets": [{"ref": "p0"}, {"ref": "p1"}], "NewCutletInHand": {"ref": "pattyTemplate"}}],
   "children": [{"id": "p0", "name": "P0"}, {"id": "p1", "name": "P1"}]},
  {"id": "cheeses", "name": "Cheeses", "layer": 6, "transform": {"position": [1.6, 1, 2]},
   "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
    {"type": "CutletPick", "Cutlets": [{"ref": "c0"}], "NewCutletInHand": {"ref": "cheeseTemplate"}}],
   "children": [{"id": "c0", "name": "C0"}]},
  {"id": "bunsHome", "name": "BunsHome", "transform": {"position": [-1.6, 1, 2]}, "children": [
    {"id": "buns", "name": "Buns", "layer": 6, "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
      {"type": "CategoryDefiner", "ObjectCategory": "Buns"}, {"type": "PickMe", "Definer": {"ref": "buns"}, "DefaultPosition": {"ref": "bunsHome"}}]}]},
  {"id": "ketchupHome", "name": "KetchupHome", "transform": {"position": [-2.2, 1, 2]}, "children": [
    {"id": "ketchup", "name": "Ketchup", "layer": 6, "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
      {"type": "CategoryDefiner", "ObjectCategory": "KetchUp"},
      {"type": "PickMe", "makeIncreaser": true, "Definer": {"ref": "ketchup"}, "DefaultPosition": {"ref": "ketchupHome"}}]}]},
  {"id": "counter", "name": "Counter", "layer": 6, "active": false, "transform": {"position": [0, 1, 3.2]},
   "components": [{"type": "BoxCollider", "size": [0.5, 0.2, 0.5]}, {"type": "GiveOrder", "BurgerPlace": {"ref": "handOver"}}],
   "children": [{"id": "handOver", "name": "Place"}]},
  {"id": "flipButton", "name": "FlipButton", "active": false,
   "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
  {"id": "cashAt", "name": "CashAt", "transform": {"position": [0.8, 1, 3.2]}},
  {"name": "Templates", "active": false, "children": [
    {"id": "customer", "name": "Customer", "components": [{"type": "PathFollower"},
      {"type": "AiHandler", "Moves": {"ref": "customer"}, "CashTemplate": {"ref": "cashTemplate"}, "Timer": {"ref": "timer"}}],
     "children": [{"id": "timer", "name": "Timer", "active": false, "children": [{"name": "Fill"}]}]},
    {"id": "pattyTemplate", "name": "Patty", "layer": 7, "components": [{"type": "BoxCollider", "size": [0.05, 0.2, 0.2]},
      {"type": "Rigidbody", "isKinematic": true}, {"type": "CategoryDefiner", "ObjectCategory": "Cutlet"},
      {"type": "MeshRenderer", "mesh": "cylinder", "material": "#ffffff"},
      {"type": "CutletBaking", "Definer": {"ref": "pattyTemplate"}, "rb": {"ref": "pattyTemplate"},
       "colorBeforeBaking": "#ff0000", "MildBake": "#00ff00", "colorAfterBaking": "#0000ff"}]},
    {"id": "cheeseTemplate", "name": "Cheese", "layer": 7, "components": [{"type": "CategoryDefiner", "ObjectCategory": "Cheese"}]},
    {"id": "boxTemplate", "name": "Box", "layer": 6, "components": [{"type": "BoxCollider", "size": [0.3, 0.2, 0.3]},
      {"type": "CategoryDefiner", "ObjectCategory": "Order"}, {"type": "BurGerNowDeliver", "Category": {"ref": "boxTemplate"}}]},
    {"id": "cashTemplate", "name": "Cash", "layer": 6, "components": [{"type": "BoxCollider", "size": [0.3, 0.2, 0.3]},
      {"type": "MeshRenderer", "mesh": "box", "material": "#00ff00"},
      {"type": "CategoryDefiner", "ObjectCategory": "cash"}, {"type": "PickCash", "Definer": {"ref": "cashTemplate"}}]}
  ]})";
  // The separator is added just when something follows, because a trailing comma would make the
  // object list invalid JSON.
  if (!extra.empty()) s += ",\n" + extra;
  return s;
}

// A test calls OpenService first, since the pointers below are null until then. The usual run
// after that is CallCustomer, UntilOrdered, the cooking through Use and UsePatty, and
// DeliverAndTakeCash. The helpers that use ASSERT return early on failure, but that ends just the
// helper: the calling test goes on with its next line unless it checks for a fatal failure itself.
class ServiceTest : public shopkit::ShopTest {
 protected:
  // Open has to come first: it loads the scene and runs it for 1.6 seconds, and the instances read
  // below belong to that scene. The station is read through cook, so it has to follow it.
  void OpenService(const std::string& extra = "") {
    Open(Objects(extra));
    orders = OrderSystem::instance();
    cook = CookManager::Instance();
    gm = GamePlayManager::Instance();
    station = cook->Station();
    AllEventContainer* events = AllEventContainer::instance();
    // The scene JSON gives the event container no listeners, so the step from a customer reaching
    // the till to an order being placed is connected here. UntilOrdered depends on that step.
    events->OnReachAiGiveOrder.AddListener([this] { orders->OrderHasCome(); });
    // Counting instead of setting a flag lets a test tell a level that ended once from one that
    // ended twice.
    events->CompleteLevelevent.AddListener([this] { ++won; });
    events->FailingEvents.AddListener([this] { ++lost; });
    // The HUD's flip button, which the shop kit does not have.
    ui->Flipper = engine::Ref<engine::Button>(FindPath("FlipButton")->GetComponent<engine::Button>());
  }
  // What the stocking does when the last shelf fills: the first record and the first customer.
  void CallCustomer() {
    // The order record is made before the customer is generated, and callers should expect both to
    // exist when this returns.
    orders->GetDataFromCurrentAi();
    gm->Ai_Generator();
  }
  // Null while there is no current customer, or once that customer has been destroyed.
  AiHandler* Customer() { return gm->Current_AiHandle.Get(); }
  // Steps until the current customer has ordered (the burger station opens).
  void UntilOrdered() {
    // The customer walks 3 units from the spawn point to the till before ordering. The limit of
    // 600 frames turns a customer who gets stuck into a failed test instead of an endless loop.
    for (int i = 0; i < 600 && !orders->WaitingForDelivery(); ++i) Step();
    ASSERT_TRUE(orders->WaitingForDelivery()) << "the customer never ordered";
  }
  // The order handed over and paid: the customer leaves the cash at the till and the player takes it.
  void DeliverAndTakeCash() {
    // Goes straight to the order system and the customer, without a burger, the counter or a
    // button, for tests that care about what follows a sale. It needs a current customer, because
    // the pointer from Customer() is used unchecked.
    orders->DeliveredCurrentOrder();
    Customer()->GiveCash();
    // The cash does not have to be there in the same frame as the payment, so the scene runs for
    // 0.6 seconds before it is looked for.
    StepSeconds(0.6);
    // The customer's copy of the cash ends up below CashAt, so the search starts there; the
    // template under Templates also has a PickCash and must not be the one found.
    PickCash* cash = FindPath("CashAt")->GetComponentInChildren<PickCash>();
    ASSERT_NE(cash, nullptr);
    cash->DestroyCash();
    StepSeconds(0.2);
  }
  // Reads what hangs on the carry point, not the kind the hand remembers, and the two can differ.
  // Returns null with no carry point or an empty one; with several children it gives the first.
  engine::GameObject* Held() {
    engine::Transform* carry = hands->ParentPos.Get();
    return carry && carry->ChildCount() > 0 ? &carry->GetChild(0)->GetGameObject() : nullptr;
  }
  // Aims at a scene object and presses the HUD button it offers its action on.
  void Use(const std::string& path, const engine::Ref<engine::Button>& button) {
    // Aiming runs one frame, in which the target makes its offer and shows the button. Press then
    // asserts that the button is shown, so a target that offers nothing fails the test here.
    AimAt(path);
    Press(button);
  }
  void Use(const std::string& path) { Use(path, ui->ActionButton); }
  // Aims at the patty that is frying (or fried) and presses the action button.
  void UsePatty() {
    // The patty is a copy made during play, so it is reached through the kitchen hub rather than
    // by a path. This check guards the dereference on the next line when nothing is in the pan.
    ASSERT_TRUE(cook->Baking);
    // The position is read at the time of the call, so the aim is right wherever the patty lies at
    // that moment.
    AimAt(cook->Baking->GetTransform().Position());
    Press(ui->ActionButton);
  }

  // Borrowed from the loaded scene and not owned here; they are of no use after that scene is
  // gone.
  OrderSystem* orders = nullptr;
  CookManager* cook = nullptr;
  GamePlayManager* gm = nullptr;
  CookSponsor* station = nullptr;
  int won = 0, lost = 0;
};

}  // namespace servicekit
