// The director: time, wrap modes, markers and what each kind of track does to its bound object.
#include "platform/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace engine {

// What a track remembers between evaluations.
struct PlayableDirector::TrackState {
  // -1 stands for no live clip, so the first clip found live after a reset counts as newly
  // entered.
  int currentClip = -1;   // the clip that was live at the last evaluation
  double markerFrom = 0;  // markers after this time have not fired yet in this pass
  bool touched = false;   // the track changed its object; release restores what follows
  // The saved values mean something only once touched is true; before that they are plain defaults
  // and must not be written back.
  bool savedActive = false;
  std::string savedText;
  Color savedColor{1, 1, 1, 1};
  float savedIntensity = 1;
};

namespace {

// Takes either kind of binding, a game object or one of its components, and gives the game object;
// null or any other object gives null.
GameObject* AsGameObject(Object* o) {
  if (!o) return nullptr;
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->GetGameObject();
  return nullptr;
}

}  // namespace

void TimelineBinding::Reflect(TypeBuilder<TimelineBinding>& t) {
  t.Field("streamName", &TimelineBinding::streamName).Field("target", &TimelineBinding::target);
}

void TimelineSignal::Reflect(TypeBuilder<TimelineSignal>& t) {
  t.Field("name", &TimelineSignal::name).Field("onSignal", &TimelineSignal::onSignal);
}

// A bound component of the wanted type is used directly. Otherwise the search moves to its game
// object, so a Light track bound to a Transform still finds the Light beside it. Null means
// unbound or not found, and callers check for it.
template <class C>
C* PlayableDirector::Bound(const std::string& streamName) const {
  Object* o = GetGenericBinding(streamName);
  if (!o) return nullptr;
  if (auto* c = dynamic_cast<C*>(o)) return c;
  GameObject* g = AsGameObject(o);
  return g ? g->GetComponent<C>() : nullptr;
}

// A game object is not a component, so it can't be looked up with GetComponent. This
// specialization must stay above the first use of Bound<GameObject>, as C++ requires.
template <>
GameObject* PlayableDirector::Bound<GameObject>(const std::string& streamName) const {
  return AsGameObject(GetGenericBinding(streamName));
}

void PlayableDirector::Awake() {
  if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() {
  // Switched off mid-play: hand back what the tracks hold, keep the time (Resume after enabling).
  if (state_ == PlayState::Stopped) return;
  // The state stays Playing or Paused and the track states are kept. Clearing brain_ and
  // ownsTimeScale_ means a later Stop won't hand them back twice, and the next evaluation takes
  // them again if a clip still needs them.
  if (CameraBrain* brain = brain_.Get()) brain->ReleaseOverride();
  brain_.Reset();
  if (ownsTimeScale_) Time::SetTimeScale(savedTimeScale_);
  ownsTimeScale_ = false;
}

// One fresh state per track, matched by index with timeline->tracks. Saved values are dropped
// here, so Play calls Release first.
void PlayableDirector::ResetStates() {
  states_.clear();
  if (!timeline) return;
  for (size_t i = 0; i < timeline->tracks.size(); ++i) states_.push_back(std::make_shared<TrackState>());
}

// A restart releases what the old run held but does not invoke stopped. The first evaluation
// happens inside this call, so markers at time 0 fire before Play returns.
void PlayableDirector::Play() {
  if (!timeline) {
    Log::Warning("PlayableDirector '" + GetGameObject().Name() + "': no timeline to play");
    return;
  }
  if (state_ != PlayState::Stopped) Release();
  ResetStates();
  time_ = 0;
  firstEvaluation_ = true;
  jumped_ = false;
  state_ = PlayState::Playing;
  Evaluate();
}

// Update and Tick both check for Playing, so time stands still while paused. Nothing is released:
// a camera override or time scale in force stays in force.
void PlayableDirector::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
  if (state_ == PlayState::Stopped) return;
  // Release needs the track states and bindings as playback left them. The event comes last, when
  // state and time are already reset, so a listener may call Play again from it.
  Release();
  state_ = PlayState::Stopped;
  time_ = 0;
  stopped.Invoke();
}

void PlayableDirector::SetTime(float seconds) {
  // Without a timeline the duration is 0, so the time becomes 0. Moving markerFrom along keeps the
  // skipped markers silent at later evaluations too, and jumped_ silences the next one.
  time_ = std::clamp(static_cast<double>(seconds), 0.0, duration());
  jumped_ = true;
  for (auto& st : states_) st->markerFrom = time_;
}

