// The audio carrier: the first one survives every scene change with what it plays (the menu
// music); copies brought in by re-entering a scene remove themselves.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class KeepAudioAlive : public engine::Behaviour {
  ENGINE_TYPE(KeepAudioAlive, engine::Behaviour)

 public:
  static KeepAudioAlive* Instance() { return instance_.Get(); }
  std::shared_ptr<engine::AudioClip> btnclip;

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<KeepAudioAlive>& t) { t.Field("btnclip", &KeepAudioAlive::btnclip); }

 private:
  static inline engine::Ref<KeepAudioAlive> instance_;
};
