// A soft dark disc on the ground under an object: the shadow every quality level can afford, for
// characters and carried items. Each frame (after all movement) it finds the ground straight
// below with a ray and lays its disc there, smaller and fainter the higher the object is.
// The disc is an object of its own at the scene's root, made when the component starts and
// destroyed with it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {

class BlobShadow : public Behaviour {
  ENGINE_TYPE(BlobShadow, Behaviour)

 public:
  float radius = 0.35f;    // at ground contact, metres
  float strength = 0.45f;  // darkness at contact (alpha of the centre)
  float maxHeight = 2.5f;  // higher than this above the ground: no shadow
  // What counts as ground: the default layer (floors, furniture, the street).
  uint32_t groundLayers = 1u;

  // The disc object (empty before Start).
  GameObject* Disc() const { return disc_.Get(); }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<BlobShadow>& t);

 private:
  Ref<GameObject> disc_;
};

}  // namespace engine
