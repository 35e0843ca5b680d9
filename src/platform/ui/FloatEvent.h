// An event that carries a float (a slider's new value). Scene data binds operations of
// components: one that takes a float and has no argument written receives the value itself;
// otherwise the written argument is passed, as with scene events. Run-time listeners get the value.
// Copies share one listener list, as scene events do; Instantiate gives each copy its own.
#pragma once

#include "platform/core/SceneEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class FloatEvent {
 public:
  FloatEvent();

  // Persistent listeners first, in order, then run-time ones; destroyed targets are skipped.
  void Invoke(float value) const;
  // A listener that belongs to `owner`; it never runs once the owner is destroyed (see SceneEvent).
  ListenerConnection AddListener(const engine::Object* owner, std::function<void(float)> listener);
  // A listener without an owner, removed by its id.
  ListenerId AddListener(std::function<void(float)> listener);
  void RemoveListener(ListenerId id);
  // Removes the run-time listeners only.
  void RemoveAllListeners();

  // `passValue`: the operation takes the event's float rather than `listener.argument`.
  void AddPersistentListener(PersistentListener listener, bool passValue);
  int PersistentCount() const { return static_cast<int>(state_->persistent.size()); }
  int RuntimeCount() const { return static_cast<int>(state_->runtime.Count()); }

 private:
  friend struct FieldCodec<FloatEvent>;
  struct Bound {
    PersistentListener listener;
    bool passValue = false;
  };
  struct State {
    std::vector<Bound> persistent;
    RuntimeListeners<float> runtime;
  };
  std::shared_ptr<State> state_;
};

template <>
struct FieldCodec<FloatEvent> {
  static void Read(const Json& v, FloatEvent& out, ReadContext& ctx);
  static void Copy(const FloatEvent& from, FloatEvent& to, const CopyContext& ctx);
  static Json Write(const FloatEvent& e);
};

}  // namespace engine
