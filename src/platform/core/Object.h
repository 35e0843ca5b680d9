// The root of everything the world owns, and Ref<T>, the generational handle code keeps to it.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace engine {

class World;

// Slot index and generation of an object in its world; index 0 is "no object".
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  ObjectId Id() const { return id_; }
  uint32_t WorldSerial() const { return worldSerial_; }
  // True from the moment Destroy was asked for until the object is gone at the end of the frame.
  bool IsBeingDestroyed() const { return destroyPending_; }

 private:
  friend class World;
  ObjectId id_;
  uint32_t worldSerial_ = 0;
  bool destroyPending_ = false;
};

namespace detail {
// Looks an object up in the current world; null when the world is another one or the slot was reused.
Object* ResolveObject(uint32_t worldSerial, ObjectId id);
}  // namespace detail

// A weak, generational handle. It reads as empty once its target is destroyed, and for objects of
// an earlier world. Cheap to copy; resolve it each time it is used rather than keeping the pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) {        // NOLINT(google-explicit-constructor)
    if (target) {
      const Object* o = ToObject(target);
      if (o) {
        serial_ = o->WorldSerial();
        id_ = o->Id();
      }
    }
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT(google-explicit-constructor)

  T* Get() const {
    if (id_.index == 0) return nullptr;
    Object* o = detail::ResolveObject(serial_, id_);
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferenced an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }

  // The same target seen as another class; empty when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  // Identity, not liveness: two handles to the same destroyed object are still equal.
  bool operator==(const Ref& other) const { return serial_ == other.serial_ && id_ == other.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool SameTarget(const T* target) const { return Get() == target && target != nullptr; }
  void Reset() { *this = Ref(); }
  ObjectId Id() const { return id_; }

 private:
  static const Object* ToObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(p);
    } else {
      return dynamic_cast<const Object*>(p);
    }
  }
  uint32_t serial_ = 0;
  ObjectId id_;
};

}  // namespace engine
