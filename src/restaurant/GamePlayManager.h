// The restaurant scene's coordinator: it holds the references the service shares (player start
// points, customer templates and paths, the spots where boxes, cash and the burger appear), decides
// at scene start between the tutorial placement and the scene's own start event, spawns customers
// and food boxes, runs the welcome letter and shows the two end-of-level texts. Most operations are
// called by the scene's event lists; in code, the shelves call Ai_Generator for the first customer
// and the customers and the payment for the next one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "restaurant/AiData.h"

class GameManager;
class UIManager;
class AllEventContainer;
class GetPicker;
class AiHandler;
class FadeCall;
namespace engine {
class WaypointPath;
}

class GamePlayManager : public engine::Behaviour {
  ENGINE_TYPE(GamePlayManager, engine::Behaviour)

 public:
  // The first coordinator created; a later one does not replace it.
  static GamePlayManager* Instance();

  engine::Ref<GameManager> ManagerGame;
  engine::Ref<UIManager> UI;
  engine::Ref<AllEventContainer> ContainerForEvents;
  // Where the player stands inside the shop (UIManager::SetManualPosition).
  engine::Ref<engine::Transform> PlayerPosInShop;
  // [0] start of a first (tutorial) play, [1] start once the tutorial is done.
  std::vector<engine::Ref<engine::Transform>> PlayerSpawnPos;
  std::vector<::AiData> AiData;
  // Food box templates; entry i appears at SpawnPositions[i].
  std::vector<engine::Ref<engine::GameObject>> InstantiationOfFoodItems;
  std::vector<engine::Ref<engine::Transform>> SpawnPositions;
  // Customers walk in along this path; its last waypoint is the order point at the till.
  engine::Ref<engine::WaypointPath> ManagerPathForEntering;
  engine::Ref<engine::WaypointPath> For_EXisting;
  engine::Ref<engine::GameObject> FinalCounterTrigger;
  engine::Ref<engine::GameObject> FryingTrigger;
  engine::Ref<engine::Transform> Cash_Position;
  // The customer spawned last.
  engine::Ref<AiHandler> Current_AiHandle;
  engine::Ref<engine::GameObject> CurrentBurgerbox;
  // The boxes BringTheFoodItemsHere spawned; the bin removes a box it takes.
  std::vector<engine::Ref<GetPicker>> PickersGot;
  engine::Ref<FadeCall> Fade;
  engine::Ref<engine::GameObject> Positioner;
  // Set once every shelf is stocked; never cleared in a scene.
  bool CustomerStartedToCome = false;

  // The stored "Tutorial" value (0 when absent).
  int GamePlaySquence() const;

  void Awake() override;
  void Start() override;

  // Places the player by the tutorial state and fires the matching scene event.
  void AssignPlayerPosition();
  void CanWeGetDataAccordingly(bool status);
  void CallPlayerPos(engine::Transform* T);
  void HandleTextHint(std::string Msg);
  void DisableHint();
  // One box per spawn position.
  void BringTheFoodItemsHere();
  // Spawns the customers of a random draw from {0, 1}: one per template of that draw value, each
  // walking in; the last one becomes Current_AiHandle.
  void Ai_Generator();
  void OnCompleteMe();
  void OnFailed();
  void OpenLetter();
  void DisableLetter();
  void ManuallPos();
  // true: the day's task is done; false: the restaurant has been bought. The level-complete
  // screen follows 3 s later.
  void DisPlayCompleteLevelText(bool status);
  engine::Routine CallComplete();
  engine::Routine FailCall();
  void StartFailCall();
  void PlayerPrefSave();

  static void Reflect(engine::TypeBuilder<GamePlayManager>& t);

 private:
  engine::Routine StartRoutine();
  static inline engine::Ref<GamePlayManager> instance_;
};
