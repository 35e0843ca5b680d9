// Pointer tracking and event dispatch to UI handlers.
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

// Turns each frame's touches and mouse state into handler calls on UI objects. OnFrameBegin lays
// out the UI, then drives each pointer through Press, Move and Release, which use Hover to find
// the graphic under it and FindHandler to climb to an object that reacts. Send delivers the event,
// and its result is gathered in dirty_, so the next Hover lays out again before it raycasts. What
// a pointer pressed or drags is kept in its event data between frames.
bool Live(const Component& c) {
  if (c.IsBeingDestroyed()) return false;
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  return !b || b->IsActiveAndEnabled();
}

// The first object from `start` up through its parents with a live component implementing H.
template <class H>
GameObject* FindHandler(GameObject* start) {
  // A disabled handler does not stop the climb; an ancestor with a live one can still take the
  // event.
  for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent()) {
    GameObject& g = t->GetGameObject();
    for (const auto& c : g.Components()) {
      if (dynamic_cast<H*>(c.get()) && Live(*c)) return &g;
    }
  }
  return nullptr;
}

// Calls `f` on every live component of `target` implementing H. The list is taken first: a
// handler may add or destroy components.
template <class H, class F>
bool Send(GameObject* target, F&& f) {
  if (!target || target->IsBeingDestroyed()) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& r : handlers) {
    Component* c = r.Get();
    // Checked again for each handler, because an earlier one may have destroyed or disabled it.
    if (c && Live(*c)) f(*dynamic_cast<H*>(c));
  }
  // True even if no handler was live when its turn came; callers use it only to mark the layout
  // dirty, so the cost is at most an extra layout.
  return !handlers.empty();
}

// One live drag handler that declines the threshold is enough to drop it for the whole object.
bool WantsThreshold(GameObject* dragged) {
  if (!dragged) return true;
  for (const auto& c : dragged->Components()) {
    if (auto* h = dynamic_cast<DragHandler*>(c.get()); h && Live(*c) && !h->UseDragThreshold()) return false;
  }
  return true;
}

}  // namespace

EventSystem* EventSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<EventSystem>() : nullptr;
}

// Adds an entry for an unknown id, whereas Find leaves the list as it is.
EventSystem::Pointer& EventSystem::Get(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return p;
  }
  Pointer p;
  p.id = id;
  p.data.pointerId = id;
  pointers_.push_back(p);
  return pointers_.back();
}

