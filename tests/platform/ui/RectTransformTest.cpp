// Layout: anchors and scaler settings across screen sizes, the link between anchored positions and
// the Transform, copies, rotation and scale, and aspect fitters.
#include "platform/core/Transform.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include "support/Expect.h"
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::CanvasScaleMode;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectLayout : public uitest::UiFixture {};

// Bottom-left and top-right corners in screen pixels after a frame.
std::pair<Vector2, Vector2> PixelCorners(const RectTransform& r) {
  Vector3 c[4];
  r.GetWorldCorners(c);
  return {Vector2(c[0]), Vector2(c[2])};
}

// To a hundredth of a unit: layouts land on whole pixels after scaling.
void ExpectNear(Vector2 got, Vector2 want, const std::string& what) { bctest::ExpectNear(got, want, 0.01f, what); }

TEST_F(RectLayout, AnchoredWidgetsFollowTheScreenAndTheScaler) {
  engine::GameObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  // A button pinned 20 units from the top-right corner, and a panel inset 10 units on every side.
  auto* button = MakeRect(canvas, "Button", {1, 1}, {1, 1}, {-20, -20}, {100, 50}, {1, 1})
                     ->GetComponent<RectTransform>();
  auto* panel = MakeRect(canvas, "Panel", {0, 0}, {1, 1}, {0, 0}, {-20, -20})->GetComponent<RectTransform>();

  struct Case {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float factor;
    float expectedScale;
  };
  const float half = 0.5f;
  const Case cases[] = {
      {1280, 720, CanvasScaleMode::ConstantPixelSize, 0, 1, 1},
      {1280, 720, CanvasScaleMode::ConstantPixelSize, 0, 2, 2},
      {1920, 1080, CanvasScaleMode::ScaleWithScreenSize, half, 1, 1.5f},
      {2560, 720, CanvasScaleMode::ScaleWithScreenSize, 0, 1, 2},  // width decides
      {2560, 720, CanvasScaleMode::ScaleWithScreenSize, 1, 1, 1},  // height decides
      {2560, 720, CanvasScaleMode::ScaleWithScreenSize, half, 1, std::sqrt(2.0f)},
      {720, 1280, CanvasScaleMode::ScaleWithScreenSize, half, 1, 1},  // portrait: the two cancel out
      {640, 360, CanvasScaleMode::ScaleWithScreenSize, half, 1, 0.5f},
  };
  // One world across the table: each row is a resize between frames.
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    engine::Screen::SetSize(c.width, c.height);
    scaler->uiScaleMode = c.mode;
    scaler->scaleFactor = c.factor;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = c.match;
    Step();
    const float s = c.expectedScale;
    EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->ScaleFactor(), s, 1e-4f) << what;
    const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    ExpectNear(canvas->GetComponent<RectTransform>()->Rect().Size(), Vector2(w, h) / s,
               what + " canvas size");
    const auto [bl, tr] = PixelCorners(*button);
    ExpectNear(tr, {w - 20 * s, h - 20 * s}, what + " button corner");
    ExpectNear(tr - bl, Vector2(100, 50) * s, what + " button size");
    const auto [pbl, ptr] = PixelCorners(*panel);
    ExpectNear(pbl, Vector2(10, 10) * s, what + " panel corner");
    ExpectNear(ptr, Vector2(w, h) - Vector2(10, 10) * s, what + " panel corner");
  }
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  engine::GameObject* canvas = MakeCanvas();
  auto* rect = MakeRect(canvas, "Tip", {1, 0}, {1, 0}, {-100, 50}, {80, 20})->GetComponent<RectTransform>();
  Step();
  // Tweens and SetParent move the Transform; the anchored position takes the move in.
  engine::Transform& t = rect->GetTransform();
  t.SetLocalPosition(t.LocalPosition() + Vector3(0, 150, 0));
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(-100, 200));
  Step();
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(-100, 200));
  // The offset stays relative to its anchor when the screen changes.
  engine::Screen::SetSize(1000, 600);
  Step();
  ExpectNear(PixelCorners(*rect).first, {1000 - 100 - 40, 200 - 10}, "after resize");
  // And setting it writes the Transform at once.
  rect->SetAnchoredPosition({0, 0});
  ExpectNear(Vector2(t.Position()), {1000, 0}, "set anchored position");
}

