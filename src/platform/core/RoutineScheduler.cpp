// Starting, stopping and resuming routines.
#include "platform/core/RoutineScheduler.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace engine {

// Keeps started routines as heap entries and resumes each one when its wait is over. Start runs a
// routine up to its first wait, whose awaitable fills the entry's RoutineWait; Tick tests that
// wait and resumes the innermost suspended coroutine. Ending a routine destroys its frame and
// marks the entry dead, but the entry stays in the list and both indexes until Tick's closing
// sweep, so entry pointers hold while routines start and stop one another.
RoutineScheduler::~RoutineScheduler() { DestroyAll(); }

void RoutineScheduler::DestroyAll() {
  for (auto& e : entries_) {
    if (!e->dead && e->handle) e->handle.destroy();
  }
  entries_.clear();
  byId_.clear();
  byOwner_.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = Ref<Behaviour>(&owner);
  entry->ownerKey = KeyOf(owner.Id());
  entry->handle = h;
  h.promise().wait = &entry->wait;
  Entry* e = entry.get();
  // Indexed before the first resume, so code run by the routine can already find and stop it.
  entries_.push_back(std::move(entry));
  byId_[e->id] = e;
  byOwner_[e->ownerKey].push_back(e);
  const RoutineHandle handle{e->id};
  e->running = true;
  h.resume();
  e->running = false;
  EndIfFinished(*e);
  return handle;
}

void RoutineScheduler::End(Entry& e) {
  e.stopped = true;
  // A frame must not be destroyed while it executes. A routine that stops itself is only marked
  // here, and EndIfFinished destroys it once resume returns.
  if (!e.running) {
    e.handle.destroy();
    e.dead = true;
  }
}

void RoutineScheduler::EndIfFinished(Entry& e) {
  if (e.handle.done() || e.stopped) {
    e.handle.destroy();
    e.dead = true;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = byId_.find(handle.id);
  // An ended routine can still be indexed until the sweep; the dead check prevents a second
  // destroy.
  if (it != byId_.end() && !it->second->dead) End(*it->second);
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
  auto it = byOwner_.find(KeyOf(owner.Id()));
  if (it == byOwner_.end()) return;
  // A copy: a frame's destructors may start or stop routines.
  const std::vector<Entry*> list = it->second;
  for (Entry* e : list) {
    if (!e->dead && e->owner.Get() == &owner) End(*e);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  auto it = byId_.find(handle.id);
  return it != byId_.end() && !it->second->dead;
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->dead ? 0 : 1;
  return n;
}

void RoutineScheduler::Tick(const TimeState& time) {
  // Routines started during the loop lie beyond `n` and wait for the next Tick. Indexing also
  // survives the list growing.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (e->dead) continue;
    if (!e->owner) {
      e->handle.destroy();
      e->dead = true;
      continue;
    }
    RoutineWait& w = e->wait;
    bool due = false;
    // A wait set in frame 10 is first tested in frame 11, even for zero seconds.
    if (time.frameCount > w.frame) {
      switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
          due = true;
          break;
        case RoutineWait::Kind::ScaledSeconds:
          // The margin absorbs rounding: ten steps of 0.1 add up to just under 1.0.
          due = time.time + 1e-9 >= w.until;
          break;
        case RoutineWait::Kind::RealSeconds:
          due = time.realtimeSinceStartup + 1e-9 >= w.until;
          break;
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::Operation:
          due = !w.predicate || w.predicate();
          break;
      }
    }
    // The predicate may have stopped this routine.
    if (!due || e->dead) continue;
    // Resuming the outer handle instead would continue a parent before the child it awaits has
    // ended.
    std::coroutine_handle<> leaf = w.suspended ? w.suspended : e->handle;
    // Cleared before the resume, because the routine fills this same wait again when it next
    // suspends.
    w.kind = RoutineWait::Kind::None;
    w.predicate = nullptr;
    w.suspended = {};
    e->running = true;
    leaf.resume();
    e->running = false;
    EndIfFinished(*e);
  }
  // The indexes go first, since Forget needs the entry's id, owner key and address.
  for (const auto& e : entries_) {
    if (e->dead) Forget(*e);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                 entries_.end());
}

void RoutineScheduler::Forget(const Entry& e) {
  byId_.erase(e.id);
  auto it = byOwner_.find(e.ownerKey);
  if (it == byOwner_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &e), list.end());
  if (list.empty()) byOwner_.erase(it);
}

}  // namespace engine
