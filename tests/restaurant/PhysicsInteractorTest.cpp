// The aim ray: what it rests on decides the crosshair colour and which role is asked to offer its
// action; leaving an object releases the roles; carrying needs an empty hand.
#include "platform/core/Registrar.h"
#include "restaurant/InterfaceHandler.h"
#include "restaurant/PhysicsInteractor.h"
#include "restaurant/ShopKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

// Takes every role and writes down each call the aim ray makes, in order.
class RoleProbe : public Behaviour,
                  public InterfaceHandler::IRayCastHiting,
                  public InterfaceHandler::IDropper,
                  public InterfaceHandler::Destroyer,
                  public InterfaceHandler::BurgerInteraction,
                  public InterfaceHandler::PickUp,
                  public InterfaceHandler::CutletPick,
                  public InterfaceHandler::Fryer {
  // The tests compare the recorded strings literally, so each text below is part of what they
  // check. One object takes seven roles but records six kinds of call, because the single Pick
  // override answers for two of them; with something held, one frame therefore writes "Pick true"
  // twice.
  ENGINE_TYPE(RoleProbe, Behaviour)

 public:
  // Grows until a test clears it, so calls from earlier frames stay in front of the new ones.
  std::vector<std::string> calls;
  // The second word tells an offer from a release: a hit passes the carry point, leaving passes
  // null. The text says "carry" for every non-null transform without checking which one it is.
  void RayHit(bool status, Transform* Parent) override {
    calls.push_back(std::string("RayHit ") + (status ? "true" : "false") + (Parent ? " carry" : " none"));
  }
  void PlaceObject() override { calls.emplace_back("PlaceObject"); }
  // A null item is written as "none", so a call made with nothing held would show up in the list
  // instead of crashing the probe.
  void DestroyIt(GameObject* item) override {
    calls.push_back("DestroyIt " + (item ? item->Name() : "none"));
  }
  void StartInteracting(bool states) override {
    calls.push_back(std::string("StartInteracting ") + (states ? "true" : "false"));
  }
  void Pick(bool status) override { calls.push_back(std::string("Pick ") + (status ? "true" : "false")); }
  void StartFrying(bool status) override {
    calls.push_back(std::string("StartFrying ") + (status ? "true" : "false"));
  }
  static void Reflect(TypeBuilder<RoleProbe>&) {}
};
// The scene JSON asks for this component by its type name, so the type has to be registered before
// a scene is loaded.
BC_REGISTER(RoleProbe)

namespace {

// In front of the camera: a probe taking every role, a plain wall, an interactable object out of
// reach, one on a layer the ray ignores, and a held item.
constexpr const char* kObjects = R"(
  {"name": "Probe", "layer": 6, "transform": {"position": [0, 1.6, 2], "scale": 0.4},
   "components": [{"type": "BoxCollider"}, {"type": "RoleProbe"}]},
  {"name": "Wall", "transform": {"position": [2, 1.6, 2], "scale": 0.4}, "components": [{"type": "BoxCollider"}]},
  {"name": "Far", "layer": 6, "transform": {"position": [-3, 1.6, 9], "scale": 0.4},
   "components": [{"type": "BoxCollider"}, {"type": "RoleProbe"}]},
  {"name": "Ignored", "layer": 3, "transform": {"position": [-2, 1.6, 2], "scale": 0.4},
   "components": [{"type": "BoxCollider"}, {"type": "RoleProbe"}]},
  {"name": "Sauce", "layer": 6, "transform": {"position": [0, 0.5, 3]}, "components": [{"type": "CategoryDefiner"}]}
)";

class PhysicsInteractorTest : public shopkit::ShopTest {
 protected:
  // Opening the shop runs 1.6 seconds of frames while the camera still looks down +Z, straight at
  // Probe, and then turns away from it. Those frames leave offers and releases in the lists, so
  // they are emptied before a test body starts.
  PhysicsInteractorTest() {
    Open(kObjects);
    for (const char* p : {"Probe", "Far", "Ignored"}) Probe(p).calls.clear();
  }
  // The named object must exist and carry a RoleProbe, since the result is dereferenced at once.
  RoleProbe& Probe(const char* name = "Probe") { return *FindPath(name)->GetComponent<RoleProbe>(); }
};

const Color kWhite{1, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};

