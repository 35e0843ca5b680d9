// Scripted clicks through the input queue.
#include "support/UiInput.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bctest {

engine::Vector2 ScreenCentre(engine::GameObject& widget) {
  if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->Layout();
  auto* rect = widget.GetComponent<engine::RectTransform>();
  if (!rect) return {0, 0};
  engine::Vector3 c[4];
  rect->GetWorldCorners(c);
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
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
