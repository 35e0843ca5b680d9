// Layout of a UI object inside its parent's rectangle: anchors, pivot, an offset from the anchors
// and a size change. It drives the x and y of the object's Transform, whose rotation and scale
// still apply; moving the Transform (a tween, SetParent) moves the anchored position with it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
  ENGINE_TYPE(RectTransform, Component)

 public:
  // Fractions of the parent's rectangle; apart, the edges stretch with the parent.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle (as fractions of its size) that sits at the anchored position
  // and about which the Transform rotates and scales.
  Vector2 pivot{0.5f, 0.5f};
  // Size beyond the anchors' span: the plain size when both anchors coincide.
  Vector2 sizeDelta{100, 100};

  // The pivot's offset from the anchors' reference point.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);

  // The rectangle in the object's own space (origin at the pivot), from the parent's as it is now.
  // A rect transform without a rect-transform parent (a canvas) is sizeDelta big.
  UiRect Rect() const;
  Vector2 Size() const { return Rect().Size(); }
  // Changes sizeDelta so the rectangle has `size` along the axis with the anchors as they are.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Corners in world space: bottom-left, top-left, top-right, bottom-right. For screen-space
  // canvases world space is screen pixels from the bottom-left.
  void GetWorldCorners(Vector3 corners[4]) const;

  // The rect transform of the parent object, or null.
  RectTransform* ParentRectTransform() const;

  // Called by the UI system's layout pass, parents before children: places the Transform from the
  // anchors within `parentRect` (the parent's own-space rectangle) and remembers the result.
  void ApplyLayout(const UiRect& parentRect);
  // Sets the rectangle of a canvas root, whose size comes from the screen.
  void SetRootRect(const Vector2& size);
  // The rectangle of the last layout pass (cheap; Rect() recomputes).
  const UiRect& LaidOutRect() const { return laidOut_; }

  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  // Takes a Transform move made by someone else into the anchored position.
  void SyncFromTransform(const UiRect& parentRect) const;
  Vector2 ReferencePoint(const UiRect& parentRect) const;
  UiRect OwnRect(const UiRect& parentRect) const;

  mutable Vector2 anchoredPosition_{0, 0};
  // The x and y this component last gave the Transform; a difference means it was moved.
  mutable Vector2 written_{0, 0};
  mutable bool hasWritten_ = false;
  UiRect laidOut_;
};

}  // namespace engine
