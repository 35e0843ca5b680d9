// The player's hands and eyes: every frame a ray leaves the main camera through the centre of the
// screen; the interactive object it rests on is asked, role by role (InterfaceHandler), to offer
// its action on a HUD button, and the crosshair turns green while the ray hits anything. Whatever
// the player carries is a child of the carry point ParentPos; the hand is full while it has one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

#include <cstdint>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class UIManager;

class PhysicsInteractor : public engine::Behaviour {
  ENGINE_TYPE(PhysicsInteractor, engine::Behaviour)

 public:
  // The first interactor created; empty again once it is destroyed.
  static PhysicsInteractor* Instance();

  engine::Ref<engine::Transform> RayCast_Point;
  float RayCastDistance = 3.0f;
  // Layers the ray stops at; only hits on the interactable layer reach the roles.
  uint32_t RayCastLayers = 0xffffffffu;
  engine::Ref<engine::Transform> ParentPos;
  // The item last taken into the hand; reads as empty once that item is destroyed.
  engine::Ref<CategoryDefiner> GetCurrentDataType;
  engine::Ref<engine::Camera> Cam;
  engine::Ref<UIManager> UI;
  // The dispenser under the ray (dispensers answer through InterfaceHandler::CutletPick).
  engine::Ref<InterfaceHandler::CutletPick> PickCutlet;
  engine::Ref<InterfaceHandler::IRayCastHiting> RayHit;
  engine::Ref<InterfaceHandler::IDropper> Droper;
  engine::Ref<InterfaceHandler::Destroyer> Destroyer;
  engine::Ref<InterfaceHandler::BurgerInteraction> BurgerMaker;
  engine::Ref<InterfaceHandler::PickUp> PickMeUp;
  engine::Ref<InterfaceHandler::Fryer> IFryer;

  void Awake() override;
  void Start() override;
  void Update() override;

  // One cast of the aim ray and the role calls that follow (run every frame by Update).
  void CastAimRay();
  // The hand is full while the carry point has a child.
  bool HandFull() const {
    const engine::Transform* p = ParentPos.Get();
    return p && p->ChildCount() > 0;
  }
  // The object the aim ray rested on last frame (interactable or not), or null.
  engine::GameObject* Aimed() const { return aimed_.Get(); }

  static void Reflect(engine::TypeBuilder<PhysicsInteractor>& t);

 private:
  enum class Role { RayHit, Droper, Destroyer, BurgerMaker, PickMeUp, IFryer, PickCutlet };
  void Release(Role role);
  void SetCrosshair(bool hit);
  engine::Ref<engine::GameObject> aimed_;
  static inline engine::Ref<PhysicsInteractor> instance_;
};
