// Scroll view dragging, bounds, elastic spring-back and inertia.
#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far an over-stretched content gives: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
  // A view without extent gives no stretch, which also keeps the division below from dividing by
  // zero.
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but never reaches it, and keeps the sign of the pull. With a
  // view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the classic game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the caller passes a smoothing time of 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step went past the target from either side. Output then lands exactly on the
  // target and the velocity becomes 0, so the spring doesn't oscillate.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

// Only the settings are exposed by name; drag state and velocity stay out because they are rebuilt
// at run time.
void ScrollView::Reflect(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

void ScrollView::Awake() {
  UiBehaviour::Awake();
  RectTransform* view = View();
  // Without a separate viewport, View() is this object's own rect, so the mask is then added to
  // the scroll view's own object.
  if (view && !view->GetGameObject().GetComponent<Mask>()) view->GetGameObject().AddComponent<Mask>();
}

// Forgetting the previous position matters as much as ending the drag: otherwise the first step
// after re-enabling could turn movement made in the meantime into velocity.
void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  hasPrevious_ = false;
}

RectTransform* ScrollView::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetRectTransform();
}

// Returns false, leaving both outputs untouched, when there is no view or no content; callers must
// check before using them.
bool ScrollView::ComputeBounds(Bounds& view, Bounds& bounds) const {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  const UiRect vr = v->Rect();
  view = {vr.Min(), vr.Max()};
  const UiRect cr = c->Rect();
  // Goes from content space to world space and back into the viewport's space, so both rectangles
  // can be compared directly.
  const Matrix4 toView =
      glm::inverse(v->GetTransform().LocalToWorldMatrix()) * c->GetTransform().LocalToWorldMatrix();
  // All four corners are transformed, not just two, so that rotated content still gets a box that
  // encloses it.
  const Vector2 corners[4] = {cr.Min(), {cr.x, cr.y + cr.height}, cr.Max(), {cr.x + cr.width, cr.y}};
  bounds.min = Vector2(1e30f, 1e30f);
  bounds.max = Vector2(-1e30f, -1e30f);
  for (const Vector2& p : corners) {
    const Vector2 q(toView * Vector4(p, 0, 1));
    bounds.min = glm::min(bounds.min, q);
    bounds.max = glm::max(bounds.max, q);
  }
  const Vector2 viewSize = view.max - view.min;
  const Vector2 size = bounds.max - bounds.min;
  for (int axis = 0; axis < 2; ++axis) {
    // Padding is split by the pivot. In a view of 0..100, content at 60..100 with pivot 1 has an
    // excess of 60, all added below, giving 0..100: it counts as in bounds where it is.
    if (size[axis] < viewSize[axis]) {
      const float excess = viewSize[axis] - size[axis];
      bounds.min[axis] -= excess * c->pivot[axis];
      bounds.max[axis] += excess * (1 - c->pivot[axis]);
    }
  }
  return true;
}

// Zero means no correction is needed, which is also the answer for unrestricted movement, locked
// axes and missing content.
Vector2 ScrollView::OffsetFor(const Vector2& delta) const {
  Vector2 offset(0, 0);
  if (movementType == ScrollMovement::Unrestricted) return offset;
  Bounds view, bounds;
  if (!ComputeBounds(view, bounds)) return offset;
  const bool allowed[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!allowed[axis]) continue;
    const float minOffset = view.min[axis] - (bounds.min[axis] + delta[axis]);
    const float maxOffset = view.max[axis] - (bounds.max[axis] + delta[axis]);
    // With a view of 0..100 and content of 0..300, a delta of 20 opens a gap at the low edge and
    // yields -20; a delta of -220 leaves the high edge at 80 and yields 20. Padded content is no
    // smaller than the view, so both gaps can't be open at once. The tolerance ignores rounding
    // noise.
    if (minOffset < -0.001f) {
      offset[axis] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

// Locked axes keep their current coordinate whatever the caller computed, and the setter is
// skipped when nothing changes.
void ScrollView::SetContentPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 current = c->AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

Vector2 ScrollView::NormalizedPosition() const {
  Bounds view, bounds;
  if (!ComputeBounds(view, bounds)) return {0, 0};
  Vector2 n(0, 0);
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
    // With nothing to scroll, dividing by hidden would be meaningless, so the answer is just one
    // end or the other.
    if (hidden <= 0.001f) {
      n[axis] = view.min[axis] > bounds.min[axis] ? 1.0f : 0.0f;
    } else {
      // Content at -50..250 in a view of 0..100 hides 200, of which 50 lies below the view, giving
      // 0.25.
      n[axis] = (view.min[axis] - bounds.min[axis]) / hidden;
    }
  }
  return n;
}

// The inverse of NormalizedPosition. It writes the position directly, so it moves both axes even
// when one is locked for dragging, and it drops the velocity so that no glide carries the content
// away again.
void ScrollView::SetNormalizedPosition(const Vector2& position) {
  Bounds view, bounds;
  RectTransform* c = content.Get();
  if (!c || !ComputeBounds(view, bounds)) return;
  Vector2 p = c->AnchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
    // For 0.25 with 200 hidden and the view starting at 0, the content's low edge belongs at -50;
    // the position then shifts by the difference from where that edge is now.
    const float wantMin = view.min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * std::max(0.0f, hidden);
    p[axis] += wantMin - bounds.min[axis];
  }
  c->SetAnchoredPosition(p);
  velocity_ = {0, 0};
}

