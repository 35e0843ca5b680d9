// The pizza task's sound cues: one manager per scene, cues as overlapping one-shots on the shared
// source, one stop for all of them.
#include "pizza/SoundsManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Places two managers in one scene, the first with clips and an audio source, the second with
// neither a source nor the same clip. The tests call cues through the static instance and read the
// result from the recording audio backend. No clip is given for the mixer cue, and the silent-cue
// test relies on that.
constexpr const char* kSounds = R"({"scene": "Test", "objects": [
  {"id": "a", "name": "Sounds", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "SoundsManager", "Pop": "synth:pop", "UIClickSound": "synth:click", "ovenButtonsfx": "synth:chime",
     "audioSource": {"ref": "a", "component": "AudioSource"}}]},
  {"name": "Second", "components": [{"type": "SoundsManager", "Pop": "synth:beep"}]}
]})";

class SoundsManagerTest : public bctest::WorldFixture {
 protected:
  SoundsManagerTest() {
    LoadSceneJson(kSounds);
    Step();
  }
  NullAudioBackend& recorder() { return *Audio::Recorder(); }
};

TEST_F(SoundsManagerTest, TheSecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
  SoundsManager* first = FindPath("Sounds")->GetComponent<SoundsManager>();
  EXPECT_EQ(SoundsManager::instance.Get(), first);
  // Only the component goes; its object is still found by name.
  EXPECT_EQ(FindPath("Second")->GetComponent<SoundsManager>(), nullptr);
}

TEST_F(SoundsManagerTest, CuesOverlapOnTheSharedSourceAndOneStopSilencesThemAll) {
  SoundsManager::Cue(&SoundsManager::PlayPopSound);
  SoundsManager::Cue(&SoundsManager::PlayUIClickSound);
  // Plays a clip by its name instead of through one of the cue fields.
  SoundsManager::instance.Get()->PlayDesireSoudNamed("synth:chime");
  Step();
  EXPECT_EQ(recorder().CountPlayed("synth:pop"), 1);
  EXPECT_EQ(recorder().CountPlayed("synth:click"), 1);
  EXPECT_EQ(recorder().CountPlayed("synth:chime"), 1);
  // Three live sounds at once show that a later cue does not cut off an earlier one, although they
  // share a source.
  EXPECT_EQ(recorder().Live().size(), 3u);
  SoundsManager::instance.Get()->StopDesireSoud();
  Step();
  EXPECT_TRUE(recorder().Live().empty());
}

TEST_F(SoundsManagerTest, ACueWithoutAClipIsSilent) {
  SoundsManager::Cue(&SoundsManager::PlayMixerSound);
  Step();
  EXPECT_TRUE(recorder().Played().empty());
}

}  // namespace
