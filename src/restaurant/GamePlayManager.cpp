// GamePlayManager: scene start, player placement, the letter, food boxes and the end texts.
#include "restaurant/GamePlayManager.h"

#include "ads/AdsManager.h"
#include "core/AllEventContainer.h"
#include "core/Fading.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/path/WaypointPath.h"
#include "restaurant/AiHandler.h"
#include "restaurant/GetPicker.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {
// Runs the opening of the scene, places the player, spawns food boxes and customers, and passes
// hints and outcomes to the HUD. Start launches a coroutine that waits for GameManager, stores the
// managers and then, by the saved PizzaTask value, either places the player or raises the general
// start event. The saved Tutorial value picks the spawn point and the event that goes with it.
// SpawnPos gives null for an index past the end of the list, and its callers then leave the player
// where it is.
Transform* SpawnPos(const std::vector<Ref<Transform>>& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; }
}  // namespace

GamePlayManager* GamePlayManager::Instance() { return instance_.Get(); }

// Read from the saved values on each call and not cached, so a change made by PlayerPrefSave shows
// at once.
int GamePlayManager::GamePlaySquence() const { return PrefKeys::Read(PrefKeys::Tutorial); }

void GamePlayManager::Awake() {
  // The first manager to wake keeps the place; a later one does not replace it while that
  // reference holds.
  if (!instance_) instance_ = Ref<GamePlayManager>(this);
}

void GamePlayManager::Start() { StartCoroutine(StartRoutine()); }

// Waits frame by frame because CallPlayerPos needs GameManager's aligner. The event container must
// be stored before the branch, since both paths raise their events through it.
Routine GamePlayManager::StartRoutine() {
  while (!GameManager::Instance()) co_await NextFrame();
  ManagerGame = Ref<GameManager>(GameManager::Instance());
  UI = Ref<UIManager>(UIManager::Instance());
  ContainerForEvents = Ref<AllEventContainer>(AllEventContainer::instance());
  if (PrefKeys::Read(PrefKeys::PizzaTask) == 1) {
    AssignPlayerPosition();
  } else if (AllEventContainer* events = ContainerForEvents.Get()) {
    events->OnStart.Invoke();
  }
  AdsManager::Analytics("InGameplay");
}

void GamePlayManager::AssignPlayerPosition() {
  // With Tutorial at 0 the player goes to entry 0 and OnTutorialPlayGame is raised. If a listener
  // saves 1 during that event, the second read below moves the player to entry 1. With 1 from the
  // start, the player is put at entry 1 both before and after AfterCompletingTutorial.
  const int t = GamePlaySquence();
  CallPlayerPos(SpawnPos(PlayerSpawnPos, t != 0 ? 1 : 0));
  CanWeGetDataAccordingly(t == 0);
  // The event's listeners may have finished the tutorial just now.
  if (GamePlaySquence() != 0) CallPlayerPos(SpawnPos(PlayerSpawnPos, 1));
}

void GamePlayManager::CanWeGetDataAccordingly(bool status) {
  AllEventContainer* events = ContainerForEvents.Get();
  if (!events) return;
  if (status) {
    events->OnTutorialPlayGame.Invoke();
  } else {
    events->AfterCompletingTutorial.Invoke();
  }
}

void GamePlayManager::CallPlayerPos(Transform* T) {
  GameManager* gm = ManagerGame.Get();
  Align* aligner = gm ? gm->AlignerOf_Player.Get() : nullptr;
  if (!aligner || !T) {
    Log::Debug("GamePlayManager: no player aligner or no spawn point to place the player at");
    return;
  }
  aligner->AlignTransform(T);
}

void GamePlayManager::HandleTextHint(std::string Msg) {
  // Asks for the UIManager directly, so a hint can be shown before StartRoutine has filled UI.
  if (UIManager* ui = UIManager::Instance()) ui->HandleHint(std::move(Msg));
}

void GamePlayManager::DisableHint() {
  if (UIManager* ui = UIManager::Instance()) ui->DisableHint();
}

