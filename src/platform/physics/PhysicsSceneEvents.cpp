// Messages: contact pairs read from Bullet after each step and compared with the pairs already
// reported, the exits owed by colliders that leave, and pointer presses on colliders.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace engine::physics_detail {
namespace {

// Bullet keeps points slightly apart as contacts; a trigger counts only a real overlap.
constexpr float kTriggerTouch = 0.0f;

uint64_t KeyOf(const Collider& collider) {
  const ObjectId id = collider.Id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

bool Dying(const ColliderRecord& record) { return record.collider->IsBeingDestroyed(); }

// Calls `call` on every behaviour of the object, enabled or not, for as long as the object stays
// alive and active; `call` returns false to stop. (Colliders are behaviours too, with empty hooks.)
template <class F>
void ToBehaviours(GameObject* object, const F& call) {
  if (!object || object->IsBeingDestroyed() || !object->ActiveInHierarchy()) return;
  const Ref<GameObject> ref(object);
  // Handles first: a hook may add or remove components of the object.
  constexpr size_t kInline = 8;
  Ref<Behaviour> inlineTargets[kInline];
  std::vector<Ref<Behaviour>> moreTargets;
  size_t count = 0;
  for (const auto& component : object->Components()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (!behaviour || behaviour->IsBeingDestroyed()) continue;
    if (count < kInline) {
      inlineTargets[count] = behaviour;
    } else {
      moreTargets.emplace_back(behaviour);
    }
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    const Ref<Behaviour>& target = i < kInline ? inlineTargets[i] : moreTargets[i - kInline];
    const GameObject* live = ref.Get();
    if (!live || live->IsBeingDestroyed() || !live->ActiveInHierarchy()) return;
    Behaviour* behaviour = target.Get();
    if (behaviour && !behaviour->IsBeingDestroyed() && !call(*behaviour)) return;
  }
}

// A side's messages go to the collider's object and, when different, its body's object.
template <class F>
void ToSide(Collider& self, const F& call) {
  const Ref<Collider> selfRef(&self);
  GameObject* own = &self.GetGameObject();
  const Ref<GameObject> body(BodyObjectOf(self));
  ToBehaviours(own, call);
  if (selfRef && body.Get() && body.Get() != own) ToBehaviours(body.Get(), call);
}

}  // namespace

void PhysicsScene::CollectEvents() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    const bool trigger = ((object0->getCollisionFlags() | object1->getCollisionFlags()) &
                          btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    // The points of a manifold nearly always name one pair of colliders: look it up once.
    const ColliderRecord* last0 = nullptr;
    const ColliderRecord* last1 = nullptr;
    CurrentPair* pair = nullptr;
    bool swapped = false;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (trigger && point.getDistance() > kTriggerTouch) continue;
      // For a compound body the index names the child, that is the collider that touched.
      ColliderRecord* record0 = RecordAt(object0, point.m_index0);
      ColliderRecord* record1 = RecordAt(object1, point.m_index1);
      if (record0 != last0 || record1 != last1 || !pair) {
        last0 = record0;
        last1 = record1;
        pair = nullptr;
        if (!record0 || !record1 || record0 == record1 || Dying(*record0) || Dying(*record1)) continue;
        const uint64_t key0 = KeyOf(*record0->collider);
        const uint64_t key1 = KeyOf(*record1->collider);
        swapped = key1 < key0;
        const PairKey key{swapped ? key1 : key0, swapped ? key0 : key1};
        auto [it, inserted] = current_.try_emplace(key);
        pair = &it->second;
        if (inserted) {
          pair->recordA = swapped ? record1 : record0;
          pair->recordB = swapped ? record0 : record1;
          pair->a = pair->recordA->collider;
          pair->b = pair->recordB->collider;
          pair->trigger = trigger;
          pair->order = current_.size();
          auto known = touching_.find(key);
          pair->known = known != touching_.end() && known->second.trigger == trigger;
        }
      }
      if (!pair || trigger || pair->known) continue;
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      const Vector3 normal = FromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      const Vector3 position = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      pair->contacts.push_back({position, normal, point.getDistance()});
      pair->impulse += normal * point.getAppliedImpulse();
    }
  }

  // Exits first, then enters, then stays: an object passing from one volume into the next ends in
  // the state of the one it entered.
  std::vector<std::pair<PairKey, PendingEvent>> exits;
  for (const auto& [key, state] : touching_) {
    auto it = current_.find(key);
    if (it != current_.end() && it->second.trigger == state.trigger) continue;
    PendingEvent event{state.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, key, state.a,
                       state.b};
    event.trigger = state.trigger;
    exits.emplace_back(key, std::move(event));
  }
  std::sort(exits.begin(), exits.end(), [](const auto& x, const auto& y) {
    return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b;
  });
  std::vector<std::pair<size_t, PendingEvent>> enters;
  std::vector<std::pair<size_t, PendingEvent>> stays;
  for (auto& [key, pair] : current_) {
    const bool known = pair.known;
    if (known && !pair.trigger) continue;  // collisions have no stay message
    PendingEvent event;
    event.key = key;
    event.a = pair.a;
    event.b = pair.b;
    event.trigger = pair.trigger;
    if (known) {
      event.kind = EventKind::TriggerStay;
      stays.emplace_back(pair.order, std::move(event));
      continue;
    }
    event.kind = pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    event.contacts = std::move(pair.contacts);
    event.impulseOnA = pair.impulse;
    if (pair.recordA->attached) event.velocityA = FromBt(pair.recordA->attached->velocityBeforeStep);
    if (pair.recordB->attached) event.velocityB = FromBt(pair.recordB->attached->velocityBeforeStep);
    enters.emplace_back(pair.order, std::move(event));
  }
  auto byOrder = [](const auto& x, const auto& y) { return x.first < y.first; };
  std::sort(enters.begin(), enters.end(), byOrder);
  std::sort(stays.begin(), stays.end(), byOrder);
  for (auto& e : exits) events_.push_back(std::move(e.second));
  for (auto& e : enters) events_.push_back(std::move(e.second));
  for (auto& e : stays) events_.push_back(std::move(e.second));
}

