// Test entry point: game types are registered once for every test program.
#include <gtest/gtest.h>

#include "support/TestSetup.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  bctest::GlobalSetup();
  return RUN_ALL_TESTS();
}
