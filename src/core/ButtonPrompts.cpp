// ButtonPrompts: the badges follow the device in use and the key bindings.
#include "core/ButtonPrompts.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameSettings.h"

using namespace engine;

namespace {
// Slot order. The same index picks the action here, the pad name, the pad colour and the entry in
// Prompts, so these lists have to be reordered together.
constexpr std::array<GameSettings::Action, 5> kActions = {GameSettings::Action::Use, GameSettings::Action::Place,
                                                          GameSettings::Action::Flip, GameSettings::Action::Throw,
                                                          GameSettings::Action::Pause};
// A, X, Y, B in the colours printed on most pads; Start in grey.
constexpr std::array<const char*, 5> kPadNames = {"A", "X", "Y", "B", "Start"};
const std::array<Color, 5> kPadColours = {Color{0.30f, 0.70f, 0.30f, 1}, Color{0.25f, 0.50f, 0.90f, 1},
                                          Color{0.95f, 0.75f, 0.15f, 1}, Color{0.85f, 0.25f, 0.20f, 1},
                                          Color{0.45f, 0.42f, 0.48f, 1}};
const Color kKeyColour{0.17f, 0.13f, 0.20f, 0.9f};
}  // namespace

// An empty result means "no badge", and Update hides the badge on it. Slot 2 reads "Y" on a
// gamepad and the name of the key bound to Flip on a keyboard; slot 5 or -1 gives the empty
// string.
std::string ButtonPrompts::PromptFor(int slot, InputDevice device) {
  if (slot < 0 || slot >= static_cast<int>(kActions.size()) || device == InputDevice::Touch) return "";
  if (device == InputDevice::Gamepad) return kPadNames[static_cast<size_t>(slot)];
  return GameSettings::KeyName(GameSettings::Binding(kActions[static_cast<size_t>(slot)]));
}

void ButtonPrompts::Update() {
  // A mouse standing in for a finger counts as touch, unless a gamepad was the last device used.
  const InputDevice device = Input::MouseAsTouch() && Input::LastDevice() != InputDevice::Gamepad
                                 ? InputDevice::Touch
                                 : Input::LastDevice();
  // Labels are rewritten only when the bindings' version or the device changes, so a label put
  // into Prompts later stays as it is until then.
  if (shownVersion_ == GameSettings::Version() && shownDevice_ == static_cast<int>(device)) return;
  shownVersion_ = GameSettings::Version();
  shownDevice_ = static_cast<int>(device);
  for (size_t i = 0; i < Prompts.size() && i < kActions.size(); ++i) {
    Text* label = Prompts[i].Get();
    if (!label) continue;
    const std::string text = PromptFor(static_cast<int>(i), device);
    label->SetText(text);
    Transform* parent = label->GetTransform().Parent();
    if (!parent) continue;
    GameObject& badge = parent->GetGameObject();
    // The label sits under its badge, so hiding the badge hides both.
    badge.SetActive(!text.empty());
    if (Image* img = badge.GetComponent<Image>()) {
      img->color = device == InputDevice::Gamepad ? kPadColours[i] : kKeyColour;
    }
    // Wide enough for "Right Shift", round for a single letter.
    if (RectTransform* r = badge.GetComponent<RectTransform>()) {
      const float h = r->sizeDelta.y;
      // The height is the least width. At font size 20, eleven characters need 20 * 0.62 * 11 + 18
      // = 154.4, while one needs 30.4, so a badge 40 high stays 40 wide.
      r->sizeDelta.x = std::max(h, label->fontSize * 0.62f * static_cast<float>(text.size()) + 18.0f);
    }
  }
}

void ButtonPrompts::Reflect(TypeBuilder<ButtonPrompts>& t) { t.Field("Prompts", &ButtonPrompts::Prompts); }

BC_REGISTER(ButtonPrompts)