// Positions and templates pair up by index. A pair with a gap is logged and skipped while the
// others still spawn, so places in PickersGot can shift: if box 0 is skipped on the first call,
// box 1 becomes entry 0.
void GamePlayManager::BringTheFoodItemsHere() {
  World& world = World::Current();
  for (size_t i = 0; i < SpawnPositions.size(); ++i) {
    Transform* at = SpawnPositions[i].Get();
    GameObject* templ = i < InstantiationOfFoodItems.size() ? InstantiationOfFoodItems[i].Get() : nullptr;
    if (!at || !templ) {
      Log::Error("GamePlayManager: food box " + std::to_string(i) + " has no template or no spawn position");
      continue;
    }
    GameObject* box = world.Instantiate(*templ, at->Position(), at->Rotation());
    box->SetActive(true);
    // A box without a GetPicker still adds an entry, and that entry is null.
    PickersGot.emplace_back(box->GetComponent<GetPicker>());
  }
}

void GamePlayManager::Ai_Generator() {
  // One number is drawn for the whole call. Each usable template with that GenderNumber is
  // spawned, so two matching entries give two customers and no match gives none.
  const int g = Random::Range(0, 2);
  World& world = World::Current();
  for (const ::AiData& data : AiData) {
    if (data.GenderNumber != g) continue;
    GameObject* templ = data.AiGender.Get();
    Transform* at = data.Ai_SpawnPos.Get();
    if (!templ || !at) {
      Log::Error("GamePlayManager: a customer template has no model or no spawn position");
      continue;
    }
    GameObject* customer = world.Instantiate(*templ, at->Position(), at->Rotation(), data.ParentPos.Get());
    customer->SetActive(true);
    AiHandler* ai = customer->GetComponent<AiHandler>();
    if (!ai) {
      Log::Error("GamePlayManager: customer template " + templ->Name() + " carries no AiHandler");
      continue;
    }
    ai->SplineHandlerToEnterShop();
    ai->AssignListenerToEvents("Talk");
    // When several templates match, the last customer spawned is the one kept here.
    Current_AiHandle = engine::Ref<AiHandler>(ai);
  }
}

void GamePlayManager::OnCompleteMe() {
  if (UIManager* ui = UIManager::Instance()) ui->MissionComplete();
}

void GamePlayManager::OnFailed() {
  if (UIManager* ui = UIManager::Instance()) ui->MissionFailed();
}

void GamePlayManager::OpenLetter() {
  UIManager* ui = UI ? UI.Get() : UIManager::Instance();
  if (!ui) return;
  if (GameObject* letter = ui->LetterHead.Get()) letter->SetActive(true);
  if (Button* ok = ui->OKay.Get()) {
    // Each opening adds a listener, so the old ones go first; otherwise one press after a second
    // opening would run the steps below twice.
    ok->onClick.RemoveAllListeners();
    Ref<GamePlayManager> self(this);
    ok->onClick.AddListener([self] {
      if (GamePlayManager* g = self.Get()) {
        // The player is moved while the letter is still up; DisableLetter then hides it and starts
        // the fade.
        g->ManuallPos();
        g->DisableLetter();
      }
    });
  }
}

void GamePlayManager::DisableLetter() {
  UIManager* ui = UI ? UI.Get() : UIManager::Instance();
  if (ui) {
    if (GameObject* letter = ui->LetterHead.Get()) letter->SetActive(false);
  }
  if (FadeCall* f = Fade.Get()) f->Fade();
  if (ui) ui->HandleHint(" Enter The Shop And Meet The Owner ");
}

// Uses entry 1 whatever the saved Tutorial value is, and falls back to the GameManager singleton
// when StartRoutine has not stored it yet.
void GamePlayManager::ManuallPos() {
  GameManager* gm = ManagerGame ? ManagerGame.Get() : GameManager::Instance();
  GameObject* player = gm ? gm->Player.Get() : nullptr;
  Transform* to = SpawnPos(PlayerSpawnPos, 1);
  if (!player || !to) return;
  player->GetTransform().SetLocalPosition(to->Position());
  player->GetTransform().SetLocalRotation(to->Rotation());
}

