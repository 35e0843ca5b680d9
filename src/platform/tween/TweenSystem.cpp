// The tween pass, slot bookkeeping for handles, and the id and target controls.
#include "platform/tween/TweenSystem.h"

#include "platform/core/World.h"
#include "platform/tween/TweenCore.h"

#include <algorithm>

namespace engine {

using tween_detail::TweenCore;

// Steps live tweens once per pass and keeps two records of them: slots_ owns the cores and lets
// handles look them up, while active_ lists the ones the pass drives. Add enters a core in both.
// Killed cores stay in place until Compact drops them from active_ and frees their slots, children
// first. The controls visit tweens through ForEachTop, and the killing and completing ones end
// with Compact, which puts itself off while a pass is running.
TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Get() { return World::Current().GetSystem<TweenSystem>(); }

Tween TweenSystem::Add(std::unique_ptr<TweenCore> core) {
  // Taken before the move into the pool, which leaves core empty.
  TweenCore* raw = core.get();
  raw->system = this;
  const auto key = slots_.Insert(std::move(core));
  raw->slot = key.index;
  raw->generation = key.generation;
  active_.push_back(raw);
  return Tween::FromCore(*raw);
}

TweenCore* TweenSystem::Resolve(uint32_t slot, uint32_t generation) const {
  return slots_.Get(slot, generation);
}

void TweenSystem::OnAfterUpdate() {
  const TimeState& time = World::Current().GetTime();
  const float scaled = time.deltaTime;
  const float unscaled = time.unscaledDeltaTime;
  updating_ = true;
  // Tweens made during the pass (in callbacks) wait for the next one.
  const size_t n = active_.size();
  // Goes by index because a callback that adds a tween can make active_ reallocate. The first n
  // entries stay in place, since Compact does nothing while updating_ is set.
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = active_[i];
    if (t->killed || t->parent) continue;
    t->Advance(t->unscaled ? unscaled : scaled);
  }
  updating_ = false;
  Compact();
}

void TweenSystem::Compact() {
  // During a pass dirty_ stays set, so the work is done by the call that ends OnAfterUpdate.
  if (!dirty_ || updating_) return;
  dirty_ = false;
  std::vector<TweenCore*> dead;
  size_t w = 0;
  // Slides the survivors down in creation order. Tweens that have gained a parent leave the list
  // too, but are not freed. With A killed, B live, C held by a sequence and D live, active_
  // becomes B, D and only A is freed.
  for (TweenCore* t : active_) {
    if (t->killed && !t->parent) {
      dead.push_back(t);
    } else if (!t->parent) {
      active_[w++] = t;
    }
  }
  active_.resize(w);
  for (TweenCore* t : dead) Free(*t);
}

void TweenSystem::Free(TweenCore& core) {
  std::vector<TweenCore*> children;
  // Collected first, so the parent's child list is not being walked while its entries are
  // released.
  core.ForEachChild([&children](TweenCore& c) { children.push_back(&c); });
  for (TweenCore* c : children) Free(*c);
  if (slots_.Holds(core.slot, &core)) slots_.Release(core.slot);
}

template <class F>
int TweenSystem::ForEachTop(F&& f) const {
  // A copy: controls fire callbacks, and callbacks may start or kill tweens.
  const std::vector<TweenCore*> list = active_;
  int count = 0;
  for (TweenCore* t : list) {
    if (t->killed || t->parent) continue;
    // Only tweens for which f returns true are counted.
    if (f(*t)) ++count;
  }
  return count;
}

int TweenSystem::Kill(const std::string& id, bool complete) {
  const int n = ForEachTop([&](TweenCore& t) {
    if (t.id != id) return false;
    t.Kill(complete);
    return true;
  });
  Compact();
  return n;
}

namespace {
bool Matches(const TweenCore& t, const void* target) {
  // A null target matches nothing, so tweens without a target are not caught by accident. The
  // owner test is what lets a game object reach tweens on its components.
  return target && (t.target.Key() == target || t.target.OwnerKey() == target);
}
}  // namespace

int TweenSystem::KillTweensOf(const void* target, bool complete) {
  if (!target) return 0;
  int n = ForEachTop([&](TweenCore& t) {
    if (!Matches(t, target)) return false;
    t.Kill(complete);
    return true;
  });
  // Tweens inside sequences stop writing; their sequence carries on without them.
  for (size_t i = 1; i < slots_.Size(); ++i) {
    TweenCore* t = slots_.At(i);
    if (t && t->parent && !t->killed && Matches(*t, target)) {
      // Held tweens are killed without completing, whatever the caller passed in complete.
      t->Kill(false);
      ++n;
    }
  }
  Compact();
  return n;
}

int TweenSystem::KillAll(bool complete) {
  const int n = ForEachTop([&](TweenCore& t) {
    t.Kill(complete);
    return true;
  });
  Compact();
  return n;
}

int TweenSystem::Complete(const std::string& id) {
  const int n = ForEachTop([&](TweenCore& t) {
    if (t.id != id) return false;
    t.Complete();
    return true;
  });
  Compact();
  return n;
}

int TweenSystem::Restart(const std::string& id, bool includeDelay) {
  return ForEachTop([&](TweenCore& t) {
    if (t.id != id) return false;
    t.Restart(includeDelay);
    return true;
  });
}

int TweenSystem::Rewind(const std::string& id) {
  // Latest first, so where several tweens touch one value the earliest start wins.
  std::vector<TweenCore*> list;
  ForEachTop([&](TweenCore& t) {
    // The lambda returns false for every tween because the result comes from the list's size
    // instead.
    if (t.id == id) list.push_back(&t);
    return false;
  });
  // If A moved a value from 0 to 5 and B then from 5 to 9, B puts back 5 first and A then puts
  // back 0.
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->Rewind();
  return static_cast<int>(list.size());
}

int TweenSystem::Play(const std::string& id) {
  return ForEachTop([&](TweenCore& t) {
    if (t.id != id) return false;
    t.Play();
    return true;
  });
}

int TweenSystem::Pause(const std::string& id) {
  return ForEachTop([&](TweenCore& t) {
    if (t.id != id) return false;
    t.Pause();
    return true;
  });
}

std::vector<Tween> TweenSystem::TweensById(const std::string& id) const {
  std::vector<Tween> out;
  for (TweenCore* t : active_) {
    if (!t->killed && !t->parent && t->id == id) out.push_back(Tween::FromCore(*t));
  }
  return out;
}

std::vector<Tween> TweenSystem::TweensOf(const void* target) const {
  std::vector<Tween> out;
  for (TweenCore* t : active_) {
    if (!t->killed && !t->parent && Matches(*t, target) && t->TargetAlive())
      out.push_back(Tween::FromCore(*t));
  }
  return out;
}

bool TweenSystem::IsTweening(const void* target) const { return !TweensOf(target).empty(); }

int TweenSystem::PlayingCount() const {
  int n = 0;
  for (const TweenCore* t : active_) {
    if (!t->killed && !t->parent && !t->paused && !t->complete && t->TargetAlive()) ++n;
  }
  return n;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (const TweenCore* t : active_) {
    if (!t->killed && !t->parent && t->TargetAlive()) ++n;
  }
  return n;
}

}  // namespace engine
