// An offscreen GL backend beside a fresh world: tests load a small scene, render a frame and read
// colours at known places. Set BC_TEST_SHOTS=DIR to keep each rendered frame as a PNG for a look.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/window/SdlBackend.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bctest {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Whether every channel is within `tolerance` of the expected 0..255 value.
::testing::AssertionResult ColorNear(const Rgb& actual, const Rgb& expected, int tolerance = 12);

class RenderFixture : public WorldFixture {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;
  RenderFixture();

  // Steps one frame (unless told not to), renders it and reads it back.
  void RenderFrame(bool step = true);
  // Pixel of the last frame, from the bottom-left.
  Rgb At(int x, int y) const;
  // Pixel where a world point lands through the main camera.
  Rgb AtWorld(const engine::Vector3& p) const;
  // A camera at (0, 0, -10) looking along +z, clearing to `background`; tagged MainCamera.
  engine::Camera* AddCamera(const engine::Color& background = {0.1f, 0.1f, 0.1f, 1});
  // Lighting that leaves lit colours as they are: white ambient, no sun.
  void FlatWhiteLight();
  // An object with a MeshRenderer of a built-in mesh and a named material.
  engine::GameObject* AddMesh(const std::string& name, const std::string& mesh, const std::string& material,
                              const engine::Vector3& position,
                              const engine::Vector3& scale = engine::Vector3(1));
  void SaveShot(const std::string& name) const;

  engine::SdlBackend backend;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

}  // namespace bctest
