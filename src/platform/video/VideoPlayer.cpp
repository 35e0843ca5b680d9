// VideoPlayer: the worker thread, the hand-over of frames and the callbacks.
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/video/VideoDecoder.h"

namespace engine {
namespace {
// Frames decoded ahead of the one on screen.
constexpr size_t kQueueFrames = 6;
// A texture of the player's own is at most this big a side (the picture is scaled down).
constexpr int kOwnTextureMaxSide = 1024;
}  // namespace

// State for one opened file, shared by one worker thread and the main thread. Prepare fills in the
// path, size and flags before the thread starts; from then on Run puts decoded frames into the
// queue and Update takes them out. Everything from `stop` down to `pool` is guarded by `mutex`,
// apart from the worker's own reading of `info`, which it alone writes. The single condition
// variable serves both directions: the worker waits on it for room or for `stop`, the main thread
// for an opened file or a new frame.
struct VideoPlayer::Job {
  struct Frame {
    std::vector<uint8_t> pixels;
    double time = 0;  // seconds from the start of the first pass
    int pass = 0;
    int64_t index = 0;
  };

  // Set before the worker starts.
  std::string path;
  int outW = 0, outH = 0;
  bool wantAudio = false;
  std::atomic<bool> loop{false};

  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  bool opened = false;
  bool failed = false;
  bool ended = false;
  bool truncated = false;
  std::string error;
  VideoInfo info;
  int realW = 0, realH = 0;
  std::vector<float> audio;
  int audioChannels = 0, audioRate = 0;
  std::deque<Frame> queue;
  // Spent pixel buffers come back here from Update, so the worker can hand them to the decoder
  // again instead of allocating one for each picture.
  std::vector<std::vector<uint8_t>> pool;
  std::atomic<int64_t> decoded{0};
  std::thread thread;

  void Run() {
    VideoDecoder decoder;
    std::string why;
    if (!decoder.Open(path, &why)) {
      std::lock_guard<std::mutex> lock(mutex);
      failed = true;
      error = why;
      changed.notify_all();
      return;
    }
    int w = outW, h = outH;
    if (w <= 0 || h <= 0) {
      // The player's own texture: the video's size, scaled down to fit the cap.
      const VideoInfo& vi = decoder.Info();
      // The factor is capped at 1, so small videos are not enlarged. A 2048x1024 video gives 0.5
      // and a 1024x512 texture; a 4096x2 one gives 0.25, where the height would truncate to 0 and
      // is lifted to 1.
      const double k = std::min(1.0, static_cast<double>(kOwnTextureMaxSide) / std::max(vi.width, vi.height));
      w = std::max(1, static_cast<int>(vi.width * k));
      h = std::max(1, static_cast<int>(vi.height * k));
    }
    decoder.SetOutputSize(w, h);
    std::vector<float> sound;
    int channels = 0, rate = 0;
    if (wantAudio && decoder.Info().hasAudio) {
      std::string audioWhy;
      // A sound track that cannot be decoded does not fail the video: the samples are dropped and
      // the pictures play silently.
      if (!VideoDecoder::DecodeAudio(path, sound, channels, rate, &audioWhy)) sound.clear();
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      info = decoder.Info();
      realW = decoder.OutputWidth();
      realH = decoder.OutputHeight();
      audio = std::move(sound);
      audioChannels = channels;
      audioRate = rate;
      opened = true;
      changed.notify_all();
    }
    int pass = 0;
    int64_t index = 0;
    double offset = 0, passEnd = 0;
    // Reading `info` without the lock is fine here, because only this thread writes it. A file
    // that reports no frame rate is treated as 30 frames a second.
    const double step = info.frameRate > 0 ? 1.0 / info.frameRate : 1.0 / 30;
    for (;;) {
      Frame frame;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // The lock is released again before decoding, so Update is not held up by a slow frame. As
        // this thread is the only one adding frames, the queue cannot grow past the limit in the
        // meantime.
        changed.wait(lock, [&] { return stop || queue.size() < kQueueFrames; });
        if (stop) return;
        if (!pool.empty()) {
          frame.pixels = std::move(pool.back());
          pool.pop_back();
        }
      }
      double seconds = 0;
      const VideoDecoder::Step got = decoder.Next(frame.pixels, seconds, &why);
      if (got == VideoDecoder::Step::Frame) {
        frame.time = offset + std::max(0.0, seconds);
        frame.pass = pass;
        frame.index = index++;
        // Measures how long the pass lasts, including the time its last frame stays up. At 25
        // frames a second a last frame at 1.96 s gives 2.0 s.
        passEnd = std::max(passEnd, std::max(0.0, seconds) + step);
        decoded.store(decoder.FramesDecoded());
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(frame));
        changed.notify_all();
        continue;
      }
      if (got == VideoDecoder::Step::Error) {
        std::lock_guard<std::mutex> lock(mutex);
        failed = true;
        error = why;
        changed.notify_all();
        return;
      }
      // The end of the file: again from the start, or done.
      if (loop.load() && !decoder.Truncated() && decoder.Rewind(&why)) {
        // Frame times keep growing across passes, so Update can compare them with one clock that
        // never jumps back. After a pass of 2.0 s, the first frame of the next one, at 0 in the
        // file, is queued as 2.0.
        offset += passEnd;
        passEnd = 0;
        ++pass;
        continue;
      }
      std::unique_lock<std::mutex> lock(mutex);
      ended = true;
      truncated = decoder.Truncated();
      if (truncated) error = why;
      changed.notify_all();
      // The thread stays parked here until StopWorker sets `stop`.
      changed.wait(lock, [&] { return stop; });
      return;
    }
  }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { StopWorker(); }

