// A scroll view: content larger than its viewport, dragged by the pointer (or the mouse wheel)
// along the allowed axes, kept within bounds elastically or strictly, gliding on after a fling.
// The viewport masks its children, so only what lies inside it is drawn and touched.
#pragma once

#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public UiBehaviour,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  ENGINE_TYPE(ScrollView, UiBehaviour)

 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rect when empty
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 30;     // canvas units per wheel step

  uint32_t Roles() const override { return kUiRoleScrollView; }

  // 0..1 on each axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(const Vector2& position);
  Vector2 Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }

  // Gives the viewport a mask when it has none.
  void Awake() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // Springs back, glides and clamps; run by the UI system after each late layout, in real time.
  void StepScroll(float deltaTime);

  static void Reflect(TypeBuilder<ScrollView>& t);

 private:
  struct Bounds {
    Vector2 min{0, 0}, max{0, 0};
  };
  RectTransform* View() const;
  // Content and view rectangles in the viewport's space; the content counts as at least as large
  // as the view, so a short list stays at its pivot side.
  bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
  // How far the content would have to move to be back in bounds after moving by `delta`.
  Vector2 OffsetFor(const Vector2& delta) const;
  void SetContentPosition(Vector2 position);

  bool dragging_ = false;
  Vector2 velocity_{0, 0};
  Vector2 pointerStart_{0, 0};
  Vector2 contentStart_{0, 0};
  Vector2 previousPosition_{0, 0};
  bool hasPrevious_ = false;
};

}  // namespace engine
