// Registration that follows from the declaration: a component's .cpp file says BC_REGISTER(Type)
// once, beside its Reflect, and the type is known by name to scene files from then on. No central
// list to forget. The registrars queue themselves during static initialisation; the program and the
// test set-up run the queue once through RunRegistrars().
#pragma once


#include "platform/core/Reflection.h"

namespace engine {

// One queued registration step; constructed only by the macros below, at namespace scope.
class Registrar {
 public:
  explicit Registrar(void (*step)());
};

// Runs every queued registration step once (later calls run only steps queued since). Called by
// RegisterEverything before the first scene loads.
void RunRegistrars();

// How many registration steps have been queued so far (for the test that checks shipped scenes).
int RegistrarCount();

}  // namespace engine

#define BC_REGISTRAR_CONCAT_(a, b) a##b
#define BC_REGISTRAR_CONCAT(a, b) BC_REGISTRAR_CONCAT_(a, b)

// Registers a component (or any reflected) type: BC_REGISTER(CookManager);
#define BC_REGISTER(T)                                                                 \
  namespace {                                                                          \
  const ::engine::Registrar BC_REGISTRAR_CONCAT(bcRegistrar_, __LINE__)(+[] {          \
    ::engine::RegisterType<T>();                                                       \
  });                                                                                  \
  }

// Registers an enum's names for scene files: BC_REGISTER_ENUM(Mode, {{"A", Mode::A}, {"B", Mode::B}});
#define BC_REGISTER_ENUM(E, ...)                                                       \
  namespace {                                                                          \
  const ::engine::Registrar BC_REGISTRAR_CONCAT(bcRegistrar_, __LINE__)(+[] {          \
    ::engine::RegisterEnum<E>(__VA_ARGS__);                                            \
  });                                                                                  \
  }
