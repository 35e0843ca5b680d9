// Canvas registration and the pixel placement of screen-space roots.
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {

// Registers enabled canvases with the UI system and prepares a root before layout. UpdateRoot
// turns the scaler's answer into a scale factor, divides the screen by it to size the root in
// canvas units, and writes the transform that maps those units back to pixels. World-space
// canvases keep their own transform and size, and take only the text resolution from the scaler.
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("worldPointerEvents", &Canvas::worldPointerEvents);
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) {
    // Numbered once, so disabling and enabling again keeps the canvas's place among equal sorting
    // orders.
    if (sequence_ == 0) sequence_ = ui->NextCanvasSequence();
    ui->AddCanvas(*this);
  }
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Current()) ui->RemoveCanvas(*this);
}

// The walk starts at the parent, so the canvas does not find itself.
bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::UpdateRoot(int screenWidth, int screenHeight) {
  RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
  // A disabled scaler counts as none.
  if (scaler && !scaler->Enabled()) scaler = nullptr;
  if (!IsScreenSpace()) {
    scaleFactor_ = 1;
    pixelsPerUnit_ = scaler && scaler->dynamicPixelsPerUnit > 0 ? scaler->dynamicPixelsPerUnit : 1.0f;
    rect->SetRootRect(rect->sizeDelta);
    return;
  }
  scaleFactor_ = scaler ? scaler->ComputeScale(screenWidth, screenHeight) : 1.0f;
  // Also catches NaN, since the size below is divided by this factor.
  if (!(scaleFactor_ > 0)) scaleFactor_ = 1;
  pixelsPerUnit_ = scaleFactor_;
  const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // A 1920x1080 screen at factor 2 gives a root of 960x540 units.
  rect->SetRootRect({w / scaleFactor_, h / scaleFactor_});
  // World space of a screen-space tree is screen pixels: the root sits at its pivot's pixel and
  // scales canvas units up to pixels.
  Transform& t = GetTransform();
  const Vector3 position(w * rect->pivot.x, h * rect->pivot.y, 0);
  // Under a parent the world setters are used, so the parent's own position and rotation do not
  // shift the root off its pixels. Values are compared first, so an unchanged root is not written
  // again.
  if (t.Parent()) {
    if (t.Position() != position) t.SetPosition(position);
    if (t.Rotation() != Quaternion(1, 0, 0, 0)) t.SetRotation(Quaternion(1, 0, 0, 0));
  } else {
    if (t.LocalPosition() != position) t.SetLocalPosition(position);
    if (t.LocalRotation() != Quaternion(1, 0, 0, 0)) t.SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
  const Vector3 scale(scaleFactor_, scaleFactor_, 1);
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

}  // namespace engine

BC_REGISTER(engine::Canvas)
