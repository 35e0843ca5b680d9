// Keeps a walking character on the ground: rays cast down from a few points around its feet find
// the ground's height (and slope), and the character eases onto it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class Kel_CharacterController;

class Grounder : public engine::Behaviour {
  ENGINE_TYPE(Grounder, engine::Behaviour)

 public:
  // Also tilt the character onto the ground's slope.
  bool HandleRotation = false;
  float PositionSpeed = 10;
  float RotationSpeed = 5;
  // One ray per offset, in the character's frame.
  std::vector<engine::Vector3> GroundCheckOffset{{0, 0, 0}};
  bool Debuging = false;

  // Casts the rays from `distance` above the node, `distance + offset` long, against `mask`
  // (triggers ignored). When any hits, the node's height eases toward the mean of its own height
  // and every ray's (a missing ray counts the node's height), it turns onto the mean hit normal
  // with HandleRotation, and the result is true. When none hits nothing moves.
  bool Grounded(engine::Transform* node, float distance, float offset, uint32_t mask, Kel_CharacterController* controller);

  static void Reflect(engine::TypeBuilder<Grounder>& t);
};
