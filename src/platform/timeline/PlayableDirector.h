// Plays a timeline on the scene: each track drives the object bound to its stream name, and signal
// markers invoke the director's events of the same name. Time advances in the director's Update
// (scaled or unscaled game time); clips are spans [start, end) so a clip is live on exactly the
// frames whose time falls inside it, at any frame rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneEvent.h"
#include "platform/timeline/TimelineAsset.h"

namespace engine {

class CameraBrain;

// What happens when the time reaches the duration.
enum class DirectorWrapMode {
  Hold,  // stays on the last frame, still playing, until stopped
  Loop,  // starts over (markers fire again on each pass)
  None   // stops: the end state is evaluated once, then everything is released
};

enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

enum class PlayState { Stopped, Playing, Paused };

// One stream name bound to a scene object (a game object or a component; each track finds the
// component it drives on the bound object).
struct TimelineBinding {
  ENGINE_RECORD(TimelineBinding)
  std::string streamName;
  Ref<Object> target;
  static void Reflect(TypeBuilder<TimelineBinding>& t);
};

struct TimelineSignal {
  ENGINE_RECORD(TimelineSignal)
  std::string name;
  SceneEvent onSignal;
  static void Reflect(TypeBuilder<TimelineSignal>& t);
};

class PlayableDirector : public Behaviour {
  ENGINE_TYPE(PlayableDirector, Behaviour)

 public:
  std::shared_ptr<TimelineAsset> timeline;
  std::vector<TimelineBinding> bindings;
  std::vector<TimelineSignal> signals;
  bool playOnAwake = false;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  // Invoked when playback stops, whether it ran out (wrap None) or Stop was called.
  SceneEvent stopped;

  // From the start; a director that plays already restarts.
  void Play();
  void Pause();
  // Carries on from where Pause left it; nothing while stopped.
  void Resume();
  // Releases everything the tracks hold (camera, time scale, texts) and rewinds to 0.
  void Stop();
  // Jumps to a time (clamped to the timeline); the tracks show it at the next evaluation. Markers
  // between the old and new time do not fire.
  void SetTime(float seconds);
  double time() const { return time_; }
  double duration() const { return timeline ? timeline->duration : 0; }
  PlayState state() const { return state_; }
  // Evaluates the tracks at the current time now (manual update mode, or after SetTime).
  void Evaluate();
  // Advances by `seconds` and evaluates: the manual timing.
  void Tick(double seconds);

  // Stream names of the timeline's tracks of a type (all tracks when type is omitted).
  std::vector<std::string> Outputs() const;
  std::vector<std::string> Outputs(TimelineTrackType type) const;
  // Binds (or rebinds; null unbinds) every track of that stream name.
  void SetGenericBinding(const std::string& streamName, Object* target);
  Object* GetGenericBinding(const std::string& streamName) const;

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  static void Reflect(TypeBuilder<PlayableDirector>& t);

 private:
  struct TrackState;
  void Advance(double seconds);
  void EvaluateTrack(const TimelineTrack& track, TrackState& st, double t, bool firing);
  void FireMarkers(const TimelineTrack& track, TrackState& st, double from, double to, bool inclusiveFrom);
  void Release();
  void ResetStates();
  template <class C>
  C* Bound(const std::string& streamName) const;

  double time_ = 0;
  PlayState state_ = PlayState::Stopped;
  bool firstEvaluation_ = true;  // markers at the very start fire on the first evaluation
  double lastEvaluated_ = 0;
  bool jumped_ = false;
  std::vector<std::shared_ptr<TrackState>> states_;
  Ref<CameraBrain> brain_;  // holding its override
  bool ownsTimeScale_ = false;
  float savedTimeScale_ = 1;
};

}  // namespace engine
