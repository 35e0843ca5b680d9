// The automated player: the menu taps, the day's plan and the input that carries it out.
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DialogueManager.h"
#include "core/FirstPersonController.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "restaurant/AiHandler.h"
#include "restaurant/BinInteractor.h"
#include "restaurant/BurGerNowDeliver.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/CutletPick.h"
#include "restaurant/Dropper.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"
#include "restaurant/ObjectPlacer.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PhysicsInteractor.h"
#include "restaurant/PickCash.h"
#include "restaurant/PickMe.h"

using namespace engine;

namespace bc {
namespace {

constexpr float kTurnPerFrame = 6.0f;   // degrees: a brisk but human turn
constexpr float kReach = 1.15f;         // how close the player walks to what it wants to use
constexpr float kEye = 1.6f;

GameObject* FindPath(World& world, const std::string& path) { return world.FindByPath(path); }

// A button counts as shown only when it exists, is active along with its parents and accepts
// clicks. RunStep takes this as the game's offer of an action, so a greyed-out button is not
// pressed.
bool Shown(const Ref<Button>& b) {
  Button* button = b.Get();
  return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}
bool Shown(const Ref<GameObject>& g) { return g && g->ActiveInHierarchy(); }

// The raycasting interactor supplies both what is carried (through ParentPos) and what is aimed
// at. It is null until a GameManager exists, so callers check it before use.
PhysicsInteractor* Hands() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->InteractorForRayCasting.Get() : nullptr;
}

// What the carry point holds, or null.
GameObject* Held() {
  PhysicsInteractor* hands = Hands();
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  return carry && carry->ChildCount() > 0 ? &carry->GetChild(0)->GetGameObject() : nullptr;
}

// A null object and one without a CategoryDefiner both give UnDefined, so callers can pass Held()
// directly even when the hand is empty.
Category_Of_Object KindOf(GameObject* g) {
  CategoryDefiner* d = g ? g->GetComponent<CategoryDefiner>() : nullptr;
  return d ? d->ObjectCategory : Category_Of_Object::UnDefined;
}

// True for the same object, or when one lies anywhere below the other. A ray may hit a child's
// collider while the step targets the parent, or the reverse; two siblings do not match. Null on
// either side is false, so an empty hand matches nothing.
bool Related(const GameObject* a, const GameObject* b) {
  if (!a || !b) return false;
  return a == b || a->GetTransform().IsChildOf(b->GetTransform()) || b->GetTransform().IsChildOf(a->GetTransform());
}

Vector3 EyePos() {
  GameManager* gm = GameManager::Instance();
  FirstPersonController* fps = gm ? gm->Controller.Get() : nullptr;
  Transform* eye = fps ? fps->cameraRoot.Get() : nullptr;
  return eye ? eye->Position() : Vector3(0, 1.6f, 0);
}

// Where to look to aim at an object: a customer's face, else its collider's centre. `attempt` 1
// tries the low front of a box collider instead (a slot on a low shelf shows only its front edge
// under the board above).
Vector3 AimPoint(GameObject& g, int attempt = 0) {
  const Transform& t = g.GetTransform();
  if (g.GetComponent<AiHandler>()) return t.Position() + Vector3(0, 1.45f, 0);
  auto* box = g.GetComponent<BoxCollider>();
  // Only odd attempts use the front edge, so a caller that counts upwards alternates between the
  // two points. An object without a BoxCollider gets the same point on either attempt.
  if (box && attempt % 2 == 1) {
    const Vector3 c = box->Center();
    const Vector3 half = box->Size() * 0.5f;
    // The eye is brought into the box's own space and clamped to it, which gives the nearest point
    // of the box. The height is then set a tenth of the way up: a box 1 high centred at 0 gives
    // -0.4, just above its bottom at -0.5.
    Vector3 local = t.InverseTransformPoint(EyePos());
    local = glm::clamp(local, c - half, c + half);
    local.y = c.y - half.y * 0.8f;
    // Pulls the point a fifth of the way to the centre in x and z, so that the ray does not graze
    // a face or corner. With the centre at 0 and the near face at z -0.5, the aim ends at z -0.4.
    return t.TransformPoint(local + Vector3(c.x - local.x, 0, c.z - local.z) * 0.2f);
  }
  if (Collider* c = g.GetComponent<Collider>()) return t.TransformPoint(c->Center());
  return t.Position();
}

std::string Describe(const Vector3& v) {
  char b[64];
  std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return b;
}

Vector3 PlayerPos() {
  GameManager* gm = GameManager::Instance();
  GameObject* p = gm ? gm->Player.Get() : nullptr;
  return p ? p->GetTransform().Position() : Vector3(0);
}

// Distances are compared on the ground plane, so the height of a shelf does not count: an offset
// of (3, 2, 4) measures 5.
Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

// These words go into step names and failure lines. A category without a case of its own,
// UnDefined included, reads as "item".
const char* KindName(Category_Of_Object k) {
  switch (k) {
    case Category_Of_Object::KetchUp: return "ketchup";
    case Category_Of_Object::Mayo: return "mayonnaise";
    case Category_Of_Object::Cutlet: return "patty";
    case Category_Of_Object::Buns: return "buns";
    case Category_Of_Object::Spinach: return "spinach";
    case Category_Of_Object::Cheese: return "cheese";
    case Category_Of_Object::Order: return "burger box";
    case Category_Of_Object::cash: return "cash";
    default: return "item";
  }
}

// The nearest shelved item (on the interactable layer) or dispenser that gives `kind`.
GameObject* SourceOf(World& world, Category_Of_Object kind, const Vector3& from) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  // Keeps the candidate with the lowest score, which is ground distance plus penalty. Inactive
  // objects, those off layer 6 and those of another kind are dropped before scoring.
  auto consider = [&](GameObject& g, float penalty) {
    if (!g.ActiveInHierarchy() || g.Layer() != 6 || KindOf(&g) != kind) return;
    const float d = glm::length(Flat(g.GetTransform().Position() - from)) + penalty;
    if (d < bestDistance) {
      bestDistance = d;
      best = &g;
    }
  };
  for (PickMe* p : world.FindObjectsOfType<PickMe>()) {
    // Skips items with no parent and whatever is in the hand, so the player is not sent to fetch
    // what it already carries.
    if (!p->GetTransform().Parent() || Related(&p->GetGameObject(), Held())) continue;
    consider(p->GetGameObject(), 0);
  }
  // Shelves first: a dispenser is the fallback once the shelf has run out.
  for (CutletPick* c : world.FindObjectsOfType<CutletPick>()) consider(c->GetGameObject(), 50);
  return best;
}

}  // namespace

