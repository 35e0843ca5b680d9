// Tween and sequence handles: every call resolves the handle first and does nothing once the
// tween is gone, so game code may keep handles as long as it likes.
#include "platform/tween/Tween.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

using tween_detail::SequenceCore;
using tween_detail::TweenCore;

// --- targets ----------------------------------------------------------------------------------------

TweenTarget::TweenTarget(const Object* object) {
  // Null leaves the target empty, which Alive() reports as alive.
  if (!object) return;
  object_ = Ref<Object>(const_cast<Object*>(object));
  key_ = static_cast<const void*>(object);
  // The owner is stored as an Object address, the same form key_ has for a game object target, so
  // the two can be compared directly.
  if (const auto* c = dynamic_cast<const Component*>(object))
    owner_ = static_cast<const Object*>(&c->GetGameObject());
  kind_ = Kind::Object;
}

bool TweenTarget::Alive() const {
  switch (kind_) {
    case Kind::None:
      // Nothing to outlive: a tween without a target, or with an empty link, is not ended by this
      // check.
      return true;
    case Kind::Object: {
      const Object* o = object_.Get();
      // Also false during destruction, while the reference may still resolve.
      return o && !o->IsBeingDestroyed();
    }
    case Kind::Asset:
      return !asset_.expired();
  }
  return false;
}

// --- handles -----------------------------------------------------------------------------------------

TweenCore* Tween::Core() const {
  // Slot 0 marks a default-made handle, so no tween may be given that slot.
  if (slot_ == 0) return nullptr;
  World* w = World::CurrentOrNull();
  // A later world may use the same slot and generation numbers; the serial keeps an old handle
  // from reaching a tween there.
  if (!w || w->Serial() != world_) return nullptr;
  TweenSystem* s = w->FindSystem<TweenSystem>();
  return s ? s->Resolve(slot_, generation_) : nullptr;
}

Tween Tween::FromCore(const TweenCore& core) {
  Tween t;
  World* w = World::CurrentOrNull();
  t.world_ = w ? w->Serial() : 0;
  t.slot_ = core.slot;
  t.generation_ = core.generation;
  return t;
}

namespace {
// A live, not yet killed tween, or null.
TweenCore* Live(const Tween& t) {
  TweenCore* c = t.Core();
  // A core can be marked killed and still resolve, so the flag is tested as well. Settings,
  // controls and queries go through here and treat such a tween as gone.
  return c && !c->killed ? c : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (TweenCore* c = Live(*this)) {
    // NaN defaults are stored as they are; EaseValue replaces them according to the ease.
    c->ease = ease;
    c->overshoot = overshoot;
    c->period = period;
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (TweenCore* c = Live(*this)) {
    // The tween gets its own copy, so the caller's curve is left unsorted and later edits to it
    // have no effect here. Sorting is required by the binary search in AnimationCurve::Evaluate.
    auto copy = std::make_shared<AnimationCurve>(curve);
    copy->SortKeys();
    c->curve = std::move(copy);
    c->ease = Ease::Custom;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Also ignored inside a sequence, where the sequence decides when the tween starts. A negative
  // delay becomes 0.
  if (TweenCore* c = Live(*this); c && !c->started && !c->parent) c->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Live(*this); c && !c->started && !c->parent) {
    // Any negative count means endless and 0 plays once: -5 is stored as -1, 0 as 1 and 3 as 3.
    c->loops = loops < 0 ? -1 : std::max(loops, 1);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = Live(*this); c && !c->started) c->relative = relative;
  return *this;
}

Tween& Tween::From(bool relative) {
  if (TweenCore* c = Live(*this)) c->MakeFrom(relative);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenCore* c = Live(*this)) c->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (TweenCore* c = Live(*this)) c->id = std::move(id);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Live(*this)) c->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetLink(const Object* owner) {
  // Replaces an earlier link; a null owner stores an empty target and so removes it.
  if (TweenCore* c = Live(*this)) c->link = TweenTarget(owner);
  return *this;
}

// Like the other callback setters, this replaces the callback set before; it does not add a second
// one.
Tween& Tween::OnPlay(std::function<void()> callback) {
  if (TweenCore* c = Live(*this)) c->Callbacks().onPlay = std::move(callback);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenCore* c = Live(*this)) c->Callbacks().onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenCore* c = Live(*this)) c->Callbacks().onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (TweenCore* c = Live(*this)) c->Callbacks().onStepComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenCore* c = Live(*this)) c->Callbacks().onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenCore* c = Live(*this)) c->Callbacks().onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenCore* c = Live(*this)) c->Kill(complete);
}
void Tween::Complete() {
  if (TweenCore* c = Live(*this)) c->Complete();
}
void Tween::Pause() {
  if (TweenCore* c = Live(*this)) c->Pause();
}
void Tween::Play() {
  if (TweenCore* c = Live(*this)) c->Play();
}
void Tween::TogglePause() {
  if (TweenCore* c = Live(*this)) c->paused ? c->Play() : c->Pause();
}
void Tween::Restart(bool includeDelay) {
  if (TweenCore* c = Live(*this)) c->Restart(includeDelay);
}
void Tween::Rewind() {
  if (TweenCore* c = Live(*this)) c->Rewind();
}

