// The per-frame and per-physics-step passes of the world's animators.
#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {

// Advances the world's registered animators, held as plain pointers that this list does not own.
// OnAfterUpdate and OnFixedStep both go through Run, which splits the list by update mode so that
// an animator moves in one of the two passes. Destroyed objects come off the list through
// OnObjectDestroyed.
AnimatorSystem& AnimatorSystem::Current() { return World::Current().GetSystem<AnimatorSystem>(); }

void AnimatorSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimatorSystem::OnObjectDestroyed(Object& object) {
  if (auto* a = dynamic_cast<Animator*>(&object)) Remove(a);
}

void AnimatorSystem::Run(bool physics, float step) {
  // Handles, not pointers: an event or a root-motion handler may destroy or disable animators.
  std::vector<Ref<Animator>> list(animators_.begin(), animators_.end());
  for (const Ref<Animator>& ref : list) {
    Animator* a = ref.Get();
    // Tested on each animator's own turn, as an earlier Advance in this pass can change the
    // answer. An animator added meanwhile is not in the copy and waits for the next pass.
    if (!a || !a->IsActiveAndEnabled()) continue;
    const bool wantsPhysics = a->updateMode == AnimatorUpdateMode::AnimatePhysics;
    if (wantsPhysics != physics) continue;
    float dt = step;
    // The step argument counts for physics alone; the frame pass gives 0 and picks a clock per
    // animator.
    if (!physics) dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    a->Advance(dt);
  }
}

void AnimatorSystem::OnAfterUpdate() { Run(false, 0); }
void AnimatorSystem::OnFixedStep(float step) { Run(true, step); }

namespace {
const Registrar kAnimatorSystem(+[] { World::AddDefaultSystem([](World& w) { w.GetSystem<AnimatorSystem>(); }); });
}  // namespace

}  // namespace engine
