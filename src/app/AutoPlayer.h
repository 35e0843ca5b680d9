// The automated player: plays the game through the input queue as a person would. In the menu it
// taps the level buttons; in the shop it works out, step by step, what the day needs next (read the
// letter, carry a box in and stock its shelf, bin the empty box, fry a patty, build the burger, hand
// it over, take the cash) and does it by walking with the movement keys, turning the view with the
// mouse to aim, and clicking the HUD's buttons. It never calls gameplay operations; it only looks at
// the world to decide. A step that does not get the expected answer from the game in time is logged
// with what it expected; in strict mode that ends the run with status 1. Used by `--autoplay` and the
// end-to-end tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/WalkingGrid.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "app/PizzaAutoPlay.h"
#include "platform/ui/Button.h"

namespace engine {
class World;
}

namespace bc {

struct AutoPlayerOptions {
  // A failed step ends the run with status 1.
  bool strict = false;
  // Stock the shop, then let every customer wait until the day is lost (the day failing is success).
  bool letCustomersWait = false;
  // When set, screenshots of the day's moments go into this folder.
  std::string shotsDir;
};

class AutoPlayer {
 public:
  void Configure(const AutoPlayerOptions& options) { options_ = options; }
  // Called once per frame before the world's frame: looks at the world and queues this frame's input.
  void BeforeFrame(engine::World& world);
  // What it did last, for logs and tests.
  const std::string& LastAction() const { return lastAction_; }
  // 0 while all is well; 1 once a step failed in strict mode or the day ended the wrong way.
  int ExitStatus() const { return exitStatus_; }

 private:
  struct Step {
    std::string name;    // what the player is doing ("take the buns from the shelf")
    std::string expect;  // what the game should do in answer, for the failure line
    engine::Ref<engine::GameObject> target;    // walk to and aim at this (empty: none)
    engine::Ref<engine::Button> button;        // then press this HUD button (empty: none)
    engine::Ref<engine::GameObject> watch;     // a wait looks at this once there (empty: the target)
    std::function<bool()> done;                // the game's answer
    std::function<void()> onDone;              // after success (screenshots)
    double timeout = 30;                       // seconds of unscaled time
    double watchFor = 1.0;                     // a wait ends after this long to look again (0: never)
    // Filled while running.
    double started = 0;
    int phase = 0;
    int presses = 0;
    double phaseSince = 0;
    std::vector<engine::Vector3> route;
    size_t routeAt = 0;
    engine::Vector3 lastPos{0};
    double lastProgress = 0;
    int stuck = 0;
    bool needRoute = true;
    float reachScale = 1;  // shrinks when the target cannot be aimed at from where the walk ended
  };

  void PlayMenu(engine::World& world, double t);
  void PlayShop(engine::World& world);
  bool PlanNext(engine::World& world);
  void RunStep(engine::World& world);
  void Fail(const std::string& why);
  void Finish(bool success, const std::string& why);

  // Input, as a person produces it.
  void Tap(engine::GameObject& widget);
  void Keys(bool forward, bool back, bool left, bool right);
  // Turns the view towards a world point; true once it looks there within `tolerance` degrees.
  bool LookAt(const engine::Vector3& point, float tolerance);
  void StopLooking();
  // Walks the route; true on arrival.
  bool Walk(Step& step, float reach);
  // Points to walk through to get within `reach` of the target with it in sight (empty: straight).
  std::vector<engine::Vector3> Route(const engine::Vector3& from, engine::GameObject& target, float reach);
  bool Sees(const engine::Vector3& standing, engine::GameObject& target) const;

  void Shot(const std::string& name);

  AutoPlayerOptions options_;
  std::string scene_;
  double sceneStart_ = 0;
  double now_ = 0;
  double lineShownAt_ = 0;  // when the conversation line on screen was first seen typed out
  int menuStep_ = 0;
  bool finished_ = false;
  double finishAt_ = -1;
  int exitStatus_ = 0;
  std::string lastAction_;
  std::vector<Step> plan_;
  bool stepActive_ = false;
  std::string waitName_;  // the wait going on, and since when
  double waitSince_ = 0;
  double backOffUntil_ = 0;
  double replanAt_ = 0;
  Step step_;
  // Input state kept between frames.
  bool looking_ = false;
  bool lookPressPending_ = false;
  engine::Vector2 mouse_{640, 360};
  bool keys_[4] = {false, false, false, false};
  WalkingGrid grid_;
  // Moments of the day already caught on screenshots.
  std::vector<std::string> shotsTaken_;
  double orderSeenAt_ = -1;
  int lastStage_ = -1;
  // The pizza day's plan: it has the frame while the scene runs the pizza task.
  PizzaAutoPlay pizza_;
};

}  // namespace bc
