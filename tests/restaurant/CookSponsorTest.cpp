// Burger assembly, delivery and cash: the station takes buns, ketchup, mayonnaise, the fried patty,
// cheese and spinach in that order and refuses the rest with the stage's hint; the last press closes
// the bun and the box follows 1.5 s later; the box handed over at the counter brings the cash, and
// the cash pays once.
#include "restaurant/CookSponsor.h"

#include <gtest/gtest.h>

#include "restaurant/Animations.h"
#include "restaurant/BurGerNowDeliver.h"
#include "restaurant/ConfettiPlayer.h"
#include "restaurant/PickCash.h"
#include "restaurant/PickMe.h"
#include "platform/physics/Collider.h"
#include "restaurant/ServiceKit.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {

// Plays the burger service from an ordered customer to the paid cash, pressing the same buttons
// and aiming at the same objects as a player. The station's burgerStage runs from 0 to 6 and
// decides which held item a press accepts; tests write it directly to skip layers they do not
// need. After the closing press the box appears under Station/BoxAt, goes by hand to the counter,
// and the cash then appears under CashAt. Most waits sit just before or just after a delay in the
// game, so changing a delay means changing the matching wait.
class CookSponsorTest : public servicekit::ServiceTest {
 protected:
  void SetUp() override {
    OpenService();
    CallCustomer();
    UntilOrdered();
  }
  void PressStation() { Use("Station"); }
  // Fries a patty to done and leaves it in the pan.
  void FryAPatty() {
    // The waits follow the frying times: 3.1 s passes the half-way mark at 3 s, and 5.2 s passes
    // the 1 s lift plus the 4 s of the second side.
    Use("Stack");
    Use("Fryer");
    StepSeconds(3.1);
    Press(ui->Flipper);
    StepSeconds(5.2);
    ASSERT_TRUE(cook->Baking);
    ASSERT_TRUE(cook->Baking->HasBaked);
  }
  // Builds the burger up to stage 6 as the player does.
  void BuildToTheTop() {
    FryAPatty();
    // A failed ASSERT in a helper returns only from that helper, so each caller has to check for
    // it and stop.
    ASSERT_FALSE(HasFatalFailure());
    Use("BunsHome/Buns");
    PressStation();
    Use("KetchupHome/Ketchup");
    PressStation();
    StepSeconds(1.1);  // the squeeze
    station->burgerStage = 3;  // no mayonnaise bottle in this kit: the stage is set past it
    UsePatty();
    PressStation();
    Use("Cheeses");
    PressStation();
    // The cheese leaves the stage at 5; writing 6 skips the spinach, so the next press is the one
    // that closes the bun.
    station->burgerStage = 6;
  }
  // Null until the box has appeared, which the tests use to time its arrival.
  BurGerNowDeliver* Box() { return FindPath("Station/BoxAt")->GetComponentInChildren<BurGerNowDeliver>(); }
};

// One refused press. The hint is compared exactly, including its capitals and trailing spaces.
struct OutOfOrder {
  const char* name;
  int stage;
  const char* take;  // what to hold when pressing (empty: nothing)
  const char* hint;
};

class Refusals : public CookSponsorTest, public testing::WithParamInterface<OutOfOrder> {};

TEST_P(Refusals, APressWithTheWrongThingOrNothingKeepsTheStageAndSendsTheItemHome) {
  const OutOfOrder& c = GetParam();
  // Only the number is set; no earlier layers are built, so the refusal depends on the stage and
  // the held item alone.
  station->burgerStage = c.stage;
  GameObject* item = nullptr;
  if (*c.take) {
    Use(c.take);
    item = Held();
    ASSERT_NE(item, nullptr);
  }
  PressStation();
  EXPECT_EQ(station->burgerStage, c.stage);
  EXPECT_EQ(Hint(), c.hint);
  EXPECT_EQ(Held(), nullptr) << "a wrong item goes home";
  // The first character of take serves as the condition: it is zero for the empty string, so an
  // empty-handed press expects no marker.
  EXPECT_EQ(FindPath("Station/Marker")->ActiveSelf(), c.stage == 4 && *c.take) << "only a wrong item at the cheese stage shows the marker again";
  StepSeconds(1.6);
  EXPECT_EQ(Hint(), "") << "the hint goes 1.5 s later";
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Stages, Refusals,
                         testing::Values(OutOfOrder{"NothingAtTheBuns", 0, "", "Pick up the hamburger buns."},
                                         OutOfOrder{"KetchupBeforeTheBuns", 0, "KetchupHome/Ketchup", "Pick up the hamburger buns."},
                                         OutOfOrder{"NothingAtTheKetchup", 1, "", "Pick up the ketchUp "},
                                         OutOfOrder{"BunsAtTheKetchup", 1, "BunsHome/Buns", "Pick up the ketchUp "},
                                         OutOfOrder{"ARawPatty", 3, "Stack", "Pick up the Patty and Fry It "},
                                         OutOfOrder{"BunsAtTheCheese", 4, "BunsHome/Buns", "Pick up the Cheese Slice "},
                                         OutOfOrder{"NothingAtTheSpinach", 5, "", "Pick up the Spinach "}),
                         [](const testing::TestParamInfo<OutOfOrder>& p) { return std::string(p.param.name); });

