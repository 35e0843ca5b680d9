// A short card of the controls: which keys walk, look, use and pause on a desktop, or what the
// thumbs do in phone-style play. With OnlyOnFirstPlay it shows when a day starts while no day has
// been finished yet, and goes after ShowSeconds (real time) or when dismissed; without, it just
// keeps its text right for the input in use (the pause panel's copy). The first-play card keeps out
// of the way while the HUD is in focus (a cut-scene or a conversation).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"

class ControlsCard : public engine::Behaviour {
  ENGINE_TYPE(ControlsCard, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> Card;  // shown and hidden (default: this object)
  engine::Ref<engine::Text> Body;
  bool OnlyOnFirstPlay = true;
  float ShowSeconds = 14;
  std::string DesktopText =
      "WASD  walk\n"
      "Shift  run\n"
      "Hold right mouse  look\n"
      "E  use      R  place\n"
      "F  flip       Q  throw\n"
      "Esc  pause";
  std::string GamepadText =
      "Left stick  walk\n"
      "Right stick  look\n"
      "A  use      X  place\n"
      "Y  flip       B  throw\n"
      "Start  pause";
  std::string TouchText =
      "Left thumb  walk\n"
      "Drag right side  look\n"
      "Round buttons\n"
      "    use, place, flip, throw\n"
      "II  pause";

  void Start() override;
  void Update() override;
  void Dismiss();
  // The text for the input in use now; on a desktop with keys of the player's own choosing, the
  // card names those.
  std::string CurrentText() const;

  static void Reflect(engine::TypeBuilder<ControlsCard>& t);

 private:
  engine::Routine HideAfter(float seconds);
  std::string shown_;
  engine::Ref<engine::PanelGroup> hideGroup_;  // fades the first-play card out while the HUD is in focus
};
