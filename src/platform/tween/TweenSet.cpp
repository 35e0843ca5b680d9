// Authored tween sets: the kind registry with the transform kinds, building tweens from records,
// and the controls by id.
#include "platform/tween/TweenSet.h"

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, TweenKindFactory>& Kinds() {
  // Built on first use, so a kind registered during static initialisation elsewhere still finds
  // the map ready, with the built-in kinds already in it.
  static std::map<std::string, TweenKindFactory> kinds = [] {
    std::map<std::string, TweenKindFactory> k;
    using R = const TweenRecord&;
    using G = GameObject&;
    k["Move"] = [](R r, G g) { return tween::Move(g.GetTransform(), r.value, r.duration); };
    // Single-axis kinds and ScaleUniform read floatValue, the other transform kinds read value;
    // setting the wrong one in a record has no effect.
    k["MoveX"] = [](R r, G g) { return tween::MoveX(g.GetTransform(), r.floatValue, r.duration); };
    k["MoveY"] = [](R r, G g) { return tween::MoveY(g.GetTransform(), r.floatValue, r.duration); };
    k["MoveZ"] = [](R r, G g) { return tween::MoveZ(g.GetTransform(), r.floatValue, r.duration); };
    k["LocalMove"] = [](R r, G g) { return tween::LocalMove(g.GetTransform(), r.value, r.duration); };
    k["LocalMoveX"] = [](R r, G g) { return tween::LocalMoveX(g.GetTransform(), r.floatValue, r.duration); };
    k["LocalMoveY"] = [](R r, G g) { return tween::LocalMoveY(g.GetTransform(), r.floatValue, r.duration); };
    k["LocalMoveZ"] = [](R r, G g) { return tween::LocalMoveZ(g.GetTransform(), r.floatValue, r.duration); };
    k["Rotate"] = [](R r, G g) { return tween::Rotate(g.GetTransform(), r.value, r.duration, r.rotateMode); };
    k["LocalRotate"] = [](R r, G g) {
      return tween::LocalRotate(g.GetTransform(), r.value, r.duration, r.rotateMode);
    };
    k["Scale"] = [](R r, G g) { return tween::Scale(g.GetTransform(), r.value, r.duration); };
    k["ScaleUniform"] = [](R r, G g) {
      return tween::ScaleUniform(g.GetTransform(), r.floatValue, r.duration);
    };
    k["PunchPosition"] = [](R r, G g) {
      return tween::PunchPosition(g.GetTransform(), r.value, r.duration, r.vibrato, r.elasticity);
    };
    k["PunchRotation"] = [](R r, G g) {
      return tween::PunchRotation(g.GetTransform(), r.value, r.duration, r.vibrato, r.elasticity);
    };
    k["PunchScale"] = [](R r, G g) {
      return tween::PunchScale(g.GetTransform(), r.value, r.duration, r.vibrato, r.elasticity);
    };
    k["ShakePosition"] = [](R r, G g) {
      // Shakes take the duration before the strength, the reverse of the punches above.
      return tween::ShakePosition(g.GetTransform(), r.duration, r.value, r.vibrato, r.randomness, r.fadeOut);
    };
    k["ShakeRotation"] = [](R r, G g) {
      return tween::ShakeRotation(g.GetTransform(), r.duration, r.value, r.vibrato, r.randomness, r.fadeOut);
    };
    k["ShakeScale"] = [](R r, G g) {
      return tween::ShakeScale(g.GetTransform(), r.duration, r.value, r.vibrato, r.randomness, r.fadeOut);
    };
    return k;
  }();
  return kinds;
}

}  // namespace

void TweenRecord::Reflect(TypeBuilder<TweenRecord>& t) {
  // The names here are how reflection reaches the fields, so a new field needs its own entry. The
  // built-in kinds do not read color, text or richText; those serve kinds registered from outside.
  t.Field("id", &TweenRecord::id)
      .Field("kind", &TweenRecord::kind)
      .Field("target", &TweenRecord::target)
      .Field("value", &TweenRecord::value)
      .Field("floatValue", &TweenRecord::floatValue)
      .Field("color", &TweenRecord::color)
      .Field("text", &TweenRecord::text)
      .Field("duration", &TweenRecord::duration)
      .Field("delay", &TweenRecord::delay)
      .Field("ease", &TweenRecord::ease)
      .Field("overshoot", &TweenRecord::overshoot)
      .Field("curve", &TweenRecord::curve)
      .Field("loops", &TweenRecord::loops)
      .Field("loopType", &TweenRecord::loopType)
      .Field("relative", &TweenRecord::relative)
      .Field("from", &TweenRecord::from)
      .Field("unscaled", &TweenRecord::unscaled)
      .Field("autoKill", &TweenRecord::autoKill)
      .Field("playOn", &TweenRecord::playOn)
      .Field("rotateMode", &TweenRecord::rotateMode)
      .Field("vibrato", &TweenRecord::vibrato)
      .Field("elasticity", &TweenRecord::elasticity)
      .Field("randomness", &TweenRecord::randomness)
      .Field("fadeOut", &TweenRecord::fadeOut)
      .Field("richText", &TweenRecord::richText)
      .Field("onPlay", &TweenRecord::onPlay)
      .Field("onComplete", &TweenRecord::onComplete);
}

