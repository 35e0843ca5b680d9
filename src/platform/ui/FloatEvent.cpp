// Float events: invocation with the value, and their scene-data form.
#include "platform/ui/FloatEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
// Holds listeners bound by scene data and listeners added at run time in one shared State, and
// calls them with a float. Invoke goes through the bound ones first and then hands the value to
// the run-time list. The FieldCodec functions fill or duplicate only the bound part, and both
// start from a fresh State so that they write into no list another event still uses.
FloatEvent::FloatEvent() : state_(std::make_shared<State>()) {}

void FloatEvent::Invoke(float value) const {
  const auto state = state_;
  // The local pointer keeps the State alive if a listener reassigns this event, and the copied
  // vector keeps the loop valid if one adds a persistent listener; such an addition is first
  // called on the next Invoke.
  const std::vector<Bound> persistent = state->persistent;
  for (const Bound& b : persistent) {
    if (!b.passValue) {
      CallPersistentListener(b.listener);
      continue;
    }
    // Works on a copy so that the stored argument stays as written.
    PersistentListener withValue = b.listener;
    withValue.argument = value;
    CallPersistentListener(withValue);
  }
  state->runtime.Invoke(value);
}

ListenerConnection FloatEvent::AddListener(const Object* owner, std::function<void(float)> listener) {
  if (!owner) {
    Log::Error("Float event: a listener was added for an owner that does not exist; it will not run");
    return {};
  }
  return state_->runtime.Add(owner, std::move(listener));
}

ListenerId FloatEvent::AddListener(std::function<void(float)> listener) {
  return state_->runtime.Add(std::move(listener));
}

void FloatEvent::RemoveListener(ListenerId id) { state_->runtime.Remove(id); }

void FloatEvent::RemoveAllListeners() { state_->runtime.Clear(); }

void FloatEvent::AddPersistentListener(PersistentListener listener, bool passValue) {
  state_->persistent.push_back({std::move(listener), passValue});
}

void FieldCodec<FloatEvent>::Read(const Json& v, FloatEvent& out, ReadContext& ctx) {
  out = FloatEvent();
  FloatEvent event = out;  // shares state with `out`
  ReadPersistentListeners(v, ctx, true, [event](PersistentListener l, bool passValue) mutable {
    event.AddPersistentListener(std::move(l), passValue);
  });
}

void FieldCodec<FloatEvent>::Copy(const FloatEvent& from, FloatEvent& to, const CopyContext& ctx) {
  // Detaches `to` first: if it still shared the source's State, the pushes below would grow the
  // very list being looped over. Run-time listeners are not carried over.
  to = FloatEvent();
  for (const FloatEvent::Bound& b : from.state_->persistent) {
    to.state_->persistent.push_back({RemapListener(b.listener, ctx), b.passValue});
  }
}

Json FieldCodec<FloatEvent>::Write(const FloatEvent& e) {
  Json a = Json::array();
  for (const FloatEvent::Bound& b : e.state_->persistent) a.push_back({{"operation", b.listener.operation}});
  return a;
}

}  // namespace engine
