// The current services and the world-less set.
#include "platform/core/Services.h"

namespace engine {
namespace {

Services* current = nullptr;

}  // namespace

Services& Services::Current() {
  if (current) return *current;
  // Never destroyed: accessors may still be called while statics are torn down at exit.
  static Services* worldless = new Services(nullptr);
  return *worldless;
}

Services* Services::SetCurrent(Services* services) {
  Services* previous = current;
  current = services;
  return previous;
}

size_t Services::NextId() {
  static size_t next = 0;
  return next++;
}

Services::~Services() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) it->destroy(it->object);
}

}  // namespace engine
