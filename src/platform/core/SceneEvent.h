// Scene events: listener lists with persistent listeners from scene data and listeners added at
// run time. Copying a SceneEvent shares it (one arrival event can serve every customer); Clone()
// makes an independent copy, which is what Instantiate does with the fields it copies.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Reflection.h"

namespace engine {

// A call bound in scene data: an operation of a component (or of the game object itself, e.g.
// "SetActive") with at most one argument.
struct PersistentListener {
  Ref<Object> target;     // a component, or a game object for its own operations
  std::string operation;  // registered operation name
  ArgValue argument;      // monostate when the operation takes none
};

using ListenerId = uint64_t;

namespace detail {
// What a connection reaches back into: one run-time listener list.
class ListenerList {
 public:
  virtual ~ListenerList() = default;
  virtual void Remove(ListenerId id) = 0;
  virtual bool Has(ListenerId id) const = 0;
};
}  // namespace detail

// A run-time listener's place in its list. It ends by itself when the listener's owner is
// destroyed: from then on the listener never runs and leaves the list. Disconnect ends it earlier.
// Dropping a connection changes nothing; it never keeps the list alive.
class ListenerConnection {
 public:
  ListenerConnection() = default;
  ListenerConnection(std::weak_ptr<detail::ListenerList> list, ListenerId id) : list_(std::move(list)), id_(id) {}
  // In its list, with a living owner.
  bool Connected() const {
    auto list = list_.lock();
    return list && list->Has(id_);
  }
  void Disconnect() {
    if (auto list = list_.lock()) list->Remove(id_);
    list_.reset();
  }

 private:
  std::weak_ptr<detail::ListenerList> list_;
  ListenerId id_ = 0;
};

// Listeners added at run time, in the order they were added. Each belongs to an owner (a component
// or game object) and is skipped, then dropped, once that owner is destroyed; a listener without an
// owner stays until it is removed. The list is rebuilt when it changes, never when it runs.
template <class... Args>
class RuntimeListeners {
 public:
  RuntimeListeners() : core_(std::make_shared<Core>()) {}
  // A copy is an independent list with the same listeners; connections keep to the original.
  RuntimeListeners(const RuntimeListeners& other) : core_(std::make_shared<Core>()) { CopyFrom(other); }
  RuntimeListeners& operator=(const RuntimeListeners& other) {
    if (this != &other) {
      core_ = std::make_shared<Core>();
      CopyFrom(other);
    }
    return *this;
  }

  ListenerConnection Add(const Object* owner, std::function<void(Args...)> listener) {
    const ListenerId id = core_->Append({0, true, Ref<Object>(const_cast<Object*>(owner)), std::move(listener)});
    return ListenerConnection(core_, id);
  }
  ListenerId Add(std::function<void(Args...)> listener) {
    return core_->Append({0, false, Ref<Object>(), std::move(listener)});
  }
  void Remove(ListenerId id) { core_->Remove(id); }
  void Clear() { core_->Replace({}); }
  // Listeners still able to run (owners alive).
  size_t Count() const {
    size_t n = 0;
    for (const Entry& e : *core_->entries) n += e.Alive() ? 1 : 0;
    return n;
  }
  // Runs the list as it stands now: listeners added meanwhile wait for the next invoke, listeners
  // removed meanwhile still run this once, and a listener whose owner is gone never runs.
  void Invoke(Args... args) const {
    const std::shared_ptr<Core> core = core_;
    const auto list = core->entries;
    bool dead = false;
    for (const Entry& e : *list) {
      if (!e.Alive()) {
        dead = true;
        continue;
      }
      e.call(args...);
    }
    if (dead) core->Prune();
  }

 private:
  struct Entry {
    ListenerId id = 0;
    bool owned = false;
    Ref<Object> owner;
    std::function<void(Args...)> call;
    bool Alive() const { return !owned || owner.Get() != nullptr; }
  };
  using List = std::vector<Entry>;
  struct Core final : detail::ListenerList {
    std::shared_ptr<const List> entries = std::make_shared<const List>();
    ListenerId nextId = 1;

    ListenerId Append(Entry e) {
      e.id = nextId++;
      const ListenerId id = e.id;
      List next = *entries;
      next.push_back(std::move(e));
      Replace(std::move(next));
      return id;
    }
    void Replace(List next) { entries = std::make_shared<const List>(std::move(next)); }
    void Remove(ListenerId id) override {
      for (size_t i = 0; i < entries->size(); ++i) {
        if ((*entries)[i].id != id) continue;
        List next = *entries;
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
        Replace(std::move(next));
        return;
      }
    }
    bool Has(ListenerId id) const override {
      for (const Entry& e : *entries) {
        if (e.id == id) return e.Alive();
      }
      return false;
    }
    void Prune() {
      List next;
      for (const Entry& e : *entries) {
        if (e.Alive()) next.push_back(e);
      }
      if (next.size() != entries->size()) Replace(std::move(next));
    }
  };
  void CopyFrom(const RuntimeListeners& other) {
    core_->entries = other.core_->entries;  // immutable: sharing the snapshot is a copy
    core_->nextId = other.core_->nextId;
  }
  std::shared_ptr<Core> core_;
};

class SceneEvent {
 public:
  SceneEvent();

