// The activities of a level: which one plays, its delayed start, completion and unlocking.
#include <gtest/gtest.h>

#include "core/Activity.h"
#include "core/EventTriggers.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class ActivityTest : public bctest::WorldFixture {
 protected:
  // Each digit of `indexes` makes one activity with that LevelIndex: "0122" gives A0 to A3 on
  // levels 0, 1, 2 and 2. `extra` is appended inside the object list, so it must begin with a
  // comma.
  void Load(int stored, const char* indexes, const std::string& extra = "") {
    // Stored before the scene loads, so the level is already there when the manager picks its
    // activity.
    PrefKeys::Write(PrefKeys::Activity, stored);
    std::string objects = R"({"name": "GM", "components": [{"type": "GameManager"}]})";
    std::string entries;
    for (int i = 0; indexes[i]; ++i) {
      objects += R"(, {"id": "a)" + std::to_string(i) + R"(", "name": "A)" + std::to_string(i) +
                 R"(", "components": [{"type": "Activity", "OnInitDelayTimer": 1}]})";
      if (i) entries += ",";
      entries += R"({"LevelIndex": )" + std::string(1, indexes[i]) + R"(, "m_Activity": {"ref": "a)" + std::to_string(i) + R"("}})";
    }
    objects += R"(, {"name": "AM", "components": [{"type": "ActivityManager", "Activity": [)" + entries + "]}]}";
    objects += extra;
    LoadSceneJson(R"({"scene": "Acts", "objects": [)" + objects + "]}", true, "Acts");
    Step();
  }
};

TEST_F(ActivityTest, TheFirstActivityOfTheStoredLevelIsTheOneSwitchedOn) {
  Load(2, "0122");
  // A2 and A3 both belong to level 2; the earlier one wins and the other stays off.
  const bool on[] = {false, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(FindPath("A" + std::to_string(i))->ActiveSelf(), on[i]) << i;
  EXPECT_EQ(ActivityManager::Instance()->currentActivity.Get(), FindPath("A2")->GetComponent<Activity>());
  EXPECT_TRUE(Logged("A2 Activity Start"));
}

TEST_F(ActivityTest, OnInitWaitsItsDelayAndNeverFiresForAnActivitySwitchedOffMeanwhile) {
  Load(0, "0");
  Activity* a = FindPath("A0")->GetComponent<Activity>();
  int inits = 0;
  a->OnInit.AddListener([&] { ++inits; });
  StepSeconds(0.5);
  // Switched off halfway through the 1 s delay. The next second carries the clock to 1.5 s, past
  // the moment when OnInit would have fired.
  a->GetGameObject().SetActive(false);
  StepSeconds(1.0);
  EXPECT_EQ(inits, 0);
  a->GetGameObject().SetActive(true);
  // If the first 0.5 s still counted, OnInit would fire within this 0.9 s. It comes only in the
  // following step, 1.1 s after switching on.
  StepSeconds(0.9);
  EXPECT_EQ(inits, 0) << "a fresh wait after switching on again";
  StepSeconds(0.2);
  EXPECT_EQ(inits, 1);
}

TEST_F(ActivityTest, SceneDataCompletesAtOnceOrAfterTheDelayItWrites) {
  // Two lists on a switched-off binder, invoked by hand: ActivityComplete() and ActivityComplete(1.5).
  Load(0, "0", R"(, {"name": "Binder", "active": false, "components": [{"type": "EventTriggers",
    "OnAwakeEvent": [{"target": {"ref": "a0", "component": "Activity"}, "operation": "ActivityComplete"}],
    "OnStartEvent": [{"target": {"ref": "a0", "component": "Activity"}, "operation": "ActivityComplete", "argument": 1.5}]
  }]})");
  // The binder is inactive so that its lists do not run by themselves at scene start; the test
  // decides when each one fires.
  auto* binder = FindPath("Binder")->GetComponent<EventTriggers>();
  Activity* a = FindPath("A0")->GetComponent<Activity>();
  int completes = 0;
  a->OnComplete.AddListener([&] { ++completes; });
  binder->OnAwakeEvent.Invoke();
  // Checked without a step in between: the form without an argument completes inside the call.
  EXPECT_EQ(completes, 1);
  binder->OnStartEvent.Invoke();
  StepSeconds(1.4);
  EXPECT_EQ(completes, 1) << "the delayed form waits its 1.5 s";
  StepSeconds(0.2);
  EXPECT_EQ(completes, 2);
  // A delayed call by name takes the form without an argument.
  a->Invoke("ActivityComplete", 0.5f);
  // 0.6 s is just past the 0.5 s delay, and the count rises by exactly one.
  StepSeconds(0.6);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(Logged("couldn't be called"));
}

TEST_F(ActivityTest, CompletingTheHighestUnlockedLevelUnlocksTheNextOnlyOnce) {
  Load(1, "01");
  // Level 1 is both the stored one and the highest unlocked, the case in which completing it opens
  // level 2.
  PrefKeys::Write(PrefKeys::UnlockLevel, 1);
  ActivityManager::Instance()->NexActivityUnlock();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::UnlockLevel), 2);
  // The unlocked level is now 2, ahead of the level 1 this scene was loaded with, so a repeated
  // call must not raise it to 3.
  ActivityManager::Instance()->NexActivityUnlock();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::UnlockLevel), 2) << "replaying an older level unlocks nothing";
}

}  // namespace
