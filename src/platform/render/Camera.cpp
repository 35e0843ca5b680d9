// Camera projection and the world / viewport / screen conversions.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LiveInstances.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTextureSize.h"

namespace engine {

// Turns a camera's lens settings, transform and target size into matrices, and converts points
// between world, viewport (0 to 1) and screen pixels. The conversions chain: the screen functions
// only shift and scale by rect and the target size, then lean on the viewport ones, and rays start
// from ViewportToWorldPoint. A camera joins the live list in its constructor and leaves it in its
// destructor; AllCameras filters that list afresh on each call, and Main searches the result. No
// size or matrix is kept between calls, so a changed field or target shows in the next call.
void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("targetTexture", &Camera::targetTexture);
}

Camera* Camera::Main() {
  for (Camera* c : AllCameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

Camera::Camera() { LiveInstances<Camera>::Add(this); }

Camera::~Camera() { LiveInstances<Camera>::Remove(this); }

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  World* w = World::CurrentOrNull();
  if (!w) return out;
  for (Camera* c : LiveInstances<Camera>::InWorld(*w)) {
    if (c->Enabled()) out.push_back(c);
  }
  // By object, as a search of the world finds them; an object's own cameras stay in their order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->GetGameObject().CreationOrder() < b->GetGameObject().CreationOrder();
  });
  return out;
}

int Camera::PixelWidth() const {
  const int full = targetTexture ? RenderTextureWidth(*targetTexture) : Screen::Width();
  // Rounds to the nearest pixel and keeps at least one, so Aspect has no zero to divide by even
  // when rect is empty.
  return std::max(1, static_cast<int>(std::lround(full * rect.z)));
}

int Camera::PixelHeight() const {
  const int full = targetTexture ? RenderTextureHeight(*targetTexture) : Screen::Height();
  return std::max(1, static_cast<int>(std::lround(full * rect.w)));
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The object's scale is left out on purpose of the matrix: a scaled camera object must not
  // stretch the picture.
  return glm::inverse(math::TRS(t.Position(), t.Rotation(), Vector3(1)));
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // orthographicSize is half the height, so size 5 at aspect 2 shows 20 by 10 units.
    return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = ViewMatrix() * Vector4(world, 1);
  const Vector4 clip = ProjectionMatrix() * view;
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const Vector3 ndc = Vector3(clip) / w;
  // z is the view-space distance, not clip depth, because ViewportToWorldPoint needs that distance
  // to undo the projection. It is negative behind the camera.
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float nx = viewport.x * 2 - 1;
  const float ny = viewport.y * 2 - 1;
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * Aspect(), ny * orthographicSize, viewport.z};
  } else {
    const float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    // Half the view's height at distance z is z * tan(fov / 2): with 60 degrees and z = 10,
    // viewport y = 1 lands about 5.77 above the axis.
    local = {nx * viewport.z * tanHalf * Aspect(), ny * viewport.z * tanHalf, viewport.z};
  }
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

namespace {
// Width of the whole target: rect.x is a fraction of this, while positions inside the rect scale
// by PixelWidth.
float ScreenWidthFor(const Camera& c) {
  return static_cast<float>(c.targetTexture ? RenderTextureWidth(*c.targetTexture) : Screen::Width());
}
float ScreenHeightFor(const Camera& c) {
  return static_cast<float>(c.targetTexture ? RenderTextureHeight(*c.targetTexture) : Screen::Height());
}
}  // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  // With rect.x and rect.z both 0.5 on a target 1000 wide, viewport x 0.5 gives 500 + 0.5 * 500 =
  // 750.
  return {rect.x * ScreenWidthFor(*this) + v.x * PixelWidth(), rect.y * ScreenHeightFor(*this) + v.y * PixelHeight(),
          v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float vx = (screen.x - rect.x * ScreenWidthFor(*this)) / PixelWidth();
  const float vy = (screen.y - rect.y * ScreenHeightFor(*this)) / PixelHeight();
  return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  Ray ray;
  ray.origin = nearPoint;
  if (orthographic) {
    ray.direction = GetTransform().Forward();
  } else {
    // Perspective rays fan out from the eye, so nearClipPlane must be above zero: at zero both
    // points coincide and leave no direction to normalise.
    ray.direction = glm::normalize(nearPoint - GetTransform().Position());
  }
  return ray;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const float vx = (screen.x - rect.x * ScreenWidthFor(*this)) / PixelWidth();
  const float vy = (screen.y - rect.y * ScreenHeightFor(*this)) / PixelHeight();
  return ViewportPointToRay({vx, vy});
}

}  // namespace engine

BC_REGISTER(engine::Camera)