void PhysicsScene::DeliverEvents() {
  std::vector<PendingEvent> events;
  events.swap(events_);
  for (const PendingEvent& event : events) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) continue;  // freed meanwhile: dropped
    switch (event.kind) {
      case EventKind::TriggerEnter:
      case EventKind::CollisionEnter:
        // A collider switched off or doomed since the step owes nothing and gets nothing.
        if (!a->record_ || !b->record_ || a->IsBeingDestroyed() || b->IsBeingDestroyed()) continue;
        if (!touching_.try_emplace(event.key, PairState{event.a, event.b, event.trigger}).second) continue;
        break;
      case EventKind::TriggerStay:
        if (!touching_.count(event.key) || a->IsBeingDestroyed() || b->IsBeingDestroyed()) continue;
        break;
      case EventKind::TriggerExit:
      case EventKind::CollisionExit: {
        auto it = touching_.find(event.key);
        if (it == touching_.end()) continue;  // already delivered when a side was switched off
        touching_.erase(it);
        break;
      }
    }
    SendPair(event.kind, *a, *b, &event);
  }
}

void PhysicsScene::DeliverOwedExits(Collider& collider) {
  const Ref<Collider> ref(&collider);
  std::vector<std::pair<PairKey, PairState>> owed;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->second.a == ref || it->second.b == ref) {
      owed.emplace_back(it->first, it->second);
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(owed.begin(), owed.end(), [](const auto& x, const auto& y) {
    return x.first.a != y.first.a ? x.first.a < y.first.a : x.first.b < y.first.b;
  });
  for (const auto& [key, state] : owed) {
    Collider* a = state.a.Get();
    Collider* b = state.b.Get();
    if (a && b) SendPair(state.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *a, *b, nullptr);
  }
}

