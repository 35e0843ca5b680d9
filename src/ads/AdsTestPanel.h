// The developer's ads test panel: buttons that show every ad type of both networks and each
// in-house slot by hand, switch the banner type, and a list of the identifiers and remote values in
// use. Opened with --ads-panel, or in a debug build from the "Ads panel" button that shows while the
// game is paused; --ads-show NAME@T presses a button by its name at T seconds (screenshots,
// checks), with the panel open or not. It builds its own canvas and survives scene loads.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AdsTestPanel : public engine::Behaviour {
  ENGINE_TYPE(AdsTestPanel, engine::Behaviour)

 public:
  // Makes the panel (once per run); `open` shows it at once.
  static AdsTestPanel* Create(bool open);
  static AdsTestPanel* Instance();

  // Presses the button of that name; false when there is none.
  bool Press(const std::string& name);
  // Names of every button, in panel order.
  std::vector<std::string> ButtonNames() const;
  // Presses `name` once `seconds` of unscaled time have passed since start.
  void PressAt(const std::string& name, double seconds);
  void SetOpen(bool open);
  bool IsOpen() const;
  // The identifiers and remote values, as the panel lists them.
  static std::string Facts();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<AdsTestPanel>&) {}

 private:
  void Build();
  void Add(const std::string& name, std::function<void()> action);
  std::vector<std::pair<std::string, std::function<void()>>> actions_;
  std::vector<std::pair<std::string, double>> scheduled_;
  engine::Ref<engine::GameObject> panel_;
  engine::Ref<engine::GameObject> opener_;
  engine::Ref<engine::Text> facts_;
  float refresh_ = 0;
  static inline engine::Ref<AdsTestPanel> instance_;
};
