// The roles an interactive object can play for the aim ray. The ray looks each role up on the object
// it rests on, in a fixed order, and calls it every frame while it rests there (PhysicsInteractor).
// A component takes a role by deriving from the interface.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class InterfaceHandler {
 public:
  // The food box: offered its pick-up while aimed at (status true, the carry point), released
  // (status false, no node) when the aim leaves it.
  class IRayCastHiting {
   public:
    virtual ~IRayCastHiting() = default;
    virtual void RayHit(bool status, engine::Transform* Parent) = 0;
  };

  // Shelf slots and the delivery counter: asked every frame while aimed at.
  class IDropper {
   public:
    virtual ~IDropper() = default;
    virtual void PlaceObject() = 0;
  };

  // The bin: asked with the held item's object while aimed at and something is held.
  class Destroyer {
   public:
    virtual ~Destroyer() = default;
    virtual void DestroyIt(engine::GameObject* item) = 0;
  };

  // The burger station.
  class BurgerInteraction {
   public:
    virtual ~BurgerInteraction() = default;
    virtual void StartInteracting(bool states) = 0;
  };

  // Things taken by hand: bottles, the patty, the burger box, the cash.
  class PickUp {
   public:
    virtual ~PickUp() = default;
    virtual void Pick(bool status) = 0;
  };

  // Dispensers (patty stack, cheese, spinach): asked with Pick(true) while aimed at, after every
  // other pick-up role.
  class CutletPick {
   public:
    virtual ~CutletPick() = default;
    virtual void Pick(bool status) = 0;
  };

  // The frying station: StartFrying(true) while aimed at, StartFrying(false) on release.
  class Fryer {
   public:
    virtual ~Fryer() = default;
    virtual void StartFrying(bool status) = 0;
  };
};