// Taking a patty only hides its piece, P1, and the piece is given up when the patty is used on the
// burger; this is why a refused patty can bring it back.
TEST_F(CookSponsorTest, ARawPattySentHomeLeavesTheHandAndShowsTheStackTopAgain) {
  station->burgerStage = 3;
  Use("Stack");
  EXPECT_FALSE(FindPath("Stack/P1")->ActiveSelf()) << "the top piece is in the hand";
  PressStation();
  Step();
  EXPECT_EQ(Held(), nullptr);
  EXPECT_TRUE(FindPath("Stack/P1")->ActiveSelf());
}

TEST_F(CookSponsorTest, TheRightItemsBuildTheBurgerLayerByLayer) {
  // The patty is fried first so that it lies ready when stage 3 asks for it.
  FryAPatty();
  ASSERT_FALSE(HasFatalFailure());
  Use("BunsHome/Buns");
  PressStation();
  EXPECT_EQ(station->burgerStage, 1);
  EXPECT_TRUE(FindPath("Station/Burger/L0")->ActiveSelf());
  // An accepted item announces the next one in different words from a refusal: "Pick up the
  // Ketchup!" here, "Pick up the ketchUp " after the empty press below. The two outcomes can thus
  // be told apart by the hint.
  EXPECT_EQ(Hint(), "Pick up the Ketchup!");
  EXPECT_EQ(FindPath("BunsHome")->GetTransform().ChildCount(), 0) << "the buns were used";
  PressStation();  // nothing in the hand: the ketchup is asked for, the stage stays
  EXPECT_EQ(station->burgerStage, 1);
  EXPECT_EQ(Hint(), "Pick up the ketchUp ");
  Use("KetchupHome/Ketchup");
  PressStation();
  EXPECT_EQ(station->burgerStage, 1) << "the bottle squeezes for a second first";
  StepSeconds(1.1);
  EXPECT_EQ(station->burgerStage, 2);
  EXPECT_TRUE(FindPath("Station/Burger/L1")->ActiveSelf());
  EXPECT_EQ(Hint(), "Pick up the Mayo!");
  // Finding the bottle under its home again shows that it was put back, unlike the buns, which
  // were used up.
  ASSERT_NE(FindPath("KetchupHome/Ketchup"), nullptr);
  PickMe* ketchup = FindPath("KetchupHome/Ketchup")->GetComponent<PickMe>();
  EXPECT_EQ(ketchup->usage, 1) << "the bottle went home with one use counted";
  // Steps over the mayonnaise, taking the stage from 2 to 3, where the fried patty is wanted.
  station->burgerStage = 3;
  UsePatty();
  PressStation();
  EXPECT_EQ(station->burgerStage, 4);
  EXPECT_EQ(Hint(), "Pick up the Cheese!");
  Use("Cheeses");
  PressStation();
  EXPECT_EQ(station->burgerStage, 5);
  EXPECT_EQ(Hint(), "Pick up the Spinach!");
}

