// The logger's switch and capture.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using engine::Log;

// Logging is switched off only after capture starts, and both lines must still be captured. These
// are static settings, so the test restores them.
TEST(Log, CaptureSeesLinesEvenWhileSwitchedOff) {
  Log::StartCapture();
  Log::SetEnabled(false);
  Log::Debug("Load From file");
  Log::Error("No File Found");
  Log::SetEnabled(true);
  EXPECT_TRUE(Log::Contains("Load From file"));
  EXPECT_EQ(Log::Count("No File Found"), 1);
  EXPECT_FALSE(Log::Contains("Default"));
  Log::StopCapture();
}
