// RelaxedDayNote: remembers relaxed play and shows the note.
#include "core/RelaxedDayNote.h"

#include "platform/core/Registrar.h"
#include "shell/GameSettings.h"

using namespace engine;

void RelaxedDayNote::Start() { relaxed_ = GameSettings::Relaxed(); }

void RelaxedDayNote::Update() {
  // Runs on a frozen game too, so a switch flipped in the pause window counts.
  relaxed_ = relaxed_ || GameSettings::Relaxed();
  if (GameObject* n = Note.Get(); n && n->ActiveSelf() != relaxed_) n->SetActive(relaxed_);
}

void RelaxedDayNote::Reflect(TypeBuilder<RelaxedDayNote>& t) { t.Field("Note", &RelaxedDayNote::Note); }

BC_REGISTER(RelaxedDayNote)
