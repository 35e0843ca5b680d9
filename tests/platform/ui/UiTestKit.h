// Small builders for UI trees made in code, and pointer gestures fed through scripted input, shared
// by the UI tests.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

#include <string>

namespace uitest {

using engine::GameObject;
using engine::Vector2;

// A fresh world at the default screen size (its own input, none held); the screen is put back afterwards.
class UiFixture : public bctest::WorldFixture {
 protected:
  UiFixture() { engine::Screen::SetSize(1280, 720); }
  ~UiFixture() override { engine::Screen::SetSize(1280, 720); }

  // A screen-space canvas at scale 1 unless a scaler is added.
  GameObject* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    GameObject* g = world().CreateGameObject(name);
    g->AddComponent<engine::RectTransform>();
    g->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return g;
  }

  // A child with a rect transform (anchors, pivot, position, size as the engine names them).
  GameObject* MakeRect(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* g = world().CreateGameObject(name, &parent->GetTransform());
    auto* r = g->AddComponent<engine::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    return g;
  }
  // A plain image box centred at `center` (canvas units from the parent's centre).
  engine::Image* MakeBox(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* g = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, center, size);
    return g->AddComponent<engine::Image>();
  }

  // Gestures: each call steps the frames a player's input would span.
  void MouseClick(Vector2 at) {
    engine::Input::QueueMouseMove(at);
    engine::Input::QueueMouseButton(0, true);
    Step();
    engine::Input::QueueMouseButton(0, false);
    Step();
  }
  void MouseDrag(Vector2 from, Vector2 to, int steps = 6) {
    engine::Input::QueueMouseMove(from);
    engine::Input::QueueMouseButton(0, true);
    Step();
    for (int i = 1; i <= steps; ++i) {
      engine::Input::QueueMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Step();
    }
    engine::Input::QueueMouseButton(0, false);
    Step();
  }
  void Tap(int finger, Vector2 at) {
    engine::Input::QueueTouchDown(finger, at);
    Step();
    engine::Input::QueueTouchUp(finger, at);
    Step();
  }
};

}  // namespace uitest