void PhysicsScene::SendPair(EventKind kind, Collider& a, Collider& b, const PendingEvent* event) {
  auto side = [&](Collider& self, Collider& other, bool isA) {
    const Ref<Collider> otherRef(&other);
    Collision collision;
    if (kind == EventKind::CollisionEnter || kind == EventKind::CollisionExit) {
      collision.collider = &other;
      collision.rigidbody = other.AttachedRigidbody();
      collision.gameObject =
          collision.rigidbody ? &collision.rigidbody->GetGameObject() : &other.GetGameObject();
      collision.transform = &collision.gameObject->GetTransform();
      if (event && kind == EventKind::CollisionEnter) {
        const float sign = isA ? 1.0f : -1.0f;
        for (const PendingContact& c : event->contacts) {
          collision.contacts.push_back({c.point, c.normal * sign, c.separation, &self, &other});
        }
        collision.impulse = event->impulseOnA * sign;
        collision.relativeVelocity = (event->velocityB - event->velocityA) * sign;
      }
    }
    ToSide(self, [&](Behaviour& behaviour) {
      if (!otherRef) return false;
      switch (kind) {
        case EventKind::TriggerEnter:
          behaviour.OnTriggerEnter(other);
          break;
        case EventKind::TriggerStay:
          behaviour.OnTriggerStay(other);
          break;
        case EventKind::TriggerExit:
          behaviour.OnTriggerExit(other);
          break;
        case EventKind::CollisionEnter:
          behaviour.OnCollisionEnter(collision);
          break;
        case EventKind::CollisionExit:
          behaviour.OnCollisionExit(collision);
          break;
      }
      return true;
    });
  };
  const Ref<Collider> refA(&a);
  const Ref<Collider> refB(&b);
  side(a, b, true);
  if (refA && refB) side(b, a, false);
}

// --- pointer -------------------------------------------------------------------------------------

void PhysicsScene::HandlePointer() {
  // One pointer at a time: the first touch, or mouse button 0 when the mouse is not a touch.
  const std::vector<Touch>& touches = Input::Touches();
  if (pointerSource_ == PointerSource::Touch) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == pressedFinger_; });
    if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) Release();
  }
  if (pointerSource_ == PointerSource::None && !touches.empty() && touches[0].phase == TouchPhase::Began) {
    pointerSource_ = PointerSource::Touch;
    pressedFinger_ = touches[0].fingerId;
    PressAt(touches[0].position);
  }
  if (Input::MouseAsTouch()) return;
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  // Within one frame a release may come before a new press (held at the end) or after it (a click).
  if (pointerSource_ == PointerSource::Mouse && up) Release();
  if (pointerSource_ == PointerSource::None && down) {
    pointerSource_ = PointerSource::Mouse;
    const Vector3 mouse = Input::MousePosition();
    PressAt({mouse.x, mouse.y});
    if (up && !Input::GetMouseButton(0)) Release();
  }
}

void PhysicsScene::PressAt(const Vector2& screenPoint) {
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const std::optional<RaycastHit> hit = Physics::RaycastFromScreen(*camera, screenPoint);
  if (!hit) return;
  Collider& collider = *hit->collider;
  pressedOwn_ = &collider.GetGameObject();
  pressedBody_ = BodyObjectOf(collider);
  ToSide(collider, [](Behaviour& behaviour) {
    behaviour.OnPointerPressed();
    return true;
  });
}

void PhysicsScene::Release() {
  const Ref<GameObject> own = pressedOwn_;
  const Ref<GameObject> body = pressedBody_;
  pressedOwn_.Reset();
  pressedBody_.Reset();
  pointerSource_ = PointerSource::None;
  auto released = [](Behaviour& behaviour) {
    behaviour.OnPointerReleased();
    return true;
  };
  ToBehaviours(own.Get(), released);
  if (body.Get() != own.Get()) ToBehaviours(body.Get(), released);
}

}  // namespace engine::physics_detail
