// Footstep effects of a walking character: a track mark, a puff of dust or a water splash and a
// random footstep sound, at most once per step interval. Each foot carries a StepTrigger.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"

class StepTrigger;

class StepsManager : public engine::Behaviour {
  ENGINE_TYPE(StepsManager, engine::Behaviour)

 public:
  engine::Ref<engine::ParticleSystem> Tracks;
  engine::Ref<engine::ParticleSystem> Dust;
  engine::Ref<engine::ParticleSystem> WaterSplash;
  float StepsVolume = 0.2f;
  float waitforNextStep = 0.2f;
  int DustParticles = 30;
  uint32_t GroundLayer = 1u;
  uint32_t WaterMask = 1u << 4;
  engine::Vector3 Scale{1, 1, 1};
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  std::vector<std::shared_ptr<engine::AudioClip>> WaterClips;
  float trackOffset = 0.0085f;
  bool waitrack = false;
  bool active = true;

  void EnterStep(StepTrigger& foot, float wait);
  engine::Routine WaitForStep(float seconds);
  void EnableSteps(bool value) { active = value; }

  static void Reflect(engine::TypeBuilder<StepsManager>& t);

 private:
  engine::ParticleSystem* LiveCopy(engine::Ref<engine::ParticleSystem>& emitter, bool rescale);
};

// StepTrigger and SoundType used to be declared here; code that reached them through this header
// still does.
#include "core/StepTrigger.h"
