// A headless world with a main camera carrying a brain, and quick ways to place virtual cameras.
#pragma once

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace bctest {

class CameraFixture : public WorldFixture {
 protected:
  // A frame time that adds up exactly, so "after 2 s" is exactly 2 s of blend.
  static constexpr float kFrame = 1.0f / 64.0f;

  CameraFixture() {
    SetFrameTime(kFrame);
    engine::GameObject* g = world().CreateGameObject("Main Camera");
    g->SetTag("MainCamera");
    camera = g->AddComponent<engine::Camera>();
    brain = g->AddComponent<engine::CameraBrain>();
  }

  // A virtual camera standing at `position`, looking along +z.
  engine::VirtualCamera* Shot(const std::string& name, int priority, const engine::Vector3& position,
                              float fieldOfView = 60.0f) {
    engine::GameObject* g = world().CreateGameObject(name);
    g->GetTransform().SetPosition(position);
    auto* v = g->AddComponent<engine::VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fieldOfView;
    return v;
  }

  engine::Vector3 ViewPosition() const { return brain->GetTransform().Position(); }

  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;
};

}  // namespace bctest
