// Scripted clicks through the input queue.
#include "support/UiInput.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bctest {

// Turns a widget into a screen point and a click into queued mouse input, with the press and the
// release each given its own frame. A widget without a RectTransform yields (0, 0), the
// bottom-left corner.
engine::Vector2 ScreenCentre(engine::GameObject& widget) {
  auto* rect = widget.GetComponent<engine::RectTransform>();
  return rect ? engine::UiSystem::ScreenCentre(*rect) : engine::Vector2{0, 0};
}

void ClickAt(WorldFixture& fixture, engine::Vector2 point) {
  engine::Input::QueueMouseMove(point);
  engine::Input::QueueMouseButton(0, true);
  fixture.Step();
  engine::Input::QueueMouseButton(0, false);
  fixture.Step();
}

void Click(WorldFixture& fixture, engine::GameObject& widget) { ClickAt(fixture, ScreenCentre(widget)); }

}  // namespace bctest