void PlayableDirector::Update() {
  if (state_ != PlayState::Playing || timeUpdateMode == DirectorUpdateMode::Manual) return;
  Advance(timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Works in any update mode; outside Manual its step comes on top of what Update adds.
void PlayableDirector::Tick(double seconds) {
  if (state_ == PlayState::Playing) Advance(seconds);
}

void PlayableDirector::Advance(double seconds) {
  const double len = duration();
  // A negative step counts as 0, so playback never runs backwards from here, though the tracks are
  // still evaluated.
  time_ += std::max(0.0, seconds);
  if (time_ < len) {
    Evaluate();
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Loop:
      // A zero duration would make the fmod below undefined, so such a loop just shows time 0 at
      // each step.
      if (len <= 0) {
        time_ = 0;
        Evaluate();
        return;
      }
      // Finish this pass (its last markers fire), then start the next from the remainder.
      {
        // With a duration of 4, a step from 3.9 to 4.5 first evaluates at 4, firing markers in
        // (3.9, 4], then at 0.5, firing those in [0, 0.5]. A step that covers several whole passes
        // plays only the remainder: 9 gives 1.
        const double over = std::fmod(time_ - len, len);
        time_ = len;
        // Clips exclude their end, so one that ends at the duration is not live in this
        // evaluation. That lets a clip filling the whole loop be entered again on the next pass.
        Evaluate();
        for (auto& st : states_) st->markerFrom = 0;
        firstEvaluation_ = true;
        time_ = over;
        Evaluate();
      }
      return;
    case DirectorWrapMode::Hold:
      // The time is pinned to the end at each step. Markers don't repeat there, because markerFrom
      // already equals the time.
      time_ = len;
      Evaluate();
      return;
    case DirectorWrapMode::None:
    default:
      time_ = len;
      Evaluate();
      // Nothing may follow Stop here: its listeners may already have started a new run.
      Stop();
      return;
  }
}

void PlayableDirector::Evaluate() {
  if (!timeline || state_ == PlayState::Stopped) return;
  // A timeline swapped for one with another number of tracks needs new states, or the index below
  // would run past the end.
  if (states_.size() != timeline->tracks.size()) ResetStates();
  // Read once before the loop, so each track of this evaluation gets the same answer about firing.
  const bool firing = !jumped_;
  for (size_t i = 0; i < timeline->tracks.size(); ++i) {
    const TimelineTrack& track = timeline->tracks[i];
    if (track.muted) continue;
    EvaluateTrack(track, *states_[i], time_, firing);
    // A listener may have stopped or replaced the timeline, or switched the director off (a
    // cut-scene's end does): the later tracks must not take back what switching off handed back.
    if (!timeline || state_ == PlayState::Stopped || states_.size() != timeline->tracks.size()) return;
    if (!IsActiveAndEnabled()) return;
  }
  // Cleared only after the tracks have seen them; an early return above skips this.
  firstEvaluation_ = false;
  jumped_ = false;
  lastEvaluated_ = time_;
}

// Fires the markers in (from, to], or [from, to] when inclusiveFrom is set, which lets a marker at
// exactly 0 fire on the first evaluation. Moving markerFrom to the end of the span keeps
// neighbouring spans from firing a marker twice.
void PlayableDirector::FireMarkers(const TimelineTrack& track, TrackState& st, double from, double to,
                                   bool inclusiveFrom) {
  for (const TimelineMarker& m : track.markers) {
    const bool after = inclusiveFrom ? m.time >= from : m.time > from;
    if (!after || m.time > to) continue;
    switch (track.type) {
      case TimelineTrackType::Signal:
        // There is no early exit on a match: signal entries that share the marker's name are
        // invoked in list order.
        for (const TimelineSignal& s : signals) {
          if (s.name == m.name) s.onSignal.Invoke();
        }
        break;
      case TimelineTrackType::Animator: {
        Animator* a = Bound<Animator>(track.streamName);
        if (!a) break;
        switch (m.kind) {
          // The value is raw JSON, and get would throw on the wrong type. A missing or mismatched
          // value therefore becomes false or 0.
          case AnimatorParameterKind::Bool: a->SetBool(m.name, m.value.is_boolean() && m.value.get<bool>()); break;
          case AnimatorParameterKind::Int: a->SetInteger(m.name, m.value.is_number() ? m.value.get<int>() : 0); break;
          case AnimatorParameterKind::Float: a->SetFloat(m.name, m.value.is_number() ? m.value.get<float>() : 0); break;
          case AnimatorParameterKind::Play: a->Play(m.name); break;
          case AnimatorParameterKind::Trigger:
          default: a->SetTrigger(m.name); break;
        }
        break;
      }
      case TimelineTrackType::NavDestination: {
        GameObject* agent = Bound<GameObject>(track.streamName);
        // The marker's name is itself looked up among the bindings, so the destination must be
        // bound under that name just as a stream is.
        Object* target = GetGenericBinding(m.name);
        if (!agent || !target) break;
        bool sent = false;
        // Finds the mover by operation name instead of by class: the first component with a
        // SetDestination that accepts the target gets the call, and the search ends. A component
        // whose fitObject turns the target down is passed over.
        for (Component* c : agent->GetComponents<Component>()) {
          const TypeInfo& type = c->Type();
          const TypeInfo* owner = nullptr;
          const ArgValue arg = Ref<Object>(target);
          const OperationInfo* op = type.MatchOperation("SetDestination", arg, &owner);
          if (!op) continue;
          Object* fitted = op->fitObject ? op->fitObject(target) : target;
          if (!fitted) continue;
          op->call(owner->self ? owner->self(c) : c, ArgValue(Ref<Object>(fitted)));
          sent = true;
          break;
        }
        if (!sent) Log::Warning("Timeline: '" + agent->Name() + "' has nothing that takes a destination");
        break;
      }
      default:
        break;
    }
    // A listener may have stopped playback, and the remaining markers must not fire after that.
    if (state_ == PlayState::Stopped) return;
  }
  st.markerFrom = to;
}

void PlayableDirector::EvaluateTrack(const TimelineTrack& track, TrackState& st, double t, bool firing) {
  if (!track.markers.empty()) {
    // When not firing, markerFrom still moves to t, so the markers passed over stay silent.
    // firstEvaluation_ lets the check through at time 0, where t is not greater than markerFrom.
    if (firing && (t > st.markerFrom || firstEvaluation_)) FireMarkers(track, st, st.markerFrom, t, firstEvaluation_);
    st.markerFrom = t;
    return;
  }
  const int live = track.ClipAt(t);
  // In a gap live is -1 while held stays on the clip that started last. With clips [0, 2) and [5,
  // 6), time 3 gives live -1 and held 0, so a tween keeps its end value until the next clip
  // begins.
  const int held = live >= 0 ? live : track.LastStartedAt(t);
  const bool entered = live >= 0 && live != st.currentClip;
  // Updated before the switch, so a clip counts as entered at one evaluation only, even if its
  // track type does nothing with it.
  st.currentClip = live;

  switch (track.type) {
    case TimelineTrackType::Activation: {
      GameObject* g = Bound<GameObject>(track.streamName);
      if (!g) return;
      // The original active flag must be read before the first change below; Release needs it for
      // Revert.
      if (!st.touched) {
        st.touched = true;
        st.savedActive = g->ActiveSelf();
      }
      if (g->ActiveSelf() != (live >= 0)) g->SetActive(live >= 0);
      return;
    }
    case TimelineTrackType::Animation: {
      if (!entered) return;
      if (Animator* a = Bound<Animator>(track.streamName)) {
        const TimelineClip& c = track.clips[static_cast<size_t>(live)];
        if (c.blend > 0) a->CrossFadeInFixedTime(c.name, c.blend);
        else a->Play(c.name);
      }
      return;
    }
    case TimelineTrackType::Audio: {
      // A jump into the middle of a clip makes no sound, then or at the next evaluation, because
      // currentClip already names that clip.
      if (!entered || !firing) return;
      const TimelineClip& c = track.clips[static_cast<size_t>(live)];
      AudioSource* source = Bound<AudioSource>(track.streamName);
      if (!source) return;
      std::string error;
      auto clip = AssetDatabase::Load<AudioClip>(c.name, &error);
      if (!clip) {
        Log::Warning("Timeline: " + error);
        return;
      }
      source->PlayOneShot(clip, c.volume);
      return;
    }
    case TimelineTrackType::Camera: {
      CameraBrain* brain = Bound<CameraBrain>(track.streamName);
      if (!brain) return;
      if (live < 0) {
        // Only a brain this director has overridden is released, so a gap leaves a camera it never
        // took alone.
        if (brain_.Get() == brain) {
          brain->ReleaseOverride();
          brain_.Reset();
        }
        return;
      }
      const TimelineClip& c = track.clips[static_cast<size_t>(live)];
      // The clip's name is looked up as a binding, like a stream name, so each shot's camera has
      // to be bound on the director.
      VirtualCamera* to = Bound<VirtualCamera>(c.name);
      VirtualCamera* from = nullptr;
      float weight = 1;
      if (c.blend > 0 && t - c.start < c.blend) {
        weight = static_cast<float>((t - c.start) / c.blend);
        // Smoothstep, so the blend starts and ends gently: a quarter of the way in, 0.25 becomes
        // 0.0625 * 2.5 = 0.15625.
        weight = weight * weight * (3 - 2 * weight);
        // Blending from the shot just before, when it ends where this one starts.
        if (live > 0 && track.clips[static_cast<size_t>(live - 1)].end >= c.start - 1e-6) {
          from = Bound<VirtualCamera>(track.clips[static_cast<size_t>(live - 1)].name);
        }
      }
      brain->SetOverride(from, to, weight);
      brain_ = brain;
      return;
    }
    case TimelineTrackType::NodeTween: {
      // Before the first clip starts nothing is held, and the object keeps its scene pose.
      if (held < 0) return;
      GameObject* node = Bound<GameObject>(track.streamName);
      if (!node) return;
      Transform* tr = &node->GetTransform();
      const TimelineClip& c = track.clips[static_cast<size_t>(held)];
      const float p = c.Progress(t);
      if (c.hasPosition) {
        const Vector3 pos = c.fromPosition + (c.toPosition - c.fromPosition) * p;
        if (c.local) tr->SetLocalPosition(pos);
        else tr->SetPosition(pos);
      }
      if (c.hasRotation) {
        // Slerp takes the shorter way round, so a turn of more than half a circle has to be split
        // into several clips.
        const Quaternion rot = glm::slerp(math::Euler(c.fromEuler), math::Euler(c.toEuler), p);
        if (c.local) tr->SetLocalRotation(rot);
        else tr->SetRotation(rot);
      }
      return;
    }
    case TimelineTrackType::Light: {
      if (held < 0) return;
      Light* light = Bound<Light>(track.streamName);
      if (!light) return;
      const TimelineClip& c = track.clips[static_cast<size_t>(held)];
      if (!st.touched) {
        st.touched = true;
        st.savedIntensity = light->intensity;
        st.savedColor = light->color;
      }
      const float p = c.Progress(t);
      light->intensity = c.fromValue + (c.toValue - c.fromValue) * p;
      if (c.hasColor) light->color = Lerp(c.fromColor, c.toColor, p);
      return;
    }
    case TimelineTrackType::ScreenFade: {
      if (held < 0) return;
      Graphic* g = Bound<Graphic>(track.streamName);
      if (!g) return;
      const TimelineClip& c = track.clips[static_cast<size_t>(held)];
      // Only alpha is driven, so the graphic keeps its own colour. The clamp covers clip values
      // outside 0 to 1.
      g->color.a = std::clamp(c.fromValue + (c.toValue - c.fromValue) * c.Progress(t), 0.0f, 1.0f);
      return;
    }
    case TimelineTrackType::TextSwitch: {
      Text* text = Bound<Text>(track.streamName);
      if (!text) return;
      if (!st.touched) {
        st.touched = true;
        st.savedText = text->text;
      }
      // In gaps between clips the text from before playback comes back.
      const std::string& shown = live >= 0 ? track.clips[static_cast<size_t>(live)].text : st.savedText;
      if (text->text != shown) text->SetText(shown);
      return;
    }
    case TimelineTrackType::TimeDilation: {
      if (live >= 0) {
        // The scale is saved only when taking hold. Saving it at each evaluation would record the
        // dilated value and lose the original.
        if (!ownsTimeScale_) {
          ownsTimeScale_ = true;
          savedTimeScale_ = Time::TimeScale();
        }
        Time::SetTimeScale(std::max(0.0f, track.clips[static_cast<size_t>(live)].fromValue));
      } else if (ownsTimeScale_) {
        Time::SetTimeScale(savedTimeScale_);
        ownsTimeScale_ = false;
      }
      return;
    }
    case TimelineTrackType::MaterialEmission: {
      if (held < 0) return;
      Renderer* r = Bound<Renderer>(track.streamName);
      if (!r) return;
      const TimelineClip& c = track.clips[static_cast<size_t>(held)];
      r->GetMaterial().SetColor("_EmissionColor", Lerp(c.fromColor, c.toColor, c.Progress(t)));
      return;
    }
    default:
      return;
  }
}

// Camera and time scale come first because they can be handed back even if the timeline has been
// cleared meanwhile. The tracks after that are matched to states by index, bounded by both sizes.
void PlayableDirector::Release() {
  if (CameraBrain* brain = brain_.Get()) brain->ReleaseOverride();
  brain_.Reset();
  if (ownsTimeScale_) Time::SetTimeScale(savedTimeScale_);
  ownsTimeScale_ = false;
  if (!timeline) return;
  for (size_t i = 0; i < timeline->tracks.size() && i < states_.size(); ++i) {
    const TimelineTrack& track = timeline->tracks[i];
    TrackState& st = *states_[i];
    if (track.type == TimelineTrackType::Activation) {
      GameObject* g = Bound<GameObject>(track.streamName);
      if (!g) continue;
      switch (track.postPlayback) {
        case ActivationPostPlayback::Active: g->SetActive(true); break;
        case ActivationPostPlayback::Inactive: g->SetActive(false); break;
        case ActivationPostPlayback::Revert:
          // Without the touched check, a track that never ran, such as a muted one, would switch
          // its object off with the default false.
          if (st.touched) g->SetActive(st.savedActive);
          break;
        case ActivationPostPlayback::LeaveAsIs:
        default: break;
      }
    } else if (track.type == TimelineTrackType::TextSwitch && st.touched) {
      if (Text* text = Bound<Text>(track.streamName)) text->SetText(st.savedText);
    }
  }
}

// One entry per track in track order, so a stream name shared by two tracks appears twice; muted
// tracks are listed too.
std::vector<std::string> PlayableDirector::Outputs() const {
  std::vector<std::string> out;
  if (timeline) {
    for (const TimelineTrack& t : timeline->tracks) out.push_back(t.streamName);
  }
  return out;
}

std::vector<std::string> PlayableDirector::Outputs(TimelineTrackType type) const {
  std::vector<std::string> out;
  if (timeline) {
    for (const TimelineTrack& t : timeline->tracks) {
      if (t.type == type) out.push_back(t.streamName);
    }
  }
  return out;
}

// Names stay unique here because an existing entry is overwritten. Binding null keeps the entry
// with an empty target, and GetGenericBinding then returns null for it.
void PlayableDirector::SetGenericBinding(const std::string& streamName, Object* target) {
  for (TimelineBinding& b : bindings) {
    if (b.streamName == streamName) {
      b.target = Ref<Object>(target);
      return;
    }
  }
  bindings.push_back({streamName, Ref<Object>(target)});
}

Object* PlayableDirector::GetGenericBinding(const std::string& streamName) const {
  for (const TimelineBinding& b : bindings) {
    if (b.streamName == streamName) return b.target.Get();
  }
  return nullptr;
}

void PlayableDirector::Reflect(TypeBuilder<PlayableDirector>& t) {
  t.Field("timeline", &PlayableDirector::timeline)
      .Field("bindings", &PlayableDirector::bindings)
      .Field("signals", &PlayableDirector::signals)
      .Field("playOnAwake", &PlayableDirector::playOnAwake)
      .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
      .Field("timeUpdateMode", &PlayableDirector::timeUpdateMode)
      .Field("stopped", &PlayableDirector::stopped)
      .Operation("Play", &PlayableDirector::Play)
      .Operation("Pause", &PlayableDirector::Pause)
      .Operation("Resume", &PlayableDirector::Resume)
      .Operation("Stop", &PlayableDirector::Stop)
      .Operation("SetTime", &PlayableDirector::SetTime);
}

}  // namespace engine

BC_REGISTER(engine::PlayableDirector)
BC_REGISTER_ENUM(engine::DirectorWrapMode, {{"Hold", engine::DirectorWrapMode::Hold},
                                            {"Loop", engine::DirectorWrapMode::Loop},
                                            {"None", engine::DirectorWrapMode::None}})
BC_REGISTER_ENUM(engine::DirectorUpdateMode, {{"GameTime", engine::DirectorUpdateMode::GameTime},
                                              {"UnscaledGameTime", engine::DirectorUpdateMode::UnscaledGameTime},
                                              {"Manual", engine::DirectorUpdateMode::Manual}})
