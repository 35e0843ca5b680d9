// Internal to the world: the running routines of every behaviour. Routines resume in the order they
// were started; a handle or an owner finds its routines through a table, never by a search of them all.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  // Frees every coroutine frame without resuming it.
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine to its first wait; the handle stays valid (reads as not running) once it ends.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  // A routine stopped from inside itself ends when it next suspends.
  void Stop(RoutineHandle handle);
  void StopAllOf(const Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const;
  // Resumes every routine whose wait is over (those started during the pass wait for the next one),
  // ends those whose owner is gone, and forgets the ended ones.
  void Tick(const TimeState& time);
  // Frees every frame at once (world teardown: no hooks run any more).
  void DestroyAll();

 private:
  struct Entry {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    uint64_t ownerKey = 0;
    std::coroutine_handle<> handle;
    RoutineWait wait;
    bool running = false;
    bool stopped = false;
    bool dead = false;
  };
  static uint64_t KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
  // Ends the entry now, or when it next suspends if it is the one running.
  static void End(Entry& e);
  // After a resume: frees the frame of a routine that ran to its end or was stopped meanwhile.
  static void EndIfFinished(Entry& e);
  void Forget(const Entry& e);

  std::vector<std::unique_ptr<Entry>> entries_;  // in start order
  std::unordered_map<uint64_t, Entry*> byId_;
  std::unordered_map<uint64_t, std::vector<Entry*>> byOwner_;  // by the owner's object id
  uint64_t nextId_ = 1;
};

}  // namespace engine
