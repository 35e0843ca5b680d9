// VideoEncoder: FFmpeg's MPEG-4 and AAC encoders into an MP4 container.
#include "platform/video/VideoEncoder.h"

#include "platform/video/FfmpegLibrary.h"

#include <algorithm>

namespace engine {
namespace {
std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  ff::av_strerror(code, buf, sizeof buf);
  return buf;
}
}  // namespace

// Raw FFmpeg objects, all released by the destructor. Open can therefore return at any failing
// step and leave what it has built so far to be cleaned up here.
struct VideoEncoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* audioFrame = nullptr;
  AVPacket* packet = nullptr;
  int width = 0, height = 0;
  // Next picture time in ticks of 1/fps, which is also the number of frames given a time so far;
  // FramesWritten returns it. The audio counterpart below counts samples per channel.
  int64_t nextPts = 0;
  int64_t nextAudioPts = 0;
  std::vector<float> pending;  // interleaved stereo not yet in a full audio frame
  bool headerWritten = false;
  bool finished = false;

  ~Impl() {
    // If Finish did not complete, the trailer is still written, since an MP4 without its index
    // cannot normally be played. Without a header there is nothing to close off.
    if (format && headerWritten && !finished) ff::av_write_trailer(format);
    // The output file has to be closed before the context is freed, because `pb` is reached
    // through it.
    if (format && !(format->oformat->flags & AVFMT_NOFILE) && format->pb) ff::avio_closep(&format->pb);
    ff::avformat_free_context(format);
    ff::avcodec_free_context(&video);
    ff::avcodec_free_context(&audio);
    ff::sws_freeContext(sws);
    ff::av_frame_free(&frame);
    ff::av_frame_free(&audioFrame);
    ff::av_packet_free(&packet);
  }

  // Moves all packets an encoder has ready into the file. It runs after each frame sent, because
  // an encoder with a full output queue refuses further input.
  bool Drain(AVCodecContext* ctx, AVStream* stream, std::string* error) {
    for (;;) {
      const int rc = ff::avcodec_receive_packet(ctx, packet);
      // EAGAIN means the encoder wants another frame first, EOF that a flush is complete; both are
      // normal ends here.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        if (error) *error = "encode failed: " + AvError(rc);
        return false;
      }
      // Encoder ticks become stream ticks, as writing the header may change the stream's time
      // base. With 1/25 against 1/12800, time 3 becomes 1536.
      ff::av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's reference and leaves it blank, ready for the next receive. It also
      // orders sound and picture packets by time.
      if (const int w = ff::av_interleaved_write_frame(format, packet); w < 0) {
        if (error) *error = "write failed: " + AvError(w);
        return false;
      }
    }
  }

  // Cuts `pending` into frames of the size the encoder asks for. With 1024 samples a frame takes
  // 2048 floats: from 5000 pending, two frames go out and 904 floats wait. With `flushAll` those
  // 904 make a last frame of 452 sample pairs, padded with 572 of silence.
  bool SendAudioFrames(bool flushAll, std::string* error) {
    const int n = audio->frame_size > 0 ? audio->frame_size : 1024;
    while (pending.size() >= static_cast<size_t>(n) * 2 || (flushAll && !pending.empty())) {
      const int count = std::min<int>(n, static_cast<int>(pending.size() / 2));
      // The encoder may still hold the buffers of the previous frame; this gives the frame its own
      // before they are overwritten.
      if (ff::av_frame_make_writable(audioFrame) < 0) return false;
      audioFrame->nb_samples = n;
      // The AAC encoder takes planar floats, one plane per channel, so the interleaved pairs are
      // split.
      auto* left = reinterpret_cast<float*>(audioFrame->data[0]);
      auto* right = reinterpret_cast<float*>(audioFrame->data[1]);
      for (int i = 0; i < n; ++i) {
        left[i] = i < count ? pending[static_cast<size_t>(i) * 2] : 0.0f;
        right[i] = i < count ? pending[static_cast<size_t>(i) * 2 + 1] : 0.0f;
      }
      pending.erase(pending.begin(), pending.begin() + count * 2);
      audioFrame->pts = nextAudioPts;
      nextAudioPts += n;
      if (const int rc = ff::avcodec_send_frame(audio, audioFrame); rc < 0) {
        if (error) *error = "audio encode failed: " + AvError(rc);
        return false;
      }
      if (!Drain(audio, audioStream, error)) return false;
    }
    return true;
  }
};

