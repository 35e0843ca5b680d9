// Plays a local video file into a texture: a render texture shown by a raw image (`targetTexture`),
// or a texture of its own. Decoding runs on a worker thread that keeps a few frames ahead; the main
// thread takes the frame that is due each frame (in unscaled time, so a paused game still plays an
// ad) and writes it into the texture. Prepare opens the file and reports frame count and rate;
// the end of the file (each pass, when looping) is reported too. The sound track, when not muted,
// is decoded whole at preparation and played through an AudioSource on the same object.
// A file that cannot be played is logged and reported through `errorReceived`, never thrown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine {

class AudioClip;

class VideoPlayer : public Behaviour {
  ENGINE_TYPE(VideoPlayer, Behaviour)

 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // A local file path.
  std::string url;
  // Play whenever the player becomes active (and a url is set).
  bool playOnAwake = false;
  // Start playing as soon as preparation is done.
  bool playWhenPrepared = false;
  bool isLooping = false;
  // No sound: the sound track is not even decoded.
  bool muted = true;
  float volume = 1;
  // Where the pictures go; null: a texture of the player's own at the video's size.
  std::shared_ptr<RenderTexture> targetTexture;

  // Fired on the main thread.
  RuntimeListeners<> prepareCompleted;
  // The last frame was shown (every pass, when looping).
  RuntimeListeners<> loopPointReached;
  RuntimeListeners<std::string> errorReceived;

  // Opens the file on the worker and starts decoding ahead; prepareCompleted follows.
  void Prepare();
  // Prepares first when needed; continues a paused video.
  void Play();
  void Pause();
  // Stops decoding and forgets the file's state (the next Play starts over).
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // From the file (valid once prepared).
  int64_t frameCount() const { return frameCount_; }
  double frameRate() const { return frameRate_; }
  double length() const { return frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Index of the frame on screen (-1 before the first), counted over every pass.
  int64_t frame() const { return frame_; }
  // Seconds of playback.
  double time() const { return clock_; }
  // Frames the worker has decoded since Prepare (over every pass).
  int64_t framesDecoded() const;
  // Frames written into the texture since Prepare.
  int64_t framesShown() const { return framesShown_; }
  // The texture the pictures go into (the target's, or the player's own once prepared).
  std::shared_ptr<Texture> texture() const;
  // What went wrong last (empty when nothing did).
  const std::string& lastError() const { return lastError_; }
  std::shared_ptr<AudioClip> audioClip() const { return audio_; }

  // Longest wait of the main thread, each frame, for a frame that is due but not decoded yet (or
  // for the file to open after Prepare).
  static constexpr double kMaxFrameWaitSeconds = 0.1;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  static void Reflect(TypeBuilder<VideoPlayer>& t);

 private:
  struct Job;
  void StopWorker();
  void StartPlayback();
  void Fail(const std::string& reason);

  std::shared_ptr<Job> job_;
  std::shared_ptr<Texture> ownTexture_;
  std::shared_ptr<AudioClip> audio_;
  bool prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool playRequested_ = false;
  bool endReported_ = false;
  bool truncationReported_ = false;
  int64_t frameCount_ = 0;
  double frameRate_ = 0;
  int width_ = 0;
  int height_ = 0;
  int64_t frame_ = -1;
  int64_t framesShown_ = 0;
  int shownPass_ = 0;
  double clock_ = 0;
  double lastFrameEnd_ = 0;
  std::string lastError_;
};

}  // namespace engine