TEST_F(CookSponsorTest, APattyAndACheeseSliceUsedOnTheBurgerTakeTheirPiecesOffTheStacks) {
  FryAPatty();
  ASSERT_FALSE(HasFatalFailure());
  CutletPick* stack = FindPath("Stack")->GetComponent<CutletPick>();
  EXPECT_EQ(stack->Cutlets.size(), 2u) << "frying takes nothing off the stack yet";
  // The stack holds P0 and P1. Using the fried patty removes P1 for good, so the list drops from 2
  // to 1.
  station->burgerStage = 3;
  UsePatty();
  PressStation();
  ASSERT_EQ(station->burgerStage, 4);
  Step();
  EXPECT_EQ(stack->Cutlets.size(), 1u) << "the stack is one patty lower";
  EXPECT_EQ(FindPath("Stack/P1"), nullptr);
  EXPECT_TRUE(FindPath("Stack/P0")->ActiveSelf()) << "the next patty shows on top";
  // The next patty taken is the next piece down.
  Use("Stack");
  EXPECT_FALSE(FindPath("Stack/P0")->ActiveSelf());
  // The held item is the first child of the hand's ParentPos; it is sent home directly, without a
  // refused press at the station.
  hands->ParentPos->GetChild(0)->GetGameObject().GetComponent<CutletBaking>()->ReturnMeBack();
  Step();
  EXPECT_TRUE(FindPath("Stack/P0")->ActiveSelf()) << "a patty sent home keeps its piece";
  // The cheese dispenser holds one slice: using it empties and removes the dispenser.
  Use("Cheeses");
  PressStation();
  ASSERT_EQ(station->burgerStage, 5);
  Step();
  EXPECT_EQ(FindPath("Cheeses"), nullptr);
}

TEST_F(CookSponsorTest, TheLastPressClosesTheBunAndTheBoxGrowsInOneAndAHalfSecondsLater) {
  BuildToTheTop();
  PressStation();
  EXPECT_EQ(restaurant_anim::LastState(FindPath("Station/Burger/Top")), "Burger Close");
  EXPECT_EQ(station->GetGameObject().Layer(), 0) << "out of play at once";
  EXPECT_FALSE(station->GetGameObject().GetComponent<Collider>()->Enabled());
  // The closing press leaves the stage at 6; it goes back to 0 with the delivery.
  EXPECT_EQ(station->burgerStage, 6);
  // 1.3 s is short of the 1.5 s delay; 0.4 s more makes 1.7 s, when the box has existed for about
  // 0.2 s and is still under half size. Another 1.2 s lets it reach full size.
  StepSeconds(1.3);
  EXPECT_EQ(Box(), nullptr);
  StepSeconds(0.4);
  ASSERT_NE(Box(), nullptr);
  EXPECT_LT(Box()->GetTransform().LocalScale().x, 0.5f);
  EXPECT_FALSE(FindPath("Station/Burger")->ActiveSelf());
  StepSeconds(1.2);
  EXPECT_NEAR(Box()->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(FindPath("Station/BoxAt")->GetTransform().ChildCount(), 1) << "one box, whatever else is pressed";
}

TEST_F(CookSponsorTest, TheBoxHandedOverBringsCashThatPaysOnceAndCallsTheNextCustomer) {
  PrefKeys::Write(PrefKeys::Cash, 0);
  BuildToTheTop();
  PressStation();
  // 1.5 s until the box appears and 1.3 s for it to grow.
  StepSeconds(2.8);
  AimAt(Box()->GetTransform().Position());
  Press(ui->ActionButton);
  EXPECT_EQ(Hint(), "Place Order On counter ");
  // Picking up the box swaps the station for the counter, so the counter can be aimed at only from
  // here on.
  EXPECT_FALSE(station->GetGameObject().ActiveSelf());
  ASSERT_TRUE(FindPath("Counter")->ActiveSelf());
  // Kept because Customer() returns someone else once the next customer has been called.
  AiHandler* first = Customer();
  Use("Counter");
  EXPECT_FALSE(orders->WaitingForDelivery()) << "the countdown stops as the box is set down";
  StepSeconds(0.6);
  EXPECT_FALSE(first->Timer->ActiveSelf());
  EXPECT_EQ(station->burgerStage, 0);
  PickCash* cash = FindPath("CashAt")->GetComponentInChildren<PickCash>();
  ASSERT_NE(cash, nullptr);
  StepSeconds(1.0);
  AimAt(cash->GetTransform().Position());
  ASSERT_TRUE(Shown(ui->ActionButton));
  Button* action = ui->ActionButton.Get();
  // Both clicks are invoked with no step between them, so the cash object is still there for the
  // second; the total must be 100, not 200.
  action->onClick.Invoke();
  action->onClick.Invoke();  // a double press before the cash is gone
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Cash), 100);
  EXPECT_EQ(ui->CashGot, 100);
  EXPECT_EQ(orders->CurrentOrderIsGoinOn, 1);
  EXPECT_EQ(ui->CustomerCounnterText->text, "<color=cyan> Customers Dealth: </color><color=green>1</color> / 3");
  EXPECT_TRUE(first->Leaving());
  EXPECT_EQ(Customer(), first) << "the next customer comes 0.1 s later";
  StepSeconds(0.15);
  EXPECT_NE(Customer(), first);
  EXPECT_EQ(orders->OrderingTheSystem.size(), 1u);
  EXPECT_EQ(won, 0);
  EXPECT_EQ(gm->CurrentBurgerbox.Get(), nullptr) << "the box went with the payment";
  EXPECT_FALSE(FindPath("Counter")->ActiveSelf());
}