// True stands for a finished day task, false for the bought shop, and only the purchase sets
// NoneedForRewards. Both show their text at once and bring up the mission complete step through
// CallComplete three seconds later. The label is set outside the UI test, so the analytics event
// goes out even without a UIManager.
void GamePlayManager::DisPlayCompleteLevelText(bool status) {
  UIManager* ui = UIManager::Instance();
  std::string label;
  if (status) {
    if (ui) ui->CompleteTask("Congratulations\nYou have Achieve Day Task ");
    label = " Day Task Complete ";
  } else {
    if (ui) {
      ui->CompleteTask("Congratulations\n Restaurant Has Been Bought You are now the New Owner ");
      ui->NoneedForRewards = true;
    }
    label = "Buying Shop Level Complete";
  }
  StartCoroutine(CallComplete());
  AdsManager::Analytics(label);
}

// The UIManager is looked up after the wait, so one that went away during the three seconds is not
// used.
Routine GamePlayManager::CallComplete() {
  co_await WaitForSeconds(3.0f);
  if (UIManager* ui = UIManager::Instance()) ui->MissionComplete();
}

Routine GamePlayManager::FailCall() {
  co_await WaitForSeconds(3.0f);
  if (UIManager* ui = UIManager::Instance()) ui->MissionFailed();
}

// Reflect registers this void starter under the name FailCall, because FailCall itself returns a
// Routine that has to be started.
void GamePlayManager::StartFailCall() { StartCoroutine(FailCall()); }

// Once 1 is saved, AssignPlayerPosition picks spawn entry 1 and raises the after-tutorial event.
void GamePlayManager::PlayerPrefSave() { PrefKeys::Write(PrefKeys::Tutorial, 1); }

void GamePlayManager::Reflect(TypeBuilder<GamePlayManager>& t) {
  t.Field("PlayerPosInShop", &GamePlayManager::PlayerPosInShop)
      .Field("PlayerSpawnPos", &GamePlayManager::PlayerSpawnPos)
      .Field("AiData", &GamePlayManager::AiData)
      .Field("InstantiationOfFoodItems", &GamePlayManager::InstantiationOfFoodItems)
      .Field("SpawnPositions", &GamePlayManager::SpawnPositions)
      .Field("ManagerPathForEntering", &GamePlayManager::ManagerPathForEntering)
      .Field("For_EXisting", &GamePlayManager::For_EXisting)
      .Field("FinalCounterTrigger", &GamePlayManager::FinalCounterTrigger)
      .Field("FryingTrigger", &GamePlayManager::FryingTrigger)
      .Field("Cash_Position", &GamePlayManager::Cash_Position)
      .Field("Fade", &GamePlayManager::Fade)
      .Field("Positioner", &GamePlayManager::Positioner)
      .Operation("AssignPlayerPosition", &GamePlayManager::AssignPlayerPosition)
      .Operation("CanWeGetDataAccordingly", &GamePlayManager::CanWeGetDataAccordingly)
      .Operation("CallPlayerPos", &GamePlayManager::CallPlayerPos)
      .Operation("HandleTextHint", &GamePlayManager::HandleTextHint)
      .Operation("DisableHint", &GamePlayManager::DisableHint)
      .Operation("BringTheFoodItemsHere", &GamePlayManager::BringTheFoodItemsHere)
      .Operation("Ai_Generator", &GamePlayManager::Ai_Generator)
      .Operation("OnCompleteMe", &GamePlayManager::OnCompleteMe)
      .Operation("OnFailed", &GamePlayManager::OnFailed)
      .Operation("OpenLetter", &GamePlayManager::OpenLetter)
      .Operation("DisableLetter", &GamePlayManager::DisableLetter)
      .Operation("ManuallPos", &GamePlayManager::ManuallPos)
      .Operation("DisPlayCompleteLevelText", &GamePlayManager::DisPlayCompleteLevelText)
      .Operation("FailCall", &GamePlayManager::StartFailCall)
      .Operation("PlayerPrefSave", &GamePlayManager::PlayerPrefSave);
}

BC_REGISTER(GamePlayManager)
