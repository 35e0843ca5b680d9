// Customers and orders: a customer walks in, orders at the till and waits on a countdown; a customer
// left waiting walks out as a strike; the day is won at the target and lost at the strike limit,
// each exactly once.
#include "restaurant/OrderSystem.h"

#include <gtest/gtest.h>

#include "restaurant/Animations.h"
#include "restaurant/CustomizorAi.h"
#include "restaurant/PickCash.h"
#include "restaurant/ServiceKit.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {

// Follows customers from the door to the till and on to a payment or a walk-out, checking the
// station, texts, timer, strikes and the day's verdict on the way. Serve and LetWait are the two
// ways a customer's turn can end, and both first step until the order is placed. DayRule strings
// them into whole days, while Looks reuses the fixture to check how a customer's appearance is
// chosen.
class OrderSystemTest : public servicekit::ServiceTest {
 protected:
  // The current customer is served as the counter and the cash do it: record out, cash taken.
  void Serve() {
    UntilOrdered();
    orders->StopWaiting();
    DeliverAndTakeCash();
  }
  void LetWait() {
    UntilOrdered();
    StepSeconds(orders->WaitingTime + 0.5);
  }
};

TEST_F(OrderSystemTest, ACustomerWalksInOrdersAtTheTillAndWaitsUnderItsTimer) {
  OpenService();
  CallCustomer();
  AiHandler* ai = Customer();
  ASSERT_NE(ai, nullptr);
  EXPECT_FALSE(station->GetGameObject().ActiveSelf());
  StepSeconds(1.0);
  EXPECT_FALSE(orders->WaitingForDelivery()) << "still walking in (3 m at 1.5 m/s)";
  // The 3 m walk at 1.5 m/s takes 2 s, so the checks at 1.0 s and 2.2 s fall on either side of the
  // arrival.
  StepSeconds(1.2);
  EXPECT_NEAR(ai->GetTransform().Position().x, 0.0f, 1e-3f) << "at the till";
  EXPECT_EQ(restaurant_anim::LastState(&ai->GetGameObject()), "Talk");
  EXPECT_TRUE(station->GetGameObject().ActiveSelf()) << "the order opens the burger station";
  EXPECT_EQ(station->GetGameObject().Layer(), 6);
  EXPECT_EQ(Hint(), "Start Cooking The <color=yellow>1</color> Burger");
  EXPECT_EQ(Tip(), "Hi, I would Like <color=yellow>One</color> Burger Please ");
  EXPECT_TRUE(ai->Timer->ActiveInHierarchy()) << "the customer's own timer, over its head";
  EXPECT_TRUE(ai->Timer->GetTransform().IsChildOf(ai->GetTransform()));
  const float left = orders->OrderingTheSystem[0]->OrdermakeTime;
  StepSeconds(2.0);
  // The tolerance covers the countdown moving in whole frames.
  EXPECT_NEAR(orders->OrderingTheSystem[0]->OrdermakeTime, left - 2.0f, 0.05f);
  EXPECT_LT(ai->Timer->GetTransform().Find("Fill")->LocalScale().x, 1.0f) << "the bar shrinks";
}

TEST_F(OrderSystemTest, TwoBurgersShowInTheHintWhileTheGreetingStillAsksForOne) {
  OpenService();
  // Set before the customer is called, so the number is in place when the order is made.
  orders->BurgerNumbers = 2;
  CallCustomer();
  UntilOrdered();
  EXPECT_EQ(Hint(), "Start Cooking The <color=yellow>2</color> Burger");
  EXPECT_EQ(Tip(), "Hi, I would Like <color=yellow>One</color> Burger Please ");
}

// Each letter is one customer: P paid, T left waiting until the countdown ran out.
struct DayCase {
  const char* customers;
  // The running count after each letter, so its length must equal that of customers; a walk-out
  // takes one off and the count may go below zero.
  std::vector<int> dealtAfterEach;
  int won, lost;
};

class DayRule : public OrderSystemTest, public testing::WithParamInterface<DayCase> {};

TEST_P(DayRule, DealtCountsPaymentsMinusWalkOutsAndTheDayEndsOnce) {
  OpenService();
  CallCustomer();
  const DayCase& c = GetParam();
  std::vector<int> dealt;
  for (const char* k = c.customers; *k; ++k) {
    if (*k == 'P') {
      Serve();
    } else {
      LetWait();
    }
    dealt.push_back(orders->CurrentOrderIsGoinOn);
  }
  EXPECT_EQ(dealt, c.dealtAfterEach);
  EXPECT_EQ(won, c.won);
  EXPECT_EQ(lost, c.lost);
  // Whatever happens after, the day was decided once.
  if (won + lost > 0) {
    // Time enough for further customers to run out of patience, which must not bring a second
    // verdict.
    StepSeconds(orders->WaitingTime * 2);
    EXPECT_EQ(won + lost, 1);
  }
}

