// The player in a headless world: prepare reports the file's frame count and rate, frames reach the
// target texture in order until the end callback, looping starts over, sound goes to an AudioSource,
// and a bad file is logged and reported instead of played.
#include "platform/video/VideoPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestVideos.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

// Players report through callbacks into the counters below, which the tests read between stepped
// frames.
class VideoPlayerTest : public bctest::WorldFixture {
 protected:
  std::string File(const std::string& name) const { return dataDir() + "/" + name; }
  // The listeners are attached before the caller prepares or plays, so no event is missed. Every
  // player made in a test adds to the same counters.
  VideoPlayer* Player(const std::string& file) {
    GameObject* g = world().CreateGameObject("Video");
    auto* p = g->AddComponent<VideoPlayer>();
    p->url = file;
    p->prepareCompleted.Add([this] { ++prepared; });
    p->loopPointReached.Add([this] { ++ends; });
    p->errorReceived.Add([this](std::string why) { errors.push_back(why); });
    return p;
  }
  // Steps until `done` or `seconds` of frames have passed.
  template <class F>
  void StepUntil(F done, double seconds = 10) {
    // Sixty steps make a second, so the default allows 600. The condition is tested before each
    // step, and running out of time is not a failure here: callers must assert the result
    // afterwards.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
  }
  // Four bytes per pixel: in a 32x32 texture the centre is pixel 16 * 32 + 16 = 528, at byte 2112.
  // The middle row needs no flip for row order.
  static void CentreColour(const Texture& t, int& r, int& g, int& b) {
    const size_t at = (static_cast<size_t>(t.Height() / 2) * t.Width() + t.Width() / 2) * 4;
    r = t.Pixels()[at], g = t.Pixels()[at + 1], b = t.Pixels()[at + 2];
  }
  int prepared = 0;
  int ends = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PlaysEveryFrameIntoTheRenderTextureAndReportsTheEnd) {
  const int kFrames = 17;
  ASSERT_TRUE(bctest::WriteTestVideo(File("promo.mp4"), kFrames, 10));
  VideoPlayer* p = Player(File("promo.mp4"));
  p->targetTexture = std::make_shared<RenderTexture>(32, 32);
  p->Prepare();
  // Also stops on an error, so a failed prepare is seen at once and not after ten seconds.
  StepUntil([&] { return prepared > 0 || !errors.empty(); });
  ASSERT_EQ(prepared, 1);
  EXPECT_TRUE(p->isPrepared());
  EXPECT_FALSE(p->isPlaying()) << "preparing does not play";
  EXPECT_EQ(p->frameCount(), kFrames);
  EXPECT_DOUBLE_EQ(p->frameRate(), 10.0);
  // 17 frames at 10 per second.
  EXPECT_NEAR(p->length(), 1.7, 1e-9);
  EXPECT_EQ(p->width(), 64);

  // Taken before playing, so that a later rise can only come from a written frame.
  const uint64_t version = p->texture()->version;
  p->Play();
  Step();
  // The first step shows frame 0; playback does not skip ahead to catch up with the time spent
  // preparing.
  EXPECT_EQ(p->frame(), 0);
  EXPECT_GT(p->texture()->version, version) << "the frame was written and marked for upload";
  int r, g, b;
  uint8_t er, eg, eb;
  CentreColour(*p->texture(), r, g, b);
  bctest::TestFrameColour(0, er, eg, eb);
  EXPECT_NEAR(r, er, 12);
  EXPECT_NEAR(g, eg, 12);

  // Half-way: about frame 8 at 0.85 s (the game's pause does not hold an ad's video).
  Time::SetTimeScale(0);
  // Frame 8 covers 0.8 to 0.9 s. The margin of one frame absorbs the step already taken.
  StepSeconds(0.85);
  EXPECT_NEAR(static_cast<double>(p->frame()), 8.0, 1.0);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(ends, 0);
  Time::SetTimeScale(1);

  StepUntil([&] { return ends > 0; }, 5);
  ASSERT_EQ(ends, 1);
  EXPECT_FALSE(p->isPlaying());
  // Frames count from 0, so the last of 17 is 16.
  EXPECT_EQ(p->frame(), kFrames - 1) << "the last frame is shown, not lost";
  EXPECT_EQ(p->framesDecoded(), kFrames);
  CentreColour(*p->texture(), r, g, b);
  bctest::TestFrameColour(kFrames - 1, er, eg, eb);
  EXPECT_NEAR(r, er, 12);
  EXPECT_NEAR(g, eg, 12);
  EXPECT_NEAR(b, eb, 12);
  // The last frame starts at 1.6 s, but the end is reported only after it has had its full 0.1 s
  // on screen.
  EXPECT_GE(p->time(), 1.7 - 1e-6);
  StepSeconds(1);
  EXPECT_EQ(ends, 1) << "reported once";
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, LoopingStartsOverAndReportsEachPass) {
  ASSERT_TRUE(bctest::WriteTestVideo(File("loop.mp4"), 6, 10));
  VideoPlayer* p = Player(File("loop.mp4"));
  p->isLooping = true;
  p->playWhenPrepared = true;
  p->Prepare();
  StepSeconds(2.05);  // three passes of 0.6 s and a bit
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(p->isPlaying());
  // Passes end at 0.6, 1.2 and 1.8 s; the fourth would end at 2.4 s.
  EXPECT_EQ(ends, 3);
  // The count runs on across passes: three times six frames, plus what the fourth has decoded so
  // far.
  EXPECT_GE(p->framesDecoded(), 18);
  ASSERT_TRUE(p->texture()) << "a texture of its own without a target";
  EXPECT_EQ(p->texture()->Width(), 64);
  EXPECT_EQ(p->texture()->Height(), 48);
  // Switching looping off lets the pass on screen be the last.
  p->isLooping = false;
  // The pass on screen needs only about 0.35 s more, so two seconds are ample for playback to
  // stop.
  StepSeconds(2);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_LE(ends, 5);
}

