// The gameplay HUD and the place where a level ends: context buttons, hints, floating tips, the
// typed day message, focus fading of the controls, pause, mission complete and failed, and the
// loading routine behind the loading panel.
#pragma once

#include <memory>
#include <string>

#include "core/IUpdateOptimizer.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"

class GameManager;

class UIManager : public engine::Behaviour, public IUpdateOptimizer {
  ENGINE_TYPE(UIManager, engine::Behaviour)

 public:
  static UIManager* Instance();

  bool InitFromGameManager = true;
  engine::Ref<engine::Button> ActionButton;
  engine::Ref<engine::Button> PlaceObjects;
  engine::Ref<engine::Button> Flipper;
  engine::Ref<engine::Button> Throw;
  engine::Ref<engine::PanelGroup> ControlsGroup;
  engine::Ref<engine::PanelGroup> HUDIndicatorGroup;
  engine::Ref<engine::Text> RewardCoinsTxt;
  engine::Ref<engine::Text> MissionRewardTxt;
  engine::Ref<engine::GameObject> MissionCompletePanel;
  engine::Ref<engine::GameObject> MissionFailedPanel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> Loading;
  std::shared_ptr<engine::SceneLoadOperation> operation;
  engine::Ref<GameManager> gameManager;
  bool isFocus = false;
  engine::Ref<engine::Image> Knob_Color;
  engine::Ref<engine::GameObject> HintPanel;
  engine::Ref<engine::Text> HintText;
  engine::Ref<engine::GameObject> CutomerPanel;
  engine::Ref<engine::Text> CustomerCounnterText;
  engine::Ref<engine::GameObject> LetterHead;
  engine::Ref<engine::Button> OKay;
  engine::Ref<engine::GameObject> DisplayDay;
  engine::Ref<engine::Text> DayText;
  engine::Ref<engine::Transform> Position_Parent;
  engine::Ref<engine::Text> NewTerxt;
  engine::Ref<engine::Text> DisplayHelperText;
  bool NoneedForRewards = false;
  engine::Ref<engine::GameObject> RewardPanel;
  float CashGot = 0;
  engine::Ref<engine::Text> Obj;

  void Awake() override;
  void Start() override;
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }

  void Init();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override { HudFader(); }
  // Moves the controls' and indicators' opacity towards 0 in focus, 1 otherwise, at 10 per second
  // of scaled time.
  void HudFader();
  // Focus takes the controls' touches away at once; their opacity follows through HudFader.
  void Focus(bool focus);

  void HandleHint(std::string Msg);
  void DisableHint();
  void CompleteTask(std::string Msg);
  // A rising tip; dropped while the previous one is still shown.
  void Display_Helper_Text(std::string msg);
  // Places the player at the gameplay coordinator's spot in the shop; nothing without a coordinator.
  void SetManualPosition();

  void MissionComplete();
  void MissionFailed();
  void Pause();
  void Resume();
  void Home();
  void Restart();
  void Next();
  void LoadScene(std::string str);
  void RateUs();

  engine::Routine LoadingScene(std::string scene);
  engine::Routine DisplayTextMsgsOnDay(std::string Msgs);

  static void Reflect(engine::TypeBuilder<UIManager>& t);

 private:
  engine::Routine HideDayAfter(float seconds);
  engine::Routine HideLoadingOnceTheCoverClears();
  engine::Routine DropTipAfter(float seconds);
  static inline engine::Ref<UIManager> _Instance;
};
