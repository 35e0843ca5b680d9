// The coordinator at scene start: tutorial or free-play placement from the two stored keys, the
// scene's own start event otherwise; the letter; food boxes; the end-of-level texts.
#include "ads/AdSeams.h"
#include "core/AllEventContainer.h"
#include "platform/core/Time.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"
#include "restaurant/ShopKit.h"
#include "shell/PrefKeys.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds a small shop around a coordinator and checks what it does at scene start, with the
// letter, with the food boxes and at the end of a level. Every spot has its own coordinates, so
// the player's or a box's position tells which one was used. Start opens the scene and hands the
// UI its panels for the tests that call the coordinator directly. The start-up tests load the
// scene themselves, because stored keys must be written before the load and listeners added before
// the first step.
constexpr const char* kCoordinator = R"(
  {"name": "Coordinator", "components": [{"type": "GamePlayManager",
    "PlayerPosInShop": {"path": "Spots/InShop"}, "PlayerSpawnPos": [{"path": "Spots/Tutorial"}, {"path": "Spots/Later"}],
    "InstantiationOfFoodItems": [{"path": "BoxTemplate"}, {"path": "BoxTemplate"}],
    "SpawnPositions": [{"path": "Spots/Box0"}, {"path": "Spots/Box1"}]}]},
  {"name": "Spots", "children": [
    {"name": "Tutorial", "transform": {"position": [1, 0, 1]}}, {"name": "Later", "transform": {"position": [2, 0, 2]}},
    {"name": "InShop", "transform": {"position": [3, 0, 3], "rotation": [0, 90, 0]}},
    {"name": "Box0", "transform": {"position": [5, 0, 5]}}, {"name": "Box1", "transform": {"position": [6, 0, 5]}}]},
  {"name": "BoxTemplate", "active": false, "components": [{"type": "CategoryDefiner"}, {"type": "GetPicker"}]},
  {"name": "Letter", "active": false}, {"id": "ok", "name": "OK", "components": [{"type": "Button"}]},
  {"name": "Day", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "Complete", "active": false}, {"name": "Reward", "active": false}
)";

// Stands in for the analytics sender and keeps the labels in the order they were sent, so tests
// can compare the whole list or just the latest.
struct Labels : IAnalyticsSender {
  std::vector<std::string> sent;
  void LogScreen(const std::string& label) override { sent.push_back(label); }
};

class GamePlayManagerTest : public shopkit::ShopTest {
 protected:
  GamePlayManagerTest() { AdSeams::SetAnalytics(&labels); }
  // The seam was given the address of a member. A destructor's body runs before its members are
  // destroyed, so the pointer is cleared while labels still exists.
  ~GamePlayManagerTest() override { AdSeams::SetAnalytics(nullptr); }
  Labels labels;
  // Open has to come first, since the coordinator and the objects looked up by path exist only
  // once the scene is loaded.
  void Start() {
    Open(kCoordinator);
    g = GamePlayManager::Instance();
    ui->LetterHead = Ref<GameObject>(FindPath("Letter"));
    ui->OKay = Ref<Button>(FindPath("OK")->GetComponent<Button>());
    ui->DisplayDay = Ref<GameObject>(FindPath("Day"));
    ui->DayText = Ref<Text>(FindPath("Day/Text")->GetComponent<Text>());
    ui->MissionCompletePanel = Ref<GameObject>(FindPath("Complete"));
    ui->RewardPanel = Ref<GameObject>(FindPath("Reward"));
  }
  Vector3 PlayerAt() { return FindPath("Player")->GetTransform().Position(); }
  GamePlayManager* g = nullptr;
};

TEST_F(GamePlayManagerTest, TheTwoKeysChooseTutorialFreePlayOrTheScenesOwnStart) {
  struct Case {
    int pizzaTask;  // -1: absent
    int tutorial;   // -1: absent
    const char* event;
    Vector3 player;
  };
  // With PizzaTask at 1 the Tutorial key decides: absent leads to the first spawn at (1, 0, 1),
  // and 1 leads to the second at (2, 0, 2). With PizzaTask at 0, 2 or absent the player stays at
  // the origin, even when Tutorial is 1.
  const Case cases[] = {
      {1, -1, "OnTutorialPlayGame", {1, 0, 1}},
      {1, 1, "AfterCompletingTutorial", {2, 0, 2}},
      {0, -1, "OnStart", {0, 0, 0}},
      {2, 1, "OnStart", {0, 0, 0}},
      {-1, -1, "OnStart", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pizzaTask) + "/" + std::to_string(c.tutorial));
    // A value of -1 writes nothing, so an absent key relies on this restart having dropped what
    // the previous case stored.
    Restart();
    labels.sent.clear();
    if (c.pizzaTask >= 0) PrefKeys::Write(PrefKeys::PizzaTask, c.pizzaTask);
    if (c.tutorial >= 0) PrefKeys::Write(PrefKeys::Tutorial, c.tutorial);
    LoadSceneJson(shopkit::Scene(kCoordinator), true, "Shop");
    std::vector<std::string> fired;
    AllEventContainer* events = AllEventContainer::instance();
    // The listeners go in between the load and the first step; added any later, they would miss
    // the start event.
    events->OnStart.AddListener([&] { fired.emplace_back("OnStart"); });
    events->OnTutorialPlayGame.AddListener([&] { fired.emplace_back("OnTutorialPlayGame"); });
    events->AfterCompletingTutorial.AddListener([&] { fired.emplace_back("AfterCompletingTutorial"); });
    Step(2);
    // Comparing the whole list checks that the expected event fired once and that neither of the
    // others fired.
    EXPECT_EQ(fired, std::vector<std::string>{c.event});
    const Vector3 at = FindPath("Player")->GetTransform().Position();
    EXPECT_NEAR(glm::distance(at, c.player), 0.0f, 1e-4f);
    EXPECT_EQ(labels.sent, std::vector<std::string>{"InGameplay"});
  }
}