TEST_F(RectLayout, CopiesPlacedByInstantiateKeepThatPlace) {
  engine::GameObject* canvas = MakeCanvas();
  engine::GameObject* holder = MakeRect(canvas, "Holder", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -100}, {10, 10});
  engine::GameObject* templ = MakeRect(canvas, "Template", {0, 1}, {0, 1}, {50, -50}, {120, 30});
  Step();
  // A floating tip: copied at the holder's position, as its child.
  engine::GameObject* copy = world().Instantiate(*templ, holder->GetTransform().Position(),
                                                 holder->GetTransform().Rotation(), &holder->GetTransform());
  Step();
  ExpectNear(Vector2(copy->GetTransform().Position()), Vector2(holder->GetTransform().Position()), "copy");
  // Its anchors still come from the template, so later screen changes move it with the holder.
  engine::Screen::SetSize(900, 500);
  Step();
  ExpectNear(Vector2(copy->GetTransform().Position()), Vector2(holder->GetTransform().Position()),
             "after resize");
  // A copy without a place keeps the template's anchors.
  engine::GameObject* twin = world().Instantiate(*templ, &canvas->GetTransform());
  Step();
  EXPECT_EQ(twin->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(50, -50));
  ExpectNear(Vector2(twin->GetTransform().Position()), Vector2(templ->GetTransform().Position()), "twin");
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAndStretching) {
  engine::GameObject* canvas = MakeCanvas();
  auto* bar = MakeRect(canvas, "Bar", {0.25f, 0}, {0.75f, 0}, {0, 0}, {0, 40})->GetComponent<RectTransform>();
  Step();
  EXPECT_EQ(bar->Rect().Size(), Vector2(640, 40));
  bar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 100);
  EXPECT_EQ(bar->sizeDelta.x, -540);
  EXPECT_EQ(bar->Rect().Size(), Vector2(100, 40));
}

TEST_F(RectLayout, TransformScaleAndRotationApplyAroundThePivot) {
  engine::GameObject* canvas = MakeCanvas();
  engine::Image* bar = MakeBox(canvas, "Bar", {0, 0}, {200, 20});
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
  bar->GetTransform().SetLocalScale({1.5f, 1, 1});
  Step();
  auto* ui = engine::UiSystem::Current();
  // Turned upright and 300 long: it reaches 150 above and below the centre, 10 to each side.
  EXPECT_EQ(ui->Raycast({640, 360 + 140}), bar);
  EXPECT_EQ(ui->Raycast({640, 360 - 140}), bar);
  EXPECT_EQ(ui->Raycast({640 + 60, 360}), nullptr);
  EXPECT_EQ(ui->Raycast({640, 360 + 160}), nullptr);
}

TEST_F(RectLayout, AspectRatioFitterModes) {
  engine::GameObject* canvas = MakeCanvas();
  engine::GameObject* frame = MakeRect(canvas, "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  engine::GameObject* picture = MakeRect(frame, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* fitter = picture->AddComponent<engine::AspectRatioFitter>();
  auto* rect = picture->GetComponent<RectTransform>();
  struct Case {
    engine::AspectMode mode;
    float ratio;
    Vector2 size;
  };
  const Case cases[] = {
      {engine::AspectMode::FitInParent, 2.0f, {400, 200}},
      {engine::AspectMode::FitInParent, 1.0f, {300, 300}},
      {engine::AspectMode::EnvelopeParent, 2.0f, {600, 300}},
      {engine::AspectMode::EnvelopeParent, 1.0f, {400, 400}},
      {engine::AspectMode::WidthControlsHeight, 4.0f, {400, 100}},
      {engine::AspectMode::HeightControlsWidth, 0.5f, {50, 100}},
  };
  for (const Case& c : cases) {
    // Each mode starts from a stretched-over-the-frame rect so the last one does not leak in.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    if (c.mode == engine::AspectMode::WidthControlsHeight ||
        c.mode == engine::AspectMode::HeightControlsWidth) {
      rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
      rect->sizeDelta = c.mode == engine::AspectMode::WidthControlsHeight ? Vector2(400, 7) : Vector2(7, 100);
    }
    fitter->aspectMode = c.mode;
    fitter->aspectRatio = c.ratio;
    Step();
    ExpectNear(rect->Rect().Size(), c.size, "mode " + std::to_string(static_cast<int>(c.mode)));
    ExpectNear(Vector2(picture->GetTransform().Position()), {640, 360}, "centred");
  }
}

}  // namespace
