// The automated player's pizza day: drags the containers onto the mixer, taps Mix and Stop, rolls
// the dough with the pin, drags the ladle over, holds to spread the sauce, drags each topping onto
// the pizza, walks the pizza to the oven and taps Bake. Everything goes through the input queue as
// mouse moves, presses, releases, keys and right-mouse looks, exactly what a person's mouse
// produces; it only looks at the world to decide where to press. The AutoPlayer hands it the frame
// while the pizza task runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace bc {

class PizzaAutoPlay {
 public:
  // True while the scene's pizza task is live (its orchestrator is active): the AutoPlayer lets
  // this plan play then.
  static bool Running();
  // One frame of play, queued as input for this frame. Returns a failure line ("step '...' failed:
  // expected ... within ... s") when a step got no answer from the game in time; the step is then
  // tried again from its start. `shot` takes a screenshot by name.
  std::string Frame(double now, const std::function<void(const std::string&)>& shot);
  // What it did last, for logs.
  const std::string& LastAction() const { return lastAction_; }

 private:
  struct Step {
    std::string name;    // what the player does ("drag the flour onto the mixer")
    std::string expect;  // what the game should do in answer
    double timeout = 30;
    std::function<bool()> ready;  // the game offers it (empty: at once)
    double settle = 0;            // seconds to let it settle on screen once offered
    std::function<bool(int frame)> act;  // one frame of the gesture; true when the gesture is over
    std::function<bool()> done;  // the game's answer
    std::string shot;            // a screenshot taken as the game answers (empty: none)
  };

  void Plan();
  void Say(const std::string& what);
  // Gestures, one frame at a time; each returns true on its last frame.
  bool DragTo(int frame, engine::GameObject* from, const engine::Vector3& to, int frames = 28);
  bool Hold(int frame, const engine::Vector2& at, int frames, float wiggle);
  bool TapWidget(int frame, engine::GameObject* widget);
  bool WalkInto(engine::GameObject* zone);
  void Keys(bool forward);
  void Release();

  std::vector<Step> steps_;
  size_t at_ = 0;
  bool planned_ = false;
  double now_ = 0;
  double stepStart_ = -1;
  double readySince_ = -1;
  double answerFrom_ = 0;
  double pourSeen_ = -1;
  int frame_ = 0;
  bool gestureOver_ = false;
  bool mouseDown_ = false;
  bool lookDown_ = false;
  bool forward_ = false;
  engine::Vector2 mouse_{640, 360};
  engine::Vector2 dragFrom_{0, 0};
  std::string lastAction_;
};

}  // namespace bc
