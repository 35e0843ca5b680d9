// Reading timeline files.
#include "platform/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Reflection.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Registrar.h"
#include "platform/files/AssetRoot.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Serves both directions: FromJson looks types up by name and TrackTypeName scans for the type. A
// new track type needs an entry here, or files that use it are refused. The map is built on first
// call, so it doesn't depend on initialization order between source files.
const std::map<std::string, TimelineTrackType>& TrackTypes() {
  static const std::map<std::string, TimelineTrackType> kTypes = {
      {"Activation", TimelineTrackType::Activation},   {"Animation", TimelineTrackType::Animation},
      {"Animator", TimelineTrackType::Animator},       {"Camera", TimelineTrackType::Camera},
      {"Audio", TimelineTrackType::Audio},             {"Signal", TimelineTrackType::Signal},
      {"NodeTween", TimelineTrackType::NodeTween},     {"Light", TimelineTrackType::Light},
      {"ScreenFade", TimelineTrackType::ScreenFade},   {"TextSwitch", TimelineTrackType::TextSwitch},
      {"TimeDilation", TimelineTrackType::TimeDilation},
      {"NavDestination", TimelineTrackType::NavDestination},
      {"MaterialEmission", TimelineTrackType::MaterialEmission}};
  return kTypes;
}

// Decides which array FromJson reads: "markers" for these types, "clips" for the others. A track
// therefore never gets both, which EvaluateTrack relies on when it returns after handling markers.
bool IsMarkerTrack(TimelineTrackType t) {
  return t == TimelineTrackType::Signal || t == TimelineTrackType::Animator || t == TimelineTrackType::NavDestination;
}

// May leave out partly written on failure: [1, 2, "x"] sets two components and returns false.
// Callers must go by the result, not by the vector.
bool ReadVector3(const Json& v, Vector3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return false;
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

// A value of the wrong type is treated like a missing one and gives the fallback, without a
// reported problem.
float Number(const Json& o, const char* key, float fallback) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string String(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

float TimelineClip::Progress(double t) const {
  const double len = Length();
  // A zero-length clip counts as finished at once, which also avoids dividing by zero. The clamp
  // keeps a held clip at 1 after its end. For a clip from 2 to 4 at time 2.5, p is 0.25: In gives
  // 0.0625, Out 0.4375 and InOut 0.15625.
  float p = len > 0 ? static_cast<float>(std::clamp((t - start) / len, 0.0, 1.0)) : 1.0f;
  switch (ease) {
    case TimelineEase::In: return p * p;
    case TimelineEase::Out: return 1 - (1 - p) * (1 - p);
    case TimelineEase::InOut: return p * p * (3 - 2 * p);
    case TimelineEase::Linear:
    default: return p;
  }
}

// The end is excluded, so with [0, 2) and [2, 4) time 2 belongs to the second clip alone. Where
// clips overlap the earlier one in the list wins, and a zero-length clip is never live.
int TimelineTrack::ClipAt(double t) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (t >= clips[i].start && t < clips[i].end) return static_cast<int>(i);
  }
  return -1;
}

// Relies on the clips being sorted by start: the last match is then the one that started latest.
// Ends are ignored, so a finished clip still counts.
int TimelineTrack::LastStartedAt(double t) const {
  int found = -1;
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].start <= t) found = static_cast<int>(i);
  }
  return found;
}

// The pointer refers to a key in the static map, so it stays valid after the call.
const char* TimelineAsset::TrackTypeName(TimelineTrackType type) {
  for (const auto& [name, t] : TrackTypes()) {
    if (t == type) return name.c_str();
  }
  return "?";
}