void TweenSet::Reflect(TypeBuilder<TweenSet>& t) {
  // The casts pick one overload each, since the bare name of an overloaded method is ambiguous.
  // Both forms share one operation name and differ by the id argument. Kill has a single form and
  // needs no cast.
  t.Field("tweens", &TweenSet::tweens)
      .Operation("Play", static_cast<void (TweenSet::*)()>(&TweenSet::Play))
      .Operation("Play", static_cast<void (TweenSet::*)(const std::string&)>(&TweenSet::Play))
      .Operation("Pause", static_cast<void (TweenSet::*)()>(&TweenSet::Pause))
      .Operation("Pause", static_cast<void (TweenSet::*)(const std::string&)>(&TweenSet::Pause))
      .Operation("Restart", static_cast<void (TweenSet::*)()>(&TweenSet::Restart))
      .Operation("Restart", static_cast<void (TweenSet::*)(const std::string&)>(&TweenSet::Restart))
      .Operation("Rewind", static_cast<void (TweenSet::*)()>(&TweenSet::Rewind))
      .Operation("Rewind", static_cast<void (TweenSet::*)(const std::string&)>(&TweenSet::Rewind))
      .Operation("Complete", static_cast<void (TweenSet::*)()>(&TweenSet::Complete))
      .Operation("Complete", static_cast<void (TweenSet::*)(const std::string&)>(&TweenSet::Complete))
      .Operation("Kill", &TweenSet::Kill)
      .Operation("PlayById", &TweenSet::PlayById)
      .Operation("PauseById", &TweenSet::PauseById)
      .Operation("RestartById", &TweenSet::RestartById)
      .Operation("RewindById", &TweenSet::RewindById)
      .Operation("CompleteById", &TweenSet::CompleteById);
}

void TweenSet::RegisterKind(const std::string& kind, TweenKindFactory factory) {
  // A later registration under the same name replaces the earlier one, built-in kinds included.
  // Tweens already built keep what they were made with, because the lookup happens in MakeTween.
  Kinds()[kind] = std::move(factory);
}

bool TweenSet::HasKind(const std::string& kind) { return Kinds().count(kind) != 0; }

// Failure gives an empty handle, never an exception of its own, and the caller stores it like any
// other. The steps run in order: kind, target, factory, shared settings, events, pause.
Tween TweenSet::MakeTween(const TweenRecord& r) {
  const std::string where = "TweenSet on '" + Name() + "'";
  auto kind = Kinds().find(r.kind);
  if (kind == Kinds().end()) {
    Log::Error(where + ": unknown tween kind \"" + r.kind + "\"");
    return {};
  }
  GameObject* target = r.target.Get();
  if (!target) {
    // An empty reference has two meanings. Index 0 means no target was set, so the set's own
    // object is used; any other index means the target existed and is gone, and animating the
    // set's object instead would move the wrong thing.
    if (r.target.Id().index != 0) {
      Log::Error(where + ": the target of tween \"" + r.id + "\" is gone");
      return {};
    }
    target = &GetGameObject();
  }
  Tween t = kind->second(r, *target);
  if (!t.IsActive()) return {};
  // The link ties the tween to this component as well as to its target, which matters when the
  // record animates another object.
  t.SetId(r.id)
      .SetEase(r.ease, r.overshoot)
      .SetDelay(r.delay)
      .SetLoops(r.loops, r.loopType)
      .SetUpdate(r.unscaled)
      .SetAutoKill(r.autoKill)
      .SetLink(this);
  // Follows the general ease call because only this overload carries the curve.
  if (r.ease == Ease::Custom) t.SetEase(r.curve);
  if (r.relative) t.SetRelative();
  // Follows SetRelative and the timing settings, and is told whether the given start is itself an
  // offset.
  if (r.from) t.From(r.relative);
  // The events are shared with the record, so listeners added at run time reach them too.
  if (r.onPlay.PersistentCount() + r.onPlay.RuntimeCount() > 0) {
    // The callback captures its own copy of the event handle, not a reference to the record, so it
    // stays valid if the tweens vector is changed or reallocated.
    t.OnPlay([e = r.onPlay] { e.Invoke(); });
  }
  if (r.onComplete.PersistentCount() + r.onComplete.RuntimeCount() > 0) {
    t.OnComplete([e = r.onComplete] { e.Invoke(); });
  }
  // Comes last, so a manual tween is fully set up and waits for Play or Restart.
  if (r.playOn == TweenPlayOn::Manual) t.Pause();
  return t;
}

