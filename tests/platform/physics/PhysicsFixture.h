// Shared set-up of the physics tests: a fresh world stepping one fixed step per frame, builders for
// collider objects, and a behaviour that records the physics messages it receives.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Gives the physics tests short ways to build a scene and see what happened in it. PhysicsTest
// creates objects, boxes and bodies in the fixture's world, and Log attaches a MessageLog to an
// object so that its physics messages are counted and kept as text in order of arrival. Tests step
// the world and then read the log or the positions. Near compares vectors by the length of their
// difference, with the tolerance itself still accepted.
inline bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  return glm::length(a - b) <= tolerance;
}

class MessageLog : public Behaviour {
  ENGINE_TYPE(MessageLog, Behaviour)

 public:
  int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
  int collisionEnters = 0, collisionExits = 0;
  int pressed = 0, released = 0;
  // Trigger messages are written as "enter" and "exit", collisions as "hit" and "left". Stays and
  // pointer messages are only counted.
  std::vector<std::string> lines;  // "enter Walker", "exit Walker", ...
  Collision lastEnter;
  // Both hooks are optional, and an empty one is skipped. They run after the counter and the line
  // are updated, so a hook already sees its own message in the log.
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;

  void OnTriggerEnter(Collider& other) override {
    ++triggerEnters;
    lines.push_back("enter " + other.Name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider&) override { ++triggerStays; }
  void OnTriggerExit(Collider& other) override {
    ++triggerExits;
    lines.push_back("exit " + other.Name());
  }
  void OnCollisionEnter(const Collision& collision) override {
    ++collisionEnters;
    // Each new collision replaces the one before, so a test reads the latest here.
    lastEnter = collision;
    lines.push_back("hit " + collision.gameObject->Name());
    if (onCollisionEnter) onCollisionEnter(collision);
  }
  void OnCollisionExit(const Collision& collision) override {
    ++collisionExits;
    lines.push_back("left " + collision.gameObject->Name());
  }
  void OnPointerPressed() override { ++pressed; }
  void OnPointerReleased() override { ++released; }
};

class PhysicsTest : public bctest::WorldFixture {
 protected:
  // One fixed step (0.02 s) per frame keeps step counts exact.
  PhysicsTest() { SetFrameTime(0.02f); }

  GameObject* Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    GameObject* g = world().CreateGameObject(name, parent);
    // The position is in world space even under a parent: a child given {0, 1, 10} stands there,
    // wherever its parent is.
    g->GetTransform().SetPosition(position);
    return g;
  }
  BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                   Transform* parent = nullptr) {
    auto* box = Object(name, position, parent)->AddComponent<BoxCollider>();
    // The size is the full edge length, which is why a floor of height 1 centred at -0.5 has its
    // top at 0.
    box->SetSize(size);
    return box;
  }
  // A static slab whose top face is at y = 0.
  BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  // The body goes on the collider's own object. It is moved by the simulation until a test makes
  // it kinematic.
  Rigidbody* Body(Collider* collider, float mass = 1) {
    auto* body = collider->GetGameObject().AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
  }
  MessageLog* Log(Component* on) { return on->GetGameObject().AddComponent<MessageLog>(); }
  Vector3 PositionOf(Component* c) { return c->GetTransform().Position(); }
};

}  // namespace physics_test