TEST_F(VideoPlayerTest, SoundPlaysThroughAnAudioSourceUnlessMuted) {
  ASSERT_TRUE(bctest::WriteTestVideo(File("sound.mp4"), 10, 10, true));
  VideoPlayer* muted = Player(File("sound.mp4"));
  // Play without Prepare prepares first, so playing may begin some frames later. This player keeps
  // the default, which is muted.
  muted->Play();
  StepUntil([&] { return muted->isPlaying(); });
  ASSERT_TRUE(muted->isPlaying());
  EXPECT_FALSE(muted->audioClip());
  // A muted player does not even create an audio source.
  EXPECT_EQ(muted->GetComponent<AudioSource>(), nullptr);

  VideoPlayer* loud = Player(File("sound.mp4"));
  loud->muted = false;
  loud->volume = 0.5f;
  loud->Play();
  StepUntil([&] { return loud->isPlaying(); });
  ASSERT_TRUE(loud->isPlaying());
  ASSERT_TRUE(loud->audioClip());
  // Ten frames at 10 per second, with sound just as long.
  EXPECT_NEAR(loud->audioClip()->Length(), 1.0f, 0.1f);
  // The test never adds this source; the player puts it on its own object.
  auto* source = loud->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  // From here no frame is stepped: the source must follow pause, play and stop within the call
  // itself.
  loud->Pause();
  EXPECT_FALSE(source->IsPlaying());
  loud->Play();
  EXPECT_TRUE(source->IsPlaying());
  loud->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(VideoPlayerTest, ABadFileIsLoggedAndReportedNeverPlayed) {
  std::ofstream(File("bad.mp4"), std::ios::binary) << std::string(3000, 'x');
  // Garbage bytes, a path with no file, and an empty url must all fail the same way.
  for (const std::string& file : {File("bad.mp4"), File("missing.mp4"), std::string()}) {
    // Earlier players still exist and share this list, so it is emptied to count only this round's
    // error.
    errors.clear();
    VideoPlayer* p = Player(file);
    p->Play();
    StepUntil([&] { return !errors.empty(); }, 2);
    ASSERT_EQ(errors.size(), 1u) << file;
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isPrepared());
    EXPECT_FALSE(p->lastError().empty());
    EXPECT_TRUE(Logged("VideoPlayer: cannot play \"" + file + "\""));
  }
  EXPECT_EQ(prepared, 0);
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, StoppingDeactivatingAndDestroyingMidPlayLeaveNothingRunning) {
  // Two seconds of video, long enough that none of the short runs below reaches its end.
  ASSERT_TRUE(bctest::WriteTestVideo(File("long.mp4"), 60, 30));
  VideoPlayer* p = Player(File("long.mp4"));
  p->Play();
  StepUntil([&] { return p->frame() >= 3; });
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  // Stop also gives up the prepared state, whereas Pause keeps playback ready to resume.
  EXPECT_FALSE(p->isPrepared());
  p->Play();  // starts over
  StepUntil([&] { return p->frame() >= 2; });
  EXPECT_LT(p->frame(), 10);
  p->GetGameObject().SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  p->GetGameObject().SetActive(true);
  p->playOnAwake = true;
  // playOnAwake was set while the object was already active, so it is switched off and on again to
  // make activation start the video.
  p->GetGameObject().SetActive(false);
  p->GetGameObject().SetActive(true);
  Step();
  world().Destroy(&p->GetGameObject());
  // Steps on after the destruction, so that anything left running would have frames in which to
  // show itself.
  Step(2);
  EXPECT_EQ(ends, 0);
}

}  // namespace
