// The mixer: the blade turns from Mix to Stop; stopping shows the progress panel and confetti, then
// the transition object that leads to the table.
#pragma once

#include "pizza/TransitionHandler.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

class MixerHandler : public engine::Behaviour {
  ENGINE_TYPE(MixerHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> grinder;
  engine::Ref<TransitionHandler> transitionHandler;
  engine::Ref<engine::ParticleSystem> mixerParticle;
  engine::Ref<engine::ParticleSystem> flourPartilce;
  // Local Euler target of one turn of the blade, and its seconds.
  engine::Vector3 rotateDirection{0, 360, 0};
  float rotateDuration = 0.5f;
  engine::SceneEvent OnComplete;
  engine::Ref<engine::GameObject> confetti;
  engine::Ref<engine::GameObject> progressPanel;
  engine::Ref<engine::GameObject> progressText;

  void StartGrinder();
  void StopMixer();
  void ShowProgress(int state);
  void ShowTransition();

  static void Reflect(engine::TypeBuilder<MixerHandler>& t);
};
