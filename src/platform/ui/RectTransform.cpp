// Anchor maths and the two-way link between anchored positions and the Transform.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"

namespace engine {

// Keeps anchored positions and Transform positions in step. ReferencePoint and OwnRect do the
// anchor maths, and ApplyLayout and SetAnchoredPosition write the Transform and record what they
// wrote in written_. A later mismatch between the Transform and written_ means someone else moved
// it, and SyncFromTransform turns that move into a new anchored position.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  // A copy (Instantiate) also inherits what the original last wrote into its Transform, so a copy
  // placed somewhere else by Instantiate takes that placement rather than the original's anchors.
  FieldInfo& anchored = t.Info().fields[3];
  // The index 3 follows the order of the Field calls above, so a field inserted before
  // anchoredPosition must change it too.
  anchored.copy = [](const void* from, void* to, const CopyContext&) {
    const auto* a = static_cast<const RectTransform*>(from);
    auto* b = static_cast<RectTransform*>(to);
    b->anchoredPosition_ = a->anchoredPosition_;
    const Vector3 local = a->GetTransform().LocalPosition();
    // When the original never wrote, its current position serves as the baseline, so only a later
    // move of the copy counts as one.
    b->written_ = a->hasWritten_ ? a->written_ : Vector2(local.x, local.y);
    b->hasWritten_ = true;
  };
}

RectTransform* RectTransform::ParentRectTransform() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// With a parent spanning x -100 to 100, anchors 0 and 1 and pivot 0.25, the point is -100 + 200 *
// 0.25 = -50.
Vector2 RectTransform::ReferencePoint(const UiRect& pr) const {
  const Vector2 lo = pr.Min() + pr.Size() * anchorMin;
  const Vector2 hi = pr.Min() + pr.Size() * anchorMax;
  return lo + (hi - lo) * pivot;
}

// For a parent 200 wide, anchors 0 to 1 and sizeDelta -20 give width 180; pivot 0.25 puts the left
// edge at -45.
UiRect RectTransform::OwnRect(const UiRect& pr) const {
  const Vector2 size = pr.Size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::Rect() const {
  const RectTransform* parent = ParentRectTransform();
  if (!parent) return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
  // Recurses up to the topmost rect transform, so the cost grows with depth.
  return OwnRect(parent->Rect());
}

void RectTransform::SyncFromTransform(const UiRect& parentRect) const {
  // Before the first write there is no baseline to compare with, and the stored anchored position
  // stands.
  if (!hasWritten_) return;
  const Vector3 local = GetTransform().LocalPosition();
  const Vector2 now(local.x, local.y);
  if (now == written_) return;
  anchoredPosition_ = now - ReferencePoint(parentRect);
  written_ = now;
}

Vector2 RectTransform::AnchoredPosition() const {
  if (hasWritten_) {
    const Vector3 local = GetTransform().LocalPosition();
    if (Vector2(local.x, local.y) != written_) {
      const RectTransform* parent = ParentRectTransform();
      SyncFromTransform(parent ? parent->Rect() : UiRect{});
    }
  }
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  anchoredPosition_ = position;
  const RectTransform* parent = ParentRectTransform();
  // Without a parent rect the value is only stored; the Transform and written_ stay as they were.
  if (!parent) return;
  const Vector2 want = ReferencePoint(parent->Rect()) + position;
  Transform& t = GetTransform();
  const Vector3 local = t.LocalPosition();
  if (Vector2(local.x, local.y) != want) t.SetLocalPosition({want.x, want.y, local.z});
  written_ = want;
  hasWritten_ = true;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const RectTransform* parent = ParentRectTransform();
  const Vector2 parentSize = parent ? parent->Rect().Size() : Vector2(0, 0);
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  // For a parent 200 wide, anchors 0.25 to 0.75 and a wanted 150, sizeDelta becomes 150 - 100 =
  // 50.
  sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const UiRect r = Rect();
  const Matrix4& m = GetTransform().LocalToWorldMatrix();
  const Vector2 p[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(p[i], 0, 1));
}

void RectTransform::ApplyLayout(const UiRect& parentRect) {
  // Must come before the write below, which would otherwise overwrite an outside move.
  SyncFromTransform(parentRect);
  const Vector2 want = ReferencePoint(parentRect) + anchoredPosition_;
  Transform& t = GetTransform();
  const Vector3 local = t.LocalPosition();
  if (Vector2(local.x, local.y) != want) t.SetLocalPosition({want.x, want.y, local.z});
  written_ = want;
  hasWritten_ = true;
  laidOut_ = OwnRect(parentRect);
}

void RectTransform::SetRootRect(const Vector2& size) {
  // Rect() reads sizeDelta when there is no parent rect, so both results agree for a root.
  sizeDelta = size;
  laidOut_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace engine

BC_REGISTER(engine::RectTransform)
