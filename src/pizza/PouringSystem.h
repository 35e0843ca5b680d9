// One ingredient container of the pizza task: it comes into view, becomes draggable, is dragged onto
// its drop zone, tilts, pours for a few seconds, tilts back and leaves. The flour bag, water jug
// and oil bottle change single steps.
#pragma once

#include <memory>

#include "pizza/DragObject.h"
#include "pizza/Dropper.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/ParticleSystem.h"

class FlourMakingTaskHandler;

class PouringSystem : public engine::Behaviour {
  ENGINE_TYPE(PouringSystem, engine::Behaviour)

 public:
  engine::Ref<engine::ParticleSystem> pouringParticle;
  engine::Ref<engine::ParticleSystem> dustParticle;
  engine::Ref<engine::ParticleSystem> progressParticle;
  engine::Ref<FlourMakingTaskHandler> flourMakingTaskHandler;
  engine::Ref<DragObject> dragObject;
  float pourDuration = 3;
  float exitDuration = 1;
  float InDuration = 1;
  engine::Vector3 exitOffset{0, 5, 0};
  bool isPouring = false;
  bool IsSalt = false;
  engine::Vector3 originalPosition{0, 0, 0};
  engine::Vector3 rotateDirection{0, 0, 0};
  engine::Vector3 indirection{0, 0, 0};
  std::shared_ptr<engine::AudioClip> pourSound;
  engine::Ref<Tov::Dropper> dropper;
  engine::SceneEvent OnStart;
  engine::SceneEvent OnComplete;

  void Start() override;
  virtual void StartPouring();
  virtual void StopPouring();
  virtual void MoveBottleOut();
  virtual void DeactivateBottle();
  virtual void StartRotation();
  void Rotate();
  void Rotatebottle();

  static void Reflect(engine::TypeBuilder<PouringSystem>& t);

 protected:
  // Stops the pour's particles and the shared sound, then tilts to `euler` and calls MoveBottleOut.
  void EndPour(const engine::Vector3& euler);
};
