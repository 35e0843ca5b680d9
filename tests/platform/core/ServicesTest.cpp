// Each world has services of its own: input, the preference store and the UI render queue start
// afresh with a new world, and the accessors read the current world's.
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/render/UiDrawList.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Checks that state reached through static accessors such as Input, PlayerPrefs and UiRenderQueue
// belongs to the current world. The fixture tests set something up in one world, call Restart and
// read it again through the same accessors. The two plain tests build World objects on the stack
// instead, to see which set of services is current before, inside and after their scopes.
class ServicesTest : public bctest::WorldFixture {};

TEST_F(ServicesTest, ANewWorldStartsWithNothingHeldAndTheMouseAsAMouse) {
  world().GetSystem<InputSystem>();
  Input::SetMouseAsTouch(true);
  Input::QueueKey(KeyCode::W, true);
  // With mouse-as-touch on, this held button is the one touch asserted after Step. The asserts
  // make sure there is something to lose in the restart.
  Input::QueueMouseButton(0, true);
  Step();
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  ASSERT_EQ(Input::TouchCount(), 1);

  Restart();
  world().GetSystem<InputSystem>();
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_FALSE(Input::MouseAsTouch());
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(ServicesTest, EventsQueuedInOneWorldDoNotReachAnother) {
  world().GetSystem<InputSystem>();
  Input::QueueKey(KeyCode::Space, true);
  // No Step runs between queueing and restart, so the key event has not been played out when its
  // world ends. The Step below would deliver it if the queue were shared.
  Restart();
  world().GetSystem<InputSystem>();
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
}

TEST_F(ServicesTest, ANewWorldReadsThePreferenceFileAfresh) {
  PlayerPrefs::SetInt("Cash", 5);
  // Another instance of the game writes the file while this world keeps its copy in memory.
  {
    std::ofstream out(PlayerPrefs::FilePath(), std::ios::binary | std::ios::trunc);
    out << PrefsFile::Encode({{"Cash", 70}});
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 5) << "the running world trusts its own copy";
  Restart();
  // Getting 70 also shows that ending the old world did not write its 5 back over the file.
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 70);
}

TEST_F(ServicesTest, TheUiRenderQueueIsTheCurrentWorldsOwn) {
  UiDrawList list;
  UiRenderQueue::Submit(&list);
  ASSERT_EQ(UiRenderQueue::Lists().size(), 1u);
  Restart();
  EXPECT_TRUE(UiRenderQueue::Lists().empty()) << "the renderer must not see a list of a world that is gone";
}

TEST(ServicesWithoutAWorld, TheAccessorsUseAWorldlessSetOfTheirOwn) {
  // Stops at once if an earlier test left a world alive, because the world-less set is current
  // only when there is none.
  ASSERT_EQ(World::CurrentOrNull(), nullptr);
  Input::SetMouseAsTouch(true);
  EXPECT_TRUE(Input::MouseAsTouch());
  {
    World w;
    EXPECT_EQ(&Services::Current(), &w.GetServices());
    EXPECT_FALSE(Input::MouseAsTouch()) << "the world's own input";
  }
  EXPECT_EQ(Services::Current().GetWorld(), nullptr);
  EXPECT_TRUE(Input::MouseAsTouch()) << "back on the world-less set";
  // No world owns this set, so no world's end resets the flag; it is put back by hand for later
  // tests in the same process.
  Input::SetMouseAsTouch(false);
}

// State that records when it is made and destroyed.
std::vector<int>* g_events = nullptr;
// Each N is a separate type and therefore a separate service. Positive numbers mark construction
// and negative ones destruction, so {2, -2} reads as made, then destroyed.
template <int N>
struct Recorder {
  Recorder() { g_events->push_back(N); }
  ~Recorder() { g_events->push_back(-N); }
  int value = N;
};

TEST(ServicesLifetime, ServicesAreMadeOnFirstUseAndDieWithTheirWorldInReverseOrder) {
  std::vector<int> events;
  g_events = &events;
  {
    World w;
    EXPECT_EQ(World::CurrentOrNull(), &w);
    EXPECT_EQ(Services::Current().Get<Recorder<2>>().value, 2);
    EXPECT_EQ(Services::Current().Get<Recorder<1>>().value, 1);
    Services::Current().Get<Recorder<2>>().value = 20;
    // A copy or a fresh instance would read 2 here.
    EXPECT_EQ(Services::Current().Get<Recorder<2>>().value, 20) << "one instance per world";
    EXPECT_EQ(events, (std::vector<int>{2, 1}));
    {
      World inner;  // the newer world is current, with state of its own
      EXPECT_EQ(Services::Current().GetWorld(), &inner);
      EXPECT_EQ(Services::Current().Get<Recorder<2>>().value, 2);
    }
    EXPECT_EQ(events, (std::vector<int>{2, 1, 2, -2}));
  }
  // The outer world made 2 and then 1, so it ends with -1 and then -2: the service made last goes
  // first.
  EXPECT_EQ(events, (std::vector<int>{2, 1, 2, -2, -1, -2}));
  EXPECT_EQ(World::CurrentOrNull(), nullptr);
  EXPECT_EQ(Services::Current().GetWorld(), nullptr) << "the world-less set";
  Services::Current().Get<Recorder<3>>();
  EXPECT_EQ(events.back(), 3);
  g_events = nullptr;
}

}  // namespace
