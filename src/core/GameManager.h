// The gameplay scene's manager: starts the scene's managers in one pass from the init list, drives
// registered per-frame work from its tick lists, and holds the player's handles.
#pragma once

#include <string>

#include "core/Align.h"
#include "core/FirstPersonController.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "restaurant/PhysicsInteractor.h"

class GameManager : public engine::Behaviour {
  ENGINE_TYPE(GameManager, engine::Behaviour)

 public:
  // The scene's manager; searched for when empty or left over from an unloaded scene.
  static GameManager* Instance();

  engine::Multicast<> m_InitAllBehavior;
  engine::Multicast<> m_TickUpdate;
  engine::Multicast<> m_FixedTickUpdate;
  engine::Ref<engine::GameObject> Player;
  engine::Ref<Align> AlignerOf_Player;
  engine::Ref<engine::GameObject> FpsCounter;
  engine::Ref<FirstPersonController> Controller;
  engine::Ref<PhysicsInteractor> InteractorForRayCasting;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Frame-rate target 60, then every Init of the list in the order they were added.
  void InitAllBehavior();
  void SetControlls(bool value);
  void SetPlayerPosition(engine::Transform* t);
  void TimeScale(float time);
  // A debug-log line; it is not sent anywhere.
  void GoogleAnalytic(std::string str);
  void Ads();

  static void Reflect(engine::TypeBuilder<GameManager>& t);

 private:
  bool IsTheInstance() const;
  static inline engine::Ref<GameManager> _Instance;
};
