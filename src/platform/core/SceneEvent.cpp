// Scene-event invocation and its scene-data form.
#include "platform/core/SceneEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cmath>
#include <limits>

namespace engine {

// Runs the listeners of an event and turns their scene-data form into bound calls. Reading has two
// stages: ReadPersistentListeners checks the shape of an entry at once, then defers the lookup and
// type checks and passes an accepted listener to a callback, which for SceneEvent appends it.
// Invoke later finds the operation again by name and argument on the target's type. The lists sit
// behind a shared pointer, so a plain copy of an event sees later changes, while Clone and the
// codec's Copy build on a state of their own.
SceneEvent::SceneEvent() : state_(std::make_shared<State>()) {}

namespace {

// How messages name what an operation takes.
std::string TakesWord(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object";
  }
  return "?";
}

// Joins the words with commas and a last "or": three kinds such as Int, Float and String give "an
// int, a float or a string", one kind stands alone, and an empty list gives an empty string.
std::string TakesWords(const std::vector<ArgKind>& kinds) {
  std::string out;
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) out += i + 1 == kinds.size() ? " or " : ", ";
    out += TakesWord(kinds[i]);
  }
  return out;
}

// The case numbers follow the order of the alternatives in ArgValue. Reordering them there needs
// the same change here, or std::get throws on the mismatched type.
std::string GivenWord(const ArgValue& a) {
  switch (a.index()) {
    case 0:
      return "no argument";
    case 1:
      return "int " + std::to_string(std::get<int>(a));
    case 2:
      return "float " + std::to_string(std::get<float>(a));
    case 3:
      return std::get<bool>(a) ? "true" : "false";
    case 4:
      return "\"" + std::get<std::string>(a) + "\"";
    default:
      return "an object";
  }
}

}  // namespace

void CallPersistentListener(const PersistentListener& l) {
  Object* target = l.target.Get();
  // A destroyed target reads as null, so its listener is skipped without a message.
  if (!target) return;
  if (auto* g = dynamic_cast<GameObject*>(target)) {
    // Game objects answer one operation of their own.
    if (l.operation == "SetActive" && std::holds_alternative<bool>(l.argument)) {
      g->SetActive(std::get<bool>(l.argument));
      return;
    }
    Log::Error("Scene event: game object \"" + g->Name() + "\" has no operation \"" + l.operation + "\" taking " +
               GivenWord(l.argument));
    return;
  }
  // The cast is unchecked: whatever is not a game object is taken for a component, so a listener
  // must not target another kind of Object.
  auto* c = static_cast<Component*>(target);
  const TypeInfo& type = c->Type();
  const TypeInfo* owner = nullptr;
  if (const OperationInfo* op = type.MatchOperation(l.operation, l.argument, &owner)) {
    // The matched operation comes with its owning type, which must be set on a match because it is
    // dereferenced here. If that type supplies self, it converts the component to the pointer the
    // call receives; otherwise the component pointer is passed as it is.
    op->call(owner->self ? owner->self(c) : c, l.argument);
    return;
  }
  Log::Error("Scene event: " + type.name + " has no operation \"" + l.operation + "\" taking " + GivenWord(l.argument));
}

void SceneEvent::Invoke() const {
  // Copies: a listener may add or remove listeners, or replace this event's owner.
  const auto state = state_;
  // Appending to the live vector during the loop could reallocate it under the iteration. A
  // persistent listener added by a callback therefore waits for the next Invoke, but the run-time
  // list is only picked up after this loop, so a run-time listener added by a persistent one still
  // runs this time.
  const std::vector<PersistentListener> persistent = state->persistent;
  for (const PersistentListener& l : persistent) CallPersistentListener(l);
  state->runtime.Invoke();
}

ListenerConnection SceneEvent::AddListener(const Object* owner, std::function<void()> listener) {
  // The connection returned for a null owner is empty: Connected is false and Disconnect does
  // nothing.
  if (!owner) {
    Log::Error("Scene event: a listener was added for an owner that does not exist; it will not run");
    return {};
  }
  return state_->runtime.Add(owner, std::move(listener));
}

ListenerId SceneEvent::AddListener(std::function<void()> listener) { return state_->runtime.Add(std::move(listener)); }

void SceneEvent::RemoveListener(ListenerId id) { state_->runtime.Remove(id); }

void SceneEvent::RemoveAllListeners() { state_->runtime.Clear(); }

void SceneEvent::AddPersistentListener(PersistentListener listener) {
  state_->persistent.push_back(std::move(listener));
}

// Run-time listeners keep their ids in the copy, so an id from the original also removes the
// listener there, while existing connections still act on the original only. Targets are not
// remapped.
SceneEvent SceneEvent::Clone() const {
  SceneEvent copy;
  copy.state_->persistent = state_->persistent;
  copy.state_->runtime = state_->runtime;
  return copy;
}

