// Sources in a headless world: what the recorder hears from Play, one-shots, loops, stop, pause,
// master volume, the listener pause and positional sound.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Plays sounds through AudioSource components in a stepped world and checks what the recording
// backend noted. Tests make silent clips and sources, call the source or the static AudioListener
// settings, then step the world so that voices advance and end. The recorder is read in three
// ways: Played gives the starts with the volume and pan they had at that moment, Live and Find
// give the current state of voices, and Events gives starts and stops in order. A check made right
// after a call, with no step between, shows that the effect is immediate.
class AudioSourceTest : public bctest::WorldFixture {
 protected:
  // Looked up afresh on each call, so a test holds no reference across Restart(). The check is an
  // EXPECT because the ASSERT macros return without a value, which a method with a result cannot
  // do.
  NullAudioBackend& recorder() {
    NullAudioBackend* r = Audio::Recorder();
    EXPECT_NE(r, nullptr) << "tests play into the recorder";
    return *r;
  }
  // A silent clip of exactly `seconds` at 1000 frames a second.
  static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    // Rounded, since a decimal such as 0.1f is not exact in binary and a plain cast could lose a
    // frame. 0.05f seconds become 50 frames.
    return AudioClip::Create(name, static_cast<int>(std::lround(seconds * 1000)), 1, 1000);
  }
  // The clip is assigned after AddComponent. Sources play on activation by default, so this one
  // finds no clip at that point and stays quiet until the test calls Play.
  AudioSource* Source(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
    GameObject* g = world().CreateGameObject(name);
    auto* s = g->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // Finds the first live voice by clip name, then asks Find for it by voice id, so the pointer
  // does not hang on the list being looped over. nullptr means that no voice of the clip is live,
  // which tests use to see that it has ended.
  const RecordedVoice* LiveOf(const std::string& clip) {
    for (const RecordedVoice& v : recorder().Live()) {
      if (v.start.clip == clip) return recorder().Find(v.start.voice);
    }
    return nullptr;
  }
};

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndAreRecordedWithTimeAndVolume) {
  AudioSource* s = Source("Kitchen", Clip("hum", 0.5f));
  s->loop = true;
  s->volume = 0.5f;
  s->Play();
  Step(3);
  // The scale multiplies the source's own volume: 0.5 * 0.5 is recorded as 0.25. The click below
  // passes no scale and is recorded at the source's 0.5.
  s->PlayOneShot(Clip("pop", 0.1f), 0.5f);
  s->PlayOneShot(Clip("click", 0.1f));

  const auto played = recorder().Played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, "hum");
  EXPECT_TRUE(played[0].loop);
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_EQ(played[0].source, "Kitchen");
  EXPECT_DOUBLE_EQ(played[0].time, 0.0);
  EXPECT_EQ(played[1].clip, "pop");
  EXPECT_TRUE(played[1].oneShot);
  EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
  // Three frames of 1/60 s have passed since the world began, so the one-shot is stamped 0.05 s.
  EXPECT_NEAR(played[1].time, 3.0 / 60.0, 1e-6);
  EXPECT_FLOAT_EQ(played[2].volume, 0.5f);
  EXPECT_EQ(recorder().Live().size(), 3u) << "one-shots overlap the clip";

  // One stop silences the clip and every one-shot on the source.
  s->Stop();
  EXPECT_TRUE(recorder().Live().empty());
  EXPECT_FALSE(s->IsPlaying());
  // The system's own count is checked beside the recorder's, so a stopped voice may not linger in
  // either.
  EXPECT_EQ(world().GetSystem<AudioSystem>().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, MasterVolumeZeroSilencesWhatPlaysAndWhatStartsUntilTurnedBackOn) {
  AudioSource* s = Source("Music", Clip("theme", 2.0f));
  s->loop = true;
  s->volume = 0.8f;
  s->Play();
  Step();

  AudioListener::SetVolume(0);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_FLOAT_EQ(LiveOf("theme")->mix.volume, 0.0f) << "applied at once, not next frame";
  s->PlayOneShot(Clip("click", 0.05f));
  // Played keeps the volume at the start, so this shows that the master volume was already applied
  // when the voice began, not corrected afterwards.
  EXPECT_FLOAT_EQ(recorder().Played("click").at(0).volume, 0.0f);
  EXPECT_EQ(recorder().CountPlayed("click"), 1) << "a silenced sound still plays (and ends) on time";
  // Six frames outlast the 0.05 s click, so its voice must be gone although it was silent
  // throughout.
  StepSeconds(0.1);
  EXPECT_EQ(LiveOf("click"), nullptr);

  AudioListener::SetVolume(1);
  // The source's own 0.8 comes back because the master volume scales the mix and leaves the
  // source's volume field as it was.
  EXPECT_FLOAT_EQ(LiveOf("theme")->mix.volume, 0.8f);

  // The switch belongs to the run: a restart begins at full volume until the menu sets it again.
  AudioListener::SetVolume(0);
  // Nothing after this line uses the old source, which belonged to the run that just ended.
  Restart();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_TRUE(recorder().Events().empty()) << "the record starts empty with each world";
}

