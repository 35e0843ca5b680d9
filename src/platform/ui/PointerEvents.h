// What the event system tells UI objects about a pointer (the mouse or one finger), and the small
// handler interfaces a component implements to hear it. Handlers are found from the object the
// pointer hit upwards through its parents; the first object with a live handler of that kind gets
// the event on every such component it carries.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Graphic;

// Pointer ids: fingers keep their finger ids; the mouse's left button is kMousePointerId.
constexpr int kMousePointerId = -1;

struct PointerEventData {
  int pointerId = kMousePointerId;
  Vector2 position{0, 0};  // screen pixels from the bottom-left
  Vector2 delta{0, 0};     // since the last frame
  Vector2 pressPosition{0, 0};
  Vector2 scrollDelta{0, 0};  // mouse wheel, for scroll handlers
  Ref<GameObject> pressed;    // what took the press (down handler, or click handler)
  Ref<GameObject> dragged;    // what takes the drag
  Ref<Graphic> hit;           // the topmost graphic under the pointer now (may be empty)
  bool dragging = false;
  bool eligibleForClick = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

// The release of a press this object took, wherever the pointer is then.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

// Press and release on the same object, with no drag taken by someone else in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

// A drag starts once the pointer has moved a few pixels from the press, or at once when the
// handler asks for no threshold (sliders follow the finger from the first frame).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual bool UseDragThreshold() const { return true; }
  // At the press, before any drag: a chance to stop gliding.
  virtual void OnInitializePotentialDrag(PointerEventData& /*e*/) {}
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The mouse wheel over this object.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
