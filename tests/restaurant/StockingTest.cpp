// Carrying food boxes and stocking the shelves: one thing in the hand at a time, slots filled in
// order by a box of their kind only, the last item empties the box, the bin takes only an empty
// box, throws and the no-throw zones, and the service that starts once every shelf is full.
#include "platform/physics/Rigidbody.h"
#include "restaurant/AiHandler.h"
#include "restaurant/BinInteractor.h"
#include "restaurant/Dropper.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"
#include "restaurant/Layers.h"
#include "restaurant/ObjectPlacer.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PickMe.h"
#include "restaurant/ShopKit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// Two boxes of buns (two items each) and one of cheese on the floor ahead, a buns shelf with two
// slots and a cheese shelf with one, the bin to the right, a bottle template for shelved items.
std::string Box(const std::string& name, const std::string& kind, float x, int items) {
  // The items are named Item0, Item1 and so on, and a comma goes in front of each one but the
  // first.
  std::string children;
  for (int i = 0; i < items; ++i) {
    children += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                R"(", "transform": {"position": [0, 0.2, 0]}})";
  }
  // These two entries begin with a comma, so the box needs at least one item for the JSON to be
  // valid. Probe is a trigger 1.2 times the size of the box: at the box's scale of 0.5 it is 0.6
  // wide and sticks out 0.05 on each side, which lets it notice things beside the box before the
  // box itself touches them.
  children += R"(,{"name": "Marker", "transform": {"position": [0, 1, 0]}},
    {"name": "Probe", "transform": {"scale": 1.2}, "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "CheckForThrow", "Picker": {"path": ")" +
              name + R"("}}]})";
  // Lists the same items by path, such as "Buns1/Item0", in the order in which the box gives them
  // away.
  std::string list;
  for (int i = 0; i < items; ++i)
    list += std::string(i ? "," : "") + R"({"path": ")" + name + "/Item" + std::to_string(i) + R"("})";
  // The box names itself by path in several fields, so its name must be unique among the scene's
  // roots. At height 0.3 with scale 0.5 its underside starts 0.05 above the floor, and it settles
  // during the opening frames.
  return R"({"name": ")" + name + R"(", "layer": 6, "transform": {"position": [)" + std::to_string(x) +
         R"(, 0.3, 2.5], "scale": 0.5}, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
     {"type": "CategoryDefiner", "ObjectCategory": ")" +
         kind + R"("},
     {"type": "GetPicker", "DefineCategory": {"path": ")" +
         name + R"("}, "Hud": {"path": ")" + name + R"(/Marker"},
      "Trigger": {"path": ")" +
         name + R"(/Probe"}, "ObjectsToPlace": [)" + list + R"(],
      "ObjectsForChangingLayers": [{"path": ")" +
         name + R"("}]}], "children": [)" + children + "]}";
}

std::string Slot(const std::string& shelf, int i, const std::string& kind) {
  // The slot is its own spawn position and its own collider, so a shelved item becomes a child of
  // the slot it was aimed at.
  const std::string path = shelf + "/Slot" + std::to_string(i);
  // Slots are 0.3 wide and 0.6 apart, which leaves a gap of 0.3 so that the aim at one cannot
  // catch its neighbour.
  return R"({"name": "Slot)" + std::to_string(i) + R"(", "layer": 6, "transform": {"position": [)" +
         std::to_string(0.6 * i) +
         R"(, 0, 0], "scale": 0.3}, "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box"},
     {"type": "Dropper", "Index": )" +
         std::to_string(i) + R"(, "DropObject": {"DroperCategory": ")" + kind + R"("},
      "SpawnPos": {"path": ")" +
         path + R"("}, "Colliders": {"path": ")" + path + R"("}}]})";
}

