// MenuNavigator: the menu in scope, spatial moves between its buttons, the focus frame.
#include "core/MenuNavigator.h"

#include <cmath>
#include <limits>

#include "platform/core/Registrar.h"
#include "platform/input/Input.h"
#include "shell/SettingsMenu.h"

using namespace engine;

namespace {
// Lets a gamepad work the menu on screen. Each Update collects the buttons that can be pressed
// now, drops a focus that is no longer among them, applies the pad's input and then places the
// highlight frame. focused_ carries the chosen button from frame to frame, and directions are
// judged between button centres, with y pointing up.
Vector2 CenterOf(const Button& b) {
  const RectTransform* r = b.GetGameObject().GetComponent<RectTransform>();
  if (!r) return {b.GetTransform().Position().x, b.GetTransform().Position().y};
  Vector3 c[4];
  r->GetWorldCorners(c);
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}
}  // namespace

std::vector<Button*> MenuNavigator::Candidates() const {
  std::vector<Button*> out;
  GameObject* scope = nullptr;
  // The order of Layers is their priority: the first active one takes the whole scope, and Root
  // counts only when none is active.
  for (const Ref<GameObject>& layer : Layers) {
    if (GameObject* g = layer.Get(); g && g->ActiveInHierarchy()) {
      scope = g;
      break;
    }
  }
  if (!scope) scope = Root.Get();
  if (!scope || !scope->ActiveInHierarchy()) return out;
  for (Button* b : scope->GetComponentsInChildren<Button>()) {
    if (!b->GetGameObject().ActiveInHierarchy() || !b->IsInteractable()) continue;
    // A button inside a layer that is not shown belongs to that layer, not to the root.
    bool inHiddenLayer = false;
    for (const Ref<GameObject>& layer : Layers) {
      GameObject* g = layer.Get();
      if (g && g != scope && !g->ActiveInHierarchy() && b->GetTransform().IsChildOf(g->GetTransform())) {
        inHiddenLayer = true;
      }
    }
    if (!inHiddenLayer) out.push_back(b);
  }
  return out;
}

// Scores every button lying in `direction` and focuses the lowest. One 100 ahead and level scores
// 100; one 60 ahead but 30 aside scores 60 + 2.5 * 30 = 135 and loses. With nothing that way the
// focus stays.
void MenuNavigator::MoveFocus(Vector2 direction, const std::vector<Button*>& candidates) {
  Button* from = focused_.Get();
  if (!from) return;
  const Vector2 origin = CenterOf(*from);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : candidates) {
    if (b == from) continue;
    const Vector2 d = CenterOf(*b) - origin;
    const float along = glm::dot(d, direction);
    if (along <= 1.0f) continue;  // not that way
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Straight ahead wins over nearer but off to the side.
    const float score = along + 2.5f * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) focused_ = Ref<Button>(best);
}

void MenuNavigator::Update() {
  const std::vector<Button*> candidates = Candidates();
  Button* current = focused_.Get();
  // A button that was hidden, disabled or covered by another layer loses the focus, so it can't be
  // pressed unseen.
  if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
    focused_ = {};
    current = nullptr;
  }
  Vector2 direction(0, 0);
  if (Input::GetGamepadButtonDown(GamepadButton::DPadUp)) direction = {0, 1};
  if (Input::GetGamepadButtonDown(GamepadButton::DPadDown)) direction = {0, -1};
  if (Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) direction = {-1, 0};
  if (Input::GetGamepadButtonDown(GamepadButton::DPadRight)) direction = {1, 0};
  const bool press = Input::GetGamepadButtonDown(GamepadButton::A);
  if (!candidates.empty() && !current && (direction != Vector2(0, 0) || press)) {
    // The first touch of the pad lands on the top-left button rather than pressing anything.
    Button* first = candidates.front();
    // Centres within 1 unit in height count as one row, where the leftmost wins; otherwise the
    // higher one does.
    for (Button* b : candidates) {
      const Vector2 c = CenterOf(*b), f = CenterOf(*first);
      if (c.y > f.y + 1.0f || (std::abs(c.y - f.y) <= 1.0f && c.x < f.x)) first = b;
    }
    focused_ = Ref<Button>(first);
  } else if (current) {
    if (direction != Vector2(0, 0)) MoveFocus(direction, candidates);
    // Presses the button focused when the frame began, even if the line above has just moved the
    // focus.
    if (press) current->Press();
  }
  // B works by object name: the first candidate called "Back" or "Resume" is pressed, focused or
  // not. It is held back while the settings menu captures input.
  if (Input::GetGamepadButtonDown(GamepadButton::B) && !SettingsMenu::Captures()) {
    for (Button* b : candidates) {
      const std::string& name = b->GetGameObject().Name();
      if (name == "Back" || name == "Resume") {
        b->Press();
        break;
      }
    }
  }
  PlaceHighlight();
}

void MenuNavigator::PlaceHighlight() {
  RectTransform* frame = Highlight.Get();
  if (!frame) return;
  Button* b = focused_.Get();
  // Using another device hides the frame but keeps focused_, so the pad resumes where it was.
  const bool show = b && Input::LastDevice() == InputDevice::Gamepad;
  GameObject& g = frame->GetGameObject();
  if (!show) {
    if (g.ActiveSelf()) g.SetActive(false);
    return;
  }
  // Drawn as the focused button's last child: over its face, under nothing else of it.
  if (frame->GetTransform().Parent() != &b->GetTransform()) {
    frame->GetTransform().SetParent(&b->GetTransform(), false);
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 1};
    frame->pivot = {0.5f, 0.5f};
    frame->sizeDelta = {18, 18};
    frame->SetAnchoredPosition({0, 0});
  }
  if (!g.ActiveSelf()) g.SetActive(true);
}

void MenuNavigator::Reflect(TypeBuilder<MenuNavigator>& t) {
  t.Field("Layers", &MenuNavigator::Layers).Field("Root", &MenuNavigator::Root).Field("Highlight", &MenuNavigator::Highlight);
}

BC_REGISTER(MenuNavigator)
