// stockwalk: plays the first day's stocking through input alone (mouse look with the right button,
// W to walk, clicks on the HUD buttons the game offers) and prints the moments worth a screenshot.
// Takes the game's flags, so an offscreen run can photograph them:
//   stockwalk --offscreen --dt 0.0166667 --data-dir DIR --screenshot 21.5:aim.png
// The walk is the same one the end-to-end test takes; it is a developer's tool, not part of the game.
#include "app/Registration.h"
#include "core/UIManager.h"
#include "platform/app/RunOptions.h"
#include "platform/app/Runner.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Matches the first part of the path against objects without a parent and hands the rest to that
// object's transform: "Player/CameraRoot/PlayerView" looks for "CameraRoot/PlayerView" under
// "Player". If a root of that name lacks the rest, the search goes on to the next one. Returns
// null when nothing fits.
GameObject* Find(World& world, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (GameObject* g : world.AllObjects()) {
    if (!g || g->IsBeingDestroyed() || g->GetTransform().Parent() || g->Name() != root) continue;
    if (slash == std::string::npos) return g;
    if (Transform* t = g->GetTransform().Find(std::string_view(path).substr(slash + 1)))
      return &t->GetGameObject();
  }
  return nullptr;
}

// Brings an angle difference into -180 to 180, so the view turns the short way: 190 becomes -170.
float Wrap(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// A queue of steps, each run once per frame until it says it is done.
class Walk {
 public:
  using Step = std::function<bool(World&)>;

  // Does nothing outside the GamePlay scene. There it runs the current step once per frame and
  // moves on when the step returns true, so at most one step finishes per frame and one that
  // returns false is tried again. After the last step the game simply runs on.
  void BeforeFrame(World& world) {
    if (SceneManager::GetActiveScene().name != "GamePlay") return;
    if (!started_) {
      started_ = true;
      Build();
    }
    if (next_ < steps_.size() && steps_[next_](world)) ++next_;
  }

 private:
  Transform* Body(World& w) {
    GameObject* g = Find(w, "Player");
    return g ? &g->GetTransform() : nullptr;
  }
  Transform* Eye(World& w) {
    GameObject* g = Find(w, "Player/CameraRoot/PlayerView");
    return g ? &g->GetTransform() : nullptr;
  }
  // One frame of dragging the view towards a yaw and pitch; true once it is there.
  bool Look(World& w, float yaw, float pitch) {
    Transform* body = Body(w);
    Transform* eye = Eye(w);
    if (!body || !eye) return false;
    // Yaw is measured on the body and pitch on the eye. Yaw 0 faces +z and 90 faces +x; the sign
    // of y is turned round so that a positive pitch looks down.
    const Vector3 bf = body->Forward(), ef = eye->Forward();
    const float dy = Wrap(yaw - glm::degrees(std::atan2(bf.x, bf.z)));
    const float dp = pitch - glm::degrees(std::atan2(-ef.y, std::sqrt(ef.x * ef.x + ef.z * ef.z)));
    if (std::fabs(dy) < 0.4f && std::fabs(dp) < 0.4f) {
      // The assignment inside the call records the new state and sends it in one go, so looking_
      // follows the button as queued.
      if (looking_) Input::QueueMouseButton(1, looking_ = false);
      return true;
    }
    // The press gets a frame of its own; the mouse starts moving on the next one.
    if (!looking_) {
      Input::QueueMouseButton(1, looking_ = true);
      return false;
    }
    const float k = 1.0f / 0.15f;
    // Each axis moves in proportion to its error, up to 40 per frame: 3 degrees off gives 20, and
    // 6 degrees or more gives the full 40. It slows down near the target instead of swinging past
    // it.
    mouse_ += Vector2(std::clamp(dy * k, -40.0f, 40.0f), -std::clamp(dp * k, -40.0f, 40.0f));
    Input::QueueMouseMove(mouse_);
    return false;
  }
  void Wait(float seconds) {
    // Shared so that the deadline lasts from one call to the next. -1 means not yet set: the clock
    // starts when the step first runs, not when it is queued. A 3-second wait first run at 10 ends
    // on the first frame at 13 or later.
    auto until = std::make_shared<double>(-1);
    steps_.push_back([until, seconds](World& w) {
      const double now = w.GetTime().time;
      if (*until < 0) *until = now + seconds;
      return now >= *until;
    });
  }
  void Mark(const std::string& label) {
    steps_.push_back([label](World& w) {
      std::printf("stockwalk: %.2f %s\n", w.GetTime().time, label.c_str());
      std::fflush(stdout);
      return true;
    });
  }
  // Asks for the target again each frame, so it may depend on objects that do not exist yet when
  // the step is queued. The Vector2 holds world x and z; height is ignored.
  void WalkTo(std::function<Vector2(World&)> to) {
    steps_.push_back([this, to](World& w) {
      Transform* body = Body(w);
      if (!body) return false;
      const Vector3 p = body->Position();
      const Vector2 target = to(w);
      const Vector2 d(target.x - p.x, target.y - p.z);
      // Arrival is within 0.25 of the point. Both the key and the drag are let go, so the next
      // step starts with nothing held.
      if (glm::length(d) < 0.25f) {
        if (walking_) Input::QueueKey(KeyCode::W, walking_ = false);
        if (looking_) Input::QueueMouseButton(1, looking_ = false);
        return true;
      }
      const float yaw = glm::degrees(std::atan2(d.x, d.y));
      const bool facing =
          std::fabs(Wrap(yaw - glm::degrees(std::atan2(body->Forward().x, body->Forward().z)))) < 25;
      // Walks only while within 25 degrees of the target direction, and queues W only when that
      // changes. Facing away releases the key while the view turns.
      if (facing != walking_) Input::QueueKey(KeyCode::W, walking_ = facing);
      // The result is ignored, since distance alone ends this step; the view is kept 10 degrees
      // below level.
      Look(w, yaw, 10);
      return false;
    });
  }
  void Route(std::initializer_list<Vector2> points) {
    for (const Vector2& p : points) WalkTo([p](World&) { return p; });
  }
  void AimAt(std::function<Vector3(World&)> target) {
    steps_.push_back([this, target](World& w) {
      Transform* eye = Eye(w);
      if (!eye) return false;
      const Vector3 d = target(w) - eye->Position();
      return Look(w, glm::degrees(std::atan2(d.x, d.z)),
                  glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z))));
    });
    Wait(0.1f);
  }
  // Until the widget exists and is active, this prints a line and tries again each frame, so the
  // whole walk waits here.
  void Tap(std::function<GameObject*(World&)> widget) {
    steps_.push_back([this, widget](World& w) {
      GameObject* g = widget(w);
      auto* rect = g ? g->GetComponent<RectTransform>() : nullptr;
      if (!rect || !g->ActiveInHierarchy()) {
        std::printf("stockwalk: %s is not offered\n", g ? g->Name().c_str() : "a button");
        return false;
      }
      // Kept in mouse_ so that the next drag carries on from the button's position rather than
      // jumping.
      mouse_ = UiSystem::ScreenCentre(*rect);
      Input::QueueMouseMove(mouse_);
      Input::QueueMouseButton(0, true);
      Input::QueueMouseButton(0, false);
      return true;
    });
    Wait(0.1f);
  }
  static GameObject* Action(World&) { return &UIManager::Instance()->ActionButton->GetGameObject(); }
  static GameObject* Place(World&) { return &UIManager::Instance()->PlaceObjects->GetGameObject(); }

  // Only queues steps; none of them runs here. Scene objects and widgets are therefore looked up
  // inside the lambdas, when their turn comes, while the board and slot names are fixed now.
  void Build() {
    Wait(3.0f);
    Mark("letter");
    Tap([](World&) { return &UIManager::Instance()->OKay->GetGameObject(); });
    Wait(1.5f);
    const char* boards[] = {"Buns Slots", "Ketchup Slots", "Mayo Slots"};
    // Waypoints as world x and z.
    const Vector2 street(0, -7.0f), inside(0, -4.2f), corner(4.8f, -4.2f), aisle(4.8f, -1.0f),
        shelf(3.6f, 0.5f);
    for (int b = 0; b < 3; ++b) {
      // The next box is whichever the coordinator still knows first; its place is read when needed.
      auto box = [](World&) {
        GamePlayManager* g = GamePlayManager::Instance();
        GetPicker* p = g && !g->PickersGot.empty() ? g->PickersGot.front().Get() : nullptr;
        return p ? p->GetTransform().Position() : Vector3(0, 0, -8);
      };
      Route({street, {0, -9.7f}});
      // Round the boxes to come at this one from the road side.
      WalkTo([box](World& w) { return Vector2(box(w).x, -9.7f); });
      AimAt([box](World& w) { return box(w) + Vector3(0, 0.2f, 0); });
      Mark(std::string("aiming at the box for ") + boards[b]);
      Tap(Action);
      Wait(0.3f);
      Mark(std::string("carrying the box for ") + boards[b]);
      Route({street, inside, corner, aisle, shelf});
      // Slots are numbered from 0 in the scene path but from 1 in the printed label: Slot0 is
      // reported as "placed 1".
      for (int i = 0; i < 3; ++i) {
        const std::string slot = std::string("Stocking Shelves/") + boards[b] + "/Slot" + std::to_string(i);
        AimAt([slot](World& w) {
          GameObject* g = Find(w, slot);
          return g ? g->GetTransform().Position() + Vector3(0, 0.12f, 0) : Vector3(0);
        });
        Tap(Place);
        Wait(0.3f);
        Mark(std::string("placed ") + std::to_string(i + 1) + " on " + boards[b]);
      }
      Route({aisle, {4.3f, -2.2f}});
      AimAt([](World& w) {
        GameObject* g = Find(w, "Bin");
        return g ? g->GetTransform().Position() + Vector3(0, 0.7f, 0) : Vector3(0);
      });
      Mark("aiming at the bin");
      Tap(Action);
      Wait(1.5f);
      // Ends back inside, from where the next round sets out for the street.
      Route({aisle, corner, inside});
    }
    Wait(1.0f);
    Mark("stocked");
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool started_ = false;
  bool looking_ = false;
  bool walking_ = false;
  Vector2 mouse_{640, 360};
};

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  bool help = false;
  std::string error;
  if (!ParseRunOptions(argc, argv, options, help, error)) {
    std::fprintf(stderr, "stockwalk: %s\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs(RunOptionsHelp(), stdout);
    return 0;
  }
  // Without a scene option the game starts where the walk can begin; with another scene, the walk
  // waits until GamePlay becomes active.
  if (options.scene.empty()) options.scene = "GamePlay";
  bc::RegisterEverything();
  ApplyRunOptions(options);
  RunHooks hooks = bc::GameHooks();
  // Shared because the hook is copied as a std::function, and every copy must advance the same
  // queue.
  auto walk = std::make_shared<Walk>();
  // Taken before the hook is replaced, so the game's own per-frame work still runs, ahead of the
  // walk's step.
  auto inner = hooks.beforeFrame;
  hooks.beforeFrame = [walk, inner](World& world) {
    if (inner) inner(world);
    walk->BeforeFrame(world);
  };
  return RunGame(options, hooks);
}