// --- input --------------------------------------------------------------------------------------

void AutoPlayer::Keys(bool forward, bool back, bool left, bool right) {
  const bool want[4] = {forward, back, left, right};
  const KeyCode codes[4] = {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};
  for (int i = 0; i < 4; ++i) {
    if (keys_[i] != want[i]) Input::QueueKey(codes[i], want[i]);
    keys_[i] = want[i];
  }
}

void AutoPlayer::StopLooking() {
  if (looking_) Input::QueueMouseButton(1, false);
  looking_ = false;
}

void AutoPlayer::Tap(GameObject& widget) {
  auto* rect = widget.GetComponent<RectTransform>();
  if (!rect || !widget.ActiveInHierarchy()) return;
  // The right button is released before the pointer jumps, because a move with it held would turn
  // the view. mouse_ stays on the widget afterwards, and LookAt recentres it later if that is too
  // near the edge.
  StopLooking();
  mouse_ = UiSystem::ScreenCentre(*rect);
  Input::QueueMouseMove(mouse_);
  Input::QueueMouseButton(0, true);
  Input::QueueMouseButton(0, false);
  lastAction_ = "tap " + widget.Name();
  // The time is cut to tenths and then to six characters: 12.34 becomes 12.3, prints as
  // "12.300000" and is logged as "12.300".
  Log::Debug("autoplay [" + std::to_string(static_cast<int>(now_ * 10) / 10.0).substr(0, 6) + "]: " + lastAction_);
}

// Closes the angle over many frames, since a call queues at most one small mouse move. It returns
// true only on a call that finds the error already within tolerance, and false when there is no
// camera. Call it again each frame until it succeeds.
bool AutoPlayer::LookAt(const Vector3& point, float tolerance) {
  GameManager* gm = GameManager::Instance();
  FirstPersonController* fps = gm ? gm->Controller.Get() : nullptr;
  Transform* eye = fps ? fps->cameraRoot.Get() : nullptr;
  if (!eye) return false;
  const Vector3 f = eye->Forward();
  const Vector3 d = point - eye->Position();
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  const float curYaw = std::atan2(f.x, f.z) * math::kRad2Deg;
  // Pitch is positive downwards, hence the minus on f.y. The clamp keeps asin defined when
  // rounding takes the vector slightly past length 1.
  const float curPitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * math::kRad2Deg;
  const float wantYaw = std::atan2(d.x, d.z) * math::kRad2Deg;
  // Kept one degree inside the controller's limits. A point straight overhead would otherwise ask
  // for a pitch the camera cannot reach, and the error would never fall within tolerance.
  const float wantPitch = std::clamp(std::atan2(-d.y, std::max(horizontal, 1e-3f)) * math::kRad2Deg, fps->minPitch + 1,
                                     fps->maxPitch - 1);
  const float yawError = math::DeltaAngle(curYaw, wantYaw);
  const float pitchError = wantPitch - curPitch;
  if (std::abs(yawError) <= tolerance && std::abs(pitchError) <= tolerance) return true;
  // The right mouse button looks; its press frame does not turn, and a hand that ran out of desk
  // lifts the mouse back to the middle.
  if (!looking_) {
    if (mouse_.x < 80 || mouse_.x > 1200 || mouse_.y < 80 || mouse_.y > 640) {
      mouse_ = {640, 360};
      Input::QueueMouseMove(mouse_);
    }
    Input::QueueMouseButton(1, true);
    looking_ = true;
    return false;
  }
  // Releases here and lets the next call recentre and press again, so the jump back to the middle
  // happens with the button up and does not swing the view.
  if (mouse_.x < 80 || mouse_.x > 1200 || mouse_.y < 80 || mouse_.y > 640) {
    StopLooking();
    return false;
  }
  const float sensitivity = fps->lookSensitivity > 0 ? fps->lookSensitivity : 0.15f;
  // Half the remaining error, at most 6 degrees, so the turn slows as it nears the target instead
  // of overshooting. An error of 40 gives 6 degrees, or 40 pixels at a sensitivity of 0.15; an
  // error of 4 gives 2 degrees, about 13 pixels.
  const float yawStep = std::clamp(yawError * 0.5f, -kTurnPerFrame, kTurnPerFrame);
  const float pitchStep = std::clamp(pitchError * 0.5f, -kTurnPerFrame, kTurnPerFrame);
  mouse_ += Vector2(yawStep / sensitivity, -pitchStep / sensitivity);
  Input::QueueMouseMove(mouse_);
  return false;
}

