// The quality level: asked for, or chosen by the driver's name.
#include "platform/render/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

using engine::ChooseRenderQuality;
using engine::RenderQuality;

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

}  // namespace
