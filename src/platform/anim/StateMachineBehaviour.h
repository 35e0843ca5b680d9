// Behaviours attached to controller states: each animator makes its own object of every behaviour
// its controller names, and calls it when the state is entered, on every pass while the state
// plays (also while it fades in or out) and when it is left. Game classes derive from this, give
// themselves ENGINE_TYPE and a Reflect for their fields, and say BC_REGISTER_STATE_BEHAVIOUR(T).
#pragma once

#include "platform/core/Reflection.h"
#include "platform/core/Registrar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;

// What a query or a callback tells about a playing state.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // whole loops plus the fraction of the current one
  float length = 0;          // seconds of one loop at speed 1
  float speed = 1;
  bool loop = true;
  bool IsName(const std::string& stateName) const { return name == stateName; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // Called by the animator's pass, in this order across a cross-fade from A to B: B's enter when
  // the fade starts, the updates of A and B while both play, A's exit when the fade ends.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

  virtual const TypeInfo& Type() const = 0;
  static constexpr const char* StaticTypeName() { return "StateMachineBehaviour"; }

  // A new behaviour of a registered type with the fields read from `fields`; null (and a line in
  // `problems`) for an unknown type. Field problems are added to `problems` and skipped.
  static std::unique_ptr<StateMachineBehaviour> Create(const std::string& type, const Json& fields,
                                                       std::vector<std::string>& problems);
  static void RegisterFactory(const std::string& type, std::function<std::unique_ptr<StateMachineBehaviour>()> make);
};

template <class T>
void RegisterStateBehaviour() {
  (void)TypeOf<T>();
  StateMachineBehaviour::RegisterFactory(T::StaticTypeName(), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
}

}  // namespace engine

// Registers a state behaviour type by its class name: BC_REGISTER_STATE_BEHAVIOUR(m_AnimatorSetBool);
#define BC_REGISTER_STATE_BEHAVIOUR(T)                                                \
  namespace {                                                                         \
  const ::engine::Registrar BC_REGISTRAR_CONCAT(bcStateBehaviour_, __LINE__)(+[] {    \
    ::engine::RegisterStateBehaviour<T>();                                            \
  });                                                                                 \
  }
