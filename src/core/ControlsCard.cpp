// ControlsCard: the controls, written for the input in use.
#include "core/ControlsCard.h"

#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/input/Input.h"
#include "shell/GameSettings.h"
#include "shell/PrefKeys.h"

using namespace engine;

void ControlsCard::Reflect(TypeBuilder<ControlsCard>& t) {
  t.Field("Card", &ControlsCard::Card)
      .Field("Body", &ControlsCard::Body)
      .Field("OnlyOnFirstPlay", &ControlsCard::OnlyOnFirstPlay)
      .Field("ShowSeconds", &ControlsCard::ShowSeconds)
      .Field("DesktopText", &ControlsCard::DesktopText)
      .Field("GamepadText", &ControlsCard::GamepadText)
      .Field("TouchText", &ControlsCard::TouchText)
      .Operation("Dismiss", &ControlsCard::Dismiss);
}

namespace {
// Walking, use, place, flip, throw and pause take their names from the bindings; the Shift and
// right mouse lines are fixed text.
std::string BoundKeysText() {
  using Act = GameSettings::Action;
  auto k = [](Act a) { return GameSettings::KeyName(GameSettings::Binding(a)); };
  return k(Act::Forward) + " " + k(Act::Left) + " " + k(Act::Back) + " " + k(Act::Right) + "  walk\n" +
         "Shift  run\n"
         "Hold right mouse  look\n" +
         k(Act::Use) + "  use      " + k(Act::Place) + "  place\n" + k(Act::Flip) + "  flip       " + k(Act::Throw) +
         "  throw\n" + k(Act::Pause) + "  pause";
}

// One changed binding is enough for false. The loop relies on the actions being numbered from 0
// without gaps, with Count last.
bool DefaultKeys() {
  for (int i = 0; i < static_cast<int>(GameSettings::Action::Count); ++i) {
    const auto a = static_cast<GameSettings::Action>(i);
    if (GameSettings::Binding(a) != GameSettings::DefaultBinding(a)) return false;
  }
  return true;
}
}  // namespace

// A gamepad wins over touch, and touch over the keyboard. DesktopText can be edited in the scene
// data but names fixed keys, so it is used only while the bindings are the defaults.
std::string ControlsCard::CurrentText() const {
  if (Input::LastDevice() == InputDevice::Gamepad) return GamepadText;
  if (Input::MouseAsTouch() || Input::TouchCount() > 0) return TouchText;
  return DefaultKeys() ? DesktopText : BoundKeysText();
}

void ControlsCard::Update() {
  // A cut-scene or a conversation has the screen: the card steps aside meanwhile, and its time
  // keeps running, so it comes back only if it still has some left.
  if (PanelGroup* g = hideGroup_.Get()) {
    const UIManager* ui = UIManager::Instance();
    // Only the alpha changes, so the card stays active. With no UIManager it is fully visible.
    g->SetAlpha(ui && ui->isFocus ? 0.0f : 1.0f);
  }
  std::string now = CurrentText();
  // The text is worked out every frame, but the label is touched only when it differs, for
  // instance after a rebinding or a change of device.
  if (now == shown_) return;
  shown_ = std::move(now);
  if (Text* body = Body.Get()) body->SetText(shown_);
}

void ControlsCard::Start() {
  shown_ = CurrentText();
  if (Text* body = Body.Get()) body->SetText(shown_);
  // A copy that is not for the first play stops here: hideGroup_ stays unset, so Update never
  // fades it, and no timer runs.
  if (!OnlyOnFirstPlay) return;
  GameObject* card = Card ? Card.Get() : &GetGameObject();
  // Until the first day is finished, every start of a day reminds the player.
  const bool firstPlay = PrefKeys::Read(PrefKeys::UnlockLevel) == 0;
  card->SetActive(firstPlay);
  if (!firstPlay) return;
  PanelGroup* group = card->GetComponent<PanelGroup>();
  // The fade needs a PanelGroup, so one is added when the card has none.
  hideGroup_ = Ref<PanelGroup>(group ? group : card->AddComponent<PanelGroup>());
  StartCoroutine(HideAfter(ShowSeconds));
}

Routine ControlsCard::HideAfter(float seconds) {
  // Real time, so the countdown also runs while the game's time is stopped.
  co_await WaitForSecondsRealtime(seconds);
  Dismiss();
}

void ControlsCard::Dismiss() {
  // An early dismissal does not cancel the timer here; switching off a card that is already off
  // changes nothing.
  if (GameObject* card = Card ? Card.Get() : &GetGameObject()) card->SetActive(false);
}

BC_REGISTER(ControlsCard)
