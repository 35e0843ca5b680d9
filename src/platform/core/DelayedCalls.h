// Internal to the world: Invoke and InvokeRepeating, operations of a behaviour called by name after
// a delay of scaled time. A call dies with its owner.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
struct OperationInfo;

class DelayedCalls {
 public:
  // Reports (and drops) an operation the owner does not have or that takes an argument.
  void Add(Behaviour& owner, const std::string& operation, double now, float delay, float repeat);
  // Every call of the owner, or only those of one operation.
  void Cancel(const Behaviour& owner, const std::string* operation);
  bool Has(const Behaviour& owner, const std::string* operation) const;
  // Calls what is due; calls added meanwhile wait for the next pass.
  void Tick(double now);

 private:
  struct Call {
    Ref<Behaviour> owner;
    const Behaviour* ownerAddress = nullptr;
    std::string operation;
    const OperationInfo* op = nullptr;
    double due = 0;
    float repeat = -1;
    bool dead = false;
  };
  std::vector<std::unique_ptr<Call>> calls_;
};

}  // namespace engine
