// Making tweens: the generic getter/setter form, value and text tweens, delayed calls, the transform
// shortcuts, sequences, and the world-wide controls by id and target. Every function here needs a
// current world and returns a handle to a tween that starts in this frame's tween pass.
//
// Adding shortcuts for another module's properties (material colour, widget alpha, fill amount,
// text) happens in that module's own files, on top of To / Make / Text:
//
//   namespace engine::tween {
//   inline Tween Fade(PanelGroup& group, float alpha, float duration) {
//     return To<float>(&group, [&group] { return group.Alpha(); },
//                      [&group](const float& a) { group.SetAlpha(a); }, alpha, duration);
//   }
//   }
//
// Capturing the target by reference is safe: the tween checks its target before every read and
// write and dies with it. Targets that are shared assets (a material) pass their shared_ptr as the
// TweenTarget. New value types specialise TweenValueTraits (TweenValue.h); new kinds of property
// access pass an accessor struct to Make.
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenValue.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Transform;

namespace tween {

// --- generic ----------------------------------------------------------------------------------------

// A tween over any accessor (a struct with `T Get()` and `Set(const T&)`).
template <class T, class Access>
Tween Make(TweenTarget target, Access access, const T& endValue, float duration) {
  auto core = std::make_unique<ValueTween<T, Access>>(std::move(access), endValue);
  core->target = std::move(target);
  core->duration = duration > 0 ? duration : 0;
  return TweenSystem::Get().Add(std::move(core));
}

// Tweens whatever `get` reads and `set` writes from its start value to `endValue`. T: float,
// Vector2/3/4, Color, Quaternion (shortest way), or any type with TweenValueTraits.
template <class T, class Get, class Set>
Tween To(TweenTarget target, Get&& get, Set&& set, const T& endValue, float duration) {
  FunctionAccess<T> access{std::function<T()>(std::forward<Get>(get)),
                           std::function<void(const T&)>(std::forward<Set>(set))};
  return Make<T>(std::move(target), std::move(access), endValue, duration);
}

// A number that lives in the tween, handed to `onValue` on every step (counters, shader values).
Tween Float(float from, float to, float duration, std::function<void(float)> onValue,
            TweenTarget target = {});
// Only the alpha of a colour property: r, g and b are read back and kept on every step.
Tween Alpha(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
            float endAlpha, float duration);
// Reveals `endText` over the old text one character at a time. With rich text, tags such as
// <color=yellow> appear whole and never count as characters. Relative mode appends to the old text.
Tween Text(TweenTarget target, std::function<std::string()> get, std::function<void(const std::string&)> set,
           std::string endText, float duration, bool richText = true);
// Calls `callback` after `delay` seconds (game time, or real time with `unscaledTime`).
Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime = false,
                  TweenTarget target = {});

// The text shown `fraction` of the way from `from` to `to` (used by Text; tests and widgets too).
std::string RevealText(const std::string& from, const std::string& to, float fraction, bool richText);

// --- transforms -----------------------------------------------------------------------------------
// Targets are the transform: they die with its game object and KillTweensOf reaches them through
// either. A deactivated object's tweens keep running: a panel hidden mid-slide still arrives.

Tween Move(Transform& t, const Vector3& to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, const Vector3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);
// Euler degrees (z, x, y order as everywhere); see RotateMode.
Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& t, const Quaternion& to, float duration);
Tween LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration);
Tween Scale(Transform& t, const Vector3& to, float duration);
Tween ScaleUniform(Transform& t, float to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// Punches swing from the start towards start + punch and back, `vibrato` times, settling on the
// start. Elasticity 1 swings as far to the other side; 0 only between the start and the punch.
// Position and scale are local; rotation punches are Euler degrees about the object's own axes.
Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
// Shakes jump between random offsets up to `strength` per axis, `vibrato` times a second, each
// turning at most `randomness` degrees away from the way back; with fadeOut they calm down to
// the start. Repeatable: the randomness is seeded per world.
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);

// --- sequences ------------------------------------------------------------------------------------

// An empty sequence, playing as soon as something is in it.
Sequence NewSequence();

// --- world-wide controls (the current world's TweenSystem) ----------------------------------------

int Kill(const std::string& id, bool complete = false);
// A component's or game object's tweens (a game object's reach its components' too); the address
// form names an asset target.
int KillTweensOf(const Object* target, bool complete = false);
int KillTweensOf(const void* asset, bool complete = false);
int KillAll(bool complete = false);
int Complete(const std::string& id);
int Restart(const std::string& id, bool includeDelay = true);
int Rewind(const std::string& id);
int Play(const std::string& id);
int Pause(const std::string& id);
bool IsTweening(const Object* target);
bool IsTweening(const void* asset);
int PlayingCount();

}  // namespace tween
}  // namespace engine