void Tween::Goto(float seconds, bool andPlay) {
  TweenCore* c = Live(*this);
  // A tween inside a sequence is moved by the sequence, so its own handle may not seek it.
  if (!c || c->parent) return;
  // Counts the delay as already waited out, since `seconds` excludes it.
  c->delayElapsed = c->delay;
  c->Goto(std::max(0.0f, seconds), false);
  // The jump may have ended the tween, so the handle is resolved afresh and the old pointer is not
  // used again.
  if ((c = Live(*this)) == nullptr) return;
  if (andPlay) {
    c->Play();
  } else {
    c->Pause();
  }
}

bool Tween::IsActive() const {
  const TweenCore* c = Live(*this);
  return c && c->TargetAlive();
}

bool Tween::IsPlaying() const {
  const TweenCore* c = Live(*this);
  return c && c->TargetAlive() && !c->paused && !c->complete;
}

bool Tween::IsComplete() const {
  const TweenCore* c = Live(*this);
  return c && c->complete;
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenCore* c = Live(*this);
  if (!c) return 0;
  if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
  // Takes off the finished loops in double precision before narrowing. With a duration of 2,
  // position 5 in cycle 2 gives 1 second into the loop. A zero duration has no loops to take off
  // and returns the position.
  return static_cast<float>(c->position - static_cast<double>(c->cycle) * c->duration);
}

float Tween::Duration(bool includeLoops) const {
  const TweenCore* c = Live(*this);
  if (!c) return 0;
  if (!includeLoops) return c->duration;
  return c->Endless() ? -1.0f : static_cast<float>(c->LoopSpan());
}

int Tween::CompletedLoops() const {
  const TweenCore* c = Live(*this);
  if (!c) return 0;
  // An endless tween holds loops = -1, so after Complete() it reports 1 rather than a negative
  // count.
  return c->complete ? std::max(c->loops, 1) : c->cycle;
}

const std::string& Tween::Id() const {
  // Static, so the returned reference stays valid for a dead handle. For a live tween the
  // reference points into the tween itself; copy the string to keep it longer.
  static const std::string kNone;
  const TweenCore* c = Live(*this);
  return c ? c->id : kNone;
}

// --- sequences ------------------------------------------------------------------------------------

SequenceCore* Sequence::SequenceCore() const {
  // A Sequence can be built from any Tween handle. If it names a plain tween, the cast gives null
  // and the building calls do nothing, without an error; the error below is for a sequence that
  // has started.
  auto* s = dynamic_cast<tween_detail::SequenceCore*>(Live(*this));
  if (s && s->started) {
    Log::Error("A sequence cannot change once it has started");
    return nullptr;
  }
  return s;
}

namespace {
// A tween a sequence may take: alive, top level, not started.
TweenCore* Adoptable(const Tween& t, const SequenceCore* into) {
  TweenCore* c = Live(t);
  if (!c) return nullptr;
  // Refuses the sequence itself, a tween that already has a parent and one already playing. A dead
  // handle was dropped silently just above, so the sequence is then built without it.
  if (c == into || c->parent || c->started) {
    Log::Error("A tween can join one sequence, before it starts");
    return nullptr;
  }
  return c;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (auto* s = SequenceCore()) {
    // The current duration is the start time: in a sequence 2 seconds long the new tween begins at
    // 2. The system is marked dirty only if Add accepted the tween.
    if (TweenCore* c = Adoptable(tween, s); c && s->Add(c, s->duration)) s->system->MarkDirty();
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (auto* s = SequenceCore()) {
    // Starts with the most recently placed tween, not at the sequence's end.
    if (TweenCore* c = Adoptable(tween, s); c && s->Add(c, s->LastTweenAt())) s->system->MarkDirty();
  }
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  if (auto* s = SequenceCore()) {
    // Times before the sequence's start are moved to 0.
    if (TweenCore* c = Adoptable(tween, s); c && s->Add(c, std::max(0.0f, seconds))) s->system->MarkDirty();
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // An interval is no entry of its own, just a longer duration: after 2 seconds of tweens and an
  // interval of 0.5, the next Append starts at 2.5.
  if (auto* s = SequenceCore()) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  // A negative interval counts as 0, so entries cannot be pulled before the start.
  if (auto* s = SequenceCore()) s->Shift(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Placed at the end as it is now; tweens appended later start at that time or after it and do
  // not move the callback.
  if (auto* s = SequenceCore()) s->AddCallback(std::move(callback), s->duration);
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (auto* s = SequenceCore()) s->AddCallback(std::move(callback), std::max(0.0f, seconds));
  return *this;
}

}  // namespace engine
