// ControlsCard: the controls, written for the input in use.
#include "core/ControlsCard.h"

#include "platform/core/Registrar.h"
#include "platform/input/Input.h"
#include "shell/PrefKeys.h"

using namespace engine;

void ControlsCard::Reflect(TypeBuilder<ControlsCard>& t) {
  t.Field("Card", &ControlsCard::Card)
      .Field("Body", &ControlsCard::Body)
      .Field("OnlyOnFirstPlay", &ControlsCard::OnlyOnFirstPlay)
      .Field("ShowSeconds", &ControlsCard::ShowSeconds)
      .Field("DesktopText", &ControlsCard::DesktopText)
      .Field("TouchText", &ControlsCard::TouchText)
      .Operation("Dismiss", &ControlsCard::Dismiss);
}

const std::string& ControlsCard::CurrentText() const {
  return Input::MouseAsTouch() || Input::TouchCount() > 0 ? TouchText : DesktopText;
}

void ControlsCard::Start() {
  if (Text* body = Body.Get()) body->SetText(CurrentText());
  if (!OnlyOnFirstPlay) return;
  GameObject* card = Card ? Card.Get() : &GetGameObject();
  // Until the first day is finished, every start of a day reminds the player.
  const bool firstPlay = PrefKeys::Read(PrefKeys::UnlockLevel) == 0;
  card->SetActive(firstPlay);
  if (firstPlay) StartCoroutine(HideAfter(ShowSeconds));
}

Routine ControlsCard::HideAfter(float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  Dismiss();
}

void ControlsCard::Dismiss() {
  if (GameObject* card = Card ? Card.Get() : &GetGameObject()) card->SetActive(false);
}

BC_REGISTER(ControlsCard)
