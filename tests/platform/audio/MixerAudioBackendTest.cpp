// The SDL2_mixer backend on SDL's dummy driver (no sound card needed): channel growth, and that a
// stop never cuts a newer voice that took over a finished voice's channel.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Runs MixerAudioBackend against the real SDL2_mixer and asks the mixer itself, through calls such
// as Mix_Playing and Mix_Paused, what happened on its channels. The fixture opens one backend for
// each of its tests, and checks on channel 0 rely on the first voice of a fresh device landing
// there. The tests outside the fixture choose the driver and open the device themselves, since
// they are about opening, falling back and playing a whole world. The last test needs no device:
// it feeds a made-up environment and file system to the check for sound hardware.
class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when audio is opened, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // A skip inside SetUp also keeps the test body from running, so no test works with a backend
    // that failed to open.
    if (!backend.Open(&error)) GTEST_SKIP() << "no audio driver at all: " << error;
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  static VoiceRequest Request(std::shared_ptr<AudioClip> clip, bool loop = false) {
    VoiceRequest r;
    r.clip = std::move(clip);
    r.loop = loop;
    return r;
  }
  // Waits (at most two seconds of wall time) until the device has played a channel out.
  static bool WaitUntilSilent(int channel) {
    // Two hundred polls of 10 ms make up the limit. The query after the loop decides the result,
    // so a channel that ends during the last wait still counts as silent.
    for (int i = 0; i < 200 && Mix_Playing(channel); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !Mix_Playing(channel);
  }
  MixerAudioBackend backend;
};

TEST_F(MixerAudioBackendTest, MoreVoicesThanChannelsGrowTheChannelList) {
  auto clip = AudioClip::Create("long", 44100 * 5, 1, 44100);
  // More than twice the initial number, so the list has to grow well past its first size. The
  // voices loop, so none ends and frees a channel while the others start.
  const int count = MixerAudioBackend::kInitialChannels * 2 + 3;
  std::vector<VoiceId> voices;
  for (int i = 0; i < count; ++i) voices.push_back(backend.Start(Request(clip, true)));
  // An id of 0 is how Start reports that no voice could be started.
  for (VoiceId v : voices) EXPECT_NE(v, 0u);
  EXPECT_GE(backend.ChannelCount(), count);
  // With -1 the mixer returns the number of channels playing, which must match the voices one for
  // one.
  EXPECT_EQ(Mix_Playing(-1), count);
  backend.Stop(voices[0], 0);
  EXPECT_EQ(Mix_Playing(-1), count - 1);
}

TEST_F(MixerAudioBackendTest, StoppingAVoiceThatAlreadyEndedLeavesItsChannelsNewVoiceAlone) {
  auto blip = AudioClip::Create("blip", 441, 1, 44100);  // 10 ms
  auto hum = AudioClip::Create("hum", 44100 * 5, 2, 22050);
  const VoiceId first = backend.Start(Request(blip));
  ASSERT_NE(first, 0u);
  // The first voice has to be over before the next starts, or the second would get another channel
  // and the test would prove nothing about reuse.
  ASSERT_TRUE(WaitUntilSilent(0));
  const VoiceId second = backend.Start(Request(hum, true));
  ASSERT_NE(second, 0u);
  ASSERT_EQ(Mix_Playing(0), 1) << "the free channel is reused";
  // Both voices have used channel 0, so the stop must go by voice id. Going by the remembered
  // channel alone would cut the hum.
  backend.Stop(first, 0);
  EXPECT_EQ(Mix_Playing(0), 1);
  backend.Stop(second, 0);
  EXPECT_EQ(Mix_Playing(0), 0);
}

TEST_F(MixerAudioBackendTest, PausedStartsAndMixChangesReachTheChannel) {
  auto hum = AudioClip::Create("hum", 44100, 1, 44100);
  VoiceRequest r = Request(hum, true);
  // Set in the request, so the voice is held from its start and not by a later SetPaused.
  r.paused = true;
  r.mix.volume = 0.5f;
  r.pitch = 1.5f;
  const VoiceId v = backend.Start(r);
  ASSERT_NE(v, 0u);
  EXPECT_EQ(Mix_Paused(0), 1);
  // A volume of -1 asks the mixer for the current value without changing it. Half of full volume
  // must arrive as half of MIX_MAX_VOLUME.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  backend.SetMix(v, {0.0f, -1.0f});
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  backend.SetPaused(v, false);
  EXPECT_EQ(Mix_Paused(0), 0);
}

