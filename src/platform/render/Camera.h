// Cameras: perspective or orthographic projection, clear colour, and the conversions between
// world, viewport and screen that aiming, UI and hit-testing rely on. Works without any GPU.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class RenderTexture;

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
  ENGINE_TYPE(Camera, Behaviour)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;         // cameras draw in increasing depth
  uint32_t cullingMask = 0xffffffffu;
  Vector4 rect{0, 0, 1, 1};  // normalised viewport x, y, width, height
  std::shared_ptr<RenderTexture> targetTexture;

  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // The enabled camera tagged "MainCamera" (the first one found), or null.
  static Camera* Main();
  // The enabled cameras on active objects of the current world, in the world's search order.
  static std::vector<Camera*> AllCameras();

  // Size of what this camera draws into, in pixels (its target texture or the screen, times rect).
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
  // The projection for a picture of another width / height than this camera's own.
  Matrix4 ProjectionMatrix(float aspect) const;
  Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Screen points are pixels from the bottom-left; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;

  static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace engine
