// Scene events: listener lists with persistent listeners from scene data and listeners added at
// run time. Copying a SceneEvent shares it (one arrival event can serve every customer); Clone()
// makes an independent copy, which is what Instantiate does with the fields it copies.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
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

// Listeners added at run time, in the order they were added, each with an id to remove it by.
template <class... Args>
class RuntimeListeners {
 public:
  ListenerId Add(std::function<void(Args...)> listener) {
    const ListenerId id = nextId_++;
    list_.emplace_back(id, std::move(listener));
    return id;
  }
  void Remove(ListenerId id) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
      if (it->first == id) {
        list_.erase(it);
        return;
      }
    }
  }
  void Clear() { list_.clear(); }
  size_t Count() const { return list_.size(); }
  // Runs a copy: a listener may add or remove listeners meanwhile.
  void Invoke(Args... args) const {
    const auto copy = list_;
    for (const auto& entry : copy) entry.second(args...);
  }

 private:
  std::vector<std::pair<ListenerId, std::function<void(Args...)>>> list_;
  ListenerId nextId_ = 1;
};

class SceneEvent {
 public:
  SceneEvent();

  // Calls the persistent listeners in order, then the run-time ones in order. Listeners whose
  // target was destroyed are skipped. Invoking an event without listeners does nothing.
  void Invoke() const;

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
// removing deletes the last equal entry; an empty list invokes nothing.
template <class... Args>
class Multicast {
 public:
  template <class T>
  void Add(T* object, void (T::*fn)(Args...)) {
    entries_.push_back(Make(object, fn));
  }
  template <class T>
  void Remove(T* object, void (T::*fn)(Args...)) {
    const Entry key = Make(object, fn);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->object == key.object && it->key == key.key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Invoke(Args... args) const {
    // A copy: callbacks may add or remove entries while the list runs.
    const std::vector<Entry> copy = entries_;
    for (const Entry& e : copy) e.call(args...);
  }
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    const void* object;
    std::string key;  // bytes of the member pointer
    std::function<void(Args...)> call;
  };
  template <class T>
  static Entry Make(T* object, void (T::*fn)(Args...)) {
    std::string key(sizeof(fn), '\0');
    std::memcpy(key.data(), &fn, sizeof(fn));
    return Entry{object, std::move(key), [object, fn](Args... a) { (object->*fn)(a...); }};
  }
  std::vector<Entry> entries_;
};

}  // namespace engine