// Clearing the velocity here halts a glide even if no drag follows.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

// Records the pointer and content positions that OnDrag measures from. If any check fails,
// dragging_ stays false and OnDrag ignores the gesture.
void ScrollView::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v || !IsActiveAndEnabled()) return;
  Vector2 local;
  // From the press, not from where the drag threshold was crossed: the list keeps up with the finger.
  if (!UiSystem::ScreenPointToLocal(*v, e.pressPosition, local)) return;
  dragging_ = true;
  velocity_ = {0, 0};
  pointerStart_ = local;
  contentStart_ = c->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!dragging_ || !c || !v) return;
  Vector2 local;
  if (!UiSystem::ScreenPointToLocal(*v, e.position, local)) return;
  // Computed from the start of the drag rather than added up per event, so earlier corrections and
  // rounding don't accumulate.
  Vector2 position = contentStart_ + (local - pointerStart_);
  const Vector2 current = c->AnchoredPosition();
  // Locked axes are reset before OffsetFor, so that their delta is zero.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  const Vector2 offset = OffsetFor(position - current);
  // This puts the content exactly at the edge, which is all that Clamped needs. Elastic then gives
  // part of the pull back: 100 past the edge of a view of 100 ends about 35.5 past it.
  position += offset;
  if (movementType == ScrollMovement::Elastic) {
    Bounds view, bounds;
    ComputeBounds(view, bounds);
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.max[axis] - view.min[axis]);
    }
  }
  SetContentPosition(position);
}

// The velocity is kept on purpose: StepScroll glides on with it.
void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c || !IsActiveAndEnabled()) return;
  Vector2 delta = e.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what lies above
  // With one free axis, the stronger wheel component drives it, so (5, 1) on a vertical list
  // scrolls by 5.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  const Vector2 current = c->AnchoredPosition();
  Vector2 position = current + delta * scrollSensitivity;
  // Only Clamped is corrected here. Elastic content may overshoot and is pulled back by
  // StepScroll.
  if (movementType == ScrollMovement::Clamped) position += OffsetFor(position - current);
  SetContentPosition(position);
}

// Has two roles: when not dragging it moves the content by spring or glide, and while dragging it
// measures the velocity a later glide starts from. A step of zero time is refused because the
// velocity is a division by dt.
void ScrollView::StepScroll(float dt) {
  RectTransform* c = content.Get();
  if (!c || dt <= 0) return;
  const Vector2 offset = OffsetFor({0, 0});
  Vector2 position = c->AnchoredPosition();
  if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
    const bool allowed[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
      if (!allowed[axis]) {
        velocity_[axis] = 0;
        continue;
      }
      // The spring takes precedence over inertia outside the bounds; position plus offset is the
      // nearest point back inside.
      if (movementType == ScrollMovement::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        // Speeds under one unit per second count as rest, so the motion ends instead of creeping
        // on.
        if (std::abs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Using a power of dt makes the decay independent of frame rate: at 0.135, a speed of 1000
        // is about 367 after half a second and 135 after a full one.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    // The content still has its old position here, so the difference is this step's whole
    // movement.
    if (movementType == ScrollMovement::Clamped) position += OffsetFor(position - c->AnchoredPosition());
    SetContentPosition(position);
  }
  const Vector2 now = c->AnchoredPosition();
  if (dragging_ && inertia && hasPrevious_) {
    const Vector2 frameVelocity = (now - previousPosition_) / dt;
    // Blending smooths uneven pointer movement. Moving 10 units in 0.02 s is 500 per second, and a
    // weight of 0.2 takes the velocity from 0 to 100; from 0.1 s upwards the new value replaces
    // the old.
    velocity_ = glm::mix(velocity_, frameVelocity, std::min(1.0f, dt * 10));
  }
  // Stored on every completed step, dragging or not, so the first step of a drag has a recent
  // position to compare with.
  previousPosition_ = now;
  hasPrevious_ = true;
}

}  // namespace engine

BC_REGISTER(engine::ScrollView)
