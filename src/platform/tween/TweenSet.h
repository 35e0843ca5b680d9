// Authored tweens: a component carrying a list of tween records from scene data, played when the
// object starts (or on enable, or only when asked) and controlled by id from code and scene events
// (the dialogue box's "IsOpen" group, the app-open icon's tweens).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// When an authored tween plays: once when its set starts, again each time the set is enabled, or
// only when code or an event asks (it is built paused at its start).
enum class TweenPlayOn { Start, Enable, Manual };

// One authored tween. `kind` names what it animates; which value fields it reads depends on it.
struct TweenRecord {
  ENGINE_RECORD(TweenRecord)
  std::string id;
  std::string kind = "LocalMove";
  Ref<GameObject> target;  // empty: the set's own object
  Vector3 value{0, 0, 0};  // vector kinds; Euler degrees for rotations; punch and shake strength
  float floatValue = 0;    // single-number kinds (MoveX, ScaleUniform, alpha, fill ...)
  Color color;             // colour kinds
  std::string text;        // text kinds
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  float overshoot = kEaseDefault;
  AnimationCurve curve;  // the ease when `ease` is Custom
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool from = false;
  bool unscaled = false;
  // Off by default, so a finished authored tween can be restarted or rewound by id.
  bool autoKill = false;
  TweenPlayOn playOn = TweenPlayOn::Start;
  RotateMode rotateMode = RotateMode::Fast;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool fadeOut = true;
  bool richText = true;
  SceneEvent onPlay;
  SceneEvent onComplete;

  static void Reflect(TypeBuilder<TweenRecord>& t);
};

// Makes the tween of one record on its target object, with no common settings applied (the set
// applies id, ease, delay, loops, relative, from, time and auto-kill itself). Returns an empty
// handle (and logs why) when the target lacks what the kind needs.
using TweenKindFactory = std::function<Tween(const TweenRecord& record, GameObject& target)>;

class TweenSet : public Behaviour {
  ENGINE_TYPE(TweenSet, Behaviour)

 public:
  std::vector<TweenRecord> tweens;

  // Kinds by name. The transform kinds are built in: Move, LocalMove, MoveX/Y/Z, LocalMoveX/Y/Z,
  // Rotate, LocalRotate, Scale, ScaleUniform, PunchPosition/Rotation/Scale, ShakePosition/Rotation/
  // Scale. Rendering and UI register theirs (colour, alpha, fade, fill, text) at start-up.
  static void RegisterKind(const std::string& kind, TweenKindFactory factory);
  static bool HasKind(const std::string& kind);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Controls over the whole set or over the records with one id. They build the set first if it
  // has not started yet. Restart remakes a tween whose record had auto-kill and finished.
  void Play();
  void Play(const std::string& id);
  void Pause();
  void Pause(const std::string& id);
  void Restart();
  void Restart(const std::string& id);
  void Rewind();
  void Rewind(const std::string& id);
  void Complete();
  void Complete(const std::string& id);
  void Kill();

  // Older names of the by-id forms; scene events may call either ("Play" with a string argument).
  void PlayById(const std::string& id) { Play(id); }
  void PauseById(const std::string& id) { Pause(id); }
  void RestartById(const std::string& id) { Restart(id); }
  void RewindById(const std::string& id) { Rewind(id); }
  void CompleteById(const std::string& id) { Complete(id); }

  // Handles of the built tweens (all, or one id's), in record order.
  std::vector<Tween> Tweens() const;
  std::vector<Tween> Tweens(const std::string& id) const;
  // Makes the tweens of every record once; Start does it, controls do it when called earlier.
  void Build();

  static void Reflect(TypeBuilder<TweenSet>& t);

 private:
  struct Built {
    size_t record;
    Tween tween;
  };
  Tween MakeTween(const TweenRecord& record);
  template <class F>
  void ForEach(const std::string* id, F&& f, bool latestFirst = false);

  std::vector<Built> built_;
  bool isBuilt_ = false;
  bool startedOnce_ = false;
};

// For kind factories: the component of `target` that a record animates, or null with a logged error
// naming the kind and the object.
template <class C>
C* ComponentForTween(GameObject& target, const TweenRecord& record) {
  C* c = target.GetComponent<C>();
  if (!c) {
    Log::Error("Tween \"" + record.kind + "\" on \"" + target.Name() + "\": the object has no " + C::StaticTypeName());
  }
  return c;
}

}  // namespace engine
