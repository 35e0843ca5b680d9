// PizzaAutoPlay: the pizza day's steps and the drags, holds, taps and walks that carry them out.
#include "app/PizzaAutoPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/FirstPersonController.h"
#include "core/GameManager.h"
#include "core/TimelineManager.h"
#include "core/UIManager.h"
#include "pizza/DragObject.h"
#include "pizza/Dropper.h"
#include "pizza/FlourMakingTaskHandler.h"
#include "pizza/OilPouringSystem.h"
#include "pizza/PizzaDropable.h"
#include "pizza/PouringSystem.h"
#include "pizza/RollingPinHandler.h"
#include "pizza/SauceHandler.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "restaurant/PhysicsInteractor.h"

using namespace engine;

namespace bc {
namespace {

constexpr float kTurnPerFrame = 6.0f;
// After a gesture, how long the game has to answer before the gesture is made again.
constexpr double kAnswerWait = 2.5;

// The pizza kitchen's handler, switched on or not. Asked every frame: the whole world is searched
// again only once the handler found last is gone (a new scene, a new world).
FlourMakingTaskHandler* Task() {
  // Shared by every call and kept across scenes. A failed search is not remembered, so while there
  // is no handler each call searches the world again.
  static Ref<FlourMakingTaskHandler> found;
  if (FlourMakingTaskHandler* task = found.Get()) return task;
  World* w = World::CurrentOrNull();
  FlourMakingTaskHandler* task = w ? w->FindObjectOfType<FlourMakingTaskHandler>(true) : nullptr;
  if (task) found = Ref<FlourMakingTaskHandler>(task);
  return task;
}

// Null without a current world as well as without a match. Nothing is cached, so each call is a
// full search; Plan makes it once and keeps the result in a Ref.
template <typename T>
T* Find() {
  World* w = World::CurrentOrNull();
  return w ? w->FindObjectOfType<T>() : nullptr;
}

bool Live(const GameObject* g) { return g && g->ActiveInHierarchy(); }

// Grown in: shown and at least `share` of its final uniform scale.
bool Grown(const GameObject* g, float full, float share = 0.97f) {
  // Only x is read, which is enough while the scale is uniform. With full 1 and the default share,
  // 0.97 passes and 0.96 does not; a hidden object fails at any scale.
  return Live(g) && g->GetTransform().LocalScale().x >= full * share;
}

// Where a pointer has to press to pick the object: the middle of its collider.
Vector3 PickPoint(const GameObject& g) {
  const Transform& t = g.GetTransform();
  // The collider's centre is in local space, so it goes through the transform; an object whose
  // pivot sits at its base is still pressed in its middle.
  if (const auto* c = g.GetComponent<Collider>()) return t.TransformPoint(c->Center());
  return t.Position();
}

// World point to screen pixels, dropping the depth. Without a main camera it gives the point the
// mouse starts from, so callers need no check of their own.
Vector2 OnScreen(const Vector3& world) {
  const Camera* cam = Camera::Main();
  if (!cam) return {640, 360};
  const Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

GameObject* ZoneOf(const DragAndDropData& d) {
  Tov::Dropper* z = d.Dropping.Get();
  return z ? &z->GetGameObject() : nullptr;
}

// A missing zone counts as not holding, so a step that waits on this runs into its timeout rather
// than passing by mistake.
bool ZoneHolds(const DragAndDropData& d) {
  Tov::Dropper* z = d.Dropping.Get();
  return z && z->Reached;
}

// The transform that carried things are parented to. Null when any link of the chain is missing.
Transform* CarryPoint() {
  GameManager* gm = GameManager::Instance();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  return hands ? hands->ParentPos.Get() : nullptr;
}

float Smooth(float k) { return k * k * (3 - 2 * k); }

}  // namespace

bool PizzaAutoPlay::Running() {
  FlourMakingTaskHandler* task = Task();
  return task && task->GetGameObject().ActiveInHierarchy();
}

// Stamps the line with now_, so Frame has to store the time before the first call.
void PizzaAutoPlay::Say(const std::string& what) {
  lastAction_ = what;
  char t[16];
  std::snprintf(t, sizeof t, "%.1f", now_);
  Log::Debug(std::string("autoplay [") + t + "]: " + what);
}

// --- gestures -----------------------------------------------------------------------------------

void PizzaAutoPlay::Release() {
  // Only what these gestures pressed is let go, so calling this with nothing held queues nothing.
  // Frame calls it whenever a step ends, times out or gives way to a cut-scene, which is what
  // lifts a button when a gesture is cut short.
  if (mouseDown_) Input::QueueMouseButton(0, false);
  if (lookDown_) Input::QueueMouseButton(1, false);
  mouseDown_ = lookDown_ = false;
  Keys(false);
}

void PizzaAutoPlay::Keys(bool forward) {
  // An event is queued only on a change; forward_ mirrors the key's state, so W must not be queued
  // anywhere else.
  if (forward_ != forward) Input::QueueKey(KeyCode::W, forward);
  forward_ = forward;
}

// Frame 0 moves, frame 1 presses, frames 2 to `frames` glide, seven more wait over the target and
// the next one releases. With the default 28 the glide ends at frame 28 and the button comes up at
// frame 36. A missing object ends the gesture at once.
bool PizzaAutoPlay::DragTo(int frame, GameObject* from, const Vector3& to, int frames) {
  if (!from) return true;
  if (frame == 0) {
    dragFrom_ = OnScreen(PickPoint(*from));
    // Something nearer may hide the middle from this view (the jar in front of the flour): press
    // a little higher up the object, where it shows.
    if (const Camera* cam = Camera::Main(); cam && from->GetComponent<Collider>()) {
      // Tries 13 points, 12 pixels apart, up to 144 pixels above the middle, and takes the first
      // whose ray hits this object's own collider. If none does, the middle is kept.
      for (int up = 0; up <= 12; ++up) {
        const Vector2 p = dragFrom_ + Vector2(0, 12.0f * static_cast<float>(up));
        const auto hit = Physics::RaycastFromScreen(*cam, p);
        if (hit && hit->collider == from->GetComponent<Collider>()) {
          dragFrom_ = p;
          break;
        }
      }
    }
    mouse_ = dragFrom_;
    Input::QueueMouseMove(mouse_);
    return false;
  }
  // The press waits a frame after the move, so the pointer is already over the object when the
  // button goes down.
  if (frame == 1) {
    Input::QueueMouseButton(0, true);
    mouseDown_ = true;
    return false;
  }
  // Projected again each frame, so the drag follows a target or camera that moves meanwhile; the
  // starting point stays as found on frame 0.
  const Vector2 end = OnScreen(to);
  // One frame after the press, InUse shows whether the object was taken. This is only logged: the
  // drag goes on either way, and the step's done test decides.
  if (frame == 2) {
    const auto* d = from->GetComponent<DragObject>();
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: dragging %s from (%.0f, %.0f) to (%.0f, %.0f)%s", from->Name().c_str(),
                  dragFrom_.x, dragFrom_.y, end.x, end.y, d && d->InUse ? "" : ", not picked up");
    Log::Debug(line);
  }
  if (frame <= frames) {
    // Runs from 1/27 at frame 2 to exactly 1 at frame 28 for the default length, so the glide
    // lands on the target. `frames` must be above 1 or this divides by zero.
    const float k = Smooth(static_cast<float>(frame - 1) / static_cast<float>(frames - 1));
    mouse_ = dragFrom_ + (end - dragFrom_) * k;
    Input::QueueMouseMove(mouse_);
    return false;
  }
  if (frame < frames + 8) {  // a moment over the spot, so the zone sees it arrive
    mouse_ = end;
    Input::QueueMouseMove(mouse_);
    return false;
  }
  Input::QueueMouseButton(0, false);
  mouseDown_ = false;
  return true;
}

// Presses on frame 1 and releases on frame `frames`. A wiggle above 0 swings the pointer that many
// pixels up and down around `at`, one full swing in about 31 frames; at 0 the mouse stays still.
bool PizzaAutoPlay::Hold(int frame, const Vector2& at, int frames, float wiggle) {
  if (frame == 0) {
    mouse_ = at;
    Input::QueueMouseMove(mouse_);
    return false;
  }
  if (frame == 1) {
    Input::QueueMouseButton(0, true);
    mouseDown_ = true;
    return false;
  }
  if (frame < frames) {
    if (wiggle > 0) {
      mouse_ = at + Vector2(0, wiggle * std::sin(static_cast<float>(frame) * 0.2f));
      Input::QueueMouseMove(mouse_);
    }
    return false;
  }
  Input::QueueMouseButton(0, false);
  mouseDown_ = false;
  return true;
}

// The whole tap is queued in a single frame, in the order move, press, release, so the press lands
// on the widget. A missing widget or one without a RectTransform ends the gesture with nothing
// queued.
bool PizzaAutoPlay::TapWidget(int frame, GameObject* widget) {
  auto* rect = widget ? widget->GetComponent<RectTransform>() : nullptr;
  if (!rect) return true;
  if (frame == 0) {
    mouse_ = UiSystem::ScreenCentre(*rect);
    Input::QueueMouseMove(mouse_);
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(0, false);
  }
  return true;
}

// Steers with the right button and walks with W at the same time. It returns false throughout,
// because arriving is for the step's done test to notice.
bool PizzaAutoPlay::WalkInto(GameObject* target) {
  GameManager* gm = GameManager::Instance();
  FirstPersonController* fps = gm ? gm->Controller.Get() : nullptr;
  Transform* eye = fps ? fps->cameraRoot.Get() : nullptr;
  if (!eye || !target) return false;
  const Vector3 f = eye->Forward();
  const Vector3 d = target->GetTransform().Position() - eye->Position();
  // Both headings are measured from +z towards +x, and DeltaAngle takes the short way round: from
  // 170 to -170 degrees is a turn of 20, not 340.
  const float yawError = math::DeltaAngle(std::atan2(f.x, f.z) * math::kRad2Deg, std::atan2(d.x, d.z) * math::kRad2Deg);
  const float pitchError = -std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * math::kRad2Deg;  // towards level
  // Within 2 degrees of yaw and 3 of pitch the view is left alone and the right button is let go,
  // so small errors do not keep it turning.
  if (std::abs(yawError) > 2 || std::abs(pitchError) > 3) {
    if (!lookDown_) {  // the right button looks; its press frame does not turn
      mouse_ = {640, 360};
      Input::QueueMouseMove(mouse_);
      Input::QueueMouseButton(1, true);
      lookDown_ = true;
    } else {
      // Half the error is turned per frame, up to the limit, then divided into pixels. At 0.15, a
      // yaw error of 30 degrees gives 40 pixels and one of 4 gives about 13. The fallback avoids
      // dividing by zero.
      const float s = fps->lookSensitivity > 0 ? fps->lookSensitivity : 0.15f;
      mouse_ += Vector2(std::clamp(yawError * 0.5f, -kTurnPerFrame, kTurnPerFrame) / s,
                        -std::clamp(pitchError * 0.5f, -kTurnPerFrame, kTurnPerFrame) / s);
      Input::QueueMouseMove(mouse_);
    }
  } else if (lookDown_) {
    Input::QueueMouseButton(1, false);
    lookDown_ = false;
  }
  // Walks only when roughly facing the target; at 20 degrees or more off it turns on the spot
  // instead of drifting sideways.
  Keys(std::abs(yawError) < 20);
  return false;
}

// --- the plan -------------------------------------------------------------------------------------

void PizzaAutoPlay::Plan() {
  // Set before the lookup, so the plan is built on the first Frame call only. That call belongs in
  // a moment when Running() holds; without a handler the list stays empty and Frame has nothing to
  // play.
  planned_ = true;
  FlourMakingTaskHandler* task = Task();
  if (!task) return;
  const Ref<FlourMakingTaskHandler> taskRef(task);
  static const char* kPourNames[] = {"the flour", "the water", "the oil", "the salt"};
  for (size_t i = 0; i < task->dragAndDropData.size(); ++i) {
    // Copied, because the steps' lambdas outlive this loop. They also capture this, so the object
    // must stay where it is in memory once planned.
    const DragAndDropData d = task->dragAndDropData[i];
    const std::string what = i < 4 ? kPourNames[i] : "ingredient " + std::to_string(i);
    Step drag;
    drag.name = "drag " + what + " onto the mixer";
    drag.expect = "its drop zone to take it";
    drag.ready = [d] {
      DragObject* o = d.dragObject.Get();
      GameObject* zone = ZoneOf(d);
      // Ready only while the zone is shown, nearly full size and still empty, so a repeated
      // gesture is not made at a zone that has already taken its object.
      return o && o->Enabled() && Live(&o->GetGameObject()) && zone && Grown(zone, 1.0f) && !zone->GetComponent<Tov::Dropper>()->Reached;
    };
    drag.act = [this, d](int frame) {
      GameObject* zone = ZoneOf(d);
      DragObject* o = d.dragObject.Get();
      return DragTo(frame, o ? &o->GetGameObject() : nullptr, zone ? PickPoint(*zone) : Vector3(0));
    };
    drag.done = [d] { return ZoneHolds(d); };
    steps_.push_back(drag);
    // A step without act, like this one, queues no input; Frame just waits for done or the
    // timeout.
    Step pour;
    pour.name = "watch " + what + " pour";
    pour.expect = "it to tilt and pour into the mixer";
    pour.done = [this, d] {
      DragObject* o = d.dragObject.Get();
      PouringSystem* p = o ? o->GetComponent<PouringSystem>() : nullptr;
      if (!p || !p->isPouring) return false;
      // Notes when pouring was first seen and passes 1.2 seconds later, provided it is still
      // pouring then. Frame clears the mark when the step is done.
      if (pourSeen_ < 0) pourSeen_ = now_;
      return now_ - pourSeen_ > 1.2;  // well into the pour
    };
    if (i == 0) pour.shot = "pizza-pouring";
    steps_.push_back(pour);
  }
  OilPouringSystem* oil = nullptr;
  for (const DragAndDropData& d : task->dragAndDropData) {
    // If several containers carry the component, the last one wins.
    if (DragObject* o = d.dragObject.Get(); o && o->GetComponent<OilPouringSystem>()) oil = o->GetComponent<OilPouringSystem>();
  }
  // Entry 0 is tapped as Mix and entry 1 as Stop. With fewer than two buttons the taps and the
  // mixing step are left out of the plan.
  if (oil && oil->Mixbutton.size() >= 2) {
    for (int b = 0; b < 2; ++b) {
      const Ref<Button> button = oil->Mixbutton[static_cast<size_t>(b)];
      Step tap;
      tap.name = b == 0 ? "tap Mix" : "tap Stop";
      tap.expect = b == 0 ? "the mixer to start" : "the mixer to stop";
      tap.timeout = b == 0 ? 20 : 12;
      tap.ready = [button] { return button && Grown(&button->GetGameObject(), 1.0f, 0.99f); };
      tap.act = [this, button](int frame) { return TapWidget(frame, button ? &button->GetGameObject() : nullptr); };
      // The answer is the button shrinking away. It has to be tied to gestureOver_, because a
      // button that has not grown in yet is just as small and would pass as already tapped.
      tap.done = [this, button] { return !button || (gestureOver_ && button->GetTransform().LocalScale().x < 0.9f); };
      steps_.push_back(tap);
      if (b == 0) {
        Step mix;
        mix.name = "watch the mixer run";
        mix.expect = "the mixer to turn";
        // Elapsed time is the only test here, counted from the step's start.
        mix.done = [this] { return now_ - stepStart_ > 1.5; };
        mix.shot = "pizza-mixing";
        steps_.push_back(mix);
      }
    }
  }
  // The handler's field may hold another type; then the rolling, ladle and sauce steps are all
  // left out, since they reach their objects through this pin.
  auto* pin = dynamic_cast<RollingPinHandler*>(task->rollingPin.Get());
  if (pin) {
    const Ref<RollingPinHandler> pinRef(pin);
    Step roll;
    roll.name = "roll the dough out with the pin";
    roll.expect = "the dough to flatten";
    roll.timeout = 40;
    // The table view is up and its wipe has swept away.
    roll.ready = [taskRef] {
      FlourMakingTaskHandler* t = taskRef.Get();
      const Camera* cam = Camera::Main();
      return t && t->setMidAction && cam && cam->orthographic;
    };
    roll.settle = 1.8;
    roll.act = [this, pinRef](int frame) {
      RollingPinHandler* p = pinRef.Get();
      if (!p) return true;
      // The anchor is taken once. Following the pin each frame would add its own motion to the
      // wiggle.
      if (frame == 0) dragFrom_ = OnScreen(PickPoint(p->GetGameObject()));
      // Up to 480 frames with a swing of 70 pixels. If IsFilled comes first, Frame ends the step
      // and its Release lifts the button.
      return Hold(frame, dragFrom_, 60 * 8, 70);
    };
    roll.done = [pinRef] { return !pinRef || pinRef->IsFilled; };
    roll.shot = "pizza-rolling";
    steps_.push_back(roll);
    Step ladle;
    ladle.name = "drag the ladle onto the dough";
    ladle.expect = "the ladle's drop zone to take it";
    ladle.ready = [pinRef] {
      RollingPinHandler* p = pinRef.Get();
      DragObject* o = p ? p->LadledragObject.Get() : nullptr;
      Tov::Dropper* z = p ? p->LadleDropObj.Get() : nullptr;
      return o && o->Enabled() && z && Grown(&z->GetGameObject(), 1.0f) && !z->Reached;
    };
    ladle.act = [this, pinRef](int frame) {
      RollingPinHandler* p = pinRef.Get();
      DragObject* o = p ? p->LadledragObject.Get() : nullptr;
      Tov::Dropper* z = p ? p->LadleDropObj.Get() : nullptr;
      return DragTo(frame, o ? &o->GetGameObject() : nullptr, z ? PickPoint(z->GetGameObject()) : Vector3(0));
    };
    ladle.done = [pinRef] { return !pinRef || (pinRef->LadleDropObj && pinRef->LadleDropObj->Reached); };
    steps_.push_back(ladle);
    Step spread;
    spread.name = "hold to spread the sauce";
    spread.expect = "the sauce to cover the dough";
    spread.ready = [pinRef] {
      RollingPinHandler* p = pinRef.Get();
      SauceHandler* s = p ? p->sauceHandler.Get() : nullptr;
      return s && Grown(&s->GetGameObject(), 1.0f, 0.99f);
    };
    spread.act = [this, pinRef](int frame) {
      RollingPinHandler* p = pinRef.Get();
      SauceHandler* s = p ? p->sauceHandler.Get() : nullptr;
      if (frame == 0 && s) dragFrom_ = OnScreen(s->GetTransform().Position());
      // Held still for up to 360 frames; the press alone does the work, so there is no wiggle.
      return Hold(frame, dragFrom_, 60 * 6, 0);
    };
    spread.done = [pinRef] {
      SauceHandler* s = pinRef ? pinRef->sauceHandler.Get() : nullptr;
      return !s || s->IsCompleted;
    };
    spread.settle = 0.6;
    spread.shot = "pizza-sauce";
    steps_.push_back(spread);
  }
  for (size_t k = 0; k < task->IngredientsDragAndDrop.size(); ++k) {
    const DragAndDropData d = task->IngredientsDragAndDrop[k];
    const std::string what = d.dragObject ? d.dragObject->GetGameObject().Name() : "topping " + std::to_string(k);
    Step drop;
    drop.name = "drag " + what + " onto the pizza";
    drop.expect = "the topping's drop zone to take it";
    drop.ready = [d] {
      DragObject* o = d.dragObject.Get();
      GameObject* zone = ZoneOf(d);
      // These zones are full size at 2.21505, so they count as grown from about 2.149. Testing
      // against 1 would let the drag start while they are still growing.
      return o && o->Enabled() && Live(&o->GetGameObject()) && zone && Grown(zone, 2.21505f) && !ZoneHolds(d);
    };
    drop.act = [this, d](int frame) {
      GameObject* zone = ZoneOf(d);
      DragObject* o = d.dragObject.Get();
      return DragTo(frame, o ? &o->GetGameObject() : nullptr, zone ? PickPoint(*zone) : Vector3(0), 24);
    };
    drop.done = [d] { return ZoneHolds(d); };
    steps_.push_back(drop);
  }
  Step placed;
  placed.name = "watch the toppings land";
  placed.expect = "the last topping to grow onto the pizza";
  placed.done = [taskRef] {
    FlourMakingTaskHandler* t = taskRef.Get();
    // With no toppings there is nothing to wait for, and back() on an empty list would be
    // undefined.
    if (!t || t->IngredientsDragAndDrop.empty()) return true;
    GameObject* last = t->IngredientsDragAndDrop.back().Placedobjects.Get();
    return !last || Grown(last, 1.0f, 0.99f);
  };
  placed.shot = "pizza-toppings";
  steps_.push_back(placed);
  auto* oven = Find<PizzaDropable>();
  const Ref<PizzaDropable> ovenRef(oven);
  Step walk;
  walk.name = "carry the pizza to the oven";
  walk.expect = "the oven to take the pizza";
  walk.ready = [taskRef] {
    FlourMakingTaskHandler* t = taskRef.Get();
    Transform* dough = t ? t->doughTransform.Get() : nullptr;
    GameManager* gm = GameManager::Instance();
    FirstPersonController* fps = gm ? gm->Controller.Get() : nullptr;
    UIManager* ui = UIManager::Instance();
    // The walk starts only once the dough hangs from the carry point, the player can move and no
    // UI has the focus; before that, input would be lost or go elsewhere.
    return dough && dough->Parent() == CarryPoint() && fps && fps->CanControl && ui && !ui->isFocus;
  };
  walk.act = [this, ovenRef](int) {
    WalkInto(ovenRef ? &ovenRef->GetGameObject() : nullptr);
    // Never over by itself, so Frame's repeat after kAnswerWait does not apply; the walk ends by
    // done, a cut-scene or the timeout.
    return false;
  };
  // Done once the pizza it set off with has left the hands.
  walk.done = [this, taskRef] {
    FlourMakingTaskHandler* t = taskRef.Get();
    Transform* dough = t ? t->doughTransform.Get() : nullptr;
    // frame_ is above 0 only after the walk has begun. Without that test, a dough not yet picked
    // up would count as already handed over.
    return !dough || (frame_ > 0 && dough->Parent() != CarryPoint());
  };
  steps_.push_back(walk);
  Step offered;
  offered.name = "watch the pizza go onto the oven's table";
  offered.expect = "the oven's Bake button";
  offered.done = [ovenRef] { return ovenRef && ovenRef->OvenButton && Grown(&ovenRef->OvenButton->GetGameObject(), 1.0f, 0.99f); };
  offered.shot = "pizza-oven";
  steps_.push_back(offered);
  Step bake;
  bake.name = "tap Bake";
  bake.expect = "the pizza to go into the oven";
  bake.ready = [ovenRef] { return ovenRef && ovenRef->OvenButton && Grown(&ovenRef->OvenButton->GetGameObject(), 1.0f, 0.99f); };
  bake.act = [this, ovenRef](int frame) {
    Button* b = ovenRef ? ovenRef->OvenButton.Get() : nullptr;
    // Lets go of anything still held, above all W and the look button, before the tap is queued.
    if (frame == 0) Release();
    return TapWidget(frame, b ? &b->GetGameObject() : nullptr);
  };
  bake.done = [ovenRef] { return !ovenRef || (ovenRef->cookedPizza && ovenRef->cookedPizza->ActiveSelf()); };
  steps_.push_back(bake);
  Step out;
  out.name = "watch the pizza come out of the oven";
  out.expect = "the baked pizza back on the oven's table";
  out.timeout = 15;
  out.done = [taskRef] {
    FlourMakingTaskHandler* t = taskRef.Get();
    Transform* dough = t ? t->doughTransform.Get() : nullptr;
    // An absolute world x, so it depends on where the oven stands in the scene and has to change
    // if the oven is moved.
    return !dough || dough->Position().x < 147.95f;
  };
  out.shot = "pizza-finished";
  steps_.push_back(out);
  Step end;
  end.name = "watch the closing cut-scene";
  end.expect = "the day-complete panel";
  end.timeout = 20;
  end.done = [] {
    UIManager* ui = UIManager::Instance();
    return ui && ui->MissionCompletePanel && ui->MissionCompletePanel->ActiveInHierarchy();
  };
  steps_.push_back(end);
}

std::string PizzaAutoPlay::Frame(double now, const std::function<void(const std::string&)>& shot) {
  now_ = now;
  if (!planned_) Plan();
  if (at_ >= steps_.size()) return {};
  Step& s = steps_[at_];
  // A negative stepStart_ marks a step that has not begun, so the clock passed in must not be
  // negative.
  if (stepStart_ < 0) {
    stepStart_ = now_;
    frame_ = -1;  // not acting yet
    gestureOver_ = false;
    Say(s.name);
  }
  // Asked before anything else, so an answer that comes in mid-gesture, during a cut-scene or
  // right at the deadline still counts, and a step already satisfied is passed without input.
  if (s.done && s.done()) {
    Release();
    if (!s.shot.empty()) shot(s.shot);
    ++at_;
    stepStart_ = -1;
    readySince_ = -1;
    pourSeen_ = -1;
    return {};
  }
  // A cut-scene has the camera and the screen: wait it out, as a player would (its time does not
  // count toward the step's).
  if (TimelineManager* cut = TimelineManager::Instance(); cut && cut->IsTimelinePlaying) {
    Release();
    stepStart_ = now_;
    frame_ = -1;
    gestureOver_ = false;
    readySince_ = -1;
    return {};
  }
  // The wait for ready counts too. Only a cut-scene restarts the clock; repeated gestures do not,
  // so a step with the default 30 seconds can make several tries before it fails.
  if (now_ - stepStart_ > s.timeout) {
    Release();
    char spent[32];
    std::snprintf(spent, sizeof spent, "%.1f", now_ - stepStart_);
    const std::string why = "step '" + s.name + "' failed: expected " + s.expect + " within " + spent + " s";
    stepStart_ = -1;  // tried again from its start
    return why;
  }
  if (!s.act) return {};
  if (frame_ < 0) {
    if (s.ready && !s.ready()) {
      // An offer that is withdrawn starts the settling time afresh.
      readySince_ = -1;
      return {};
    }
    if (readySince_ < 0) readySince_ = now_;
    if (now_ - readySince_ < s.settle) return {};
    frame_ = 0;
  }
  if (!gestureOver_) {
    // The gesture's last frame starts the wait for an answer; from then on act is not called until
    // the gesture is begun again.
    if (s.act(frame_)) {
      gestureOver_ = true;
      answerFrom_ = now_;
    }
    ++frame_;
  } else if (now_ - answerFrom_ > kAnswerWait) {
    frame_ = -1;  // no answer: make the gesture again once the game offers it
    gestureOver_ = false;
  }
  return {};
}

}  // namespace bc
