// KeepAudioAlive: one carrier per run.
#include "shell/KeepAudioAlive.h"

#include "platform/core/Registrar.h"
#include "platform/core/World.h"

using namespace engine;

void KeepAudioAlive::Awake() {
  if (KeepAudioAlive* living = instance_.Get(); living && living != this) {
    // Switched off first so its sources fall silent in this very frame, then removed.
    GetGameObject().SetActive(false);
    World::Current().Destroy(&GetGameObject());
    return;
  }
  instance_ = Ref<KeepAudioAlive>(this);
}

void KeepAudioAlive::Start() {
  if (instance_.Get() == this) World::Current().DontDestroyOnLoad(GetGameObject());
}

BC_REGISTER(KeepAudioAlive)
