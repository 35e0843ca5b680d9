// The world's tween runner: owns every tween, advances them once a frame after Update, routines and
// delayed calls (scaled time, or real time for tweens that ask), and offers the world-wide
// controls by id and by target.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/SlotPool.h"
#include "platform/core/WorldSystem.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace tween_detail {
class TweenCore;
}

class TweenSystem final : public WorldSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // The current world's runner, made on first use.
  static TweenSystem& Get();

  // Tweens run before animators and other after-update systems with a higher order.
  int Order() const override { return 0; }
  void OnAfterUpdate() override;

  // Takes a new tween; it starts advancing in the next tween pass (this frame's, when made before it).
  Tween Add(std::unique_ptr<tween_detail::TweenCore> core);
  // The tween of a handle's slot, or null when the slot moved on.
  tween_detail::TweenCore* Resolve(uint32_t slot, uint32_t generation) const;
  // A killed tween leaves at the end of the pass (or the next one).
  void MarkDirty() { dirty_ = true; }

  // World-wide controls; each returns how many tweens it reached. Tweens held by a sequence are
  // reached through their sequence only, except by KillTweensOf, which stops them writing.
  int Kill(const std::string& id, bool complete = false);
  // Tweens whose target is `target`; for a game object also those on its components. The
  // address form names an asset target (a material's address).
  int KillTweensOf(const Object* target, bool complete = false) {
    return KillTweensOf(Key(target), complete);
  }
  int KillTweensOf(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const std::string& id);
  int Restart(const std::string& id, bool includeDelay = true);
  int Rewind(const std::string& id);
  int Play(const std::string& id);
  int Pause(const std::string& id);

  // Handles of the live top-level tweens with this id / on this target, in creation order.
  std::vector<Tween> TweensById(const std::string& id) const;
  std::vector<Tween> TweensOf(const Object* target) const { return TweensOf(Key(target)); }
  std::vector<Tween> TweensOf(const void* target) const;
  bool IsTweening(const Object* target) const { return IsTweening(Key(target)); }
  bool IsTweening(const void* target) const;
  // Top-level tweens that are active and not paused or complete (delays count as playing).
  int PlayingCount() const;
  // Top-level tweens not yet killed.
  int ActiveCount() const;

  // Scene objects are keyed by their Object address, whatever class the caller holds.
  static const void* Key(const Object* o) { return o; }

  // Seeds for shake tweens, so runs repeat exactly.
  uint32_t NextSeed() { return ++seed_; }

 private:
  template <class F>
  int ForEachTop(F&& f) const;
  void Compact();
  void Free(tween_detail::TweenCore& core);

  SlotPool<std::unique_ptr<tween_detail::TweenCore>> slots_;  // what Tween handles resolve through
  std::vector<tween_detail::TweenCore*> active_;  // top-level tweens in creation order
  bool dirty_ = false;
  bool updating_ = false;
  uint32_t seed_ = 0;
};

}  // namespace engine
