// levelselection: unlocked buttons and their run-time click handlers.
#include "shell/levelselection.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "shell/PrefKeys.h"
#include "shell/loading.h"

using namespace engine;

// Opens the level buttons up to the stored unlock level and starts a level on a click. Start locks
// each button first and then unlocks the range, after which AssignListeners gives every present
// button, locked or not, a handler with its own index. SelectLevel stores that index before it
// asks for the scene, so the choice is in place when the new scene starts.
void levelselection::Start() {
  const int unlocked = PrefKeys::Read(PrefKeys::UnlockLevel);
  for (const Ref<Button>& b : buttons) {
    if (Button* button = b.Get()) button->SetInteractable(false);
  }
  // With 5 buttons an unlock level of 9 gives 4. The size is cast to int first, so an empty list
  // gives -1 and the loop does not run.
  const int last = std::min(unlocked, static_cast<int>(buttons.size()) - 1);
  for (int k = 0; k <= last; ++k) {
    if (Button* button = buttons[static_cast<size_t>(k)].Get()) button->SetInteractable(true);
  }
  AssignListeners();
}

void levelselection::AssignListeners() {
  for (size_t k = 0; k < buttons.size(); ++k) {
    Button* button = buttons[k].Get();
    if (!button) continue;
    // Clearing first keeps a repeated call from starting the level twice per click.
    button->onClick.RemoveAllListeners();
    const int index = static_cast<int>(k);
    button->onClick.AddListener(this, [this, index] { SelectLevel(index); });
  }
}

void levelselection::SelectLevel(int index) {
  PrefKeys::Write(PrefKeys::Activity, index);
  if (loading* l = loading::instance()) l->StartCoroutine(l->Loader("GamePlay"));
  Log::Debug(std::to_string(index));
}

void levelselection::Reflect(TypeBuilder<levelselection>& t) {
  t.Field("buttons", &levelselection::buttons).Operation("SelectLevel", &levelselection::SelectLevel);
}

BC_REGISTER(levelselection)