// PPTPP goes 1, 2, back to 1, then 2 and 3, so one walk-out costs an extra payment before the
// target of 3 is met. TTT loses on its third strike. TPT has only two strikes and ends at -1, so
// the day is still undecided.
INSTANTIATE_TEST_SUITE_P(Days, DayRule,
                         testing::Values(DayCase{"TTT", {-1, -2, -3}, 0, 1}, DayCase{"PPTPP", {1, 2, 1, 2, 3}, 1, 0},
                                         DayCase{"PPP", {1, 2, 3}, 1, 0}, DayCase{"TPT", {-1, 0, -1}, 0, 0}));

TEST_F(OrderSystemTest, AWalkOutCountsOneStrikeClosesTheStationAndCallsTheNextCustomerAtOnce) {
  OpenService();
  CallCustomer();
  UntilOrdered();
  AiHandler* first = Customer();
  // A burger is put part-way through, so that finding stage 0 afterwards shows a real reset and
  // not a value that never changed.
  station->burgerStage = 3;
  StepSeconds(orders->WaitingTime + 0.1);
  EXPECT_EQ(orders->CurrentStike, 1);
  EXPECT_EQ(orders->CurrentOrderIsGoinOn, -1);
  EXPECT_FALSE(station->GetGameObject().ActiveSelf());
  EXPECT_EQ(station->burgerStage, 0);
  EXPECT_NE(Customer(), first) << "the next customer came at once";
  EXPECT_EQ(orders->OrderingTheSystem.size(), 1u) << "with its own record";
  EXPECT_TRUE(first->Leaving());
  StepSeconds(3.0);
  // The one child left is the new customer, who stays while the first is removed.
  EXPECT_EQ(FindPath("People")->GetTransform().ChildCount(), 1) << "the one who left is gone at the end of the way out";
}

TEST_F(OrderSystemTest, ACountdownForARecordThatIsGoneEndsQuietly) {
  OpenService();
  // The queue is empty at this point, so index 0 is already out of range and must be logged and
  // survived.
  orders->AssignNextOrder(0);
  EXPECT_TRUE(Logged("no order 0 in a queue of 0"));
  orders->GetDataFromCurrentAi();
  orders->StartCoroutine(orders->GiveCurrentAiWaitTime(0));
  // The record is taken away while the countdown for it is running; the coroutine has to notice
  // and stop without counting a strike.
  orders->OrderingTheSystem.clear();
  StepSeconds(1.0);
  EXPECT_EQ(orders->CurrentStike, 0);
}

struct LookCase {
  int hairs;
};
class Looks : public OrderSystemTest, public testing::WithParamInterface<LookCase> {};

TEST_P(Looks, EachActivationShowsExactlyOneHairAndOneBody) {
  std::string hairs, refs;
  // Builds two matching comma-separated lists, the hair objects and the references to them. With
  // two hairs, refs reads {"ref": "h0"},{"ref": "h1"}.
  for (int i = 0; i < GetParam().hairs; ++i) {
    hairs += std::string(i ? "," : "") + R"({"id": "h)" + std::to_string(i) + R"(", "name": "H)" + std::to_string(i) + "\"}";
    refs += std::string(i ? "," : "") + R"({"ref": "h)" + std::to_string(i) + "\"}";
  }
  OpenService(R"({"id": "look", "name": "Look", "active": false, "components": [{"type": "CustomizorAi", "Hairs": [)" + refs +
              R"(], "Bodies": [{"ref": "b0"}, {"ref": "b1"}]}], "children": [)" + hairs +
              R"(, {"id": "b0", "name": "B0"}, {"id": "b1", "name": "B1"}]})");
  GameObject* look = FindPath("Look");
  // Switching the same object on repeatedly checks that each activation also hides what an earlier
  // one had shown; otherwise the counts would climb above one.
  for (int round = 0; round < 8; ++round) {
    look->SetActive(true);
    int shownHairs = 0, shownBodies = 0;
    for (Transform* c : look->GetTransform().Children()) {
      if (!c->GetGameObject().ActiveSelf()) continue;
      (c->GetGameObject().Name()[0] == 'H' ? shownHairs : shownBodies) += 1;
    }
    EXPECT_EQ(shownHairs, 1);
    EXPECT_EQ(shownBodies, 1);
    // With a single hair the choice has one valid outcome, so it can be checked by name as well as
    // by count.
    if (GetParam().hairs == 1) {
      EXPECT_TRUE(FindPath("Look/H0")->ActiveSelf());
    }
    look->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Hair, Looks, testing::Values(LookCase{1}, LookCase{3}));

}  // namespace
