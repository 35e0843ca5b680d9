// The state behind the engine's class-wide accessors (Input, PlayerPrefs, the UI render queue,
// World::Current) lives in one services object per world, so a new world starts with fresh state
// and nothing has to be reset by hand. The current world's services are the only thing that is
// process-wide; the accessors keep their static spelling and read them.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class World;

class Services {
 public:
  // The services of the current world. While no world exists (start-up, a test without one), a
  // world-less set of their own, which lives as long as the program.
  static Services& Current();

  // The world these services belong to; null for the world-less set.
  World* GetWorld() const { return world_; }

  // The service of type `T`, default-made on first use, destroyed with these services (in the
  // reverse order of first use). `T` is any state struct of a module's own.
  template <class T>
  T& Get() {
    const size_t id = IdOf<T>();
    if (id >= slots_.size()) slots_.resize(id + 1, nullptr);
    void*& slot = slots_[id];
    if (!slot) {
      slot = new T();
      made_.push_back({slot, [](void* p) { delete static_cast<T*>(p); }});
    }
    return *static_cast<T*>(slot);
  }

  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

 private:
  friend class World;
  explicit Services(World* world) : world_(world) {}
  ~Services();

  // World construction and destruction make a world's services current and put back the earlier ones.
  static Services* SetCurrent(Services* services);

  struct Made {
    void* object;
    void (*destroy)(void*);
  };

  static size_t NextId();
  template <class T>
  static size_t IdOf() {
    static const size_t id = NextId();
    return id;
  }

  World* world_;
  std::vector<void*> slots_;  // by service id
  std::vector<Made> made_;    // in order of first use
};

}  // namespace engine
