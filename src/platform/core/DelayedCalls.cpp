// Delayed and repeating calls by operation name.
#include "platform/core/DelayedCalls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

#include <algorithm>

namespace engine {

// Keeps a list of operations to call on behaviours once their time comes. Add looks the operation
// up once and stores it with its due time, Cancel only marks entries dead, and Tick runs what is
// due and then erases the dead. Because nothing is erased during the loop, an operation may add or
// cancel calls while it runs.
void DelayedCalls::Add(Behaviour& owner, const std::string& operation, double now, float delay, float repeat) {
  const OperationInfo* op = owner.Type().FindOperation(operation, ArgKind::None);
  if (!op) {
    Log::Error("Trying to Invoke method: " + owner.Type().name + "." + operation + " couldn't be called.");
    return;
  }
  auto call = std::make_unique<Call>();
  call->owner = Ref<Behaviour>(&owner);
  call->ownerAddress = &owner;
  call->operation = operation;
  call->op = op;
  call->due = now + std::max(0.0f, delay);
  call->repeat = repeat;
  calls_.push_back(std::move(call));
}

void DelayedCalls::Cancel(const Behaviour& owner, const std::string* operation) {
  for (auto& c : calls_) {
    if (c->ownerAddress == &owner && (!operation || c->operation == *operation)) c->dead = true;
  }
}

bool DelayedCalls::Has(const Behaviour& owner, const std::string* operation) const {
  for (const auto& c : calls_) {
    if (!c->dead && c->owner.Get() == &owner && (!operation || c->operation == *operation)) return true;
  }
  return false;
}

void DelayedCalls::Tick(double now) {
  const size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    Call* c = calls_[i].get();
    if (c->dead) continue;
    Behaviour* b = c->owner.Get();
    if (!b) {
      c->dead = true;
      continue;
    }
    if (now + 1e-9 < c->due) continue;
    if (c->repeat > 0) {
      // Counts from the due time, not from now, so late frames cause no drift. Due at 1.0 with
      // repeat 0.5 and now 1.7, it runs once, moves to 1.5 and catches up next pass.
      c->due += c->repeat;
    } else {
      c->dead = true;
    }
    c->op->call(b->Type().self(b), ArgValue{});
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->dead; }), calls_.end());
}

}  // namespace engine