VideoEncoder::VideoEncoder() : impl_(std::make_unique<Impl>()) {}
VideoEncoder::~VideoEncoder() = default;
int64_t VideoEncoder::FramesWritten() const { return impl_->nextPts; }

bool VideoEncoder::Open(const std::string& path, int width, int height, int fps, int audioRate, std::string* error,
                        int bitRate) {
  if (!ff::Load(error)) return false;
  ff::av_log_set_level(AV_LOG_FATAL);  // our own errors say what went wrong; FFmpeg's chatter stays out
  Impl& d = *impl_;
  // Both sides must be even because YUV420P stores colour at half the width and half the height.
  if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0) {
    if (error) *error = "bad size or rate";
    return false;
  }
  d.width = width;
  d.height = height;
  if (ff::avformat_alloc_output_context2(&d.format, nullptr, "mp4", path.c_str()) < 0 || !d.format) {
    if (error) *error = "no mp4 writer";
    return false;
  }
  const AVCodec* vcodec = ff::avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!vcodec) {
    if (error) *error = "no MPEG-4 encoder";
    return false;
  }
  d.videoStream = ff::avformat_new_stream(d.format, nullptr);
  d.video = ff::avcodec_alloc_context3(vcodec);
  d.packet = ff::av_packet_alloc();
  d.frame = ff::av_frame_alloc();
  if (!d.videoStream || !d.video || !d.packet || !d.frame) {
    if (error) *error = "out of memory";
    return false;
  }
  d.video->width = width;
  d.video->height = height;
  // One tick per frame, which is why AddFrame can use a plain counter as the time.
  d.video->time_base = AVRational{1, fps};
  d.video->framerate = AVRational{fps, 1};
  d.video->pix_fmt = AV_PIX_FMT_YUV420P;
  d.video->bit_rate = bitRate;
  // The peak rate equals the average, and the buffer holds one second's worth of bits.
  d.video->rc_max_rate = bitRate;
  d.video->rc_buffer_size = bitRate;
  // At most one second of frames between key frames.
  d.video->gop_size = fps;
  d.video->max_b_frames = 2;  // so the end of the file really needs the decoder flushed
  d.video->thread_count = 1;
  // MP4 keeps the codec's setup data in the file header rather than in the packets. The flag only
  // takes effect if set before avcodec_open2.
  if (d.format->oformat->flags & AVFMT_GLOBALHEADER) d.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int rc = ff::avcodec_open2(d.video, vcodec, nullptr); rc < 0) {
    if (error) *error = "cannot open the MPEG-4 encoder: " + AvError(rc);
    return false;
  }
  // Copied after opening, because the encoder produces its setup data while it opens.
  ff::avcodec_parameters_from_context(d.videoStream->codecpar, d.video);
  d.videoStream->time_base = d.video->time_base;
  d.videoStream->avg_frame_rate = d.video->framerate;
  d.frame->format = AV_PIX_FMT_YUV420P;
  d.frame->width = width;
  d.frame->height = height;
  if (ff::av_frame_get_buffer(d.frame, 0) < 0) {
    if (error) *error = "out of memory";
    return false;
  }
  d.sws = ff::sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                         nullptr, nullptr);
  // With a rate of 0 or less the file gets no sound track, `audio` stays null and AddAudio returns
  // false.
  if (audioRate > 0) {
    const AVCodec* acodec = ff::avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!acodec) {
      if (error) *error = "no AAC encoder";
      return false;
    }
    d.audioStream = ff::avformat_new_stream(d.format, nullptr);
    d.audio = ff::avcodec_alloc_context3(acodec);
    d.audioFrame = ff::av_frame_alloc();
    if (!d.audioStream || !d.audio || !d.audioFrame) {
      if (error) *error = "out of memory";
      return false;
    }
    d.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    d.audio->sample_rate = audioRate;
    d.audio->bit_rate = 64000;
    d.audio->time_base = AVRational{1, audioRate};
    // The track is always stereo, matching the left and right pairs AddAudio takes.
    ff::av_channel_layout_default(&d.audio->ch_layout, 2);
    if (d.format->oformat->flags & AVFMT_GLOBALHEADER) d.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int rc = ff::avcodec_open2(d.audio, acodec, nullptr); rc < 0) {
      if (error) *error = "cannot open the AAC encoder: " + AvError(rc);
      return false;
    }
    ff::avcodec_parameters_from_context(d.audioStream->codecpar, d.audio);
    d.audioStream->time_base = d.audio->time_base;
    d.audioFrame->format = AV_SAMPLE_FMT_FLTP;
    d.audioFrame->sample_rate = audioRate;
    ff::av_channel_layout_copy(&d.audioFrame->ch_layout, &d.audio->ch_layout);
    // The frame size is only known once the encoder is open, so the buffer is made after that.
    d.audioFrame->nb_samples = d.audio->frame_size > 0 ? d.audio->frame_size : 1024;
    if (ff::av_frame_get_buffer(d.audioFrame, 0) < 0) {
      if (error) *error = "out of memory";
      return false;
    }
  }
  if (const int rc = ff::avio_open(&d.format->pb, path.c_str(), AVIO_FLAG_WRITE); rc < 0) {
    if (error) *error = "cannot write " + path + ": " + AvError(rc);
    return false;
  }
  // All streams have to exist by now, as the header describes each of them.
  if (const int rc = ff::avformat_write_header(d.format, nullptr); rc < 0) {
    if (error) *error = "cannot write the header: " + AvError(rc);
    return false;
  }
  d.headerWritten = true;
  return d.sws != nullptr;
}

