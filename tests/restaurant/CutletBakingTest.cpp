// Patty frying: a patty from the stack is laid in the pan, is half done after 3 s, is flipped with
// the flip button (not before), is done 4 s later, and is picked up for the burger; with its three
// colours on the way. The stack and the pan refuse what they cannot use.
#include "restaurant/CutletBaking.h"

#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "restaurant/FryingMaker.h"
#include "platform/physics/Collider.h"
#include "restaurant/ServiceKit.h"

using namespace engine;

namespace {

// Follows a patty from the stack through the pan to the hand, checking hints, colours, layers and
// buttons around each timed change. Patty() reads cook->Baking, which holds the patty taken last,
// not necessarily the one in the pan; keep a pointer to follow a particular one. SetUp waits for
// an order because the stack offers nothing without one. Frying time starts when TakeAndFry uses
// the pan.
class CutletBakingTest : public servicekit::ServiceTest {
 protected:
  void SetUp() override {
    OpenService();
    CallCustomer();
    UntilOrdered();
  }
  CutletBaking* Patty() { return cook->Baking.Get(); }
  // The three stages are told apart by material colour alone: red, green and blue for raw, half
  // done and done.
  Color Colour() { return Patty()->GetGameObject().GetComponent<MeshRenderer>()->GetMaterial().GetColor(); }
  void TakeAndFry() {
    Use("Stack");
    ASSERT_NE(Patty(), nullptr);
    EXPECT_EQ(Hint(), " Take the patty to fry ");
    EXPECT_TRUE(FindPath("Fryer")->ActiveSelf()) << "taking a patty brings the pan into play";
    Use("Fryer");
  }
};

TEST_F(CutletBakingTest, APattyGoesRawHalfAndDoneAndTheFlipWaitsForTheHalfWay) {
  TakeAndFry();
  CutletBaking* patty = Patty();
  EXPECT_EQ(Held(), nullptr) << "the patty is in the pan";
  EXPECT_EQ(patty->GetGameObject().Layer(), 0);
  EXPECT_EQ(FindPath("Fryer")->Layer(), 0) << "the pan is busy";
  EXPECT_EQ(Colour(), Color(1, 0, 0, 1)) << "raw";
  // 2.5 s is before the half-way mark at 3 s, and 0.6 s more makes 3.1 s, just past it.
  StepSeconds(2.5);
  EXPECT_FALSE(Shown(ui->Flipper)) << "no flip before the patty is half done";
  StepSeconds(0.6);
  EXPECT_EQ(Hint(), "Patty is Half Fried Flip It Over");
  EXPECT_TRUE(FindPath("Flip")->ActiveSelf());
  Press(ui->Flipper);
  EXPECT_FALSE(FindPath("Flip")->ActiveSelf());
  EXPECT_FALSE(Shown(ui->Flipper));
  EXPECT_EQ(Colour(), Color(0, 1, 0, 1)) << "half done";
  EXPECT_FALSE(FindPath("Fryer")->GetComponent<Collider>()->Enabled()) << "the flip frees the patty from the pan's aim target";
  // The second side ends 1 + 4 = 5 s after the flip: 4.5 s is too early, 4.5 + 0.7 = 5.2 s is past
  // it.
  StepSeconds(4.5);
  EXPECT_FALSE(patty->HasBaked) << "4 s after the 1 s lift";
  StepSeconds(0.7);
  EXPECT_TRUE(patty->HasBaked);
  EXPECT_EQ(Colour(), Color(0, 0, 1, 1)) << "done";
  // The layer tells what can be done with the patty: 0 while it fries, 6 when it can be picked up,
  // 7 once it is in the hand.
  EXPECT_EQ(patty->GetGameObject().Layer(), 6);
  EXPECT_EQ(Hint(), " Patty is Baked Pick it Up ");
  // Left on the grill it stays done and waits for the player.
  StepSeconds(10);
  EXPECT_TRUE(patty->HasBaked);
  UsePatty();
  EXPECT_EQ(Held(), &patty->GetGameObject());
  EXPECT_EQ(hands->GetCurrentDataType.Get(), patty->Definer.Get());
  EXPECT_EQ(Patty()->GetGameObject().Layer(), 7);
}

TEST_F(CutletBakingTest, TheStackOffersOnlyWhileAnOrderIsQueuedAndAFullHandTakesNothing) {
  // Empties the queue behind the game's back; GetDataFromCurrentAi below puts an order in again.
  orders->OrderingTheSystem.clear();
  AimAt("Stack");
  EXPECT_FALSE(Shown(ui->ActionButton)) << "no order, no patty";
  orders->GetDataFromCurrentAi();
  AimAt("BunsHome/Buns");
  Press(ui->ActionButton);
  ASSERT_NE(Held(), nullptr);
  AimAt("Stack");
  ASSERT_TRUE(Shown(ui->ActionButton)) << "with an order the stack still offers";
  Press(ui->ActionButton);
  EXPECT_EQ(Held()->Name(), "Buns") << "and a full hand takes nothing";
  EXPECT_EQ(Patty(), nullptr);
}

TEST_F(CutletBakingTest, ThePanTakesOnlyAPattyInTheHand) {
  // Switched on directly, because normally taking a patty does this and here no patty may be
  // taken.
  FindPath("Fryer")->SetActive(true);
  Use("BunsHome/Buns");
  Use("Fryer");
  EXPECT_EQ(Hint(), " Pick Up the Patty Meat First ");
  EXPECT_EQ(Held()->Name(), "Buns");
  EXPECT_EQ(FindPath("Fryer")->Layer(), 6);
}

TEST_F(CutletBakingTest, ASecondPattyTakenWhileTheFirstFriesIsTheOneTheFlipAndTheDoneStateActOn) {
  TakeAndFry();
  CutletBaking* first = Patty();
  Use("Stack");
  // The second patty has replaced the first in cook->Baking although it stays in the hand and
  // never enters the pan. The flip and the done state follow that pointer, so the first one stays
  // unfinished.
  CutletBaking* second = Patty();
  ASSERT_NE(second, first);
  StepSeconds(3.2);  // the first patty's half-way alert reads the newest patty
  Press(ui->Flipper);
  StepSeconds(5.5);
  EXPECT_TRUE(second->HasBaked);
  EXPECT_FALSE(first->HasBaked);
}

TEST_F(CutletBakingTest, EveryOrderOpensTheStationPastTheFifthOfAScene) {
  for (int i = 0; i < 7; ++i) {
    // Switched off before each call, so that an active station can only be the work of
    // AllowCooking.
    station->GetGameObject().SetActive(false);
    cook->AllowCooking();
    EXPECT_TRUE(station->GetGameObject().ActiveSelf()) << "order " << i + 2;  // the first opened it already
  }
  // One order from SetUp and seven from the loop.
  EXPECT_EQ(cook->OrderIsGoinOn, 8);
}

TEST_F(CutletBakingTest, UsingTheLastPieceOfADispenserRemovesTheDispenser) {
  CutletPick* cheeses = FindPath("Cheeses")->GetComponent<CutletPick>();
  // The cheese dispenser starts with one slice, so this call empties it; the stack below starts
  // with two and keeps one.
  cheeses->NowDestroy();
  Step();
  EXPECT_EQ(FindPath("Cheeses"), nullptr);
  CutletPick* stack = FindPath("Stack")->GetComponent<CutletPick>();
  stack->NowDestroy();
  Step();
  ASSERT_NE(FindPath("Stack"), nullptr) << "one piece left";
  EXPECT_EQ(stack->Cutlets.size(), 1u);
}

}  // namespace