TEST_F(AudioSourceTest, MusicAndEffectsVolumesEachScaleTheirOwnSourcesUnderTheMaster) {
  AudioSource* music = Source("Music", Clip("theme", 2.0f));
  // This flag decides which group volume applies. The other source leaves it unset and so follows
  // the effects volume.
  music->music = true;
  music->loop = true;
  music->Play();
  AudioSource* fx = Source("Grill", Clip("sizzle", 2.0f));
  fx->loop = true;
  fx->Play();
  Step();
  AudioListener::SetMusicVolume(0.5f);
  AudioListener::SetEffectsVolume(0.2f);
  EXPECT_FLOAT_EQ(LiveOf("theme")->mix.volume, 0.5f) << "applied at once";
  EXPECT_FLOAT_EQ(LiveOf("sizzle")->mix.volume, 0.2f);
  AudioListener::SetVolume(0.5f);
  // Master 0.5 times music 0.5 gives 0.25. The one-shot below gets 0.5 * 0.2 = 0.1, so one-shots
  // follow the group of their source.
  EXPECT_FLOAT_EQ(LiveOf("theme")->mix.volume, 0.25f) << "the master volume sits over both";
  fx->PlayOneShot(Clip("click", 0.05f));
  EXPECT_FLOAT_EQ(recorder().Played("click").at(0).volume, 0.1f);
  AudioListener::SetMusicVolume(7.0f);
  EXPECT_FLOAT_EQ(AudioListener::MusicVolume(), 1.0f) << "clamped to 0..1";
}

// Voices run on unscaled time. With a scale of 0 the game clock stands still, yet the clip must
// still end after half a second.
TEST_F(AudioSourceTest, AClipEndsAfterItsLengthInRealTimeWhateverTheTimeScale) {
  for (float scale : {1.0f, 0.0f, 0.0001f, 2.0f}) {
    SCOPED_TRACE(scale);
    // Each round needs an empty record, because the checks below expect exactly two events, the
    // start and then the stop.
    Restart();
    Time::SetTimeScale(scale);
    AudioSource* s = Source("Oven", Clip("ding", 0.5f));
    s->Play();
    // Half a second is 30 frames of 1/60 s: after 29 the clip still plays, and the next frame ends
    // it and puts its time back to 0.
    Step(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->GetTime(), 29.0f / 60.0f, 1e-4);
    Step(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->GetTime(), 0.0f);
    ASSERT_EQ(recorder().Events().size(), 2u);
    EXPECT_EQ(recorder().Events()[1].kind, AudioEventKind::Stop);
    EXPECT_NEAR(recorder().Events()[1].time, 0.5, 1e-4);
  }
}

TEST_F(AudioSourceTest, ALoopPlaysOnAndItsTimeWrapsAndPitchSpeedsItUp) {
  AudioSource* s = Source("Grill", Clip("sizzle", 0.5f));
  s->loop = true;
  s->Play();
  StepSeconds(1.25);
  EXPECT_TRUE(s->IsPlaying());
  // 1.25 s is two full passes of 0.5 s and 0.25 s into the third.
  EXPECT_NEAR(s->GetTime(), 0.25f, 1e-3);

  AudioSource* fast = Source("Fast", Clip("blip", 0.5f));
  fast->pitch = 2;
  fast->Play();
  StepSeconds(0.25);
  EXPECT_FALSE(fast->IsPlaying()) << "twice the speed, half the time";
}

// Pause acts on the whole source, one-shots included. A paused voice stays live but does not count
// as playing, and the time spent paused uses up none of its length.
TEST_F(AudioSourceTest, PauseHoldsTheClockAndUnPauseGoesOnFromThere) {
  AudioSource* s = Source("Radio", Clip("song", 0.5f));
  s->Play();
  s->PlayOneShot(Clip("jingle", 0.5f));
  StepSeconds(0.25);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  for (const RecordedVoice& v : recorder().Live()) EXPECT_TRUE(v.paused) << v.start.clip;
  // Four times the length of either clip. If the clock ran on during a pause, both voices would
  // have ended here.
  StepSeconds(2);
  EXPECT_NEAR(s->GetTime(), 0.25f, 1e-3);
  EXPECT_EQ(recorder().Live().size(), 2u);

  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  // A quarter second of each clip was left when the pause began, so both finish now.
  StepSeconds(0.25);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(recorder().Live().empty());
}