const EventSystem::Pointer* EventSystem::Find(int id) const {
  for (const Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  World* w = World::CurrentOrNull();
  const EventSystem* es = w ? w->FindSystem<EventSystem>() : nullptr;
  const Pointer* p = es ? es->Find(pointerId) : nullptr;
  // Only touches set seen, so the mouse is exempt from that test. A touch that ended this frame
  // still counts until the next frame begins.
  return p && p->overUi && (p->id == kMousePointerId || p->seen);
}

bool EventSystem::IsAnyPointerOverUI() {
  World* w = World::CurrentOrNull();
  const EventSystem* es = w ? w->FindSystem<EventSystem>() : nullptr;
  if (!es) return false;
  for (const Pointer& p : es->pointers_) {
    if (p.overUi && (p.id == kMousePointerId || p.seen)) return true;
  }
  return false;
}

GameObject* EventSystem::PressedObject(int pointerId) {
  World* w = World::CurrentOrNull();
  const EventSystem* es = w ? w->FindSystem<EventSystem>() : nullptr;
  const Pointer* p = es ? es->Find(pointerId) : nullptr;
  return p ? p->data.pressed.Get() : nullptr;
}

void EventSystem::Hover(Pointer& p, const Vector2& position) {
  UiSystem& ui = *UiSystem::Current();
  if (dirty_) {
    // A handler may have changed (or destroyed) what the last layout saw.
    ui.Layout();
    dirty_ = false;
  }
  const auto hits = ui.RaycastLaidOut(position, true);
  p.data.hit = hits.empty() ? nullptr : hits.front().graphic;
  p.overUi = !hits.empty();
}

void EventSystem::Press(Pointer& p, const Vector2& position) {
  Hover(p, position);
  PointerEventData& d = p.data;
  p.down = true;
  d.position = d.pressPosition = position;
  d.delta = {0, 0};
  d.dragging = false;
  d.eligibleForClick = true;
  Graphic* hit = d.hit.Get();
  GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;
  // An object that handles presses takes priority even over a nearer one that only handles clicks.
  // Without any press handler, the click handler is remembered so that Release can match it.
  GameObject* pressed = FindHandler<PointerDownHandler>(hitObject);
  if (pressed) {
    dirty_ |= Send<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  } else {
    pressed = FindHandler<PointerClickHandler>(hitObject);
  }
  d.pressed = pressed;
  // Searched separately from the press, so a button can hold the press while a scroll view above
  // it waits for a drag.
  GameObject* dragged = FindHandler<DragHandler>(hitObject);
  d.dragged = dragged;
  if (dragged) {
    dirty_ |= Send<DragHandler>(dragged, [&](DragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void EventSystem::Move(Pointer& p, const Vector2& position) {
  PointerEventData& d = p.data;
  // Must come before the position is overwritten, or the delta would be zero.
  d.delta = position - d.position;
  d.position = position;
  Hover(p, position);
  GameObject* dragged = d.dragged.Get();
  if (!dragged) return;
  if (!d.dragging) {
    const float threshold = WantsThreshold(dragged) ? kDragThreshold : 0.0f;
    // The distance is measured from the press point, so slow movement adds up over frames. With no
    // threshold, any movement starts the drag.
    const bool started =
        threshold > 0 ? glm::length(position - d.pressPosition) >= threshold : d.delta != Vector2(0, 0);
    if (!started) return;
    d.dragging = true;
    dirty_ |= Send<BeginDragHandler>(dragged, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
    // Whoever took the press loses it to the drag (a button inside a scroll view).
    GameObject* pressed = d.pressed.Get();
    if (pressed && pressed != dragged) {
      dirty_ |= Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
      d.pressed = nullptr;
    }
    // An object that takes both press and drag stays eligible and can still be clicked after
    // dragging. This also runs when nothing was pressed.
    if (pressed != dragged) d.eligibleForClick = false;
  }
  // The move that starts a drag is delivered here as well, right after OnBeginDrag.
  if (d.delta != Vector2(0, 0)) dirty_ |= Send<DragHandler>(dragged, [&](DragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, const Vector2& position, bool canceled) {
  PointerEventData& d = p.data;
  // The last stretch of movement is delivered first, so drag handlers see the final position, and
  // it may itself start a drag that takes the press away.
  if (!canceled && position != d.position) Move(p, position);
  if (!canceled) Hover(p, position);
  d.delta = {0, 0};
  GameObject* pressed = d.pressed.Get();
  if (pressed) {
    dirty_ |= Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    Graphic* hit = d.hit.Get();
    GameObject* clickTarget = FindHandler<PointerClickHandler>(hit ? &hit->GetGameObject() : nullptr);
    // Both ends are compared as handler objects, not graphics: pressing a button's label and
    // releasing on its background still clicks, while releasing on another button does not.
    if (!canceled && d.eligibleForClick && clickTarget == pressed) {
      dirty_ |= Send<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    }
  }
  if (d.dragging) {
    if (GameObject* dragged = d.dragged.Get()) {
      dirty_ |= Send<EndDragHandler>(dragged, [&](EndDragHandler& h) { h.OnEndDrag(d); });
    }
  }
  // Cleared only after the up, click and end-drag calls, whose handlers receive this same data.
  p.down = false;
  d.pressed = nullptr;
  d.dragged = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
}

void EventSystem::Wheel(const Vector2& position, const Vector2& delta) {
  Pointer& m = Get(kMousePointerId);
  Hover(m, position);
  Graphic* hit = m.data.hit.Get();
  GameObject* target = FindHandler<ScrollHandler>(hit ? &hit->GetGameObject() : nullptr);
  if (!target) return;
  m.data.scrollDelta = delta;
  dirty_ |= Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(m.data); });
  // Reset so that later events of the mouse pointer do not carry an old scroll amount.
  m.data.scrollDelta = {0, 0};
}

void EventSystem::OnFrameBegin() {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  ui->Layout();
  dirty_ = false;
  for (Pointer& p : pointers_) p.seen = false;

  for (const Touch& t : Input::Touches()) {
    Pointer& p = Get(t.fingerId);
    p.seen = true;
    switch (t.phase) {
      case TouchPhase::Began:
        // A new touch under an id still held means its end never arrived, so the old press is
        // cancelled at its last position, without a click.
        if (p.down) Release(p, p.data.position, true);
        Press(p, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A touch first noticed midway is treated as a press from here.
        if (!p.down) {
          Press(p, t.position);
        } else {
          Move(p, t.position);
        }
        break;
      case TouchPhase::Ended:
        if (p.down) {
          Release(p, t.position, false);
        } else {
          Hover(p, t.position);
        }
        break;
      case TouchPhase::Canceled:
        if (p.down) Release(p, p.data.position, true);
        p.overUi = false;
        break;
    }
  }
  // A finger that vanished without an end (a lost focus) lets go without a click.
  for (Pointer& p : pointers_) {
    if (p.id == kMousePointerId || p.seen) continue;
    if (p.down) Release(p, p.data.position, true);
    p.overUi = false;
  }
  // Touches that ended this frame are still marked seen, so they stay for queries and go next
  // frame.
  std::erase_if(pointers_, [](const Pointer& p) { return p.id != kMousePointerId && !p.seen && !p.down; });

  const Vector2 mouse(Input::MousePosition());
  Pointer& m = Get(kMousePointerId);
  if (Input::MouseAsTouch()) {
    // The mouse is finger 0 then; it only reports what it hovers.
    Hover(m, mouse);
    return;
  }
  const bool held = Input::GetMouseButton(0);
  const bool pressedNow = Input::GetMouseButtonDown(0);
  const bool releasedNow = Input::GetMouseButtonUp(0);
  bool moved = false;
  // The release is handled before a new press, so letting go and pressing again in one frame
  // finishes the first click before the second begins.
  if (m.down && releasedNow) {
    Release(m, mouse, false);
    moved = true;
  }
  if (pressedNow) {
    // Still down without a release means the release was missed, so the old press ends without a
    // click.
    if (m.down) Release(m, mouse, true);
    Press(m, mouse);
    moved = true;
    // Pressed and let go within one frame: still a click.
    if (releasedNow && !held) Release(m, mouse, false);
  }
  // Release and Press have already updated the hover, so this step is skipped after either of
  // them.
  if (m.down && !moved) {
    Move(m, mouse);
  } else if (!m.down && !moved) {
    Hover(m, mouse);
  }
  const Vector2 wheel = Input::MouseScrollDelta();
  if (wheel != Vector2(0, 0)) Wheel(mouse, wheel);
}

}  // namespace engine