TEST_F(CookSponsorTest, TwoPaymentsAddTwoHundredToTheSavedCash) {
  PrefKeys::Write(PrefKeys::Cash, 0);
  for (int i = 0; i < 2; ++i) {
    // The first pass finds the order made in SetUp; the second waits for the customer called by
    // the first payment.
    UntilOrdered();
    // These calls stand in for setting the box on the counter, so no burger has to be cooked.
    orders->StopWaiting();
    orders->DeliveredCurrentOrder();
    Customer()->GiveCash();
    StepSeconds(1.1);
    Use("CashAt/Cash(Clone)");
    // Longer than the 0.1 s before the next customer is called, so the next pass does not act on
    // the one who has just paid.
    StepSeconds(0.2);
  }
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Cash), 200);
  EXPECT_EQ(ui->CashGot, 200);
}

TEST_F(CookSponsorTest, TheCounterRefusesABoxWhenNobodyIsWaitingForIt) {
  BuildToTheTop();
  PressStation();
  StepSeconds(2.8);
  AimAt(Box()->GetTransform().Position());
  Press(ui->ActionButton);
  // The customer gives up meanwhile; the next one is still on the way in.
  for (int i = 0; i < 60 * 30 && orders->CurrentStike == 0; ++i) Step();
  ASSERT_EQ(orders->CurrentStike, 1);
  Use("Counter");
  EXPECT_EQ(Hint(), "Wait For The Customer To Order ");
  ASSERT_NE(Held(), nullptr) << "the box stays in the hand";
  EXPECT_EQ(orders->CurrentOrderIsGoinOn, -1);
  UntilOrdered();  // the next customer orders: now it is wanted
  Use("Counter");
  EXPECT_EQ(Held(), nullptr);
}

TEST_F(CookSponsorTest, ConfettiBurstsEveryHalfSecondAndEndsTheShotWithTheLastBurst) {
  std::string bursts;
  // Makes three inactive children, b0 to b2, with commas between them; they start inactive so that
  // a burst shows as its object becoming active.
  for (int i = 0; i < 3; ++i) bursts += std::string(i ? "," : "") + R"({"id": "b)" + std::to_string(i) + R"(", "name": "B)" + std::to_string(i) + R"(", "active": false})";
  // With EndManually set, the end of the shot is expected from the confetti player rather than
  // from the shot itself.
  LoadSceneJson(R"({"scene": "Party", "objects": [
    {"id": "shot", "name": "Shot", "components": [{"type": "CameraFocus", "EndManually": true}]},
    {"name": "Confetti", "active": false, "components": [{"type": "ConfettiPlayer", "particles": [{"ref": "b0"}, {"ref": "b1"}, {"ref": "b2"}],
      "Focusing": {"ref": "shot"}}], "children": [)" + bursts + "]}]}", true, "Party");
  CameraFocus* shot = FindPath("Shot")->GetComponent<CameraFocus>();
  int ends = 0;
  shot->On_VirtualCameraFocus_End.AddListener([&] { ++ends; });
  FindPath("Confetti")->SetActive(true);
  // Bursts fall at 0.5, 1.0 and 1.5 s. The checks come at 0.45 s (none yet), 0.55 s (the first)
  // and 1.55 s (the last).
  StepSeconds(0.45);
  EXPECT_FALSE(FindPath("Confetti/B0")->ActiveSelf());
  StepSeconds(0.1);
  EXPECT_TRUE(FindPath("Confetti/B0")->ActiveSelf());
  EXPECT_EQ(ends, 0);
  StepSeconds(1.0);
  EXPECT_TRUE(FindPath("Confetti/B2")->ActiveSelf());
  EXPECT_EQ(ends, 1) << "the focus ends as the last burst shows";
  // The extra time shows that the end event does not come a second time.
  StepSeconds(2.0);
  EXPECT_EQ(ends, 1);
}

}  // namespace