// Four buns come in two boxes for two slots, so Buns1 alone fills its shelf and Buns2 is left over
// as the second box in tests of a full hand. The holders list buns first and cheese second, and
// tests rely on that index. Some paths name objects that are listed further down, such as Door and
// Customer, so the references depend on the whole scene having been read.
std::string Scene() {
  std::string s = Box("Buns1", "Buns", -0.6f, 2) + "," + Box("Buns2", "Buns", 0.0f, 2) + "," +
                  Box("CheeseBox", "Cheese", 0.6f, 1);
  s +=
      R"(,{"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]}, "components": [{"type": "BoxCollider"}]})";
  s += R"(,{"name": "BunShelf", "transform": {"position": [-1.5, 1.6, 3]}, "children": [)" +
       Slot("BunShelf", 0, "Buns") + "," + Slot("BunShelf", 1, "Buns") +
       R"(, {"name": "Preview", "active": false}]},
  {"name": "CheeseShelf", "transform": {"position": [1.5, 1.6, 3]}, "children": [)" +
       Slot("CheeseShelf", 0, "Cheese") +
       R"(, {"name": "Preview", "active": false}]},
  {"name": "Item", "active": false, "components": [{"type": "BoxCollider"}, {"type": "CategoryDefiner"}, {"type": "PickMe"}]},
  {"name": "Bin", "transform": {"position": [3, 0.5, 1]}, "components": [{"type": "BoxCollider"}, {"type": "BinInteractor",
    "Renderers": {"path": "Bin/Glow"}}], "children": [{"name": "Glow", "active": false}]},
  {"name": "Placer", "components": [{"type": "ObjectPlacer", "Interactorbin": {"path": "Bin"}, "HoldingTheCategories": [
    {"ObjectCategory": "Buns", "Skins_Renderers": {"path": "BunShelf/Preview"}, "Objects_To_Instantiate": {"path": "Item"},
     "PositionToHoldThem": [{"path": "BunShelf/Slot0"}, {"path": "BunShelf/Slot1"}],
     "Renders": [{"path": "BunShelf/Slot0"}, {"path": "BunShelf/Slot1"}],
     "Colliders": [{"path": "BunShelf/Slot0"}, {"path": "BunShelf/Slot1"}]},
    {"ObjectCategory": "Cheese", "Skins_Renderers": {"path": "CheeseShelf/Preview"}, "Objects_To_Instantiate": {"path": "Item"},
     "PositionToHoldThem": [{"path": "CheeseShelf/Slot0"}], "Renders": [{"path": "CheeseShelf/Slot0"}],
     "Colliders": [{"path": "CheeseShelf/Slot0"}]}]}]},
  {"name": "Coordinator", "components": [{"type": "GamePlayManager", "AiData": [
    {"GenderNumber": 0, "Ai_SpawnPos": {"path": "Door"}, "AiGender": {"path": "Customer"}},
    {"GenderNumber": 1, "Ai_SpawnPos": {"path": "Door"}, "AiGender": {"path": "Customer"}}]}]},
  {"name": "Door", "transform": {"position": [0, 0, -6]}},
  {"name": "Customer", "active": false, "components": [{"type": "AiHandler"}]},
  {"name": "Orders", "components": [{"type": "OrderSystem"}]},
  {"name": "NoThrow", "transform": {"position": [-4, 1.3, 0], "scale": 1.5}, "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "checkForThrower"}]})";
  return s;
}

// Opens the shop for each test with all boxes full, all slots free and the service not started.
// The helpers go through the aim ray and the HUD buttons, as a player would, so a missing offer
// fails the test at the press.
class StockingTest : public shopkit::ShopTest {
 protected:
  StockingTest() {
    Open(Scene());
    // The coordinator knows the boxes as if it had spawned them.
    for (const char* b : {"Buns1", "Buns2", "CheeseBox"}) {
      // Taken while the boxes are still roots and can be found by name; the references keep
      // following them into the hand and read as null after their destruction.
      boxes[b] = Ref<GetPicker>(FindPath(b)->GetComponent<GetPicker>());
      // The markers of all boxes and the bin's clean-up are checked against this list, so the
      // boxes must be in it before a test picks one up.
      Coordinator().PickersGot.emplace_back(boxes[b]);
    }
  }
  GamePlayManager& Coordinator() { return *GamePlayManager::Instance(); }
  // Boxes by name, wherever they are (in the hand they are no root); null once destroyed.
  GetPicker* Box(const std::string& name) { return boxes[name].Get(); }
  std::map<std::string, Ref<GetPicker>> boxes;
  ObjectPlacer& Placer() { return *ObjectPlacer::Instance(); }
  BinInteractor& Bin() { return *FindPath("Bin")->GetComponent<BinInteractor>(); }
  // Presses the button without checking the result, so it also serves where the hand is expected
  // to refuse.
  void PickUp(const char* box) {
    AimAt(box);
    Press(ui->ActionButton);
  }
  // Works while a box of the slot's kind is held; otherwise the place button is not shown and the
  // press fails.
  void PlaceAt(const std::string& slot) {
    AimAt(slot);
    Press(ui->PlaceObjects);
  }
  // Slots start without children, so the child count is the number of items put there.
  int ItemsOn(const std::string& slot) {
    return static_cast<int>(FindPath(slot)->GetTransform().ChildCount());
  }
};

TEST_F(StockingTest, PickingABoxPutsItInTheHandAndShowsItsShelf) {
  AimAt("Buns1");
  EXPECT_TRUE(Shown(ui->ActionButton));
  Press(ui->ActionButton);
  GetPicker* box = Box("Buns1");
  EXPECT_TRUE(box->CheckForNow);
  EXPECT_EQ(box->GetTransform().Parent(), hands->ParentPos.Get());
  EXPECT_EQ(box->GetGameObject().Layer(), layers::kHeld);
  // A kinematic body is not moved by gravity or collisions, which keeps the box at the carry
  // point.
  EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_EQ(hands->GetCurrentDataType.Get(), box->DefineCategory.Get());
  EXPECT_TRUE(Shown(ui->Throw));
  EXPECT_TRUE(FindPath("BunShelf/Preview")->ActiveSelf());
  EXPECT_FALSE(FindPath("CheeseShelf/Preview")->ActiveSelf());
  // Carrying one box hides the markers of all three, including those still on the floor.
  for (const char* b : {"Buns1", "Buns2", "CheeseBox"}) EXPECT_FALSE(Box(b)->Hud->ActiveSelf()) << b;
}

TEST_F(StockingTest, TheHandCarriesOneThingAtATime) {
  PickUp("Buns1");
  AimAt("Buns2");
  // A second box still offers its action while the hand is full, and the refusal comes on the
  // press; the small item below differs in making no offer at all.
  Press(ui->ActionButton);
  EXPECT_EQ(Tip(), "Throw the box In Hand First ");
  EXPECT_FALSE(Box("Buns2")->CheckForNow);
  EXPECT_EQ(hands->ParentPos->ChildCount(), 1u);
  // A small item is not even offered while the hand is full.
  GameObject* item = world().Instantiate(*FindPath("Item"), {0, 1.6f, 1.5f}, Quaternion(1, 0, 0, 0));
  // The copy takes the template's default layer and its inactive state, so both must be changed
  // before the ray can offer it.
  item->SetLayer(layers::kInteractable);
  item->SetActive(true);
  // The button is still shown from aiming at Buns2, and passing from one interactable object to
  // another does not hide it. Without this line the check below would see the old offer.
  hud::Hide(ui->ActionButton);
  AimAt(item->GetTransform().Position());
  EXPECT_FALSE(Shown(ui->ActionButton));
}

TEST_F(StockingTest, ABoxFillsItsShelfSlotBySlotAndItsLastItemEmptiesIt) {
  PickUp("Buns1");
  // The cheese shelf does not take buns.
  AimAt("CheeseShelf/Slot0");
  // The box in the hand holds buns, so a cheese slot makes no offer even though the ray hits it.
  EXPECT_FALSE(Shown(ui->PlaceObjects));
  PlaceAt("BunShelf/Slot0");
  EXPECT_EQ(ItemsOn("BunShelf/Slot0"), 1);
  EXPECT_EQ(Box("Buns1")->ObjectsToPlace.size(), 1u);
  // The item inside the box is hidden, not destroyed; what appears on the shelf is a separate
  // copy.
  EXPECT_FALSE(Box("Buns1")->GetTransform().Find("Item0")->GetGameObject().ActiveSelf())
      << "the first item leaves the box first";
  EXPECT_FALSE(FindPath("BunShelf/Slot0")->GetComponent<MeshRenderer>()->Enabled()) << "the ghost hides";
  EXPECT_FALSE(FindPath("BunShelf/Slot0")->GetComponent<Collider>()->Enabled())
      << "a filled slot is no target";
  EXPECT_EQ(FindPath("BunShelf/Slot0")->Layer(), layers::kDefault);
  PickMe* shelved =
      FindPath("BunShelf/Slot0")->GetTransform().GetChild(0)->GetGameObject().GetComponent<PickMe>();
  ASSERT_NE(shelved, nullptr);
  // The shelved copy remembers its slot as home, which is where it returns when it is put back.
  EXPECT_EQ(shelved->DefaultPosition.Get(), &FindPath("BunShelf/Slot0")->GetTransform());

  PlaceAt("BunShelf/Slot1");
  EXPECT_EQ(ItemsOn("BunShelf/Slot1"), 1);
  EXPECT_TRUE(Box("Buns1")->ObjectsToPlace.empty());
  // Index 0 is the buns holder; both of its slots are now taken.
  EXPECT_TRUE(Placer().HoldingTheCategories[0].HasAllItems);
  EXPECT_EQ(Tip(), "The Box Is Empty, Throw it In the Bin ");
  // With its probe off and the throw button hidden, an empty box can no longer be thrown, and the
  // bin becomes its one way out of the hand.
  EXPECT_FALSE(Box("Buns1")->Trigger->ActiveSelf());
  EXPECT_FALSE(Shown(ui->Throw));
  EXPECT_FALSE(Shown(ui->PlaceObjects));
  EXPECT_EQ(FindPath("Bin")->Layer(), layers::kInteractable);
  EXPECT_TRUE(FindPath("Bin/Glow")->ActiveSelf());
  EXPECT_FALSE(FindPath("BunShelf/Preview")->ActiveSelf());
  EXPECT_FALSE(Coordinator().CustomerStartedToCome) << "the cheese shelf is still empty";
}

// Follows one box through both answers of the bin: refused with one item left, then accepted once
// the second slot has taken it.
TEST_F(StockingTest, TheBinTakesOnlyAnEmptyBoxAndSwallowsIt) {
  PickUp("Buns1");
  PlaceAt("BunShelf/Slot0");
  // Bin targets come from an empty box; this test makes the bin a target by hand.
  Bin().MakeTarget();
  AimAt("Bin");
  Press(ui->ActionButton);
  EXPECT_EQ(Hint(), " you Cannot Throw it, It still has Items In it ");
  EXPECT_EQ(Box("Buns1")->GetTransform().Parent(), hands->ParentPos.Get())
      << "a box with items stays in the hand";
  StepSeconds(1.1);
  EXPECT_EQ(Hint(), "") << "the refusal is hidden a second later";

  // The hand still holds the box after the refusal, so placing can go on without picking it up
  // again.
  PlaceAt("BunShelf/Slot1");
  AimAt("Bin");
  Press(ui->ActionButton);
  GetPicker* box = Box("Buns1");
  ASSERT_NE(box, nullptr);
  // The box leaves the hand as a free body and travels to the bin, so it still exists at this
  // point and HandleIt stays true during the flight.
  EXPECT_EQ(box->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(box->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_TRUE(Bin().HandleIt);
  // Three boxes were registered, and the binned one is dropped from the list at the press, before
  // it is destroyed.
  EXPECT_EQ(Coordinator().PickersGot.size(), 2u) << "the bin forgets the box";
  EXPECT_TRUE(Box("Buns2")->Hud->ActiveSelf()) << "the other boxes show their markers again";
  // Stops as soon as the box is gone; 120 frames is the limit, so a box that misses the bin fails
  // the next check instead of hanging the test.
  for (int i = 0; i < 120 && Box("Buns1"); ++i) Step();
  EXPECT_EQ(Box("Buns1"), nullptr) << "the box is destroyed when it reaches the bin";
  EXPECT_FALSE(Bin().HandleIt);
  EXPECT_EQ(FindPath("Bin")->Layer(), layers::kDefault);
  EXPECT_FALSE(FindPath("Bin/Glow")->ActiveSelf());
  // Until the box is binned, the shelved buns are not on this layer and cannot be taken.
  EXPECT_EQ(FindPath("BunShelf/Slot0")->GetTransform().GetChild(0)->GetGameObject().Layer(),
            layers::kInteractable)
      << "shelved items come into play once the box is binned";
}

TEST_F(StockingTest, PickingUpAnEmptyBoxMakesTheBinATargetEvenWhenRefused) {
  // Empties the box on the floor directly, since in play a box loses its items while it is
  // carried.
  Box("Buns2")->ObjectsToPlace.clear();
  PickUp("Buns1");
  AimAt("Buns2");
  Press(ui->ActionButton);
  // The pick is refused because Buns1 fills the hand, but the empty box has already switched the
  // bin on by then, so that step must stay ahead of the refusal.
  EXPECT_EQ(FindPath("Bin")->Layer(), layers::kInteractable);
  EXPECT_FALSE(Box("Buns2")->CheckForNow);
}

TEST_F(StockingTest, AThrownBoxFliesAndIsOutOfPlayForItsDelay) {
  PickUp("CheeseBox");
  // A copy of the position, so it keeps the value from before the throw while the box moves.
  const Vector3 start = Box("CheeseBox")->GetTransform().Position();
  Press(ui->Throw);
  GetPicker* box = Box("CheeseBox");
  EXPECT_EQ(box->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(box->CheckForNow);
  EXPECT_FALSE(hands->GetCurrentDataType);
  // On the default layer the ray can hit the box but reaches none of its roles, so it cannot be
  // caught again in mid-flight.
  EXPECT_EQ(box->GetGameObject().Layer(), layers::kDefault);
  EXPECT_TRUE(box->Hud->ActiveSelf());
  StepSeconds(0.3);
  EXPECT_GT(box->GetTransform().Position().z, start.z + 0.3f) << "thrown forward";
  // This makes 0.3 + 1.3 = 1.6 seconds since the throw, enough for the delay to run out and the
  // box to be offered again.
  StepSeconds(1.3);
  EXPECT_EQ(box->GetGameObject().Layer(), layers::kInteractable);
}

TEST_F(StockingTest, AThrowIsRefusedInANoThrowZoneAndAllowedOutside) {
  PickUp("CheeseBox");
  ASSERT_TRUE(Shown(ui->Throw));
  // Turn so that the carried box enters the zone on the left, then back out.
  FindPath("Main Camera")->GetTransform().SetPosition({-3, 1.6f, -0.8f});
  // The carry point is a child of the camera, so the box moves with it. The frames are needed
  // because entering and leaving the zone is noticed while the scene runs, not when the position
  // is set.
  StepSeconds(0.1);
  EXPECT_FALSE(Shown(ui->Throw));
  FindPath("Main Camera")->GetTransform().SetPosition({0, 1.6f, 0});
  StepSeconds(0.1);
  EXPECT_TRUE(Shown(ui->Throw)) << "before the service starts the throw comes back";
  // Set by hand in place of a started service. The zone is then entered and left once more,
  // because the flag matters at the moment of leaving.
  Coordinator().CustomerStartedToCome = true;
  FindPath("Main Camera")->GetTransform().SetPosition({-3, 1.6f, -0.8f});
  StepSeconds(0.1);
  FindPath("Main Camera")->GetTransform().SetPosition({0, 1.6f, 0});
  StepSeconds(0.1);
  EXPECT_FALSE(Shown(ui->Throw)) << "once customers come, leaving the zone keeps it hidden";
}

TEST_F(StockingTest, AWallNextToTheCarriedBoxWithdrawsTheThrow) {
  PickUp("CheeseBox");
  // Checks first that the throw stays available with nothing near the box, so that its loss below
  // can be put down to the wall.
  StepSeconds(0.1);
  ASSERT_TRUE(Shown(ui->Throw));
  // The small item template serves as the wall because it has a collider and is on the default
  // layer. Centred 0.35 ahead and 0.3 thick, its near face is 0.2 from the carry point, within
  // reach of the probe around the box.
  GameObject* wall = world().Instantiate(
      *FindPath("Item"), hands->ParentPos->Position() + Vector3(0, 0, 0.35f), Quaternion(1, 0, 0, 0));
  // Scaled before it is switched on, so it never counts as a full-size obstacle.
  wall->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
  wall->SetActive(true);
  StepSeconds(0.1);
  EXPECT_FALSE(Shown(ui->Throw)) << "the probe touches something on the default layer";
}

TEST_F(StockingTest, FillingEveryShelfStartsTheServiceOnce) {
  PickUp("Buns1");
  PlaceAt("BunShelf/Slot0");
  PlaceAt("BunShelf/Slot1");
  AimAt("Bin");
  Press(ui->ActionButton);
  // Gives the first box time to reach the bin; the hand is already free for the cheese.
  StepSeconds(1);
  EXPECT_FALSE(ui->CutomerPanel->ActiveSelf());
  PickUp("CheeseBox");
  PlaceAt("CheeseShelf/Slot0");
  // The cheese box holds one item and its shelf has one slot, so this single placement fills the
  // last shelf and starts the service in the same press.
  EXPECT_TRUE(Coordinator().CustomerStartedToCome);
  EXPECT_TRUE(ui->CutomerPanel->ActiveSelf());
  EXPECT_EQ(ui->CustomerCounnterText->text,
            "<color=cyan> Customers Dealt: </color><color=green>0</color> / 3");
  EXPECT_EQ(Hint(), " Great The Customers will start coming now ");
  // The hint about the customers and the tip about the empty box are separate displays, so both
  // messages are up at once.
  EXPECT_EQ(Tip(), "The Box Is Empty, Throw it In the Bin ");
  EXPECT_EQ(OrderSystem::instance()->OrderingTheSystem.size(), 1u) << "the first order record";
  // The customer template also carries an AiHandler but is inactive and is not counted, so the one
  // found is the spawned customer.
  EXPECT_EQ(world().FindObjectsOfType<AiHandler>().size(), 1u) << "and the first customer";
  EXPECT_TRUE(Coordinator().Current_AiHandle);
  // Filling a shelf again does not start a second service.
  FindPath("BunShelf/Slot0")->GetComponent<Dropper>()->CheckIfAllGotPlaced(&Placer());
  Step();
  EXPECT_EQ(OrderSystem::instance()->OrderingTheSystem.size(), 1u);
  EXPECT_EQ(world().FindObjectsOfType<AiHandler>().size(), 1u);
}

}  // namespace

namespace {

// The release that hides the buttons comes when the ray reaches nothing or something that is not
// interactable. Going straight from box to slot skips it, so the button keeps both its visibility
// and its listener from Buns1.
TEST_F(StockingTest, MovingTheAimFromABoxStraightToASlotLeavesThePickOffer) {
  AimAt("Buns1");
  ASSERT_TRUE(Shown(ui->ActionButton));
  AimAt("BunShelf/Slot0");
  EXPECT_TRUE(Shown(ui->ActionButton)) << "no release between two interactable objects";
  EXPECT_FALSE(Shown(ui->PlaceObjects)) << "nothing held: the slot offers nothing";
  Press(ui->ActionButton);
  EXPECT_TRUE(Box("Buns1")->CheckForNow) << "the offer still picks the box up";
}

TEST_F(StockingTest, OfTwoHoldersOfAKindTheFirstWithEnoughSlotsTakesTheItem) {
  // A buns holder with one slot ahead of the real one, and a slot that needs more than one.
  CategoryHolder small;
  // This holder takes buns but borrows the cheese shelf's slot, so an item landing there would
  // show that the wrong holder was chosen.
  small.ObjectCategory = Category_Of_Object::Buns;
  small.Objects_To_Instantiate = Ref<GameObject>(FindPath("Item"));
  small.PositionToHoldThem = {Ref<Transform>(&FindPath("CheeseShelf/Slot0")->GetTransform())};
  small.Colliders = {Ref<Collider>(FindPath("CheeseShelf/Slot0")->GetComponent<Collider>())};
  // Put in front so that it is scanned before the real buns holder, which moves from index 0 to 1.
  Placer().HoldingTheCategories.insert(Placer().HoldingTheCategories.begin(), small);
  // The holder now needs more than one slot: the small one has exactly 1 and is passed over, the
  // real one has 2 and takes the item.
  FindPath("BunShelf/Slot0")->GetComponent<Dropper>()->Placing_Increaser = 1;
  PickUp("Buns1");
  PlaceAt("BunShelf/Slot0");
  EXPECT_EQ(ItemsOn("BunShelf/Slot0"), 1) << "the holder with two slots took it";
  EXPECT_EQ(ItemsOn("CheeseShelf/Slot0"), 0);
  // The collider is switched off and the layer reset before the slot count decides, so a holder
  // that is passed over is changed all the same.
  EXPECT_FALSE(FindPath("CheeseShelf/Slot0")->GetComponent<Collider>()->Enabled())
      << "the holder scanned first still lost its slot's aim target";
  EXPECT_EQ(FindPath("CheeseShelf/Slot0")->Layer(), layers::kDefault);
}

// A counted item survives uses 1 to 3 and is destroyed at the 4th. The same four calls on an
// uncounted item leave its counter at 0.
TEST_F(StockingTest, CountedItemsAreUsedUpAtTheirLastUseAndOthersNeverCounted) {
  for (bool counted : {true, false}) {
    SCOPED_TRACE(counted ? "counted" : "not counted");
    GameObject* item = world().Instantiate(*FindPath("Item"), {0, 1, 1}, Quaternion(1, 0, 0, 0));
    item->SetActive(true);
    // Held as a reference because the item may be destroyed inside the loop; a plain pointer could
    // not be tested afterwards.
    Ref<PickMe> pick(item->GetComponent<PickMe>());
    pick->makeIncreaser = counted;
    pick->DefaultPosition = Ref<Transform>(&FindPath("BunShelf/Slot1")->GetTransform());
    for (int use = 1; use <= 4; ++use) {
      pick->DontneedAnymore();
      // Lets a destruction asked for by this use take effect before the reference is tested.
      Step();
      if (use < 4) {
        ASSERT_TRUE(pick) << "use " << use;
      }
    }
    EXPECT_EQ(static_cast<bool>(pick), !counted);
    if (!counted) {
      EXPECT_EQ(pick->usage, 0);
      // A home slot was set above, yet the item has no parent, so being used does not send it
      // home.
      EXPECT_EQ(pick->GetTransform().Parent(), nullptr) << "it stays where the station left it";
    }
  }
}

TEST_F(StockingTest, ARefusedSmallItemGoesHomeFromTheBin) {
  GameObject* item = world().Instantiate(*FindPath("Item"), {0, 1.6f, 1.2f}, Quaternion(1, 0, 0, 0));
  item->SetLayer(layers::kInteractable);
  item->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
  item->SetActive(true);
  PickMe* pick = item->GetComponent<PickMe>();
  // The template leaves both fields unset. The hand takes the item's kind from Definer, and a
  // refusal at the bin sends the item back to DefaultPosition.
  pick->Definer = Ref<CategoryDefiner>(item->GetComponent<CategoryDefiner>());
  pick->DefaultPosition = Ref<Transform>(&FindPath("BunShelf/Slot1")->GetTransform());
  AimAt(item->GetTransform().Position());
  Press(ui->ActionButton);
  ASSERT_EQ(item->GetTransform().Parent(), hands->ParentPos.Get());
  // There is no empty box in this test to switch the bin on, so it is done directly.
  Bin().MakeTarget();
  AimAt("Bin");
  Press(ui->ActionButton);
  EXPECT_EQ(Hint(), " You cannot through this item ");
  // Unlike a refused box, which stays in the hand, a small item goes back to its slot at once and
  // can be picked again.
  EXPECT_EQ(item->GetTransform().Parent(), &FindPath("BunShelf/Slot1")->GetTransform());
  EXPECT_EQ(item->Layer(), layers::kInteractable);
  // The remembered kind is not cleared on the way home, so here the hand counts as holding
  // something although the carry point has lost the item.
  EXPECT_TRUE(hands->GetCurrentDataType) << "an item sent home stays the held kind";
}

}  // namespace