// --- walking --------------------------------------------------------------------------------------

bool AutoPlayer::Sees(const Vector3& standing, GameObject& target) const {
  const Vector3 eye = Flat(standing) + Vector3(0, kEye, 0);
  const Vector3 aim = AimPoint(target);
  const Vector3 d = aim - eye;
  const float length = glm::length(d);
  // Standing on the aim point counts as seeing it, and this also avoids dividing by a zero length
  // below.
  if (length < 1e-3f) return true;
  auto hit = Physics::Raycast(eye, d / length, length, (1u << 0) | (1u << 6), QueryTriggerInteraction::Ignore);
  // A clear ray, a hit on the target or its relatives, or a hit within 0.15 of the aim point all
  // count as sight. The margin allows for something that touches the target, such as the board it
  // rests on.
  return !hit || Related(hit->gameObject, &target) || hit->distance > length - 0.15f;
}

std::vector<Vector3> AutoPlayer::Route(const Vector3& from, GameObject& target, float reach) {
  GameManager* gm = GameManager::Instance();
  const GameObject* player = gm ? gm->Player.Get() : nullptr;
  // The grid may stop up to 0.5 short of the wanted reach, so 1.15 becomes 1.65. Walk covers the
  // rest in a straight line on its last leg.
  return grid_.Route(
      from, AimPoint(target), reach + 0.5f, [&](const Vector3& at) { return Sees(at, target); }, player, scene_);
}

// True means the walk is over, not that the target is within reach: it also ends when the player
// or target is gone, or when no more headway can be made. RunStep's aiming phase finds out whether
// the spot is good enough.
bool AutoPlayer::Walk(Step& step, float reach) {
  GameManager* gm = GameManager::Instance();
  GameObject* player = gm ? gm->Player.Get() : nullptr;
  GameObject* target = step.target.Get();
  if (!player || !target) return true;
  const Vector3 here = Flat(player->GetTransform().Position());
  const Vector3 goal = Flat(AimPoint(*target));
  // A new route waits until backing off has ended, so that it starts from the place backed off to
  // and not from the obstacle.
  if (now_ >= backOffUntil_ && step.needRoute) {
    step.needRoute = false;
    step.routeAt = 0;
    step.route = Route(here, *target, reach);
    std::string r = "autoplay: route from " + Describe(here);
    for (const Vector3& p : step.route) r += " " + Describe(p);
    Log::Debug(r + " to " + Describe(goal));
    step.lastPos = here;
    step.lastProgress = now_;
  }
  // An empty route, or one walked to its end, leaves only the straight line to the goal.
  const bool onLastLeg = step.routeAt >= step.route.size();
  const Vector3 next = onLastLeg ? goal : step.route[step.routeAt];
  const float gap = glm::length(next - here);
  if (onLastLeg && gap <= reach) {
    Keys(false, false, false, false);
    return true;
  }
  // A waypoint counts as passed within 0.35. The keys are left as they are, so the player keeps
  // moving while the next point takes over.
  if (!onLastLeg && gap < 0.35f) {
    ++step.routeAt;
    return false;
  }
  // Stuck against something: on the last leg this is as close as it gets; else skip the node.
  if (glm::length(here - step.lastPos) > 0.15f) {
    step.lastPos = here;
    step.lastProgress = now_;
  } else if (now_ - step.lastProgress > 1.0) {
    step.lastProgress = now_;
    Log::Debug("autoplay: stuck at " + Describe(here) + " on the way to " + Describe(next));
    // The first two times it backs off and tries a new route; the third ends the walk where it
    // stands. The count lasts for the whole step, so a second walk towards the same target does
    // not start it again.
    if (onLastLeg || ++step.stuck > 2) {
      Keys(false, false, false, false);
      return true;
    }
    // Back off a little and find another way from there.
    backOffUntil_ = now_ + 0.5;
    step.needRoute = true;
    return false;
  }
  if (now_ < backOffUntil_) {
    Keys(false, true, false, false);
    // Time spent reversing must not count as being stuck, or a slow retreat would trigger another
    // one.
    step.lastProgress = now_;
    return false;
  }
  const bool facing = LookAt(next + Vector3(0, kEye, 0), 20.0f);
  GameObject* eye = player;
  const Vector3 f = Flat(eye->GetTransform().Forward());
  // The gap cannot be zero here, because the arrival and waypoint checks above have already
  // returned for short ones, so normalizing is well defined.
  const Vector3 want = glm::normalize(next - here);
  const float cos = glm::length(f) > 1e-4f ? glm::dot(glm::normalize(f), want) : 0;
  // Forward is held once the view is within 20 degrees, or the body within about 26 degrees
  // (cosine 0.9) of the way. The second test keeps the walk going while the pitch settles or the
  // mouse is being recentred.
  Keys(facing || cos > 0.9f, false, false, false);
  lastAction_ = "walk to " + target->Name();
  return false;
}

