// The player's transform in the gameplay scene, for camera code that aims at the player; null
// before the game manager and its player exist.
#pragma once

#include "core/GameManager.h"
#include "platform/core/GameObject.h"

inline engine::Transform* PlayerTransform() {
  GameManager* gm = GameManager::Instance();
  engine::GameObject* p = gm ? gm->Player.Get() : nullptr;
  return p ? &p->GetTransform() : nullptr;
}