// `rgba` needs at least width x height x 4 bytes. Rows are encoded in the order given, first row
// at the top, with no flip.
bool VideoEncoder::AddFrame(const std::vector<uint8_t>& rgba, std::string* error) {
  Impl& d = *impl_;
  if (!d.headerWritten || d.finished || rgba.size() < static_cast<size_t>(d.width) * d.height * 4) {
    if (error) *error = "encoder not open or frame too small";
    return false;
  }
  if (ff::av_frame_make_writable(d.frame) < 0) return false;
  const uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
  const int stride[4] = {d.width * 4, 0, 0, 0};
  ff::sws_scale(d.sws, src, stride, 0, d.height, d.frame->data, d.frame->linesize);
  d.frame->pts = d.nextPts++;
  if (const int rc = ff::avcodec_send_frame(d.video, d.frame); rc < 0) {
    if (error) *error = "encode failed: " + AvError(rc);
    return false;
  }
  return d.Drain(d.video, d.videoStream, error);
}

// Takes interleaved left and right samples in blocks of whatever length; what does not fill an
// encoder frame waits for the next call or for Finish.
bool VideoEncoder::AddAudio(const std::vector<float>& stereo, std::string* error) {
  Impl& d = *impl_;
  if (!d.audio || d.finished) return false;
  d.pending.insert(d.pending.end(), stereo.begin(), stereo.end());
  return d.SendAudioFrames(false, error);
}

// Ends the file, once: flush the picture encoder, send the padded rest of the sound, flush the
// sound encoder, then write the trailer. The trailer must come last, since it indexes the packets
// before it.
bool VideoEncoder::Finish(std::string* error) {
  Impl& d = *impl_;
  if (!d.headerWritten || d.finished) return false;
  // A null frame starts the flush; B-frames make the encoder hold pictures back, and they come out
  // in the Drain below.
  ff::avcodec_send_frame(d.video, nullptr);
  if (!d.Drain(d.video, d.videoStream, error)) return false;
  if (d.audio) {
    if (!d.SendAudioFrames(true, error)) return false;
    ff::avcodec_send_frame(d.audio, nullptr);
    if (!d.Drain(d.audio, d.audioStream, error)) return false;
  }
  // Set before the trailer is written, so that the destructor does not write it again if this
  // attempt fails.
  d.finished = true;
  if (const int rc = ff::av_write_trailer(d.format); rc < 0) {
    if (error) *error = "cannot finish the file: " + AvError(rc);
    return false;
  }
  return true;
}

}  // namespace engine