  // Calls the persistent listeners in order, then the run-time ones in order. Listeners whose
  // target was destroyed are skipped. Invoking an event without listeners does nothing.
  void Invoke() const;

  // A listener that belongs to `owner` (a component or game object, usually `this`): it never runs
  // once the owner is destroyed and then leaves the list by itself.
  ListenerConnection AddListener(const Object* owner, std::function<void()> listener);
  // A listener without an owner, for code that outlives every object it touches (tests, tools);
  // it stays until removed by its id.
  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);
  // Removes the run-time listeners only; the ones from scene data stay.
  void RemoveAllListeners();

  void AddPersistentListener(PersistentListener listener);
  const std::vector<PersistentListener>& PersistentListeners() const { return state_->persistent; }
  int PersistentCount() const { return static_cast<int>(state_->persistent.size()); }
  int RuntimeCount() const { return static_cast<int>(state_->runtime.Count()); }

  SceneEvent Clone() const;
  bool SharesWith(const SceneEvent& other) const { return state_ == other.state_; }

 private:
  struct State {
    std::vector<PersistentListener> persistent;
    RuntimeListeners<> runtime;
  };
  std::shared_ptr<State> state_;
};

// Calls one persistent listener; reports (once per call) when the operation is unknown.
void CallPersistentListener(const PersistentListener& listener);

// Whether an argument suits an operation's argument kind (an object operation also takes none).
bool ArgumentFits(ArgKind kind, const ArgValue& argument);

// Reads a scene-data listener list for any event type: malformed entries are reported at once;
// once every object of the batch exists each listener is resolved, checked against its operation
// and handed to `add`. With `valueForFloat`, a float operation written without an argument is
// handed over with passValue true: it receives the event's own value when invoked.
void ReadPersistentListeners(const Json& v, ReadContext& ctx, bool valueForFloat,
                             std::function<void(PersistentListener listener, bool passValue)> add);

// A listener of a copied tree: target and object argument point at the copies where they were
// inside the tree.
PersistentListener RemapListener(PersistentListener listener, const CopyContext& ctx);

// Scene data form: a list of {"target": REF, "operation": "Name", "argument": VALUE}.
template <>
struct FieldCodec<SceneEvent> {
  static void Read(const Json& v, SceneEvent& out, ReadContext& ctx);
  static void Copy(const SceneEvent& from, SceneEvent& to, const CopyContext& ctx);
  static Json Write(const SceneEvent& e);
};

// An ordered list of callbacks (object and operation). Adding the same pair twice calls it twice;
// removing deletes the last equal entry; an empty list invokes nothing. Objects of the world are
// held by handle: an entry whose object was destroyed is skipped and dropped. Adding and removing
// build a new list; invoking runs the current one without copying it.
template <class... Args>
class Multicast {
 public:
  Multicast() : entries_(std::make_shared<const List>()) {}

  template <class T>
  void Add(T* object, void (T::*fn)(Args...)) {
    List next = *entries_;
    next.push_back(Make(object, fn));
    entries_ = std::make_shared<const List>(std::move(next));
  }
  template <class T>
  void Remove(T* object, void (T::*fn)(Args...)) {
    const Entry key = Make(object, fn);
    for (size_t i = entries_->size(); i-- > 0;) {
      const Entry& e = (*entries_)[i];
      if (e.address == key.address && e.handle == key.handle && e.key == key.key) {
        List next = *entries_;
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = std::make_shared<const List>(std::move(next));
        return;
      }
    }
  }
  // Entries added or removed by a callback take effect from the next invoke on.
  void Invoke(Args... args) const {
    const std::shared_ptr<const List> list = entries_;
    bool dead = false;
    for (const Entry& e : *list) {
      if (!e.Alive()) {
        dead = true;
        continue;
      }
      e.call(args...);
    }
    if (dead) Prune();
  }
  bool Empty() const { return entries_->empty(); }
  size_t Count() const { return entries_->size(); }
  void Clear() { entries_ = std::make_shared<const List>(); }
  // Whether the list was rebuilt since `Version` last returned this value (for tests and tools).
  const void* Version() const { return entries_.get(); }

 private:
  struct Entry {
    const void* address = nullptr;
    bool held = false;  // a world object, checked through its handle
    Ref<Object> handle;
    std::string key;  // bytes of the member pointer
    std::function<void(Args...)> call;
    bool Alive() const { return !held || handle.Get() != nullptr; }
  };
  using List = std::vector<Entry>;

  template <class T>
  static Entry Make(T* object, void (T::*fn)(Args...)) {
    Entry e;
    e.address = object;
    if constexpr (std::is_polymorphic_v<T>) {
      if (auto* o = dynamic_cast<Object*>(object)) {
        e.held = true;
        e.handle = Ref<Object>(o);
      }
    }
    e.key.assign(sizeof(fn), '\0');
    std::memcpy(e.key.data(), &fn, sizeof(fn));
    e.call = [object, fn](Args... a) { (object->*fn)(a...); };
    return e;
  }
  void Prune() const {
    List next;
    for (const Entry& e : *entries_) {
      if (e.Alive()) next.push_back(e);
    }
    entries_ = std::make_shared<const List>(std::move(next));
  }
  // Mutable: invoking drops the entries of destroyed objects.
  mutable std::shared_ptr<const List> entries_;
};

}  // namespace engine