TEST(MixerAudio, APauseInSdlsFirstMillisecondIsKept) {
  // SDL_Quit restarts SDL's millisecond count at 0; the mixer used to read a pause made at tick 0
  // as no pause at all. Each round opens a fresh device and pauses at once.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto hum = AudioClip::Create("hum", 44100, 1, 44100);
  // Whether a pause falls in the first millisecond depends on how fast the device opens, so a
  // single round could miss the case. The backend is local to the loop, so it is gone before the
  // next SDL_Quit.
  for (int round = 0; round < 8; ++round) {
    SDL_Quit();
    MixerAudioBackend backend;
    std::string error;
    if (!backend.Open(&error)) GTEST_SKIP() << "no audio driver at all: " << error;
    VoiceRequest r;
    r.clip = hum;
    r.loop = true;
    r.paused = true;
    const VoiceId started = backend.Start(r);
    ASSERT_NE(started, 0u);
    EXPECT_EQ(Mix_Paused(0), 1) << "round " << round;
    // Resuming is checked too, so that keeping the early pause does not leave the voice stuck.
    backend.SetPaused(started, false);
    EXPECT_EQ(Mix_Paused(0), 0);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudio, ADriverThatCannotOpenFallsBackToTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Capture starts before Open, because the fallback message is logged while the device is being
  // opened.
  Log::StartCapture();
  std::string error;
  {
    MixerAudioBackend backend;
    // An unknown driver name does not make Open fail. Driver() tells which driver ended up in use.
    ASSERT_TRUE(backend.Open(&error)) << error;
    EXPECT_EQ(backend.Driver(), "dummy");
    EXPECT_NE(backend.Start(VoiceRequest{AudioClip::Create("blip", 100, 1, 8000)}), 0u);
  }
  EXPECT_TRUE(Log::Contains("using the dummy driver"));
  Log::StopCapture();
  unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudio, AWorldPlaysIntoTheDeviceWhenOneIsChosen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Switches the static Audio from the recorder to a device, so Recorder() is null until
  // UseRecorder() below puts it back for tests that need it.
  if (!Audio::UseDevice()) GTEST_SKIP() << "no audio driver at all";
  EXPECT_EQ(Audio::Recorder(), nullptr);
  {
    World world;
    auto* s = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->clip = AssetDatabase::Load<AudioClip>("synth:coin");
    s->Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    // Sixty frames are one second of game time but run through much faster than that. The device
    // has not had time to play the clip out, so the channel falls silent because the world stopped
    // the voice.
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0) << "the game clock ended it on the device too";
  }
  Audio::UseRecorder();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_NE(Audio::Recorder(), nullptr);
}

}  // namespace

// Sound hardware is looked for through two callbacks, one for environment variables and one for
// paths, so the cases need nothing from the machine. A runtime folder alone is not enough to count
// as sound; a pulse or pipewire entry inside it is. A driver the user named is respected even with
// no device in sight.
TEST(MixerAudioBackendDevice, GoesStraightToTheDummyDriverOnlyWhenNothingCouldPlay) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> paths;
    bool none;
  };
  const std::vector<Case> cases = {
      {"bare container", {}, {}, true},
      {"empty variables count as unset", {{"SDL_AUDIODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}}, {}, true},
      {"runtime folder without a sound server", {{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7"}, true},
      {"sound card", {}, {"/dev/snd"}, false},
      {"old sound device", {}, {"/dev/dsp"}, false},
      {"driver chosen by the user", {{"SDL_AUDIODRIVER", "alsa"}}, {}, false},
      {"remote sound server", {{"PULSE_SERVER", "tcp:host"}}, {}, false},
      {"user's sound server", {{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/pulse/native"}, false},
      {"user's pipewire", {{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/pipewire-0"}, false},
      {"system-wide sound server", {}, {"/run/pulse/native"}, false},
  };
  for (const Case& c : cases) {
    const bool none = MixerAudioBackend::NoSoundDeviceVisible(
        [&](const char* name) -> const char* {
          const auto found = c.env.find(name);
          // Answers as getenv does, with nullptr for an unset variable, so that an empty value
          // stays a separate case.
          return found == c.env.end() ? nullptr : found->second.c_str();
        },
        [&](const std::string& path) { return c.paths.count(path) > 0; });
#if defined(__linux__)
    EXPECT_EQ(none, c.none) << c.what;
#else
    // Elsewhere than on Linux the answer is false for every row, whatever the table says.
    EXPECT_FALSE(none) << c.what;
#endif
  }
}
