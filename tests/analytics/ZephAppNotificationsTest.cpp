// The reminder cycle: leaving schedules one reminder three hours ahead, coming back cancels it.
#include "analytics/ZephAppNotifications.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ads/AddIds.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

namespace {

using engine::LocalNotifications;

// Leaving and returning are played with Focus(false) and Focus(true).
class ZephAppNotificationsTest : public bctest::WorldFixture {
 protected:
  void Build() {
    AddIds::ResetToBuiltIn();
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Reminders", "components": [
        {"type": "ZephAppNotifications"}, {"type": "NotificationController"}]}]})");
    Step(2);
  }
};

TEST_F(ZephAppNotificationsTest, LeavingSchedulesOneReminderAndReturningCancelsIt) {
  Build();
  // Wall-clock time, because the due time is in Unix seconds. It is taken just before leaving, and
  // the reminder must fall within 60 seconds of 10800 seconds later.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  Focus(false);
  auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Burger Corner");
  EXPECT_FALSE(pending[0].body.empty());
  EXPECT_NEAR(pending[0].dueUnixSeconds - now, 3 * 3600, 60);
  Focus(true);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  Focus(false);
  // Leaving twice with no return between them gives two reminders: scheduling does not replace an
  // earlier one, only returning clears them.
  Focus(false);
  EXPECT_EQ(LocalNotifications::Pending().size(), 2u) << "each absence schedules exactly one";
}

TEST_F(ZephAppNotificationsTest, WithoutTheTextsResourceNothingIsScheduled) {
  const auto root = std::filesystem::path(dataDir()) / "assets";
  std::filesystem::create_directories(root / "scenes");
  const auto real = engine::SceneCatalog::AssetsRoot();
  // The scene list is the only file copied, so the reminder texts are missing from this root. The
  // root is switched before Build(), so that the components start without them.
  std::filesystem::copy(real / "scenes" / "build.json", root / "scenes" / "build.json");
  engine::SceneCatalog::SetAssetsRoot(root);
  Build();
  Focus(false);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  // The root is global and must be put back for later tests. The check above is an EXPECT, so a
  // failure there still reaches this line.
  engine::SceneCatalog::SetAssetsRoot(real);
}

TEST_F(ZephAppNotificationsTest, ADueReminderIsDeliveredOnceAtTheNextStart) {
  // A delay of -1 makes the reminder due a second ago. The first delivery counts 1 and removes it,
  // so the second finds 0.
  LocalNotifications::Schedule("Burger Corner", "Come back", -1);
  EXPECT_EQ(LocalNotifications::DeliverDue(), 1);
  EXPECT_TRUE(Logged("Reminder due: Burger Corner: Come back"));
  EXPECT_EQ(LocalNotifications::DeliverDue(), 0);
}

}  // namespace
