// Writes RGBA frames (and optionally a sound track) into an MP4 file: MPEG-4 picture, AAC sound.
// Our own promo videos and the test videos are made with it from frames we draw ourselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Even sizes only (the picture is stored in 4:2:0). `audioRate` 0 writes no sound track.
  bool Open(const std::string& path, int width, int height, int fps, int audioRate, std::string* error,
            int bitRate = 400000);
  // One picture: width x height x 4 bytes, rows from the top down.
  bool AddFrame(const std::vector<uint8_t>& rgba, std::string* error);
  // Interleaved stereo samples in -1..1, appended to the sound track.
  bool AddAudio(const std::vector<float>& stereo, std::string* error);
  // Drains the encoders and writes the file's index. Nothing is usable until this returned true.
  bool Finish(std::string* error);
  int64_t FramesWritten() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
