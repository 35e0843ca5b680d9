// Relaxed play (the settings' switch): a customer waits as long as it takes, without a timer over
// its head and without a strike, while payments and the day's target work as ever.
#include "restaurant/OrderSystem.h"

#include <gtest/gtest.h>

#include "restaurant/PickCash.h"
#include "restaurant/ServiceKit.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/GameSettings.h"

using namespace engine;

namespace {

// Runs the service with the Relaxed setting on, first for a whole day and then switched on and off
// during one customer's wait. Serve waits for the order and then settles it, while the tests step
// far past the normal patience and read the order's remaining time, the strikes and the cash.
class OrderSystemRelaxedTest : public servicekit::ServiceTest {
 protected:
  void Serve() {
    UntilOrdered();
    DeliverAndTakeCash();
  }
};

TEST_F(OrderSystemRelaxedTest, ACustomerWaitsPastThePatienceWithoutATimerOrAStrikeAndTheDayStillCompletes) {
  GameSettings::Set(GameSettings::Setting::Relaxed, 1);
  OpenService();
  CallCustomer();
  UntilOrdered();
  AiHandler* first = Customer();
  StepSeconds(orders->WaitingTime + 30);  // 280 s at the till
  EXPECT_EQ(Customer(), first) << "nobody walked out";
  EXPECT_FALSE(first->Leaving());
  EXPECT_FALSE(first->Timer->ActiveSelf()) << "no timer in relaxed play";
  EXPECT_EQ(orders->CurrentStike, 0);
  EXPECT_EQ(orders->CurrentOrderIsGoinOn, 0);
  ASSERT_EQ(orders->OrderingTheSystem.size(), 1u);
  EXPECT_FLOAT_EQ(orders->OrderingTheSystem[0]->OrdermakeTime, orders->WaitingTime) << "the patience never ran down";
  const int cashBefore = PlayerPrefs::GetInt("Cash");
  // The first round serves the customer who has already waited past the limit, so that long wait
  // must not spoil the payment or the win.
  for (int i = 0; i < orders->TotalCanBeTake; ++i) Serve();
  EXPECT_EQ(orders->CurrentOrderIsGoinOn, orders->TotalCanBeTake);
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), cashBefore + 100 * orders->TotalCanBeTake) << "cash as usual";
  EXPECT_EQ(won, 1);
  EXPECT_EQ(lost, 0);
}

TEST_F(OrderSystemRelaxedTest, SwitchedOffMidWaitTheCountdownGoesOnFromWhereItStood) {
  OpenService();
  CallCustomer();
  UntilOrdered();
  AiHandler* ai = Customer();
  StepSeconds(10);
  GameSettings::Set(GameSettings::Setting::Relaxed, 1);
  // The setting gets a moment to take effect before the remaining time is read, so held is a value
  // that should no longer change.
  StepSeconds(0.1);
  const float held = orders->OrderingTheSystem[0]->OrdermakeTime;
  EXPECT_FALSE(ai->Timer->ActiveSelf());
  // About 240 of the 250 seconds are left, so a countdown still running would end within this
  // step.
  StepSeconds(orders->WaitingTime);
  EXPECT_FLOAT_EQ(orders->OrderingTheSystem[0]->OrdermakeTime, held);
  GameSettings::Set(GameSettings::Setting::Relaxed, 0);
  StepSeconds(0.1);
  EXPECT_TRUE(ai->Timer->ActiveSelf()) << "the timer is back";
  // This is enough only if the count resumes at held. Restarted from the full 250 s, it would
  // still have some 9 s to go and there would be no strike yet.
  StepSeconds(held + 0.5);
  EXPECT_EQ(orders->CurrentStike, 1) << "and runs out as a timed day's does";
}

}  // namespace
