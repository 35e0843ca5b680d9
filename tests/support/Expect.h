// Expectations on vectors and colours, component by component, so a failure names the axis that
// is off. `what` is added to each message (a case label in a table of cases).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Math.h"

namespace bctest {

inline void ExpectNear(const engine::Vector2& got, const engine::Vector2& want, float tolerance = 1e-4f,
                       const std::string& what = {}) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

inline void ExpectNear(const engine::Vector3& got, const engine::Vector3& want, float tolerance = 1e-4f,
                       const std::string& what = {}) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

inline void ExpectNear(const engine::Color& got, const engine::Color& want, float tolerance = 1e-5f,
                       const std::string& what = {}) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
  EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

// For EXPECT_TRUE(Near(...)) where the vectors themselves are the message.
inline bool Near(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 1e-4f) {
  return glm::length(a - b) < tolerance;
}

}  // namespace bctest