TEST_F(AudioSourceTest, TheListenerPauseHoldsEverySourceExceptThoseThatIgnoreIt) {
  AudioSource* game = Source("Game", Clip("chop", 0.5f));
  AudioSource* menu = Source("Menu", Clip("click", 0.5f));
  // Set before the listener is paused, so this source's voice runs on while the others are held.
  menu->ignoreListenerPause = true;
  game->Play();
  menu->Play();
  AudioListener::SetPause(true);
  AudioSource* late = Source("Late", Clip("late", 0.5f));
  late->Play();
  // The start is recorded even under the pause. Played holds the start event, so its voice id is
  // passed to Find to read the present paused state.
  EXPECT_TRUE(recorder().Find(recorder().Played("late")[0].voice)->paused) << "starts held while paused";

  StepSeconds(1);
  // A held voice and a finished one both report that they are not playing. The time of 0 here and
  // the return to playing after the pause show that this one was only held.
  EXPECT_FALSE(game->IsPlaying());
  EXPECT_FALSE(menu->IsPlaying()) << "ran to its end while the rest was held";
  EXPECT_NEAR(game->GetTime(), 0.0f, 1e-6);

  AudioListener::SetPause(false);
  EXPECT_TRUE(game->IsPlaying());
  EXPECT_TRUE(late->IsPlaying());
  // None of the clip had run before the pause, so it needs its full 0.5 s now.
  StepSeconds(0.5);
  EXPECT_FALSE(game->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShotsAlone) {
  AudioSource* s = Source("Counter", Clip("bell", 1.0f));
  s->Play();
  s->PlayOneShot(Clip("coin", 1.0f));
  StepSeconds(0.5);
  s->Play();
  EXPECT_NEAR(s->GetTime(), 0.0f, 1e-6);
  EXPECT_EQ(recorder().CountPlayed("bell"), 2);
  // Bell was started twice but has one live voice, since Play replaces the previous one. The coin
  // is the second live voice.
  ASSERT_EQ(recorder().Live().size(), 2u);
  EXPECT_NE(LiveOf("coin"), nullptr);
  // The coin began at 0 and ends at 1.0 s. The bell began again at 0.5 s, so it still has half a
  // second to go.
  StepSeconds(0.5);
  EXPECT_EQ(LiveOf("coin"), nullptr);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivationAndDisablingOrDestroyingStops) {
  GameObject* g = world().CreateGameObject("Jukebox");
  // Inactive while the component is added and given its clip, so that the later activation finds a
  // clip to play.
  g->SetActive(false);
  auto* s = g->AddComponent<AudioSource>();
  s->clip = Clip("tune", 5.0f);
  EXPECT_EQ(recorder().CountPlayed("tune"), 0);
  g->SetActive(true);
  EXPECT_EQ(recorder().CountPlayed("tune"), 1);
  g->SetActive(false);
  EXPECT_TRUE(recorder().Live().empty());
  // Activation plays the clip from a new start each time, hence a second entry in the record.
  g->SetActive(true);
  EXPECT_EQ(recorder().CountPlayed("tune"), 2);
  s->SetEnabled(false);
  EXPECT_TRUE(recorder().Live().empty());
  // Enabling the component also starts the clip, which gives the destruction check below a live
  // voice to stop.
  s->SetEnabled(true);
  world().Destroy(g);
  EXPECT_EQ(recorder().Live().size(), 1u) << "destruction waits for the end of the frame";
  Step();
  EXPECT_TRUE(recorder().Live().empty());
}

TEST_F(AudioSourceTest, PlayingWhatCannotPlayIsReportedAndRecordsNothing) {
  AudioSource* s = Source("Shelf");
  s->Play();  // no clip: nothing, quietly
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(Logged("PlayOneShot was called with a null AudioClip"));
  // With a clip in place, the refusals below can come only from the source being disabled. Play
  // and PlayOneShot each log the message, which makes two.
  s->clip = Clip("thud", 0.2f);
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(s->clip);
  EXPECT_EQ(LogCount("Can not play a disabled audio source"), 2);
  EXPECT_TRUE(recorder().Events().empty());
}

// Volume falls with distance and pan follows the direction relative to the listener's facing. The
// sources keep the default distances, which the expected numbers put at 1 for the minimum and 500
// for the maximum.
TEST_F(AudioSourceTest, PositionalSoundFallsOffWithDistanceAndPansTowardsItsSide) {
  GameObject* ears = world().CreateGameObject("Main Camera");
  ears->AddComponent<AudioListener>();
  struct Case {
    Vector3 sourceAt;
    float listenerYaw;  // degrees about y
    float blend;
    float volume, pan;
  };
  // The blend mixes the flat and the positional result: at distance 4 with blend 0.5, volume is
  // 0.5 * 1 + 0.5 * 0.25 = 0.625 and pan is 0.5 * 1. At distance 1000 the volume stays at 1/500
  // and does not drop to 1/1000.
  const Case cases[] = {
      {{0, 0, 0.5f}, 0, 1, 1.0f, 0.0f},       // inside minDistance
      {{0, 0, 4}, 0, 1, 0.25f, 0.0f},         // minDistance / distance, straight ahead
      {{3, 0, 0}, 0, 1, 1.0f / 3, 1.0f},      // to the right
      {{-2, 0, 0}, 0, 1, 0.5f, -1.0f},        // to the left
      {{3, 0, 0}, 180, 1, 1.0f / 3, -1.0f},   // turned round: the right is now the left
      {{3, 0, 0}, 90, 1, 1.0f / 3, 0.0f},     // facing it
      {{4, 0, 0}, 0, 0.5f, 0.625f, 0.5f},     // half flat, half positional
      {{1000, 0, 0}, 0, 1, 1.0f / 500, 1.0f}  // past maxDistance the fall-off stops
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.sourceAt.x << "," << c.sourceAt.z << " yaw "
                                    << c.listenerYaw);
    // Turned and placed before Play, because the start event records the mix as it is when the
    // voice begins.
    ears->GetTransform().SetEulerAngles({0, c.listenerYaw, 0});
    AudioSource* s = Source("Customer", Clip("hey", 1.0f));
    s->spatialBlend = c.blend;
    s->GetTransform().SetPosition(c.sourceAt);
    s->Play();
    // Earlier rounds played the same clip name, so the newest start is the last entry.
    const AudioEvent start = recorder().Played("hey").back();
    EXPECT_NEAR(start.volume, c.volume, 1e-4);
    EXPECT_NEAR(start.pan, c.pan, 1e-4);
    // No frame is stepped in this loop, so a plain Destroy would leave the source there for the
    // next round.
    world().DestroyImmediate(&s->GetGameObject());
  }

  // A moving source is followed every frame.
  ears->GetTransform().SetEulerAngles({0, 0, 0});
  AudioSource* walker = Source("Walker", Clip("steps", 5.0f));
  walker->spatialBlend = 1;
  walker->GetTransform().SetPosition({0, 0, 1});
  walker->Play();
  // Moved after Play, so the voice starts at full volume straight ahead. One step later it is 8
  // away on the left, giving 1/8 and a pan of -1.
  walker->GetTransform().SetPosition({-8, 0, 0});
  Step();
  EXPECT_NEAR(LiveOf("steps")->mix.volume, 0.125f, 1e-4);
  EXPECT_NEAR(LiveOf("steps")->mix.pan, -1.0f, 1e-4);
}