// --- the run --------------------------------------------------------------------------------------

void AutoPlayer::Shot(const std::string& name) {
  if (options_.shotsDir.empty()) return;
  if (std::find(shotsTaken_.begin(), shotsTaken_.end(), name) != shotsTaken_.end()) return;
  shotsTaken_.push_back(name);
  engine::RequestScreenshot(options_.shotsDir + "/" + name + ".png");
  Log::Debug("autoplay: screenshot " + name);
}

// Outside strict mode this only reports and the run goes on, so callers must end or replan their
// step themselves.
void AutoPlayer::Fail(const std::string& why) {
  Log::Error("autoplay: " + why);
  std::fprintf(stderr, "autoplay: %s\n", why.c_str());
  if (options_.strict) {
    exitStatus_ = 1;
    finished_ = true;
    Application::Quit();
  }
}

void AutoPlayer::Finish(bool success, const std::string& why) {
  if (finished_) return;
  finished_ = true;
  Keys(false, false, false, false);
  StopLooking();
  if (success) {
    Log::Debug("autoplay: " + why);
    std::fprintf(stderr, "autoplay: %s\n", why.c_str());
    finishAt_ = now_ + 2.0;  // the panel settles and its screenshot is taken
  } else {
    // Losing the day the wrong way ends the run with status 1 even when strict was not asked for,
    // so strict is switched on before Fail reads it.
    options_.strict = true;
    Fail(why);
  }
}

// Reads the clock first, since the rest measures time against now_. It is unscaled time, so the
// timers keep running while the game is paused.
void AutoPlayer::BeforeFrame(World& world) {
  const std::string scene = SceneManager::GetActiveScene().name;
  now_ = world.GetTime().unscaledTime;
  // Stands before the finished_ check because Finish sets finished_ at once; below it, the delayed
  // quit would not be reached.
  if (finishAt_ >= 0 && now_ >= finishAt_) {
    finishAt_ = -1;
    Application::Quit();
  }
  if (scene != scene_) {
    scene_ = scene;
    sceneStart_ = now_;
    menuStep_ = 0;
    stepActive_ = false;
    pizza_ = PizzaAutoPlay();  // a new scene, a new task
    Keys(false, false, false, false);
    StopLooking();
  }
  if (finished_) return;
  if (scene == "MainMenu") {
    PlayMenu(world, now_ - sceneStart_);
  } else if (scene == "GamePlay") {
    PlayShop(world);
  }
}

// The step number moves on whether or not the button was found, so each tap is tried once per
// visit to the menu.
void AutoPlayer::PlayMenu(World& world, double t) {
  if (menuStep_ == 0 && t >= 1.5) {
    if (GameObject* b = FindPath(world, "Canvas/Levels")) Tap(*b);
    ++menuStep_;
  } else if (menuStep_ == 1 && t >= 3.0) {
    if (GameObject* b = FindPath(world, "Canvas/LevelPanel/Levels/Level0")) Tap(*b);
    ++menuStep_;
  }
}