TEST_F(GamePlayManagerTest, ATutorialListenerThatFinishesTheTutorialMovesThePlayerOnAtOnce) {
  PrefKeys::Write(PrefKeys::PizzaTask, 1);
  LoadSceneJson(shopkit::Scene(kCoordinator), true, "Shop");
  // The Tutorial key is absent, so the tutorial branch is taken, and its own listener completes
  // the tutorial while the event is still being raised. The player must end at (2, 0, 2), not at
  // the tutorial spot (1, 0, 1).
  AllEventContainer::instance()->OnTutorialPlayGame.AddListener(
      [] { GamePlayManager::Instance()->PlayerPrefSave(); });
  Step(2);
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Tutorial), 1);
  EXPECT_NEAR(glm::distance(PlayerAt(), Vector3(2, 0, 2)), 0.0f, 1e-4f);
}

TEST_F(GamePlayManagerTest, TheLetterMovesThePlayerOnAndItsButtonNeverStacksHandlers) {
  Start();
  g->OpenLetter();
  // The second call would leave two click handlers if each opening simply added one; the count
  // below must stay at 1.
  g->OpenLetter();
  EXPECT_TRUE(FindPath("Letter")->ActiveSelf());
  EXPECT_EQ(ui->OKay->onClick.RuntimeCount(), 1);
  ui->OKay->onClick.Invoke();
  EXPECT_FALSE(FindPath("Letter")->ActiveSelf());
  EXPECT_NEAR(glm::distance(PlayerAt(), Vector3(2, 0, 2)), 0.0f, 1e-4f);
  EXPECT_EQ(Hint(), " Enter The Shop And Meet The Owner ");
  ui->SetManualPosition();
  EXPECT_NEAR(glm::distance(PlayerAt(), Vector3(3, 0, 3)), 0.0f, 1e-4f);
}

TEST_F(GamePlayManagerTest, OneFoodBoxAppearsAtEachSpawnPosition) {
  Start();
  g->BringTheFoodItemsHere();
  ASSERT_EQ(g->PickersGot.size(), 2u);
  // The two spots differ only in x, 5 and 6, so checking the second box shows that positions are
  // matched by index and not all taken from the first.
  EXPECT_NEAR(glm::distance(g->PickersGot[1]->GetTransform().Position(), Vector3(6, 0, 5)), 0.0f, 1e-4f);
  // The template is inactive, so an active box shows that the copy was switched on after being
  // made.
  EXPECT_TRUE(g->PickersGot[0]->GetGameObject().ActiveSelf());
}

TEST_F(GamePlayManagerTest, TheRestaurantBoughtTextLeadsToACompleteScreenWithoutRewards) {
  Start();
  g->DisPlayCompleteLevelText(false);
  // Checks at 2.9 s and 3.1 s bracket a delay of three seconds between the text and the complete
  // screen.
  StepSeconds(2.9);
  EXPECT_FALSE(FindPath("Complete")->ActiveSelf());
  EXPECT_EQ(FindPath("Day/Text")
                ->GetComponent<Text>()
                ->text.rfind("Congratulations\n Restaurant Has Been Bought", 0),
            0u);
  StepSeconds(0.2);
  EXPECT_TRUE(FindPath("Complete")->ActiveSelf());
  EXPECT_FALSE(FindPath("Reward")->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(labels.sent.back(), "Buying Shop Level Complete");
}

TEST_F(GamePlayManagerTest, TheDayDoneTextLeadsToACompleteScreenWithRewards) {
  Start();
  g->DisPlayCompleteLevelText(true);
  // Checked before any time is stepped: this label goes out with the text, not with the screen
  // that follows.
  EXPECT_EQ(labels.sent.back(), " Day Task Complete ");
  StepSeconds(3.1);
  EXPECT_EQ(FindPath("Day/Text")->GetComponent<Text>()->text, "Congratulations\nYou have Achieve Day Task ");
  EXPECT_TRUE(FindPath("Complete")->ActiveSelf());
  EXPECT_TRUE(FindPath("Reward")->ActiveSelf());
}

}  // namespace