// The match is exact, with no conversion: an int does not fit Float.
bool ArgumentFits(ArgKind kind, const ArgValue& a) {
  switch (kind) {
    case ArgKind::None:
      return std::holds_alternative<std::monostate>(a);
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
    // An unknown key is reported, but the entry is still used.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
        ctx.Report("unknown key \"" + it.key() + "\" in a listener");
      }
    }
    // The parts are copied out because the deferred step may run after the parsed document is
    // gone.
    const Json target = entry["target"];
    const std::string operation = entry["operation"].get<std::string>();
    const Json argument = entry.contains("argument") ? entry["argument"] : Json();
    // An argument written as null counts as no argument.
    const bool hasArgument = !argument.is_null();
    // Targets and object arguments exist only once the batch is complete.
    ctx.Defer([add, target, operation, hasArgument, argument, valueForFloat, &ctx] {
      Object* o = ctx.Resolve(target);
      if (!o) return;
      // The argument as written.
      ArgValue arg;
      if (!hasArgument) {
        arg = std::monostate{};
      } else if (argument.is_boolean()) {
        arg = argument.get<bool>();
      } else if (argument.is_number_integer()) {
        // Unsigned and signed values are compared in their own types. Read as int64_t,
        // 18446744073709551615 would turn into -1 and pass; as uint64_t it exceeds 2147483647 and
        // is rejected.
        const bool fits = argument.is_number_unsigned()
                              ? argument.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                              : argument.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    argument.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
          ctx.Report("the argument of \"" + operation + "\" is out of range: " + codec_detail::Describe(argument));
          return;
        }
        arg = argument.get<int>();
      } else if (argument.is_number_float()) {
        const double d = argument.get<double>();
        // The test comes before the cast because converting a double beyond float's range, such as
        // 1e39, is undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
          ctx.Report("the argument of \"" + operation + "\" is out of range: " + codec_detail::Describe(argument));
          return;
        }
        arg = static_cast<float>(d);
      } else if (argument.is_string()) {
        arg = argument.get<std::string>();
      } else if (argument.is_object()) {
        Object* a = ctx.Resolve(argument);
        if (!a) return;  // already reported
        arg = Ref<Object>(a);
      } else {
        ctx.Report("the argument of \"" + operation + "\" must be a number, true or false, a string or a reference, got " +
                   codec_detail::Describe(argument));
        return;
      }
      const std::string given = hasArgument ? codec_detail::Describe(argument) : std::string("no argument");
      PersistentListener l;
      l.target = Ref<Object>(o);
      l.operation = operation;
      auto* c = dynamic_cast<Component*>(o);
      // A target that is not a component is handled as a game object, under the same SetActive
      // rule that CallPersistentListener applies when the event runs.
      if (!c) {
        if (operation != "SetActive") {
          ctx.Report("game objects have no operation \"" + operation + "\" (name a component of the target)");
          return;
        }
        if (!std::holds_alternative<bool>(arg)) {
          ctx.Report("operation \"SetActive\" of a game object takes true or false, got " + given);
          return;
        }
        l.argument = arg;
        add(std::move(l), false);
        return;
      }
      const TypeInfo& type = c->Type();
      const std::vector<ArgKind> kinds = type.OperationKinds(operation);
      if (kinds.empty()) {
        ctx.Report("unknown operation \"" + operation + "\" of " + type.name);
        return;
      }
      // This must precede the match below, which would look for an operation without an argument.
      // If a name is registered both with none and with a float, the float one wins here and the
      // stored argument stays empty.
      if (valueForFloat && !hasArgument && type.FindOperation(operation, ArgKind::Float)) {
        add(std::move(l), true);
        return;
      }
      const OperationInfo* op = type.MatchOperation(operation, arg);
      if (!op) {
        ctx.Report("operation \"" + operation + "\" of " + type.name + " takes " + TakesWords(kinds) + ", got " + given);
        return;
      }
      // Whole numbers written for a float operation.
      if (op->arg == ArgKind::Float && std::holds_alternative<int>(arg)) arg = static_cast<float>(std::get<int>(arg));
      // Only a written reference is checked against the wanted type. An object operation without
      // an argument skips this and keeps an empty argument.
      if (const auto* r = std::get_if<Ref<Object>>(&arg); r && op->fitObject && !op->fitObject(r->Get())) {
        const std::string wanted = op->objectTypeName ? op->objectTypeName() : std::string("object");
        ctx.Report("operation \"" + operation + "\" of " + type.name + " takes " + wanted + ", got " + given);
        return;
      }
      l.argument = std::move(arg);
      add(std::move(l), false);
    });
  }
}

// Works on its own copy of the listener. Null references stay as they are, and arguments that hold
// no object pass through unchanged.
PersistentListener RemapListener(PersistentListener l, const CopyContext& ctx) {
  if (Object* o = l.target.Get()) l.target = Ref<Object>(ctx.Remap(o));
  if (auto* r = std::get_if<Ref<Object>>(&l.argument)) {
    if (Object* o = r->Get()) *r = Ref<Object>(ctx.Remap(o));
  }
  return l;
}

void FieldCodec<SceneEvent>::Read(const Json& v, SceneEvent& out, ReadContext& ctx) {
  // A fresh state detaches this field from events that shared its old one, and leaves it empty if
  // the data is malformed.
  out = SceneEvent();
  // The deferred callback holds this copy instead of a reference to the field, so it fills the
  // shared state even if the field has moved by then.
  SceneEvent event = out;  // shares state with `out`
  ReadPersistentListeners(v, ctx, false,
                          [event](PersistentListener l, bool) mutable { event.AddPersistentListener(std::move(l)); });
}

void FieldCodec<SceneEvent>::Copy(const SceneEvent& from, SceneEvent& to, const CopyContext& ctx) {
  // An independent list whose targets inside the copied tree point at the copies.
  to = SceneEvent();
  // Only persistent listeners are carried over; unlike Clone, run-time ones stay behind.
  for (const PersistentListener& l : from.PersistentListeners()) to.AddPersistentListener(RemapListener(l, ctx));
}

// Gives one object per persistent listener, in list order, holding the operation name alone; an
// event without any gives an empty array.
Json FieldCodec<SceneEvent>::Write(const SceneEvent& e) {
  Json a = Json::array();
  for (const PersistentListener& l : e.PersistentListeners()) a.push_back({{"operation", l.operation}});
  return a;
}

}  // namespace engine
