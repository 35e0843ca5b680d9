// Footsteps: the step interval, ground and water rays, emitters and sounds.
#include "core/StepsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

using namespace engine;

void StepsManager::Reflect(TypeBuilder<StepsManager>& t) {
  t.Field("Tracks", &StepsManager::Tracks)
      .Field("Dust", &StepsManager::Dust)
      .Field("WaterSplash", &StepsManager::WaterSplash)
      .Field("StepsVolume", &StepsManager::StepsVolume)
      .Field("waitforNextStep", &StepsManager::waitforNextStep)
      .Field("DustParticles", &StepsManager::DustParticles)
      .Field("GroundLayer", &StepsManager::GroundLayer)
      .Field("WaterMask", &StepsManager::WaterMask)
      .Field("Scale", &StepsManager::Scale)
      .Field("clips", &StepsManager::clips)
      .Field("WaterClips", &StepsManager::WaterClips)
      .Field("trackOffset", &StepsManager::trackOffset)
      .Field("active", &StepsManager::active)
      .Operation("EnableSteps", &StepsManager::EnableSteps);
}

// waitrack is the gate that EnterStep tests. It belongs to the manager and not to a foot, so one
// foot's step holds back the other foot as well.
Routine StepsManager::WaitForStep(float seconds) {
  waitrack = true;
  co_await WaitForSeconds(seconds);
  waitrack = false;
}

// Returns the emitter to use, or null when none is assigned. The reference passed in is changed to
// point at the copy, so while that copy stays active later steps get it back at the first test
// instead of making another.
ParticleSystem* StepsManager::LiveCopy(Ref<ParticleSystem>& emitter, bool rescale) {
  ParticleSystem* e = emitter.Get();
  if (!e || e->GetGameObject().ActiveInHierarchy()) return e;
  // A template: make a live copy under the character, keeping its local placement.
  GameObject& templ = e->GetGameObject();
  // Taken from the template because the copy gets this character as its parent, and the same local
  // values are then set again under it.
  const Vector3 localPos = templ.GetTransform().LocalPosition();
  const Quaternion localRot = templ.GetTransform().LocalRotation();
  GameObject* copy = World::Current().Instantiate(templ, &GetTransform());
  copy->SetActive(true);
  copy->GetTransform().SetLocalPosition(localPos);
  copy->GetTransform().SetLocalRotation(localRot);
  if (rescale) copy->GetTransform().SetLocalScale(Scale);
  emitter = Ref<ParticleSystem>(copy->GetComponent<ParticleSystem>());
  return emitter.Get();
}

// A step that gets past the gate starts a new interval even if it ends up making no effect. With a
// wait of 0.2, a contact 0.1 s after the last accepted one is dropped entirely.
void StepsManager::EnterStep(StepTrigger& foot, float wait) {
  if (waitrack) return;
  waitforNextStep = wait;
  StartCoroutine(WaitForStep(wait));
  ParticleSystem* tracks = LiveCopy(Tracks, true);
  if (tracks) {
    // A mark is left behind on the ground: it stays where it was made and lies along the surface,
    // whatever the emitter was set up for.
    tracks->simulationSpace = ParticleSpace::World;
    tracks->renderAlignment = ParticleAlignment::World;
    tracks->gravityModifier = 0;
  }
  ParticleSystem* dust = LiveCopy(Dust, true);
  ParticleSystem* splash = LiveCopy(WaterSplash, false);
  // Tested only after the copies exist, so they are made even while steps are switched off. On a
  // fresh contact hastrack is still false, as StepTrigger sets it after this call.
  if (!active || foot.hastrack) return;

  const Vector3 footPos = foot.GetTransform().Position();
  // Down is taken from the character's own up axis, so the rays tilt with it.
  const Vector3 down = -GetTransform().Up();
  const std::vector<std::shared_ptr<AudioClip>>* sounds = nullptr;
  // Ground wins: the water ray is cast only when no ground lies within 1 unit of the foot.
  if (auto hit = Physics::Raycast(footPos, down, 1.0f, GroundLayer)) {
    // Height comes from the hit and the rest from the foot. The offset lifts the mark off the
    // surface: a hit at height 2 gives 2.0085 with the default.
    const Vector3 place(footPos.x, hit->point.y + trackOffset, footPos.z);
    const Vector3 back = -foot.GetTransform().Forward();
    // The shortest turn that brings the foot's backward direction onto the surface normal.
    // Multiplied in front of the foot's rotation, it tilts the mark to the slope while still
    // following how the foot was turned. glm::rotation needs unit vectors, hence the normalizing.
    const Quaternion onSurface = glm::rotation(glm::normalize(back), glm::normalize(hit->normal));
    const Quaternion rotation = onSurface * foot.GetTransform().Rotation();
    if (tracks) {
      ParticleEmitParams mark;
      mark.position = place;
      mark.rotation3D = math::ToEuler(rotation);
      mark.velocity = Vector3(0);
      tracks->Emit(mark, 1);
    }
    if (dust) {
      dust->GetTransform().SetPositionAndRotation(place, rotation);
      dust->GetTransform().Rotate({-90, 0, 0}, Space::Self);
      dust->Emit(DustParticles);
    }
    sounds = &clips;
  } else if (auto water = Physics::Raycast(footPos, down, 1.0f, WaterMask)) {
    if (splash) {
      splash->GetTransform().SetPosition({footPos.x, water->point.y + trackOffset, footPos.z});
      splash->Emit(DustParticles);
    }
    sounds = &WaterClips;
  } else {
    return;
  }
  AudioSource* audio = foot.StepAudio.Get();
  if (audio && sounds && !sounds->empty()) {
    audio->clip = (*sounds)[static_cast<size_t>(Random::Range(0, static_cast<int>(sounds->size())))];
    audio->Play();
  }
}

BC_REGISTER(StepsManager)
