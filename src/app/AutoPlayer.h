// The automated player: plays the game through the input queue as a person would (taps the
// menu's buttons, walks into the shop, looks around, pauses and resumes). Used by `--autoplay`
// and by the end-to-end tests; it never calls gameplay operations directly.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace bc {

class AutoPlayer {
 public:
  // Called once per frame before the world's frame: queues this frame's input.
  void BeforeFrame(engine::World& world);
  // What it did last, for logs and tests.
  const std::string& LastAction() const { return lastAction_; }

 private:
  void Tap(engine::World& world, const std::string& path);
  std::string scene_;
  double sceneStart_ = 0;
  int step_ = 0;
  std::string lastAction_;
};

}  // namespace bc
