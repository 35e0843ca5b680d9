// The platform's own dialogs: the rate dialog (title, message, store link), a yes/no dialog and a
// message box with one button. Each reports the button that closed it through its completion list.
// Headless and offscreen runs only record what was shown (tests and the automated player answer);
// a windowed run shows an SDL message box and reports the answer as soon as it is closed.
#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneEvent.h"

namespace engine {

enum class RateDialogResult { Rate, Remind, Declined };
enum class DialogResult { Yes, No };
enum class MessageResult { Ok };

struct ShownDialog {
  enum class Kind { Rate, YesNo, Message } kind;
  std::string title;
  std::string message;
  std::string link;    // rate dialog: the store page "Rate" opens
  std::string button;  // message box: its one button
};

class NativeDialog {
 public:
  static void ShowRateDialog(const std::string& title, const std::string& message, const std::string& storeLink);
  static void ShowDialog(const std::string& title, const std::string& message);
  static void ShowMessageBox(const std::string& title, const std::string& message, const std::string& button);

  // Completion notifications, on the main thread.
  static RuntimeListeners<RateDialogResult>& onRateComplete();
  static RuntimeListeners<DialogResult>& onDialogComplete();
  static RuntimeListeners<MessageResult>& onMessageComplete();

  // Closes the dialog on top of the recorded ones with a button (a "Rate" opens the store link).
  // False when none is open.
  static bool AnswerRate(RateDialogResult result);
  static bool AnswerDialog(DialogResult result);
  static bool AnswerMessage();

  // Every dialog shown since start or the last Clear, and the ones still open.
  static const std::vector<ShownDialog>& Shown();
  static int OpenCount();
  static void Clear();

  // Windowed runs show real message boxes (they wait for the player).
  static void SetInteractive(bool interactive);
};

}  // namespace engine