int64_t VideoPlayer::framesDecoded() const { return job_ ? job_->decoded.load() : 0; }

std::shared_ptr<Texture> VideoPlayer::texture() const {
  if (targetTexture) return targetTexture->ColorTexture();
  return ownTexture_;
}

// Ends the worker and waits for it. `stop` is set under the mutex so the worker cannot miss the
// signal between testing its condition and going to sleep. The worker looks at `stop` only between
// frames, so the join can also last as long as opening the file or decoding its sound takes. The
// caller must not hold the job's mutex.
void VideoPlayer::StopWorker() {
  if (!job_) return;
  {
    std::lock_guard<std::mutex> lock(job_->mutex);
    job_->stop = true;
    job_->changed.notify_all();
  }
  if (job_->thread.joinable()) job_->thread.join();
  job_.reset();
}

void VideoPlayer::Prepare() {
  StopWorker();
  prepared_ = false;
  playing_ = false;
  paused_ = false;
  endReported_ = false;
  truncationReported_ = false;
  frame_ = -1;
  framesShown_ = 0;
  shownPass_ = 0;
  clock_ = 0;
  lastFrameEnd_ = 0;
  lastError_.clear();
  audio_.reset();
  if (url.empty()) {
    Fail("no file to play");
    return;
  }
  auto job = std::make_shared<Job>();
  job->path = url;
  // Read only here, so a change of `muted` takes effect at the next Prepare. The target's size
  // below is likewise taken once for the whole job.
  job->wantAudio = !muted;
  job->loop = isLooping;
  if (targetTexture) {
    job->outW = targetTexture->Width();
    job->outH = targetTexture->Height();
  }
  job_ = job;
  // The lambda holds its own reference, so the job outlives Run whatever happens to `job_`.
  job->thread = std::thread([job] { job->Run(); });
}

void VideoPlayer::Play() {
  // Must come before the test of `playing_`: that flag stays true during a pause, so the other
  // order would return without resuming.
  if (paused_) {
    paused_ = false;
    if (AudioSource* source = GetComponent<AudioSource>(); source && audio_) source->UnPause();
    return;
  }
  if (playing_) return;
  if (!job_) Prepare();
  if (prepared_) {
    StartPlayback();
  } else {
    playRequested_ = true;
  }
}

void VideoPlayer::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (AudioSource* source = GetComponent<AudioSource>(); source && audio_) source->Pause();
}

void VideoPlayer::Stop() {
  StopWorker();
  // Noted before `playing_` is cleared below, since it decides whether the AudioSource has to be
  // silenced.
  const bool hadSound = playing_ && audio_;
  prepared_ = false;
  playing_ = false;
  paused_ = false;
  playRequested_ = false;
  clock_ = 0;
  frame_ = -1;
  if (hadSound) {
    if (AudioSource* source = GetComponent<AudioSource>()) source->Stop();
  }
}

// Resets the state and ends the worker before telling the listeners, so that a listener can set
// another url and call Prepare without this method undoing it afterwards. The reason must not
// refer to a string inside the job, because StopWorker may free it.
void VideoPlayer::Fail(const std::string& reason) {
  lastError_ = reason;
  playing_ = false;
  paused_ = false;
  playRequested_ = false;
  prepared_ = false;
  Log::Error("VideoPlayer: cannot play \"" + url + "\": " + reason);
  StopWorker();
  errorReceived.Invoke(reason);
}

// Starts the clock at zero and, when there is sound, plays it through the object's AudioSource,
// adding one if needed. A source already on the object keeps its other settings; only clip, loop
// and volume are replaced.
void VideoPlayer::StartPlayback() {
  playRequested_ = false;
  playing_ = true;
  paused_ = false;
  clock_ = 0;
  if (!audio_) return;
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) {
    source = GetGameObject().AddComponent<AudioSource>();
    if (!source) return;
    source->playOnAwake = false;
    // A video's sound belongs to the video: it plays while the game's own sound is paused.
    source->ignoreListenerPause = true;
  }
  source->clip = audio_;
  source->loop = isLooping;
  source->volume = volume;
  source->Play();
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() {
  if (job_ || playing_) Stop();
}

void VideoPlayer::OnDestroy() { StopWorker(); }

