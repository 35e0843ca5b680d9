// Phone or tablet from the screen's size in pixels and its dots per inch.
#include "ads/DeviceTypeChecker.h"

#include <gtest/gtest.h>

#include "ads/Adds.h"
#include "platform/device/Screen.h"

namespace {

TEST(DeviceTypeChecker, ClassifiesByDiagonalAndShape) {
  struct Case {
    int w, h;
    float dpi;
    ENUM_Device_Type type;
  };
  const Case cases[] = {
      {1080, 2400, 160, ENUM_Device_Type::Phone},   // 2:1 or longer is a phone whatever its size
      {2048, 1536, 264, ENUM_Device_Type::Tablet},  // about 9.7 inches, r = 1
      {2048, 1536, 500, ENUM_Device_Type::Phone},   // about 5.1 inches
      {1280, 720, 96, ENUM_Device_Type::Tablet},    // a desktop window counts as a large screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.dpi));
    engine::Screen::SetSize(c.w, c.h);
    engine::Screen::SetDpi(c.dpi);
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), c.type);
    EXPECT_EQ(Adds::isIpad(), c.type == ENUM_Device_Type::Tablet);
  }
  engine::Screen::SetSize(2048, 1536);
  engine::Screen::SetDpi(264);
  EXPECT_NEAR(DeviceTypeChecker::DeviceDiagonalSizeInInches(), 9.7f, 0.05f);
}

}  // namespace
