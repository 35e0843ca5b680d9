// The offscreen render fixture.
#include "RenderFixture.h"

#include "platform/core/Asset.h"
#include "platform/core/World.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <cstdlib>

namespace bctest {

using namespace engine;

::testing::AssertionResult ColorNear(const Rgb& actual, const Rgb& expected, int tolerance) {
  // Each channel is judged on its own and the limit is inclusive: with tolerance 12, an expected
  // 100 accepts 88 to 112.
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "colour " << actual << " is not within " << tolerance << " of " << expected;
}

// A constructor can't use ASSERT macros, so a backend that won't start is recorded as a failure
// and construction carries on.
RenderFixture::RenderFixture() {
  RunOptions options;
  options.offscreen = true;
  // The sun's shadow map and multisampling are tested too, on the software rasteriser as well.
  options.quality = "high";
  options.windowWidth = kWidth;
  options.windowHeight = kHeight;
  std::string error;
  if (!backend.Init(options, error)) ADD_FAILURE() << "offscreen GL backend: " << error;
}

// The order matters: the step moves the world on, the render draws that state, and the read-back
// fills the pixels that At and SaveShot use. A failed read leaves only this function, so the
// caller's next lines still run.
void RenderFixture::RenderFrame(bool step) {
  if (step) Step();
  backend.Render(world());
  ASSERT_TRUE(backend.ReadPixels(pixels, width, height));
  // GoogleTest gives null here when no test is running, and then there is no name to save under.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info) SaveShot(std::string(info->test_suite_name()) + "." + info->name());
}

Rgb RenderFixture::At(int x, int y) const {
  // Width and height stay 0 until a frame is read back, so asking too early fails here instead of
  // indexing an empty vector.
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << "pixel " << x << "," << y << " is off the " << width << "x" << height << " frame";
    return {};
  }
  // Four bytes a pixel, rows packed without gaps: on a 320-wide frame, (5, 2) starts at byte (2 *
  // 320 + 5) * 4 = 2580. The fourth byte is ignored.
  const uint8_t* p =
      &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

Rgb RenderFixture::AtWorld(const Vector3& p) const {
  const Camera* camera = Camera::Main();
  if (!camera) {
    ADD_FAILURE() << "no main camera";
    return {};
  }
  // The camera is used as it stands now, so moving it after RenderFrame would look up the wrong
  // pixel. Depth isn't checked: a hidden point gives the colour of whatever covers it.
  const Vector3 s = camera->WorldToScreenPoint(p);
  return At(static_cast<int>(s.x), static_cast<int>(s.y));
}

Camera* RenderFixture::AddCamera(const Color& background) {
  GameObject* g = world().CreateGameObject("Main Camera");
  g->SetTag("MainCamera");
  g->GetTransform().SetPosition({0, 0, -10});
  Camera* c = g->AddComponent<Camera>();
  c->backgroundColor = background;
  return c;
}

void RenderFixture::FlatWhiteLight() { RenderSettings::SetAmbientLight(Color::White()); }

GameObject* RenderFixture::AddMesh(const std::string& name, const std::string& mesh,
                                   const std::string& material, const Vector3& position,
                                   const Vector3& scale) {
  GameObject* g = world().CreateGameObject(name);
  g->GetTransform().SetPosition(position);
  g->GetTransform().SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = AssetDatabase::Load<Mesh>(mesh);
  r->SetSharedMaterial(AssetDatabase::Load<Material>(material));
  // A bad asset name fails the test here, but the object is still returned, so callers get a
  // usable pointer.
  EXPECT_TRUE(r->mesh && r->sharedMaterial) << mesh << " / " << material;
  return g;
}

void RenderFixture::SaveShot(const std::string& name) const {
  const char* dir = std::getenv("BC_TEST_SHOTS");
  // An unset or empty variable, or no frame read yet, means nothing is written.
  if (!dir || !*dir || pixels.empty()) return;
  ImageCodec::WritePng(std::string(dir) + "/" + name + ".png", width, height, pixels.data(), true);
}

}  // namespace bctest
