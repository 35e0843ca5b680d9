// The animation requests of the restaurant: the animator on the object (or below it) cross-fades;
// the state asked for is also kept per object (for the game's own checks and the tests) and logged.
#include "restaurant/Animations.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace restaurant_anim {
namespace {
// Keyed by the object's handle id, so a destroyed object's entry is never read for a new one.
struct Key {
  uint32_t serial, index, generation;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  size_t operator()(const Key& k) const { return (static_cast<size_t>(k.index) << 32) ^ (static_cast<size_t>(k.serial) << 20) ^ k.generation; }
};
std::unordered_map<Key, std::string, KeyHash>& States() {
  static std::unordered_map<Key, std::string, KeyHash> states;
  return states;
}
Key KeyOf(const engine::GameObject* g) { return {g->WorldSerial(), g->Id().index, g->Id().generation}; }
}  // namespace

void CrossFadeInFixedTime(engine::GameObject* object, const std::string& state, float seconds) {
  if (!object) return;
  States()[KeyOf(object)] = state;
  // A customer carries one animator per look and shows one of them: every active one follows.
  for (engine::Animator* animator : object->GetComponentsInChildren<engine::Animator>()) {
    animator->CrossFadeInFixedTime(state, seconds);
  }
  engine::Log::Debug("animation: " + object->Name() + " -> " + state + " (" + std::to_string(seconds) + " s)");
}

std::string LastState(const engine::GameObject* object) {
  if (!object) return "";
  auto it = States().find(KeyOf(object));
  return it == States().end() ? "" : it->second;
}

}  // namespace restaurant_anim