// The checks run from most to least urgent and the first that applies takes the frame: end panels,
// conversation, pizza day, camera shots, letter, flipper, then planning. Moving one changes who
// owns the input when two are on screen together.
void AutoPlayer::PlayShop(World& world) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (Shown(ui->MissionCompletePanel)) {
    Shot("summary");
    if (options_.letCustomersWait) {
      Finish(false, "step 'let the customers wait' failed: expected the day to be lost, it was won");
    } else {
      Finish(true, "day complete");
    }
    return;
  }
  if (Shown(ui->MissionFailedPanel)) {
    Shot("summary");
    if (options_.letCustomersWait) {
      Finish(true, "day lost as planned: every customer waited too long");
    } else {
      Finish(false, "step 'serve every customer' failed: expected the day to be won, it was lost");
    }
    return;
  }
  // A conversation waits for the continue button: read each line for a moment, then tap on.
  if (DialogueManager* talk = DialogueManager::Instance(); talk && talk->isDialoging && Shown(talk->continueButton)) {
    Keys(false, false, false, false);
    StopLooking();
    // lineShownAt_ takes the time of the last continue tap, so taps are over 1.5 s apart and come
    // only after the line has finished typing.
    if (!talk->IsTyping() && now_ - lineShownAt_ > 1.5) {
      Tap(*talk->continueButton.Get());
      lineShownAt_ = now_;
    }
    return;
  }
  // The pizza day is played with drags and taps, mostly through camera shots.
  if (PizzaAutoPlay::Running()) {
    const std::string why = pizza_.Frame(now_, [this](const std::string& name) { Shot(name); });
    lastAction_ = pizza_.LastAction();
    if (!why.empty()) Fail(why);
    return;
  }
  // Camera shots and fades have the player's attention: hands off.
  if (ui->isFocus || Time::TimeScale() == 0) {
    Keys(false, false, false, false);
    StopLooking();
    return;
  }
  if (Shown(ui->LetterHead) && ui->OKay) {
    if (now_ - sceneStart_ > 2.0 && !Shown(ui->Loading)) {
      Tap(ui->OKay->GetGameObject());
      // The letter can change what is needed, so the current step is dropped and planned afresh.
      // sceneStart_ is reused as the time of this tap, which holds back another one for 2 s.
      stepActive_ = false;
      sceneStart_ = now_;
    }
    return;
  }
  if (Shown(ui->Flipper)) {
    Tap(ui->Flipper->GetGameObject());
    return;
  }
  if (!stepActive_) {
    if (now_ < replanAt_) return;
    if (!PlanNext(world)) {
      replanAt_ = now_ + 1.0;  // a plan that failed is tried again a moment later
      return;
    }
  }
  RunStep(world);
}

// Advances the active step by one frame. The answer is checked before the timeouts and before any
// movement, so a step already satisfied ends without walking and a late answer still beats the
// timeout.
void AutoPlayer::RunStep(World&) {
  Step& s = step_;
  // Zero marks a step that has just been planned. A repeated wait with the same name is neither
  // logged again nor given a new start time.
  if (s.started == 0) {
    s.started = now_;
    s.phaseSince = now_;
    lastAction_ = s.name;
    if (s.button || waitName_ != s.name) {
      Log::Debug("autoplay [" + std::to_string(static_cast<int>(now_ * 10) / 10.0).substr(0, 6) + "]: " + s.name);
    }
    if (s.button) {
      waitName_.clear();
    } else if (waitName_ != s.name) {
      waitName_ = s.name;
      waitSince_ = now_;
    }
  }
  if (s.done && s.done()) {
    if (s.onDone) s.onDone();
    stepActive_ = false;
    return;
  }
  // A wait looks again at what the day needs every moment (the cash may have appeared meanwhile);
  // how long the same wait has lasted is kept across those looks.
  if (!s.button && s.watchFor > 0 && now_ - s.started > s.watchFor) {
    stepActive_ = false;
    return;
  }
  // A wait is replanned about once a second, so its own start time would never reach the timeout.
  // With a 25 s timeout, a wait begun at 100 fails after 125, although its latest copy may have
  // started at 124.
  const double began = !s.button && waitName_ == s.name ? waitSince_ : s.started;
  if (now_ - began > s.timeout) {
    stepActive_ = false;
    Keys(false, false, false, false);
    char spent[32];
    std::snprintf(spent, sizeof spent, "%.1f", now_ - began);
    Fail("step '" + s.name + "' failed: expected " + s.expect + " within " + spent + " s (" +
         (s.presses > 0 ? std::to_string(s.presses) + " presses)" : std::string("no press)")));
    return;
  }
  GameObject* target = s.target.Get();
  // A step without a target stands still until done answers or the time runs out.
  if (!target) {
    Keys(false, false, false, false);
    return;  // waiting for the game
  }
  auto enter = [&](int phase) {
    s.phase = phase;
    s.phaseSince = now_;
  };
  // A step with a button goes walk, aim, press, answer. It falls back from aim to walk when
  // nothing is offered, and from answer to aim when the game stays silent. A wait has no button
  // and stays in the aim phase.
  switch (s.phase) {
    case 0:  // walk there
      if (Walk(s, (s.button ? kReach : 2.2f) * s.reachScale)) enter(1);
      break;
    case 1: {  // aim
      Keys(false, false, false, false);
      // Changes the aim point every 1.5 s: centre, low front, then centre again. The 4.4 s limit
      // below leaves time for all three.
      const int attempt = static_cast<int>((now_ - s.phaseSince) / 1.5);
      GameObject* watch = s.watch ? s.watch.Get() : target;
      const bool looking = LookAt(AimPoint(watch ? *watch : *target, attempt), s.button ? 1.5f : 4.0f);
      PhysicsInteractor* hands = Hands();
      if (!s.button) break;  // a wait: look there until the game answers
      // A press needs the view on the point, the game's own ray on the target and the button
      // offered. The HUD button acts for whatever is aimed at, so without the second test it could
      // serve a neighbouring object.
      if (looking && hands && Related(hands->Aimed(), target) && Shown(s.button)) {
        enter(2);
      } else if (now_ - s.phaseSince > 4.4) {
        GameObject* aimed = hands ? hands->Aimed() : nullptr;
        Log::Debug("autoplay: aiming at " + target->Name() + " found " + (aimed ? aimed->Name() : std::string("nothing")) +
                   (looking ? ", on target" : ", still turning") + (Shown(s.button) ? ", offered" : ", not offered") + " from " + Describe(PlayerPos()) + " to " +
                   Describe(AimPoint(*target)));
        // Not offered from here: walk closer again.
        s.reachScale = std::max(0.3f, s.reachScale * 0.6f);
        s.needRoute = true;
        enter(0);
      }
      break;
    }
    case 2:  // press
      if (Shown(s.button)) Tap(s.button->GetGameObject());
      ++s.presses;
      enter(3);
      break;
    case 3:  // the game's answer
      if (now_ - s.phaseSince > 2.5) {
        if (s.presses >= 3) {
          // Puts the start so far back that the timeout check fires on the next frame. That keeps
          // a single place for reporting failure, and an answer arriving by then still counts as
          // success.
          s.started = -1e9;  // fails on the next frame with its expectation
        } else {
          enter(1);
        }
      }
      break;
    default:
      break;
  }
}

