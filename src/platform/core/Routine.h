// Timed routines: C++20 coroutines that wait on frames, game or real time, predicates, operations
// and other routines. Routines are member functions (or take their state as parameters): a
// capturing lambda coroutine would outlive its captures.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace engine {

class Behaviour;

// What a suspended routine waits for; filled by the awaitables, checked by the scheduler each frame.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Operation };
  Kind kind = Kind::None;
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> predicate;
  // The innermost routine of the chain, the one that suspended; it is the one to resume.
  std::coroutine_handle<> suspended;
};

// Anything that finishes later (a scene load, a web request) and can be awaited: co_await op.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

namespace detail {

struct PromiseBase {
  RoutineWait* wait = nullptr;  // the scheduler entry's wait state, shared down the chain of awaits
  std::coroutine_handle<> continuation;
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto c = h.promise().continuation;
      return c ? c : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept;
};

template <class T>
struct ValuePromise : PromiseBase {
  std::optional<T> value;
  void return_value(T v) { value = std::move(v); }
};
struct VoidPromise : PromiseBase {
  void return_void() {}
};

double ScaledNow();
double RealNow();
uint64_t FrameNow();

}  // namespace detail

// A routine; BasicRoutine<T> is one that ends with a result (co_return value), read by the routine
// that awaits it. Owns its coroutine frame until the scheduler or an awaiting routine takes it.
template <class T = void>
class [[nodiscard]] BasicRoutine {
 public:
  struct promise_type : std::conditional_t<std::is_void_v<T>, detail::VoidPromise, detail::ValuePromise<T>> {
    BasicRoutine get_return_object() {
      return BasicRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  BasicRoutine() = default;
  explicit BasicRoutine(Handle h) : handle_(h) {}
  BasicRoutine(BasicRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  BasicRoutine& operator=(BasicRoutine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  BasicRoutine(const BasicRoutine&) = delete;
  BasicRoutine& operator=(const BasicRoutine&) = delete;
  ~BasicRoutine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Hands the frame over (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await child: the child starts at once and the awaiting routine resumes the moment it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().wait = parent.promise().wait;
    handle_.promise().continuation = parent;
    return handle_;
  }
  T await_resume() {
    if constexpr (!std::is_void_v<T>) {
      // A routine that failed (logged) before returning yields a default value.
      auto& v = handle_.promise().value;
      return v ? std::move(*v) : T{};
    }
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

using Routine = BasicRoutine<void>;

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Awaitables. Each sets the wait of the routine chain; the scheduler resumes it when due.
namespace wait_detail {
template <class Fill>
struct Awaiter {
  Fill fill;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RoutineWait& w = *h.promise().wait;
    fill(w);
    w.suspended = h;
  }
  void await_resume() const noexcept {}
};
template <class Fill>
Awaiter<Fill> Make(Fill f) {
  return Awaiter<Fill>{std::move(f)};
}
}  // namespace wait_detail

// Resumes on the next frame.
inline auto NextFrame() {
  return wait_detail::Make([](RoutineWait& w) {
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = detail::FrameNow();
  });
}
// Resumes on the first frame at which `seconds` of scaled game time have passed (frozen at time scale 0).
inline auto WaitForSeconds(float seconds) {
  return wait_detail::Make([seconds](RoutineWait& w) {
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.until = detail::ScaledNow() + seconds;
    w.frame = detail::FrameNow();
  });
}
// Same in real (unscaled) time.
inline auto WaitForSecondsRealtime(float seconds) {
  return wait_detail::Make([seconds](RoutineWait& w) {
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = detail::RealNow() + seconds;
    w.frame = detail::FrameNow();
  });
}
// Resumes on the first frame (checked from the next one) at which the predicate holds.
inline auto WaitUntil(std::function<bool()> predicate) {
  return wait_detail::Make([p = std::move(predicate)](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Until;
    w.predicate = p;
    w.frame = detail::FrameNow();
  });
}
inline auto WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}
// Resumes once an operation (scene load, web request) is done. The operation must outlive the wait.
inline auto WaitFor(const AsyncOperation& op) {
  return wait_detail::Make([&op](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Until;
    w.predicate = [&op] { return op.IsDone(); };
    w.frame = detail::FrameNow();
  });
}
// True while a routine started with StartCoroutine has not ended or been stopped.
bool IsRoutineRunning(RoutineHandle handle);
// Resumes once a routine started elsewhere has ended.
inline auto WaitForRoutine(RoutineHandle handle) {
  return WaitUntil([handle] { return !IsRoutineRunning(handle); });
}

}  // namespace engine
