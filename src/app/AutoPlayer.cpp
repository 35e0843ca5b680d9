// The automated player's script, scene by scene.
#include "app/AutoPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace bc {
namespace {

GameObject* FindPath(World& world, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (GameObject* g : world.AllObjects()) {
    if (!g || g->IsBeingDestroyed() || g->GetTransform().Parent() || g->Name() != root) continue;
    if (slash == std::string::npos) return g;
    if (Transform* t = g->GetTransform().Find(std::string_view(path).substr(slash + 1))) return &t->GetGameObject();
  }
  return nullptr;
}

}  // namespace

void AutoPlayer::Tap(World& world, const std::string& path) {
  GameObject* g = FindPath(world, path);
  auto* rect = g ? g->GetComponent<RectTransform>() : nullptr;
  if (!rect || !g->ActiveInHierarchy()) return;
  if (UiSystem* ui = UiSystem::Current()) ui->Layout();
  Vector3 c[4];
  rect->GetWorldCorners(c);
  const Vector2 centre((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
  Input::QueueMouseMove(centre);
  Input::QueueMouseButton(0, true);
  Input::QueueMouseButton(0, false);
  lastAction_ = "tap " + path;
  Log::Debug("autoplay: " + lastAction_);
}

void AutoPlayer::BeforeFrame(World& world) {
  const std::string scene = SceneManager::GetActiveScene().name;
  const double now = world.GetTime().unscaledTime;
  if (scene != scene_) {
    scene_ = scene;
    sceneStart_ = now;
    step_ = 0;
    Input::QueueKey(KeyCode::W, false);
  }
  const double t = now - sceneStart_;
  auto at = [&](double when) {
    if (t < when) return false;
    ++step_;
    return true;
  };
  if (scene == "MainMenu") {
    if (step_ == 0 && at(1.5)) Tap(world, "Canvas/Levels");
    if (step_ == 1 && at(3.0)) Tap(world, "Canvas/LevelPanel/Levels/Level0");
  } else if (scene == "GamePlay") {
    // Walk in through the door, look around the shop, pause and resume, walk on.
    if (step_ == 0 && at(6.0)) {
      Input::QueueKey(KeyCode::W, true);
      lastAction_ = "walk";
    }
    if (step_ == 1 && at(9.5)) {
      Input::QueueKey(KeyCode::W, false);
      Input::QueueMouseMove({640, 360});
      Input::QueueMouseButton(1, true);
      lastAction_ = "look";
    }
    if (step_ >= 2 && step_ < 40 && t >= 9.6 + 0.05 * (step_ - 2)) {
      ++step_;
      Input::QueueMouseMove({640.0f + 12.0f * static_cast<float>(step_ - 2), 360});
    }
    if (step_ == 40 && at(11.6)) Input::QueueMouseButton(1, false);
    if (step_ == 41 && at(13.0)) Tap(world, "HUD Canvas/Controls/PauseButton");
    if (step_ == 42 && at(15.0)) Tap(world, "HUD Canvas/PausePanel/Window/Resume");
    if (step_ == 43 && at(16.0)) {
      Input::QueueKey(KeyCode::W, true);
      Input::QueueKey(KeyCode::D, true);
      lastAction_ = "walk on";
    }
    if (step_ == 44 && at(18.0)) {
      Input::QueueKey(KeyCode::W, false);
      Input::QueueKey(KeyCode::D, false);
    }
  }
}

}  // namespace bc