// Works out one step from the state of the world alone and remembers nothing of earlier plans, so
// it recovers when things change. What is in the hand is dealt with first, because it must be put
// somewhere before anything else can be picked up. On true, step_ is set and active; on false
// nothing was started.
bool AutoPlayer::PlanNext(World& world) {
  UIManager* ui = UIManager::Instance();
  GamePlayManager* gm = GamePlayManager::Instance();
  PhysicsInteractor* hands = Hands();
  OrderSystem* orders = OrderSystem::instance();
  CookManager* cook = CookManager::Instance();
  if (!ui || !gm || !hands || !orders) return false;
  GameManager* manager = GameManager::Instance();
  GameObject* player = manager ? manager->Player.Get() : nullptr;
  const Vector3 here = player ? player->GetTransform().Position() : Vector3(0);

  Step s;
  GameObject* held = Held();
  GetPicker* heldBox = held ? held->GetComponent<GetPicker>() : nullptr;
  // Fills the local step only. The branch must still move it into step_ and set stepActive_, or
  // nothing will run.
  auto use = [&](GameObject* target, const Ref<Button>& button, std::string name, std::string expect,
                 std::function<bool()> done, double timeout = 40) {
    s.name = std::move(name);
    s.expect = std::move(expect);
    s.target = Ref<GameObject>(target);
    s.button = button;
    s.done = std::move(done);
    s.timeout = timeout;
  };
  // Returns a test that looks at the hand each time it is called, not once at planning time.
  auto holds = [](Category_Of_Object kind) { return [kind] { return KindOf(Held()) == kind; }; };

  // --- stocking ------------------------------------------------------------------------------------
  if (heldBox && !heldBox->ObjectsToPlace.empty()) {
    const Category_Of_Object kind = heldBox->DefineCategory ? heldBox->DefineCategory->ObjectCategory : KindOf(held);
    Dropper* slot = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Dropper* d : world.FindObjectsOfType<Dropper>()) {
      Collider* c = d->Colliders.Get();
      // A slot is usable when it takes this kind, its collider is enabled and it sits on layer 6.
      if (d->DropObject.DroperCategory != kind || !c || !c->Enabled() || d->GetGameObject().Layer() != 6) continue;
      const float dist = glm::length(Flat(d->GetTransform().Position() - here));
      if (dist < best) {
        best = dist;
        slot = d;
      }
    }
    if (!slot) {
      Fail(std::string("step 'stock the ") + KindName(kind) + "' failed: expected a free shelf slot for the box");
      return false;
    }
    // One step places one item: with 8 left, it is done at 7. The next plan then picks the nearest
    // slot again from wherever the player stands.
    const size_t left = heldBox->ObjectsToPlace.size();
    Ref<GetPicker> box(heldBox);
    use(&slot->GetGameObject(), ui->PlaceObjects, std::string("put the ") + KindName(kind) + " on its shelf",
        "the box to hand one item to the slot", [box, left] {
          GetPicker* b = box.Get();
          return !b || b->ObjectsToPlace.size() < left;
        });
    step_ = std::move(s);
    stepActive_ = true;
    // Set on step_ because s has already been moved from. It fires as the box goes from two items
    // to fewer.
    if (left == 2) step_.onDone = [this] { Shot("stocking"); };
    return true;
  }
  if (heldBox) {
    ObjectPlacer* placer = ObjectPlacer::Instance();
    BinInteractor* bin = placer ? placer->Interactorbin.Get() : nullptr;
    if (!bin) {
      Fail("step 'bin the empty box' failed: expected a bin in the shop");
      return false;
    }
    use(&bin->GetGameObject(), ui->ActionButton, "throw the empty box in the bin", "the box to leave the hand",
        [] { return Held() == nullptr; });
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  if (!gm->CustomerStartedToCome) {
    GetPicker* next = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<GetPicker>& p : gm->PickersGot) {
      GetPicker* box = p.Get();
      // Empty boxes and those with CheckForNow set are passed over, and the nearest of the rest is
      // fetched first.
      if (!box || box->ObjectsToPlace.empty() || box->CheckForNow) continue;
      const float dist = glm::length(Flat(box->GetTransform().Position() - here));
      if (dist < best) {
        best = dist;
        next = box;
      }
    }
    if (!next) {
      // The boxes are on their way (the letter, the fade): wait for them.
      use(nullptr, {}, "wait for the food boxes", "food boxes at the delivery", [gm] {
        for (const Ref<GetPicker>& p : gm->PickersGot) {
          if (p && !p->ObjectsToPlace.empty()) return true;
        }
        return gm->CustomerStartedToCome;
      }, 30);
    } else {
      Ref<GetPicker> box(next);
      use(&next->GetGameObject(), ui->ActionButton, std::string("pick up the box of ") + KindName(KindOf(&next->GetGameObject())),
          "the box in the hand", [box] {
            GetPicker* b = box.Get();
            return b && Related(Held(), &b->GetGameObject());
          });
    }
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }

  // --- service --------------------------------------------------------------------------------------
  if (options_.letCustomersWait) {
    // Allows one waiting time per strike, one more, and two minutes on top: a waiting time of 60
    // with a StrikeRate of 3 gives 360 s.
    use(nullptr, {}, "let the customers wait", "the day to be lost", [ui] { return Shown(ui->MissionFailedPanel); },
        orders->WaitingTime * (orders->StrikeRate + 1) + 120);
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  CookSponsor* station = cook ? cook->Station() : nullptr;
  const int stage = station ? station->burgerStage : 0;
  CutletBaking* patty = cook ? cook->Baking.Get() : nullptr;
  const int served = orders->Served();

  // Cash comes before the boxed burger and the cooking. The served count is taken now, and the
  // step is done once it has risen.
  for (PickCash* cash : world.FindObjectsOfType<PickCash>()) {
    if (cash->GetGameObject().Layer() != 6) continue;
    use(&cash->GetGameObject(), ui->ActionButton, "take the cash", "the payment to be counted",
        [orders, served] { return orders->Served() > served; });
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  BurGerNowDeliver* box = nullptr;
  for (BurGerNowDeliver* b : world.FindObjectsOfType<BurGerNowDeliver>()) {
    // A box counts if it can be picked up or is already in the hand. The next two branches tell
    // these cases apart.
    if (b->GetGameObject().Layer() == 6 || Related(held, &b->GetGameObject())) box = b;
  }
  if (box && Related(held, &box->GetGameObject())) {
    use(gm->FinalCounterTrigger.Get(), ui->ActionButton, "hand the burger over at the counter",
        "the customer to leave cash", [] { return Held() == nullptr; });
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  if (box) {
    Ref<BurGerNowDeliver> b(box);
    // The box scales up as it appears, and picking it up waits until it is almost full size.
    if (box->GetTransform().LocalScale().x < 0.95f) {
      use(nullptr, {}, "wait for the burger box", "the box to grow in", [b] {
        return b && b->GetTransform().LocalScale().x >= 0.95f;
      }, 5);
    } else {
      use(&box->GetGameObject(), ui->ActionButton, "pick up the burger box", "the box in the hand",
          [b] { return b && Related(Held(), &b->GetGameObject()); });
    }
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  // An inactive station means that no order is open.
  if (!station || !station->GetGameObject().ActiveInHierarchy()) {
    // Nothing to cook: wait at the till for the next customer's order.
    AiHandler* customer = gm->Current_AiHandle.Get();
    Ref<CookSponsor> st(station);
    use(gm->Cash_Position ? &gm->Cash_Position->GetGameObject() : nullptr, {}, "wait for a customer to order",
        "the next order", [st] { return st && st->GetGameObject().ActiveInHierarchy(); }, orders->WaitingTime + 120);
    // The walk goes to the till, but once there the view turns to the customer.
    if (customer) s.watch = Ref<GameObject>(&customer->GetGameObject());
    s.onDone = [this] { Shot("customer-ordering"); };
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  // The patty takes longest: it goes in the pan first, and fries while the buns and sauces go on.
  const bool pattyInHand = patty && Related(held, &patty->GetGameObject());
  // A patty is fetched only with empty hands, with none in play yet, and up to stage 3, the stage
  // that uses it.
  if (!held && stage <= 3 && !patty) {
    CutletPick* stack = nullptr;
    for (CutletPick* c : world.FindObjectsOfType<CutletPick>()) {
      // CutletPick also serves dispensers of other kinds, so the stack is recognised by what it
      // hands out.
      if (c->NewCutletInHand && KindOf(c->NewCutletInHand.Get()) == Category_Of_Object::Cutlet) stack = c;
    }
    use(stack ? &stack->GetGameObject() : nullptr, ui->ActionButton, "take a patty from the stack",
        "a raw patty in the hand", holds(Category_Of_Object::Cutlet));
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  // Only a raw patty goes to the pan. A fried one in the hand falls through to the burger branch
  // below.
  if (pattyInHand && !patty->HasBaked) {
    Ref<CutletBaking> p(patty);
    use(cook->bakingTrigger.Get(), ui->ActionButton, "lay the patty in the pan", "the patty in the pan",
        [p] { return p && !Related(Held(), &p->GetGameObject()); });
    step_ = std::move(s);
    stepActive_ = true;
    step_.onDone = [this] { Shot("patty-frying"); };
    return true;
  }
  // Indexed by burgerStage, so the order must match the stages of the station: 0 asks for buns, 3
  // for the patty and 5 for spinach.
  static const Category_Of_Object kNeeds[6] = {Category_Of_Object::Buns, Category_Of_Object::KetchUp,
                                               Category_Of_Object::Mayo, Category_Of_Object::Cutlet,
                                               Category_Of_Object::Cheese, Category_Of_Object::Spinach};
  Ref<CookSponsor> st(station);
  // Must stay ahead of the kNeeds lookup, which has entries only for stages 0 to 5.
  if (stage >= 6) {
    // The test holds the world by reference, so the world must outlive the step.
    use(&station->GetGameObject(), ui->ActionButton, "close the burger", "the burger box", [&world] {
      for (BurGerNowDeliver* b : world.FindObjectsOfType<BurGerNowDeliver>()) {
        if (b->GetGameObject().ActiveInHierarchy()) return true;
      }
      return false;
    }, 10);
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  const Category_Of_Object need = kNeeds[stage];
  // A patty must also be fried, since raw and fried ones share the same category.
  if (held && KindOf(held) == need && (need != Category_Of_Object::Cutlet || (patty && patty->HasBaked))) {
    use(&station->GetGameObject(), ui->ActionButton, std::string("put the ") + KindName(need) + " on the burger",
        "the burger stage to reach " + std::to_string(stage + 1), [st, stage] { return st && st->burgerStage > stage; }, 15);
    step_ = std::move(s);
    stepActive_ = true;
    if (stage == 5) step_.onDone = [this] { Shot("burger-built"); };
    return true;
  }
  // Nothing here puts an unneeded item down, so holding one is reported as a failure.
  if (held) {
    Fail(std::string("step 'build the burger' failed: expected to hold the ") + KindName(need) + ", holding the " +
         KindName(KindOf(held)));
    return false;
  }
  if (need == Category_Of_Object::Cutlet) {
    // Fried is not enough: the patty must also be on layer 6 before it can be taken. Until both
    // hold, the step is a wait that watches the pan.
    if (patty && patty->HasBaked && patty->GetGameObject().Layer() == 6) {
      Ref<CutletBaking> p(patty);
      use(&patty->GetGameObject(), ui->ActionButton, "take the fried patty from the pan", "the fried patty in the hand",
          [p] { return p && Related(Held(), &p->GetGameObject()); });
    } else {
      Ref<CutletBaking> p(patty);
      use(patty ? &patty->GetGameObject() : nullptr, {}, "watch the patty fry", "the patty to be done",
          [p] { return p && p->HasBaked && p->GetGameObject().Layer() == 6; }, 25);
    }
    step_ = std::move(s);
    stepActive_ = true;
    return true;
  }
  // Searches from where the player stands now, so the nearest source is chosen anew for each
  // ingredient.
  GameObject* source = SourceOf(world, need, here);
  if (!source) {
    Fail(std::string("step 'build the burger' failed: expected ") + KindName(need) + " on a shelf or a dispenser");
    return false;
  }
  use(source, ui->ActionButton, std::string("take the ") + KindName(need), std::string("the ") + KindName(need) + " in the hand",
      holds(need));
  step_ = std::move(s);
  stepActive_ = true;
  return true;
}

}  // namespace bc