TEST_F(AudioSourceTest, SceneDataSetsUpSourcesThatPlayWhenTheSceneStarts) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
    {"name": "Grill", "transform": {"position": [0, 0, 11]}, "components": [{"type": "AudioSource",
      "clip": "synth:sizzle", "loop": true, "volume": 0.5, "spatialBlend": 1,
      "minDistance": 2, "maxDistance": 20, "rolloffMode": "Linear"}]},
    {"name": "Till", "components": [{"type": "AudioSource", "clip": "synth:coin", "playOnAwake": false,
      "mute": true, "pitch": 1.5, "panStereo": -1, "ignoreListenerPause": true}]}
  ]})");
  const auto played = recorder().Played();
  // The till has playOnAwake off, so the grill is the one source that starts. Loading alone starts
  // it; no step is needed.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "synth:sizzle");
  EXPECT_EQ(played[0].source, "Grill");
  EXPECT_TRUE(played[0].loop);
  // Linear fall-off runs from 2 to 20. At distance 11 it gives (20 - 11) / (20 - 2) = 0.5, which
  // then scales the source's volume of 0.5.
  EXPECT_NEAR(played[0].volume, 0.5f * 0.5f, 1e-4) << "halfway along the linear fall-off";
}

TEST_F(AudioSourceTest, PlayClipAtPointLeavesNothingBehind) {
  world().CreateGameObject("Ears")->AddComponent<AudioListener>();
  AudioSource::PlayClipAtPoint(Clip("splash", 0.5f), {0, 0, 2}, 0.8f);
  ASSERT_EQ(recorder().CountPlayed("splash"), 1);
  // The point is 2 away from the listener, so 0.8 * 1/2 = 0.4: the helper's sound is fully
  // positional.
  EXPECT_NEAR(recorder().Played("splash")[0].volume, 0.4f, 1e-4);
  EXPECT_NE(world().Find("One shot audio"), nullptr);
  // The clip lasts 0.5 s. The extra tenth leaves frames for the temporary object to be removed
  // after its voice ends.
  StepSeconds(0.6);
  EXPECT_EQ(world().Find("One shot audio"), nullptr);
  EXPECT_TRUE(recorder().Live().empty());
}

}  // namespace
