// Turns the frame's pointers (the left mouse button, and each finger) into UI events: right after
// input is read, each pointer is hit-tested against the canvases; presses, releases, clicks,
// drags and wheel scrolls go to the handlers above the graphic it hit. Game code asks it whether
// a pointer is over the UI so a touch on the HUD does not also turn the camera.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace engine {

class EventSystem final : public WorldSystem {
 public:
  // Right after the input system.
  int Order() const override { return -900; }
  void OnFrameBegin() override;

  // The current world's event system; null without a world.
  static EventSystem* Current();

  // Whether the pointer is over a graphic that catches touches, as of this frame's input: the
  // mouse (kMousePointerId) wherever it is, a finger while it touches (including the frame it
  // lifts). False for unknown pointers and without a world.
  static bool IsPointerOverUI(int pointerId = kMousePointerId);
  // Any finger or the mouse, as above.
  static bool IsAnyPointerOverUI();
  // The object holding the pointer's press, or null.
  static GameObject* PressedObject(int pointerId = kMousePointerId);

  // Pixels a pointer must move from its press before a drag starts.
  static constexpr float kDragThreshold = 10.0f;

 private:
  struct Pointer {
    int id = kMousePointerId;
    bool down = false;
    bool overUi = false;
    bool seen = false;  // touched this frame
    PointerEventData data;
  };
  Pointer& Get(int id);
  const Pointer* Find(int id) const;
  void Hover(Pointer& p, const Vector2& position);
  void Press(Pointer& p, const Vector2& position);
  void Move(Pointer& p, const Vector2& position);
  void Release(Pointer& p, const Vector2& position, bool canceled);
  void Wheel(const Vector2& position, const Vector2& delta);

  std::vector<Pointer> pointers_;
  bool dirty_ = false;  // a handler ran since the last layout
};

}  // namespace engine
