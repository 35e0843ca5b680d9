// The quality level: asked for, or chosen by the driver's name.
#include "platform/render/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

using engine::ChooseRenderQuality;
using engine::RenderQuality;

// Checks how a quality level follows from the requested text and the driver's name, and how that
// level sets the drawing scale. The first test compares returned values only, covering an empty
// request, an empty driver name and capital letters. The second changes settings shared by the
// whole process, so it has to undo them before it ends.
TEST(RenderQuality, AskedLevelsWinAndSoftwareRasterisersGetLowByDefault) {
  struct Case {
    const char* asked;
    const char* driver;
    RenderQuality want;
  } cases[] = {
      {"low", "NVIDIA GeForce RTX 3060", RenderQuality::Low},
      {"high", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::High},
      {"auto", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low},
      {"", "softpipe", RenderQuality::Low},
      {"auto", "Google SwiftShader", RenderQuality::Low},
      {"auto", "Mesa Intel(R) UHD Graphics 620", RenderQuality::High},
      {"auto", "", RenderQuality::High},
      {"HIGH", "llvmpipe", RenderQuality::High},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseRenderQuality(c.asked, c.driver), c.want) << c.asked << " / " << c.driver;
}

TEST(RenderQuality, TheLowLevelDrawsTheWorldAtHalfSizeUnlessAScaleIsSet) {
  // The level is global, so it is saved here and restored on the last line for the tests that
  // follow.
  const RenderQuality was = engine::CurrentRenderQuality();
  engine::SetRenderQuality(RenderQuality::High);
  EXPECT_EQ(engine::RenderScale(), 1.0f);
  engine::SetRenderQuality(RenderQuality::Low);
  EXPECT_EQ(engine::RenderScale(), engine::kLowRenderScale);
  engine::SetRenderScale(0.75f);
  EXPECT_EQ(engine::RenderScale(), 0.75f);
  engine::SetRenderScale(3);  // never larger than the screen
  EXPECT_EQ(engine::RenderScale(), 1.0f);
  // This also clears the override, which would otherwise outlast the test.
  engine::SetRenderScale(0);  // back to the level's own
  EXPECT_EQ(engine::RenderScale(), engine::kLowRenderScale);
  engine::SetRenderQuality(was);
}

}  // namespace
