// One foot of a walking character: tells its steps manager when it touches the ground, and plays
// the footstep sound in 2D or 3D.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class StepsManager;

enum class SoundType { TwoDimensionSound = 0, ThreeDimensionSound = 1 };

class StepTrigger : public engine::Behaviour {
  ENGINE_TYPE(StepTrigger, engine::Behaviour)

 public:
  SoundType m_SoundType = SoundType::TwoDimensionSound;
  engine::Ref<StepsManager> _StepsManager;
  engine::Ref<engine::AudioSource> StepAudio;
  float Wait = 0.2f;
  bool hastrack = false;
  bool waitrack = false;

  bool HasTrack() const { return hastrack; }
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<StepTrigger>& t);
};