void TweenSet::Build() {
  if (isBuilt_) return;
  // Set before the tweens are made, so a control called meanwhile does not start a second build.
  isBuilt_ = true;
  built_.clear();
  // A record that fails still gets an entry with an empty handle. That keeps record order and lets
  // Restart try it again later.
  for (size_t i = 0; i < tweens.size(); ++i) built_.push_back({i, MakeTween(tweens[i])});
}

void TweenSet::Start() {
  startedOnce_ = true;
  // Making a tween is what sets it playing, so nothing more is needed here. If a control already
  // built the set, this does nothing.
  Build();
}

void TweenSet::OnEnable() {
  // The first enable comes before Start, which plays everything anyway.
  if (!startedOnce_ || !isBuilt_) return;
  for (Built& b : built_) {
    // The records are public and may have been shortened since the build, so the stored index is
    // checked before use.
    if (b.record < tweens.size() && tweens[b.record].playOn == TweenPlayOn::Enable) {
      // A tween with autoKill is gone once finished, so it is made afresh before being restarted.
      if (!b.tween.IsActive()) b.tween = MakeTween(tweens[b.record]);
      b.tween.Restart();
    }
  }
}

// Also ends tweens that animate other objects, which may outlive this one.
void TweenSet::OnDestroy() { Kill(); }

template <class F>
void TweenSet::ForEach(const std::string* id, F&& f, bool latestFirst) {
  Build();
  const size_t n = built_.size();
  for (size_t k = 0; k < n; ++k) {
    Built& b = built_[latestFirst ? n - 1 - k : k];
    // Ids are compared with the record as it is now, and several records may share one, in which
    // case all of them are visited. An entry whose record was removed matches no id but is still
    // visited when no id is given.
    if (id && (b.record >= tweens.size() || tweens[b.record].id != *id)) continue;
    f(b);
  }
}

void TweenSet::Play() {
  ForEach(nullptr, [](Built& b) { b.tween.Play(); });
}
void TweenSet::Play(const std::string& id) {
  // Called before Start, this builds the whole set, so records that are not Manual begin playing
  // too, whatever their id.
  ForEach(&id, [](Built& b) { b.tween.Play(); });
}
void TweenSet::Pause() {
  ForEach(nullptr, [](Built& b) { b.tween.Pause(); });
}
void TweenSet::Pause(const std::string& id) {
  ForEach(&id, [](Built& b) { b.tween.Pause(); });
}

void TweenSet::Restart() {
  ForEach(nullptr, [this](Built& b) {
    // The new handle replaces the old one in built_, so later controls and Tweens() act on the
    // remade tween.
    if (!b.tween.IsActive() && b.record < tweens.size()) b.tween = MakeTween(tweens[b.record]);
    b.tween.Restart();
  });
}
void TweenSet::Restart(const std::string& id) {
  ForEach(&id, [this](Built& b) {
    if (!b.tween.IsActive() && b.record < tweens.size()) b.tween = MakeTween(tweens[b.record]);
    b.tween.Restart();
  });
}

// Latest first, so that where two records touch one value the first record's start wins.
void TweenSet::Rewind() {
  // Say one record moves x from 0 to 5 and the next from 5 to 10. Rewinding in record order would
  // leave x at 5; in reverse, the last write is 0.
  ForEach(
      nullptr, [](Built& b) { b.tween.Rewind(); }, true);
}
void TweenSet::Rewind(const std::string& id) {
  ForEach(
      &id, [](Built& b) { b.tween.Rewind(); }, true);
}

void TweenSet::Complete() {
  // Runs in record order, so where two records touch one value the later record's end is what
  // remains.
  ForEach(nullptr, [](Built& b) { b.tween.Complete(); });
}
void TweenSet::Complete(const std::string& id) {
  ForEach(&id, [](Built& b) { b.tween.Complete(); });
}

void TweenSet::Kill() {
  // Does not go through ForEach, so a set that was never built is not built just to be killed. The
  // set still counts as built afterwards: Play makes no new tweens, Restart does.
  for (Built& b : built_) b.tween.Kill();
}

std::vector<Tween> TweenSet::Tweens() const {
  // Being const, this does not build the set, so the list is empty before Start or the first
  // control. Handles of failed or killed tweens are included.
  std::vector<Tween> out;
  for (const Built& b : built_) out.push_back(b.tween);
  return out;
}

std::vector<Tween> TweenSet::Tweens(const std::string& id) const {
  std::vector<Tween> out;
  for (const Built& b : built_) {
    if (b.record < tweens.size() && tweens[b.record].id == id) out.push_back(b.tween);
  }
  return out;
}

}  // namespace engine

BC_REGISTER(engine::TweenSet)
