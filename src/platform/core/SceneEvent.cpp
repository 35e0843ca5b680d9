// Scene-event invocation and its scene-data form.
#include "platform/core/SceneEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

SceneEvent::SceneEvent() : state_(std::make_shared<State>()) {}

void CallPersistentListener(const PersistentListener& l) {
  Object* target = l.target.Get();
  if (!target) return;
  if (auto* g = dynamic_cast<GameObject*>(target)) {
    // Game objects answer a few operations of their own.
    if (l.operation == "SetActive") {
      const bool* v = std::get_if<bool>(&l.argument);
      g->SetActive(v ? *v : false);
      return;
    }
    Log::Error("Scene event: game object \"" + g->Name() + "\" has no operation \"" + l.operation + "\"");
    return;
  }
  auto* c = static_cast<Component*>(target);
  const TypeInfo& type = c->Type();
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const OperationInfo& op : t->operations) {
      if (op.name != l.operation) continue;
      op.call(t->self ? t->self(c) : c, l.argument);
      return;
    }
  }
  Log::Error("Scene event: " + type.name + " has no operation \"" + l.operation + "\"");
}

void SceneEvent::Invoke() const {
  // Copies: a listener may add or remove listeners, or replace this event's owner.
  const auto state = state_;
  const std::vector<PersistentListener> persistent = state->persistent;
  for (const PersistentListener& l : persistent) CallPersistentListener(l);
  state->runtime.Invoke();
}

ListenerId SceneEvent::AddListener(std::function<void()> listener) { return state_->runtime.Add(std::move(listener)); }

void SceneEvent::RemoveListener(ListenerId id) { state_->runtime.Remove(id); }

void SceneEvent::RemoveAllListeners() { state_->runtime.Clear(); }

void SceneEvent::AddPersistentListener(PersistentListener listener) {
  state_->persistent.push_back(std::move(listener));
}

SceneEvent SceneEvent::Clone() const {
  SceneEvent copy;
  copy.state_->persistent = state_->persistent;
  copy.state_->runtime = state_->runtime;
  return copy;
}

namespace {

ArgValue ReadArgument(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number_float()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return std::monostate{};
}

}  // namespace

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

void ReadPersistentListeners(const Json& v, ReadContext& ctx, bool valueForFloat,
                             std::function<void(PersistentListener, bool)> add) {
  if (!v.is_array()) {
    ctx.Report("expected a list of listeners, got " + codec_detail::Describe(v));
    return;
  }
  for (const Json& entry : v) {
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation") ||
        !entry["operation"].is_string()) {
      ctx.Report("a listener needs \"target\" and \"operation\": " + codec_detail::Describe(entry));
      continue;
    }
    const Json target = entry["target"];
    const std::string operation = entry["operation"].get<std::string>();
    const bool hasArgument = entry.contains("argument");
    const Json argument = hasArgument ? entry["argument"] : Json();
    // Targets and object arguments exist only once the batch is complete.
    ctx.Defer([add, target, operation, hasArgument, argument, valueForFloat, &ctx] {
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
        add(std::move(l), false);
        return;
      }
      const OperationInfo* op = c->Type().FindOperation(operation);
      if (!op) {
        ctx.Report("unknown operation \"" + operation + "\" of " + c->Type().name);
        return;
      }
      if (valueForFloat && !hasArgument && op->arg == ArgKind::Float) {
        add(std::move(l), true);
        return;
      }
      l.argument = argument.is_object() ? ArgValue(Ref<Object>(ctx.Resolve(argument))) : ReadArgument(argument);
      // Whole numbers written for a float operation.
      if (op->arg == ArgKind::Float && std::holds_alternative<int>(l.argument)) {
        l.argument = static_cast<float>(std::get<int>(l.argument));
      }
      if (!ArgumentFits(op->arg, l.argument)) {
        ctx.Report("operation \"" + operation + "\" takes " + ArgKindName(op->arg) + ", got " +
                   codec_detail::Describe(argument));
        return;
      }
      add(std::move(l), false);
    });
  }
}

PersistentListener RemapListener(PersistentListener l, const CopyContext& ctx) {
  if (Object* o = l.target.Get()) l.target = Ref<Object>(ctx.Remap(o));
  if (auto* r = std::get_if<Ref<Object>>(&l.argument)) {
    if (Object* o = r->Get()) *r = Ref<Object>(ctx.Remap(o));
  }
  return l;
}

void FieldCodec<SceneEvent>::Read(const Json& v, SceneEvent& out, ReadContext& ctx) {
  out = SceneEvent();
  SceneEvent event = out;  // shares state with `out`
  ReadPersistentListeners(v, ctx, false,
                          [event](PersistentListener l, bool) mutable { event.AddPersistentListener(std::move(l)); });
}

void FieldCodec<SceneEvent>::Copy(const SceneEvent& from, SceneEvent& to, const CopyContext& ctx) {
  // An independent list whose targets inside the copied tree point at the copies.
  to = SceneEvent();
  for (const PersistentListener& l : from.PersistentListeners()) to.AddPersistentListener(RemapListener(l, ctx));
}

Json FieldCodec<SceneEvent>::Write(const SceneEvent& e) {
  Json a = Json::array();
  for (const PersistentListener& l : e.PersistentListeners()) a.push_back({{"operation", l.operation}});
  return a;
}

}  // namespace engine