void VideoPlayer::Update() {
  if (!job_) return;
  Job& job = *job_;
  if (!prepared_) {
    std::unique_lock<std::mutex> lock(job.mutex);
    // Opening a small file takes a few milliseconds: wait for it briefly, so a run that steps frames
    // faster than real time sees the video prepared on the same frame every time.
    job.changed.wait_for(lock, std::chrono::duration<double>(kMaxFrameWaitSeconds),
                         [&] { return job.opened || job.failed; });
    if (job.failed) {
      // Copied and unlocked before Fail, which locks the same mutex in StopWorker and then lets go
      // of the job that holds the string.
      const std::string why = job.error;
      lock.unlock();
      Fail(why);
      return;
    }
    if (!job.opened) return;
    prepared_ = true;
    frameCount_ = job.info.frameCount;
    frameRate_ = job.info.frameRate;
    width_ = job.info.width;
    height_ = job.info.height;
    if (!targetTexture && (!ownTexture_ || ownTexture_->Width() != job.realW || ownTexture_->Height() != job.realH)) {
      ownTexture_ = std::make_shared<Texture>(job.realW, job.realH);
      ownTexture_->SetName(url);
    }
    if (!job.audio.empty() && job.audioChannels > 0) {
      audio_ = AudioClip::Create(url, std::move(job.audio), job.audioChannels, job.audioRate);
      job.audio.clear();
    }
    // Released before the callback, since a listener may call Stop or Prepare, and both lock this
    // mutex.
    lock.unlock();
    job.loop = isLooping;
    prepareCompleted.Invoke();
    if (job_.get() != &job) return;  // a listener started over or stopped
    if (playWhenPrepared || playRequested_) StartPlayback();
  }
  if (!playing_ || paused_) return;
  // Passed on each frame, because the worker consults it only on reaching the end of the file,
  // which happens some frames before the end is on screen.
  job.loop = isLooping;
  clock_ += Time::UnscaledDeltaTime();

  // Take the newest frame that is due; wait a little for it when the worker has not got there yet.
  Job::Frame due;
  bool have = false;
  bool ended = false, truncated = false, failed = false;
  std::string why;
  {
    std::unique_lock<std::mutex> lock(job.mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxFrameWaitSeconds);
    for (;;) {
      // Skips to the newest due frame and recycles the ones passed over. With frames queued at
      // 0.00, 0.04 and 0.08 and the clock at 0.05, the one at 0.04 is shown and 0.08 stays. The
      // small tolerance absorbs rounding in the summed clock.
      while (!job.queue.empty() && job.queue.front().time <= clock_ + 1e-9) {
        if (have) job.pool.push_back(std::move(due.pixels));
        due = std::move(job.queue.front());
        job.queue.pop_front();
        have = true;
      }
      job.changed.notify_all();
      // A frame left in the queue lies in the future, so the newest due one is already in hand.
      // With an empty queue a later frame might still be due, hence the wait.
      if (!job.queue.empty() || job.ended || job.failed) break;
      if (job.changed.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    ended = job.ended && job.queue.empty();
    truncated = job.truncated;
    failed = job.failed;
    why = job.error;
  }
  if (failed) {
    Fail(why);
    return;
  }
  if (have) {
    std::shared_ptr<Texture> target = texture();
    const size_t bytes = due.pixels.size();
    // The output size was fixed in Prepare, so a target of another size set since then would not
    // fit; such a frame is not written, though `frame_` still advances. The swap avoids a copy and
    // leaves the texture's old buffer to be recycled.
    if (target && bytes == static_cast<size_t>(target->Width()) * static_cast<size_t>(target->Height()) * 4) {
      target->Pixels().swap(due.pixels);
      target->Touch();
      ++framesShown_;
      {
        std::lock_guard<std::mutex> lock(job.mutex);
        if (due.pixels.size() == bytes) job.pool.push_back(std::move(due.pixels));
      }
    }
    frame_ = due.index;
    lastFrameEnd_ = due.time + (frameRate_ > 0 ? 1.0 / frameRate_ : 0);
    // The first frame of a later pass is what shows that the previous one ended, so the loop is
    // reported here and not when the worker rewinds.
    if (due.pass > shownPass_) {
      shownPass_ = due.pass;
      loopPointReached.Invoke();
      if (job_.get() != &job) return;
    }
  }
  // The last frame keeps its full time on screen before the end is reported: shown at 1.96 s with
  // 25 frames a second, it ends at 2.0 s.
  if (ended && !endReported_ && clock_ + 1e-9 >= lastFrameEnd_) {
    endReported_ = true;
    if (truncated && !truncationReported_) {
      truncationReported_ = true;
      lastError_ = why;
      Log::Error("VideoPlayer: \"" + url + "\" ends early: " + why);
    }
    playing_ = false;
    loopPointReached.Invoke();
  }
}

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
  t.Field("url", &VideoPlayer::url)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("playWhenPrepared", &VideoPlayer::playWhenPrepared)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("muted", &VideoPlayer::muted)
      .Field("volume", &VideoPlayer::volume)
      .Field("targetTexture", &VideoPlayer::targetTexture)
      .Operation("Prepare", &VideoPlayer::Prepare)
      .Operation("Play", &VideoPlayer::Play)
      .Operation("Pause", &VideoPlayer::Pause)
      .Operation("Stop", &VideoPlayer::Stop);
}

}  // namespace engine

BC_REGISTER(engine::VideoPlayer)