// The ray starts at (0, 1.6, 0) with a reach of 4. Probe is 2 away and Wall about 2.8, so both
// turn the crosshair green, while Far is about 9.5 away. Ignored is as near as Wall, but the mask
// 65 is 64 + 1, which covers layers 6 and 0 and not its layer 3.
TEST_F(PhysicsInteractorTest, TheCrosshairIsGreenOnAnyHitAndOnlyTheInteractableLayerReachesTheRoles) {
  struct Case {
    const char* aim;
    Color crosshair;
    bool rolesCalled;
  };
  const Case cases[] = {
      {"Probe", kGreen, true},     // interactable, within reach
      {"Wall", kGreen, false},     // hit, but on the default layer
      {"Far", kWhite, false},      // beyond RayCastDistance
      {"Ignored", kWhite, false},  // on a layer outside RayCastLayers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    // The previous case ended by looking away, which wrote release calls into Probe. Left in
    // place, they would make the Wall case look as if a role had been called.
    for (const char* p : {"Probe", "Far", "Ignored"}) Probe(p).calls.clear();
    AimAt(c.aim);
    EXPECT_EQ(Crosshair(), c.crosshair);
    // All three probes are checked, so a call that reaches the wrong object fails the case too.
    const bool called =
        !Probe("Probe").calls.empty() || !Probe("Far").calls.empty() || !Probe("Ignored").calls.empty();
    EXPECT_EQ(called, c.rolesCalled);
    AimAway();
    EXPECT_EQ(Crosshair(), kWhite);
  }
}

TEST_F(PhysicsInteractorTest, WithAnEmptyHandTheBinRoleStopsTheLookUpForTheFrame) {
  AimAt("Probe");
  // The hit and the placing role come before the bin role, so they are called even with an empty
  // hand; the five calls that would follow are missing.
  EXPECT_EQ(Probe().calls, (std::vector<std::string>{"RayHit true carry", "PlaceObject"}));
  EXPECT_FALSE(hands->BurgerMaker) << "roles after the bin are not even looked up";
}

TEST_F(PhysicsInteractorTest, WithSomethingHeldEveryRoleIsAskedInOrderEveryFrame) {
  // This reference alone makes the hand count as full. Sauce is not moved to the carry point, and
  // having no collider it cannot get in the way of the ray.
  hands->GetCurrentDataType = Ref<CategoryDefiner>(FindPath("Sauce")->GetComponent<CategoryDefiner>());
  AimAt("Probe");
  const std::vector<std::string> frame = {"RayHit true carry",     "PlaceObject", "DestroyIt Sauce",
                                          "StartInteracting true", "Pick true",   "Pick true",
                                          "StartFrying true"};
  EXPECT_EQ(Probe().calls, frame);
  Step();
  // The list is not cleared between the two frames, so it holds 7 + 7 = 14 calls.
  EXPECT_EQ(Probe().calls.size(), 2 * frame.size()) << "the offers are renewed every frame";
}

TEST_F(PhysicsInteractorTest, LeavingAnObjectReleasesItsRolesAndWithdrawsTheOffers) {
  hands->GetCurrentDataType = Ref<CategoryDefiner>(FindPath("Sauce")->GetComponent<CategoryDefiner>());
  AimAt("Probe");
  // RoleProbe shows no buttons itself, so both are shown by hand; otherwise the checks that they
  // get hidden would pass without proving anything.
  hud::Show(ui->ActionButton, true);
  hud::Show(ui->PlaceObjects, true);
  Probe().calls.clear();
  AimAt("Wall");
  // Just two of the roles are told about the release; the others get no call with false.
  EXPECT_EQ(Probe().calls, (std::vector<std::string>{"RayHit false none", "StartFrying false"}));
  EXPECT_FALSE(Shown(ui->ActionButton));
  EXPECT_FALSE(Shown(ui->PlaceObjects));
  EXPECT_FALSE(hands->RayHit);
  EXPECT_FALSE(hands->IFryer);
  Probe().calls.clear();
  AimAway();
  EXPECT_TRUE(Probe().calls.empty()) << "released roles are not released again";
}

TEST_F(PhysicsInteractorTest, ADestroyedHeldItemCountsAsNothingHeld) {
  hands->GetCurrentDataType = Ref<CategoryDefiner>(FindPath("Sauce")->GetComponent<CategoryDefiner>());
  world().Destroy(FindPath("Sauce"));
  // The step lets the destruction finish, after which the reference reads as null.
  Step();
  AimAt("Probe");
  EXPECT_FALSE(hands->GetCurrentDataType);
  // Two calls is the empty-hand result; a hand still counted as full would give seven.
  EXPECT_EQ(Probe().calls.size(), 2u);
}

}  // namespace
