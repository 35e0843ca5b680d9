// The landscape-only game tells a portrait screen to turn sideways, and stops once it has.
#include "platform/device/Screen.h"
#include "platform/ui/PortraitNotice.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

class PortraitNoticeTest : public uitest::UiFixture {};

TEST_F(PortraitNoticeTest, TheNoticeShowsExactlyWhileTheScreenIsTallerThanWide) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Notice", "components": [{"type": "PortraitNotice", "notice": {"ref": "panel"}}],
     "children": [{"id": "panel", "name": "Panel", "active": false}]}]})");
  Step();
  EXPECT_FALSE(FindPath("Notice/Panel")->ActiveSelf()) << "1280x720";
  engine::Screen::SetSize(720, 1280);
  Step();
  EXPECT_TRUE(FindPath("Notice/Panel")->ActiveSelf());
  engine::Screen::SetSize(800, 360);
  Step();
  EXPECT_FALSE(FindPath("Notice/Panel")->ActiveSelf());
}

}  // namespace
