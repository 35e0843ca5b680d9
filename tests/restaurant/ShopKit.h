// A small shop for the interaction tests: the managers, a player whose main camera looks down +Z
// from (0, 1.6, 0) with the carry point in front of it, the HUD's context buttons, crosshair, hint
// and tip, and whatever objects a test adds. Tests aim by turning the camera.
#pragma once

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "restaurant/HudActions.h"
#include "restaurant/PhysicsInteractor.h"
#include "support/WorldFixture.h"

#include <string>

namespace shopkit {

// The fixed part of the scene; `extra` is a comma-separated list of more objects (may be empty).
inline std::string Scene(const std::string& extra) {
  std::string s = R"({"scene": "Shop", "objects": [
  {"name": "GM", "components": [{"type": "GameManager", "Player": {"ref": "player"},
    "AlignerOf_Player": {"ref": "player"}, "InteractorForRayCasting": {"ref": "hands"}}]},
  {"name": "Events", "components": [{"type": "AllEventContainer"}]},
  {"id": "player", "name": "Player", "tag": "Player", "components": [{"type": "Align"}], "children": [
    {"id": "hands", "name": "Hands", "components": [{"type": "PhysicsInteractor", "RayCastDistance": 4,
      "RayCastLayers": 65, "ParentPos": {"ref": "carry"}}]}]},
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
   "components": [{"type": "Camera", "fieldOfView": 60}], "children": [
    {"id": "carry", "name": "Carry", "transform": {"position": [0, -0.3, 0.8]}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": "action", "name": "Action", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"id": "place", "name": "Place", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"id": "throw", "name": "Throw", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"id": "knob", "name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"id": "hint", "name": "Hint", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"id": "hintText", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"id": "customers", "name": "Customers", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"id": "customersText", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"id": "tipParent", "name": "Tips", "components": [{"type": "RectTransform"}]},
    {"id": "tip", "name": "Tip", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}
  ]},
  {"name": "HUD", "components": [{"type": "UIManager", "InitFromGameManager": false,
    "ActionButton": {"ref": "action"}, "PlaceObjects": {"ref": "place"}, "Throw": {"ref": "throw"},
    "Knob_Color": {"ref": "knob"}, "HintPanel": {"ref": "hint"}, "HintText": {"ref": "hintText"},
    "CutomerPanel": {"ref": "customers"}, "CustomerCounnterText": {"ref": "customersText"},
    "Position_Parent": {"ref": "tipParent"}, "DisplayHelperText": {"ref": "tip"}}]})";
  if (!extra.empty()) s += ",\n" + extra;
  s += "]}";
  return s;
}

class ShopTest : public bctest::WorldFixture {
 protected:
  // Loads the shop with `extra` objects, lets every look-up routine (up to 1.5 s) run and aims at the sky.
  void Open(const std::string& extra) {
    LoadSceneJson(Scene(extra), true, "Shop");
    StepSeconds(1.6);
    ui = UIManager::Instance();
    hands = PhysicsInteractor::Instance();
    AimAway();
  }
  engine::Transform& Cam() { return FindPath("Main Camera")->GetTransform(); }
  // Turns the camera to look at a world point and runs one frame (one cast of the aim ray).
  void AimAt(const engine::Vector3& point) {
    engine::Transform& cam = Cam();
    const engine::Vector3 dir = point - cam.Position();
    cam.SetRotation(engine::math::LookRotation(dir));
    // The body turns with the view (throws into the bin go along the body's forward).
    if (dir.x != 0 || dir.z != 0) {
      FindPath("Player")->GetTransform().SetRotation(engine::math::LookRotation({dir.x, 0, dir.z}));
    }
    Step();
  }
  void AimAt(const std::string& path) { AimAt(FindPath(path)->GetTransform().Position()); }
  void AimAway() { AimAt(Cam().Position() + engine::Vector3(0, 10, 0.01f)); }
  bool Shown(const engine::Ref<engine::Button>& b) { return hud::Shown(b); }
  // Presses a HUD button as the click would (every listener runs).
  void Press(const engine::Ref<engine::Button>& b) {
    ASSERT_TRUE(Shown(b));
    b->onClick.Invoke();
    Step();
  }
  engine::Color Crosshair() { return ui->Knob_Color->color; }
  std::string Tip() {
    engine::Text* t = ui->Obj.Get();
    return t ? t->text : "";
  }
  std::string Hint() { return ui->HintPanel->ActiveSelf() ? ui->HintText->text : ""; }

  UIManager* ui = nullptr;
  PhysicsInteractor* hands = nullptr;
};

}  // namespace shopkit
