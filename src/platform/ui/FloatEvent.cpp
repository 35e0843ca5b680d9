// Float events: invocation with the value, and their scene-data form.
#include "platform/ui/FloatEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

ArgValue ReadArgument(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number_float()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return std::monostate{};
}

bool ArgumentFits(ArgKind kind, const ArgValue& a) {
  switch (kind) {
    case ArgKind::None:
      return true;
    case ArgKind::Int:
      return std::holds_alternative<int>(a);
    case ArgKind::Float:
      return std::holds_alternative<float>(a);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(a);
    case ArgKind::String:
      return std::holds_alternative<std::string>(a);
    case ArgKind::Object:
      return std::holds_alternative<std::monostate>(a) || std::holds_alternative<Ref<Object>>(a);
  }
  return false;
}

}  // namespace

FloatEvent::FloatEvent() : state_(std::make_shared<State>()) {}

void FloatEvent::Invoke(float value) const {
  const auto state = state_;
  const std::vector<Bound> persistent = state->persistent;
  for (const Bound& b : persistent) {
    if (!b.passValue) {
      CallPersistentListener(b.listener);
      continue;
    }
    PersistentListener withValue = b.listener;
    withValue.argument = value;
    CallPersistentListener(withValue);
  }
  state->runtime.Invoke(value);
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
  if (!v.is_array()) {
    ctx.Report("expected a list of listeners, got " + codec_detail::Describe(v));
    return;
  }
  out = FloatEvent();
  for (const Json& entry : v) {
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation") ||
        !entry["operation"].is_string()) {
      ctx.Report("a listener needs \"target\" and \"operation\": " + codec_detail::Describe(entry));
      continue;
    }
    FloatEvent event = out;  // shares state with `out`
    const Json target = entry["target"];
    const std::string operation = entry["operation"].get<std::string>();
    const bool hasArgument = entry.contains("argument");
    const Json argument = hasArgument ? entry["argument"] : Json();
    ctx.Defer([event, target, operation, hasArgument, argument, &ctx]() mutable {
      Object* o = ctx.Resolve(target);
      if (!o) return;
      PersistentListener l;
      l.target = Ref<Object>(o);
      l.operation = operation;
      auto* c = dynamic_cast<Component*>(o);
      if (!c) {
        if (operation != "SetActive") {
          ctx.Report("game objects have no operation \"" + operation + "\"");
          return;
        }
        l.argument = ReadArgument(argument);
        event.AddPersistentListener(std::move(l), false);
        return;
      }
      const OperationInfo* op = c->Type().FindOperation(operation);
      if (!op) {
        ctx.Report("unknown operation \"" + operation + "\" of " + c->Type().name);
        return;
      }
      if (!hasArgument && op->arg == ArgKind::Float) {
        event.AddPersistentListener(std::move(l), true);
        return;
      }
      l.argument =
          argument.is_object() ? ArgValue(Ref<Object>(ctx.Resolve(argument))) : ReadArgument(argument);
      if (op->arg == ArgKind::Float && std::holds_alternative<int>(l.argument)) {
        l.argument = static_cast<float>(std::get<int>(l.argument));
      }
      if (!ArgumentFits(op->arg, l.argument)) {
        ctx.Report("operation \"" + operation + "\" takes " + ArgKindName(op->arg) + ", got " +
                   codec_detail::Describe(argument));
        return;
      }
      event.AddPersistentListener(std::move(l), false);
    });
  }
}

void FieldCodec<FloatEvent>::Copy(const FloatEvent& from, FloatEvent& to, const CopyContext& ctx) {
  to = FloatEvent();
  for (FloatEvent::Bound b : from.state_->persistent) {
    if (Object* o = b.listener.target.Get()) b.listener.target = Ref<Object>(ctx.Remap(o));
    if (auto* r = std::get_if<Ref<Object>>(&b.listener.argument)) {
      if (Object* o = r->Get()) *r = Ref<Object>(ctx.Remap(o));
    }
    to.state_->persistent.push_back(std::move(b));
  }
}

Json FieldCodec<FloatEvent>::Write(const FloatEvent& e) {
  Json a = Json::array();
  for (const FloatEvent::Bound& b : e.state_->persistent) a.push_back({{"operation", b.listener.operation}});
  return a;
}

}  // namespace engine
