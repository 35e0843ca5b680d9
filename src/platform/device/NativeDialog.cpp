// NativeDialog: recorded dialogs, answered by a test or the player, or SDL message boxes.
#include "platform/device/NativeDialog.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace engine {
namespace {
// Shows three kinds of dialog and reports their answers through listener lists. Each Show call
// records the dialog as shown and open; in interactive mode it then blocks on an SDL box and
// passes the pressed button to the matching Answer method. Otherwise the dialog stays open until
// someone calls that method. Both ways thus share one path that closes the dialog and notifies
// listeners.
struct DialogState {
  std::vector<ShownDialog> shown;
  std::vector<ShownDialog> open;
  bool interactive = false;
  RuntimeListeners<RateDialogResult> rate;
  RuntimeListeners<DialogResult> dialog;
  RuntimeListeners<MessageResult> message;
};
DialogState& S() {
  static DialogState s;
  return s;
}

// Index of the button pressed in an SDL box, or -1 when it could not be shown.
int AskSdl(const ShownDialog& d, const std::vector<std::string>& buttons) {
  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Return picks the first button and Escape the last, so callers put the main choice first and
    // the way out last. A single button gets both keys.
    Uint32 flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, d.title.c_str(), d.message.c_str(),
                               static_cast<int>(data.size()), data.data(), nullptr};
  // Starts at -1, so a box that reports no button leaves the dialog open and unanswered.
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    Log::Warning(std::string("NativeDialog: cannot show a message box: ") + SDL_GetError());
    return -1;
  }
  return pressed;
}

void Open(ShownDialog d) {
  // Copied into the history first, then moved into the open list; the other order would record an
  // emptied dialog.
  S().shown.push_back(d);
  S().open.push_back(std::move(d));
}

// Takes the newest open dialog of the given kind, even if one of another kind was opened after it.
bool TakeOpen(ShownDialog::Kind kind, ShownDialog& out) {
  auto& open = S().open;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->kind == kind) {
      out = *it;
      // erase needs a forward iterator, and the base of a reverse iterator lies one element past
      // it. For the last of three entries, base() is the end, while next(it).base() is index 2,
      // the entry itself.
      open.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}
}  // namespace

RuntimeListeners<RateDialogResult>& NativeDialog::onRateComplete() { return S().rate; }
RuntimeListeners<DialogResult>& NativeDialog::onDialogComplete() { return S().dialog; }
RuntimeListeners<MessageResult>& NativeDialog::onMessageComplete() { return S().message; }
const std::vector<ShownDialog>& NativeDialog::Shown() { return S().shown; }
int NativeDialog::OpenCount() { return static_cast<int>(S().open.size()); }
// Open dialogs are dropped without notifying anyone; listeners and the interactive setting remain.
void NativeDialog::Clear() {
  S().shown.clear();
  S().open.clear();
}
void NativeDialog::SetInteractive(bool interactive) { S().interactive = interactive; }

void NativeDialog::ShowRateDialog(const std::string& title, const std::string& message, const std::string& storeLink) {
  ShownDialog d{ShownDialog::Kind::Rate, title, message, storeLink, ""};
  Open(d);
  if (!S().interactive) return;
  // The button order must match the mapping below: 0 is Rate, 1 is Remind, 2 is Declined.
  const int pressed = AskSdl(d, {"Rate", "Later", "No, thanks"});
  if (pressed >= 0) AnswerRate(pressed == 0 ? RateDialogResult::Rate : pressed == 1 ? RateDialogResult::Remind : RateDialogResult::Declined);
}

void NativeDialog::ShowDialog(const std::string& title, const std::string& message) {
  ShownDialog d{ShownDialog::Kind::YesNo, title, message, "", ""};
  Open(d);
  if (!S().interactive) return;
  const int pressed = AskSdl(d, {"Yes", "No"});
  if (pressed >= 0) AnswerDialog(pressed == 0 ? DialogResult::Yes : DialogResult::No);
}

void NativeDialog::ShowMessageBox(const std::string& title, const std::string& message, const std::string& button) {
  ShownDialog d{ShownDialog::Kind::Message, title, message, "", button};
  Open(d);
  if (!S().interactive) return;
  if (AskSdl(d, {button}) >= 0) AnswerMessage();
}

bool NativeDialog::AnswerRate(RateDialogResult result) {
  ShownDialog d;
  // The dialog leaves the open list before listeners run, so a listener may show another one
  // without it being taken for this one. The store link is opened before they are notified.
  if (!TakeOpen(ShownDialog::Kind::Rate, d)) return false;
  if (result == RateDialogResult::Rate && !d.link.empty()) Application::OpenURL(d.link);
  S().rate.Invoke(result);
  return true;
}

bool NativeDialog::AnswerDialog(DialogResult result) {
  ShownDialog d;
  if (!TakeOpen(ShownDialog::Kind::YesNo, d)) return false;
  S().dialog.Invoke(result);
  return true;
}

bool NativeDialog::AnswerMessage() {
  // With no message box open, listeners are not called and the result is false.
  ShownDialog d;
  if (!TakeOpen(ShownDialog::Kind::Message, d)) return false;
  S().message.Invoke(MessageResult::Ok);
  return true;
}

}  // namespace engine
