// Decodes a local video file (MP4/QuickTime or Matroska/WebM) frame by frame into RGBA pixels of a
// chosen size, and its sound track whole into float samples. Used on the video player's worker
// thread and, synchronously, by tools and tests. Files come from the network, so only those two
// containers and only plain local files are opened (no playlists, no other protocols), and sizes,
// lengths and sample counts are capped. A damaged file never throws: Open fails with a reason, or
// decoding ends early and `Truncated()` says so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoInfo {
  int width = 0;
  int height = 0;
  // Frames the container announces (or, when it does not say, duration times rate).
  int64_t frameCount = 0;
  double frameRate = 0;
  double duration = 0;  // seconds
  bool hasAudio = false;
};

class VideoDecoder {
 public:
  enum class Step { Frame, End, Error };

  // Largest picture side a file may have, and largest output side.
  static constexpr int kMaxSide = 4096;
  // Sound decoded for a clip at most.
  static constexpr double kMaxAudioSeconds = 300;

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file's first video stream. False with `error` filled when it cannot be played.
  bool Open(const std::string& path, std::string* error);
  const VideoInfo& Info() const;
  // The size Next writes; the video's own size until set. Clamped to 1..kMaxSide.
  void SetOutputSize(int width, int height);
  int OutputWidth() const;
  int OutputHeight() const;
  // Decodes the next frame into `rgba` (OutputWidth x OutputHeight, rows from the bottom up, alpha
  // 255) and its presentation time in seconds from the start. End once every frame is out: the
  // decoder is drained at the end of the file, so the last frames are not lost. A read or decode
  // failure after the first frame also ends the stream (Truncated() then tells); Error only when
  // the stream yields nothing at all.
  Step Next(std::vector<uint8_t>& rgba, double& seconds, std::string* error);
  // Back to the first frame (for looping).
  bool Rewind(std::string* error);
  bool Truncated() const;
  // Frames handed out by Next since Open (over every rewind).
  int64_t FramesDecoded() const;

  // The whole sound track as interleaved float samples (`channels` 1 or 2, `rate` Hz), read through a
  // reader of its own so it does not disturb the picture. False when there is none or it fails.
  static bool DecodeAudio(const std::string& path, std::vector<float>& samples, int& channels, int& rate,
                          std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
