// Components and behaviours: what scene objects carry, and the lifecycle hooks behaviours receive.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
template <class T>
class TypeBuilder;
template <class T>
const TypeInfo& TypeOf();

// Declares a registered component or record type: its name and its base for reflection.
// Put it first in the class body: ENGINE_TYPE(MyBehaviour, engine::Behaviour)
#define ENGINE_TYPE(TYPE, BASE)                                                   \
 public:                                                                          \
  using ReflectBase = BASE;                                                       \
  static constexpr const char* StaticTypeName() { return #TYPE; }                 \
  const ::engine::TypeInfo& Type() const override { return ::engine::TypeOf<TYPE>(); } \
                                                                                  \
 private:

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  // False only while a component is being made, before it is on its object.
  bool HasOwner() const { return owner_ != nullptr; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;

  // The registered type of this component (ENGINE_TYPE).
  virtual const TypeInfo& Type() const = 0;
  static constexpr const char* StaticTypeName() { return "Component"; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A component with an enabled flag and the lifecycle hooks. Hooks run in the order the world
// documents: Awake and OnEnable when the object becomes active (a whole creation batch first gets
// its Awakes), Start once before the first Update, then Update / FixedUpdate / LateUpdate each frame.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  // Turning a behaviour off delivers OnDisable; its routines keep running (only deactivating or
  // destroying the object ends them).
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics, delivered after each physics step; `other` is the collider on the other object.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // A press of the mouse or the first touch whose camera ray first hit a collider of this object,
  // and the release that follows it (delivered to the same object wherever the pointer is then).
  virtual void OnPointerPressed() {}
  virtual void OnPointerReleased() {}

  // Starts a routine owned by this behaviour: it runs at once up to its first wait, and ends when the
  // object is deactivated or destroyed. Starting on an inactive object logs an error and does nothing.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls of one of this behaviour's registered no-argument operations, in scaled time.
  void Invoke(const std::string& operation, float delay);
  void InvokeRepeating(const std::string& operation, float delay, float repeatRate);
  void CancelInvoke(const std::string& operation);
  void CancelInvoke();
  bool IsInvoking(const std::string& operation) const;
  bool IsInvoking() const;

  using ReflectBase = Component;
  static void Reflect(TypeBuilder<Behaviour>& t);
  static constexpr const char* StaticTypeName() { return "Behaviour"; }

 private:
  friend class World;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  int32_t updateSlot_ = -1;
};

}  // namespace engine
