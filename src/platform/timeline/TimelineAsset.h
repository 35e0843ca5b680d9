// A timeline: a length in seconds and tracks, each bound by its stream name to a scene object of
// the director that plays it. Clip tracks hold spans of time with values; marker tracks hold
// points in time. Files are assets/timelines/NAME.timeline (JSON; docs/timeline.md).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace engine {

enum class TimelineTrackType {
  Activation,       // the bound object is active inside a clip, inactive outside
  Animation,        // a clip starts an animator state (cross-faded over its blend)
  Animator,         // markers set animator parameters
  Camera,           // shots: the brain shows the clip's virtual camera, blending in from the last one
  Audio,            // a clip plays a sound once at its start on the bound source
  Signal,           // markers invoke the director's signal events
  NodeTween,        // a clip moves the bound node from one pose to another
  Light,            // a clip drives a light's intensity and colour
  ScreenFade,       // a clip drives a graphic's alpha
  TextSwitch,       // a clip shows its text on the bound label; outside it the label's own text
  TimeDilation,     // a clip sets the time scale
  NavDestination,   // markers send an agent towards a bound target
  MaterialEmission  // a clip drives a renderer's emission colour
};

// Ramp of a clip's value from `from` to `to` over the clip.
enum class TimelineEase { Linear, In, Out, InOut };

struct TimelineClip {
  double start = 0;
  double end = 0;
  TimelineEase ease = TimelineEase::Linear;
  float blend = 0;     // Animation: cross-fade seconds; Camera: blend-in seconds
  std::string name;    // Animation: state; Camera: stream name of the shot's camera; Audio: clip
  std::string text;    // TextSwitch
  float volume = 1;    // Audio
  bool hasPosition = false, hasRotation = false;
  Vector3 fromPosition{0}, toPosition{0};
  Vector3 fromEuler{0}, toEuler{0};
  bool local = true;   // NodeTween: local or world pose
  float fromValue = 0, toValue = 0;      // Light intensity, ScreenFade alpha, TimeDilation scale
  bool hasColor = false;
  Color fromColor{1, 1, 1, 1}, toColor{1, 1, 1, 1};  // Light, MaterialEmission

  double Length() const { return end - start; }
  // 0..1 through the clip at time t, eased.
  float Progress(double t) const;
};

enum class AnimatorParameterKind { Bool, Int, Float, Trigger, Play };

struct TimelineMarker {
  double time = 0;
  std::string name;  // Signal: signal name; Animator: parameter or state; NavDestination: target stream
  AnimatorParameterKind kind = AnimatorParameterKind::Trigger;
  nlohmann::json value;
};

enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineTrack {
  TimelineTrackType type = TimelineTrackType::Activation;
  std::string streamName;
  bool muted = false;
  std::vector<TimelineClip> clips;      // sorted by start
  std::vector<TimelineMarker> markers;  // sorted by time
  ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;

  // The clip covering t ([start, end)), else -1.
  int ClipAt(double t) const;
  // The last clip that started at or before t (covering it or over), else -1.
  int LastStartedAt(double t) const;
};

class TimelineAsset : public Asset {
 public:
  double duration = 0;
  std::vector<TimelineTrack> tracks;

  // Reads a timeline; problems go to `error` (empty when none). Tracks or clips that cannot be
  // read are dropped; an unreadable document yields null.
  static std::shared_ptr<TimelineAsset> FromJson(const std::string& text, std::string* error);
  static std::shared_ptr<TimelineAsset> LoadNamed(const std::string& name, std::string* error);
  static const char* TrackTypeName(TimelineTrackType type);
};

}  // namespace engine
