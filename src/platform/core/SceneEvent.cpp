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

void FieldCodec<SceneEvent>::Read(const Json& v, SceneEvent& out, ReadContext& ctx) {
  if (!v.is_array()) {
    ctx.Report("expected a list of listeners, got " + codec_detail::Describe(v));
    return;
  }
  out = SceneEvent();
  for (const Json& entry : v) {
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation") ||
        !entry["operation"].is_string()) {
      ctx.Report("a listener needs \"target\" and \"operation\": " + codec_detail::Describe(entry));
      continue;
    }
    const std::string operation = entry["operation"].get<std::string>();
    Json argument = entry.contains("argument") ? entry["argument"] : Json();
    const bool objectArgument = argument.is_object();
    SceneEvent event = out;  // shares state with `out`
    Json target = entry["target"];
    // Targets and object arguments exist only once the batch is complete.
    ctx.Defer([event, target, operation, argument, objectArgument, &ctx]() mutable {
      Object* o = ctx.Resolve(target);
      if (!o) return;
      PersistentListener l;
      l.target = Ref<Object>(o);
      l.operation = operation;
      if (auto* c = dynamic_cast<Component*>(o)) {
        const OperationInfo* op = c->Type().FindOperation(operation);
        if (!op) {
          ctx.Report("unknown operation \"" + operation + "\" of " + c->Type().name);
          return;
        }
        if (objectArgument) {
          l.argument = Ref<Object>(ctx.Resolve(argument));
        } else {
          l.argument = ReadArgument(argument);
          // Whole numbers written for a float operation.
          if (op->arg == ArgKind::Float && std::holds_alternative<int>(l.argument)) {
            l.argument = static_cast<float>(std::get<int>(l.argument));
          }
          const bool matches =
              (op->arg == ArgKind::None) || (op->arg == ArgKind::Int && std::holds_alternative<int>(l.argument)) ||
              (op->arg == ArgKind::Float && std::holds_alternative<float>(l.argument)) ||
              (op->arg == ArgKind::Bool && std::holds_alternative<bool>(l.argument)) ||
              (op->arg == ArgKind::String && std::holds_alternative<std::string>(l.argument)) ||
              (op->arg == ArgKind::Object && std::holds_alternative<std::monostate>(l.argument));
          if (!matches) {
            ctx.Report("operation \"" + operation + "\" takes " + ArgKindName(op->arg) + ", got " +
                       codec_detail::Describe(argument));
            return;
          }
        }
      } else if (operation != "SetActive") {
        ctx.Report("game objects have no operation \"" + operation + "\"");
        return;
      } else {
        l.argument = ReadArgument(argument);
      }
      event.AddPersistentListener(std::move(l));
    });
  }
}

void FieldCodec<SceneEvent>::Copy(const SceneEvent& from, SceneEvent& to, const CopyContext& ctx) {
  // An independent list whose targets inside the copied tree point at the copies.
  to = SceneEvent();
  for (PersistentListener l : from.PersistentListeners()) {
    if (Object* o = l.target.Get()) l.target = Ref<Object>(ctx.Remap(o));
    if (auto* r = std::get_if<Ref<Object>>(&l.argument)) {
      if (Object* o = r->Get()) *r = Ref<Object>(ctx.Remap(o));
    }
    to.AddPersistentListener(std::move(l));
  }
}

Json FieldCodec<SceneEvent>::Write(const SceneEvent& e) {
  Json a = Json::array();
  for (const PersistentListener& l : e.PersistentListeners()) a.push_back({{"operation", l.operation}});
  return a;
}

}  // namespace engine
