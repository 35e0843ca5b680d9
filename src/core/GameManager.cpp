// GameManager: init list, tick lists and player handles.
#include "core/GameManager.h"

#include "ads/AdsManager.h"
#include "core/ClassInstance.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"

using namespace engine;

// Runs the scene's shared start-up and per-frame work for the one registered manager, and offers
// player and game controls that scene data can call. Other components add themselves to the
// multicast lists; Fading does so in its Awake. Start then fires the init list, and Update and
// FixedUpdate fire the tick lists.
GameManager* GameManager::Instance() { return FindClassInstance(_Instance); }

bool GameManager::IsTheInstance() const { return _Instance.Get() == this; }

void GameManager::Awake() {
  // A second manager in the same scene stays idle.
  if (!_Instance) _Instance = Ref<GameManager>(this);
}

void GameManager::Start() {
  // The init list runs once here, so whatever should start with the scene must have been added
  // before this point.
  if (IsTheInstance()) InitAllBehavior();
}

void GameManager::InitAllBehavior() {
  Time::SetTargetFrameRate(60);
  if (!m_InitAllBehavior.Empty()) m_InitAllBehavior.Invoke();
}

void GameManager::Update() {
  if (IsTheInstance() && !m_TickUpdate.Empty()) m_TickUpdate.Invoke();
}

void GameManager::FixedUpdate() {
  if (IsTheInstance() && !m_FixedTickUpdate.Empty()) m_FixedTickUpdate.Invoke();
}

void GameManager::SetControlls(bool value) {
  if (FirstPersonController* c = Controller.Get()) c->CanControl = value;
}

void GameManager::SetPlayerPosition(Transform* t) {
  // The aligner takes precedence and is handed t even when it is null; the direct move needs both
  // a player and a target.
  if (Align* a = AlignerOf_Player.Get()) {
    a->AlignTransform(t);
  } else if (GameObject* p = Player.Get(); p && t) {
    // Takes over the target's rotation as well as its position.
    p->GetTransform().SetPositionAndRotation(t->Position(), t->Rotation());
  }
}

void GameManager::TimeScale(float time) { Time::SetTimeScale(time); }

void GameManager::GoogleAnalytic(std::string str) { Log::Debug(str); }

void GameManager::Ads() { AdsManager::Interstitial_Ad(); }

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.Field("Player", &GameManager::Player)
      .Field("AlignerOf_Player", &GameManager::AlignerOf_Player)
      .Field("FpsCounter", &GameManager::FpsCounter)
      .Field("Controller", &GameManager::Controller)
      .Field("InteractorForRayCasting", &GameManager::InteractorForRayCasting)
      .Operation("SetControlls", &GameManager::SetControlls)
      .Operation("SetPlayerPosition", &GameManager::SetPlayerPosition)
      .Operation("TimeScale", &GameManager::TimeScale)
      .Operation("GoogleAnalytic", &GameManager::GoogleAnalytic)
      .Operation("Ads", &GameManager::Ads);
}

BC_REGISTER(GameManager)