// Collects problems joined by "; " and reads on, so one pass reports many faults. Only text that
// isn't a JSON object gives null; otherwise the asset comes back without the entries that couldn't
// be read, and the caller must check error.
std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const std::string& text, std::string* error) {
  auto problem = [error](const std::string& what) {
    if (error) *error += (error->empty() ? "" : "; ") + what;
  };
  if (error) error->clear();
  // The flags turn parse exceptions off, so bad text gives a discarded value, and allow comments
  // in the file.
  const Json doc = Json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    problem("not a JSON object");
    return nullptr;
  }
  auto asset = std::make_shared<TimelineAsset>();
  // The length comes from the file alone and is not worked out from the clips; a missing or
  // negative one becomes 0.
  asset->duration = std::max(0.0f, Number(doc, "duration", 0));
  const Json tracks = doc.value("tracks", Json::array());
  if (!tracks.is_array()) problem("\"tracks\" is not an array");
  for (size_t ti = 0; tracks.is_array() && ti < tracks.size(); ++ti) {
    const Json& jt = tracks[ti];
    const std::string where = "track " + std::to_string(ti);
    if (!jt.is_object()) {
      problem(where + " is not an object");
      continue;
    }
    auto type = TrackTypes().find(String(jt, "type"));
    if (type == TrackTypes().end()) {
      problem(where + ": unknown type \"" + String(jt, "type") + "\"");
      continue;
    }
    TimelineTrack track;
    track.type = type->second;
    track.streamName = String(jt, "stream");
    track.muted = jt.value("muted", false);
    // Signal markers go to the director's own events and TimeDilation to the global time scale, so
    // neither needs a bound object.
    if (track.streamName.empty() && track.type != TimelineTrackType::Signal &&
        track.type != TimelineTrackType::TimeDilation) {
      problem(where + " (" + type->first + ") has no \"stream\"");
    }
    const std::string post = String(jt, "postPlayback");
    if (post == "Active") track.postPlayback = ActivationPostPlayback::Active;
    else if (post == "Inactive") track.postPlayback = ActivationPostPlayback::Inactive;
    else if (post == "Revert") track.postPlayback = ActivationPostPlayback::Revert;
    else if (!post.empty() && post != "LeaveAsIs") problem(where + ": unknown postPlayback \"" + post + "\"");

    if (IsMarkerTrack(track.type)) {
      const Json markers = jt.value("markers", Json::array());
      for (const Json& jm : markers) {
        if (!jm.is_object() || !jm.contains("time") || !jm["time"].is_number()) {
          problem(where + ": a marker without a \"time\"");
          continue;
        }
        TimelineMarker m;
        m.time = jm["time"].get<double>();
        // The key depends on the track type: "signal" for Signal, "name" for Animator and, on the
        // next line, "target" for NavDestination.
        m.name = String(jm, track.type == TimelineTrackType::Signal ? "signal" : "name");
        if (track.type == TimelineTrackType::NavDestination) m.name = String(jm, "target");
        if (track.type == TimelineTrackType::Animator) {
          const std::string kind = String(jm, "kind");
          if (kind == "Bool") m.kind = AnimatorParameterKind::Bool;
          else if (kind == "Int") m.kind = AnimatorParameterKind::Int;
          else if (kind == "Float") m.kind = AnimatorParameterKind::Float;
          else if (kind == "Play") m.kind = AnimatorParameterKind::Play;
          else if (kind == "Trigger" || kind.empty()) m.kind = AnimatorParameterKind::Trigger;
          else problem(where + ": unknown parameter kind \"" + kind + "\"");
          // Kept as raw JSON, null when missing; FireMarkers converts it according to the kind.
          m.value = jm.value("value", Json());
        }
        if (m.name.empty()) problem(where + ": a marker at " + std::to_string(m.time) + " names nothing");
        track.markers.push_back(std::move(m));
      }
      // Markers fire in list order, so they must be in time order. The stable sort keeps markers
      // of equal time in the order of the file.
      std::stable_sort(track.markers.begin(), track.markers.end(),
                       [](const TimelineMarker& a, const TimelineMarker& b) { return a.time < b.time; });
    } else {
      const Json clips = jt.value("clips", Json::array());
      for (const Json& jc : clips) {
        if (!jc.is_object() || !jc.contains("start") || !jc["start"].is_number()) {
          problem(where + ": a clip without a \"start\"");
          continue;
        }
        TimelineClip c;
        c.start = jc["start"].get<double>();
        // A clip without an end has zero length. It is never live, but a held track such as
        // ScreenFade jumps to its "to" value from the start time on.
        c.end = jc.contains("end") && jc["end"].is_number() ? jc["end"].get<double>() : c.start;
        if (c.end < c.start) {
          problem(where + ": a clip ends before it starts");
          continue;
        }
        const std::string ease = String(jc, "ease");
        if (ease == "In") c.ease = TimelineEase::In;
        else if (ease == "Out") c.ease = TimelineEase::Out;
        else if (ease == "InOut") c.ease = TimelineEase::InOut;
        else if (!ease.empty() && ease != "Linear") problem(where + ": unknown ease \"" + ease + "\"");
        c.blend = std::max(0.0f, Number(jc, "blend", 0));
        c.name = String(jc, track.type == TimelineTrackType::Animation ? "state"
                            : track.type == TimelineTrackType::Camera ? "camera" : "clip");
        c.text = String(jc, "text");
        c.volume = Number(jc, "volume", 1);
        // Tweens are local unless the file says "World".
        c.local = String(jc, "space") != "World";
        // Both default to empty objects, so a clip may leave out both. Giving only one of them as
        // a number mixes the two forms and is reported.
        const Json from = jc.value("from", Json::object());
        const Json to = jc.value("to", Json::object());
        if (from.is_object() && to.is_object()) {
          // A channel is driven only when both ends can be read, so a position given in "from"
          // alone leaves the object's position untouched.
          c.hasPosition = ReadVector3(from.value("position", Json()), c.fromPosition) &&
                          ReadVector3(to.value("position", Json()), c.toPosition);
          c.hasRotation = ReadVector3(from.value("rotation", Json()), c.fromEuler) &&
                          ReadVector3(to.value("rotation", Json()), c.toEuler);
          c.hasColor = from.contains("color") && to.contains("color") &&
                       codec_detail::ParseColor(from["color"], c.fromColor) &&
                       codec_detail::ParseColor(to["color"], c.toColor);
          c.fromValue = Number(from, "value", 0);
          // With no end value the start value is held for the whole clip.
          c.toValue = Number(to, "value", c.fromValue);
        } else if (from.is_number() && to.is_number()) {
          c.fromValue = from.get<float>();
          c.toValue = to.get<float>();
        } else {
          problem(where + ": \"from\" and \"to\" must both be numbers or both objects");
        }
        // A plain "value" overrides from and to with a constant: 0.5 on a TimeDilation clip means
        // half speed throughout.
        if (jc.contains("value") && jc["value"].is_number()) c.fromValue = c.toValue = jc["value"].get<float>();
        track.clips.push_back(std::move(c));
      }
      // LastStartedAt needs this order, and so does the camera blend, which takes the clip before
      // the live one as the previous shot.
      std::stable_sort(track.clips.begin(), track.clips.end(),
                       [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
    }
    asset->tracks.push_back(std::move(track));
  }
  return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::LoadNamed(const std::string& name, std::string* error) {
  const auto file = AssetRoot::Get() / "timelines" / (name + ".timeline");
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "unknown timeline \"" + name + "\"";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // A local string, so faults are noticed even when the caller passes no error pointer.
  std::string problems;
  auto asset = FromJson(text.str(), &problems);
  // A timeline with faults would play something else than what was authored: refuse it whole.
  if (!problems.empty()) {
    if (error) *error = file.string() + ": " + problems;
    return nullptr;
  }
  return asset;
}

namespace {
// Constructing this object hands the loader over, so no other code has to call a register
// function. The plus turns the lambda into a plain function pointer.
const Registrar kTimelineLoader(+[] { AssetDatabase::RegisterLoader<TimelineAsset>(&TimelineAsset::LoadNamed); });
}  // namespace

}  // namespace engine
