// VideoDecoder: FFmpeg demuxing, decoding and conversion to RGBA.
#include "platform/video/VideoDecoder.h"

#include "platform/video/FfmpegLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The containers a promo video may come in. Everything else (playlists, concat scripts, image
// sequences) is refused: those can make the demuxer read other files or addresses.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";

// Turns an FFmpeg error code into text for the error strings below. The buffer starts zeroed, so
// the result is a valid, if empty, string even when nothing is written into it.
std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  ff::av_strerror(code, buf, sizeof buf);
  return buf;
}

// FFmpeg's free functions take the address of the pointer and null it, which is why each deleter
// passes the address of its own by-value parameter.
struct FormatCloser {
  void operator()(AVFormatContext* c) const { ff::avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { ff::avcodec_free_context(&c); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { ff::av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { ff::av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

// Opens a local file with the container whitelist; null with `error` set otherwise.
FormatPtr OpenContainer(const std::string& path, std::string* error) {
  if (!ff::Load(error)) return nullptr;
  // The context is allocated by hand, since the whitelists must be in place before
  // avformat_open_input starts to probe the file.
  AVFormatContext* raw = ff::avformat_alloc_context();
  if (!raw) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  // The context frees these strings along with itself, so they have to be copies from FFmpeg's
  // allocator; a pointer to the constant would be freed as heap memory.
  raw->format_whitelist = ff::av_strdup(kFormats);
  raw->protocol_whitelist = ff::av_strdup("file");
  AVDictionary* options = nullptr;
  ff::av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The "file:" prefix makes the whole path a file name. Without it, a path that starts with a
  // word and a colon could be taken for a protocol.
  const int rc = ff::avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, &options);
  // avformat_open_input leaves the entries it did not use in the dictionary, so it is freed here,
  // before the result is looked at, on success and failure alike.
  ff::av_dict_free(&options);
  if (rc < 0) {
    if (error) *error = "cannot open: " + AvError(rc);
    return nullptr;  // avformat_open_input frees the context on failure
  }
  // Ownership is taken only now: the failed open has already freed the context, and a second owner
  // would free it twice.
  FormatPtr format(raw);
  if (const int info = ff::avformat_find_stream_info(format.get(), nullptr); info < 0) {
    if (error) *error = "no stream information: " + AvError(info);
    return nullptr;
  }
  return format;
}

// Makes an opened decoder for one stream. The stream's parameters are copied into the context
// before avcodec_open2, because the decoder reads its size, format and extra data from there. Both
// the picture and the sound path use it.
CodecPtr OpenCodec(AVStream* stream, std::string* error) {
  const AVCodec* codec = ff::avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    if (error) *error = "no decoder for this codec";
    return nullptr;
  }
  CodecPtr ctx(ff::avcodec_alloc_context3(codec));
  if (!ctx || ff::avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) {
    if (error) *error = "cannot set up the decoder";
    return nullptr;
  }
  // One thread keeps the decoding work on the thread that calls Next or DecodeAudio.
  ctx->thread_count = 1;
  if (const int rc = ff::avcodec_open2(ctx.get(), codec, nullptr); rc < 0) {
    if (error) *error = "cannot open the decoder: " + AvError(rc);
    return nullptr;
  }
  return ctx;
}

}  // namespace

// The decoder's whole state. The destructor body frees the scaler, which has no smart pointer;
// then the members go in reverse order, so the codec is released before the container.
struct VideoDecoder::Impl {
  FormatPtr format;
  CodecPtr codec;
  FramePtr frame{ff::av_frame_alloc()};
  PacketPtr packet{ff::av_packet_alloc()};
  SwsContext* sws = nullptr;
  // The sizes and source pixel format `sws` was built for; Convert rebuilds it when one of them
  // differs.
  int swsW = 0, swsH = 0, swsSrcW = 0, swsSrcH = 0, swsSrcFmt = -1;
  int stream = -1;
  VideoInfo info;
  int outW = 0, outH = 0;
  bool draining = false;  // the empty packet has been sent
  // Set by Next when a pass is over, for whatever reason; only Rewind clears it.
  bool ended = false;
  // Stays set over a Rewind, so damage met in one pass is still reported in the next.
  bool truncated = false;
  // Counts over all passes and decides how a failure is reported: End if a frame was ever handed
  // out, Error if not. The per-pass count below restarts at each Rewind and serves only to
  // estimate times.
  int64_t framesOut = 0;
  int64_t framesThisPass = 0;
  // The stream's own start time, taken off each timestamp: with a start of 0.5 s, a frame stamped
  // 0.5 s is reported as 0.
  double startSeconds = 0;

  ~Impl() { ff::sws_freeContext(sws); }

  bool Convert(std::vector<uint8_t>& rgba) {
    AVFrame* f = frame.get();
    // The size is checked on each frame and not only in Open, because a stream can change its
    // picture size midway.
    if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide) return false;
    // The scaler is kept from frame to frame and rebuilt only when the source or output changes,
    // for instance after SetOutputSize between two calls of Next.
    if (!sws || swsW != outW || swsH != outH || swsSrcW != f->width || swsSrcH != f->height || swsSrcFmt != f->format) {
      ff::sws_freeContext(sws);
      sws = ff::sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), outW, outH, AV_PIX_FMT_RGBA,
                           SWS_BILINEAR, nullptr, nullptr, nullptr);
      swsW = outW, swsH = outH, swsSrcW = f->width, swsSrcH = f->height, swsSrcFmt = f->format;
      if (!sws) return false;
    }
    const size_t row = static_cast<size_t>(outW) * 4;
    rgba.resize(row * static_cast<size_t>(outH));
    // Textures keep their rows from the bottom up: write the picture upside down.
    uint8_t* dst[4] = {rgba.data() + row * static_cast<size_t>(outH - 1), nullptr, nullptr, nullptr};
    // A negative stride walks backwards from the last row. For a 4x3 output a row is 16 bytes:
    // writing starts at offset 32 and goes on at 16 and 0, so the top row of the picture ends up
    // last in the buffer.
    int stride[4] = {-static_cast<int>(row), 0, 0, 0};
    if (ff::sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride) != outH) return false;
    return true;
  }

  // Time of a frame from the start of the clip. Without a usable timestamp it is estimated from
  // the frames already handed out in this pass: at 30 frames a second the fourth frame has three
  // before it and gets 3 / 30 = 0.1 s.
  double SecondsOf(const AVFrame* f) {
    const AVStream* s = format->streams[stream];
    const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    if (pts == AV_NOPTS_VALUE || s->time_base.den == 0) {
      return info.frameRate > 0 ? static_cast<double>(framesThisPass) / info.frameRate : 0.0;
    }
    return pts * av_q2d(s->time_base) - startSeconds;
  }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

const VideoInfo& VideoDecoder::Info() const { return impl_->info; }
int VideoDecoder::OutputWidth() const { return impl_->outW; }
int VideoDecoder::OutputHeight() const { return impl_->outH; }
bool VideoDecoder::Truncated() const { return impl_->truncated; }
int64_t VideoDecoder::FramesDecoded() const { return impl_->framesOut; }

// May be called before or after Open. A size set before makes Open keep it instead of the video's
// own. Out-of-range values are clamped, so 0 becomes 1 and 5000 becomes 4096.
void VideoDecoder::SetOutputSize(int width, int height) {
  impl_->outW = std::clamp(width, 1, kMaxSide);
  impl_->outH = std::clamp(height, 1, kMaxSide);
}

bool VideoDecoder::Open(const std::string& path, std::string* error) {
  if (!ff::Load(error)) return false;
  ff::av_log_set_level(AV_LOG_FATAL);  // our own errors say what went wrong; FFmpeg's chatter stays out
  Impl& d = *impl_;
  // Made here rather than with the decoder: the libraries are only loaded by now.
  if (!d.frame) d.frame.reset(ff::av_frame_alloc());
  if (!d.packet) d.packet.reset(ff::av_packet_alloc());
  if (!d.frame || !d.packet) {
    if (error) *error = "out of memory";
    return false;
  }
  d.format = OpenContainer(path, error);
  if (!d.format) return false;
  const int s = ff::av_find_best_stream(d.format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s < 0) {
    if (error) *error = "no video stream";
    return false;
  }
  d.stream = s;
  AVStream* stream = d.format->streams[s];
  d.codec = OpenCodec(stream, error);
  if (!d.codec) return false;
  const int w = d.codec->width, h = d.codec->height;
  // Checked before the size is used for the output, so an oversized picture is refused here with a
  // reason.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    if (error) *error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
    return false;
  }
  VideoInfo& info = d.info;
  info.width = w;
  info.height = h;
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  // Written as a negated range so that zero, absurdly high rates and NaN all fall back to 30;
  // frame times and counts can then divide by or multiply with it.
  if (!(info.frameRate > 0 && info.frameRate < 1000)) info.frameRate = 30;
  // The stream's duration is in its own time base (900000 ticks of 1/90000 s are 10 s), the
  // container's in AV_TIME_BASE units. If neither is known the duration stays 0.
  if (stream->duration != AV_NOPTS_VALUE && stream->time_base.den != 0) {
    info.duration = stream->duration * av_q2d(stream->time_base);
  } else if (d.format->duration > 0) {
    info.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  }
  // The estimate is rounded: 10 s at 29.97 gives 299.7, hence 300 frames. With no known duration
  // it is 0, so the count is a hint and not a limit.
  info.frameCount = stream->nb_frames > 0 ? stream->nb_frames : static_cast<int64_t>(std::llround(info.duration * info.frameRate));
  if (stream->start_time != AV_NOPTS_VALUE && stream->time_base.den != 0) d.startSeconds = stream->start_time * av_q2d(stream->time_base);
  info.hasAudio = ff::av_find_best_stream(d.format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  // Testing the width is enough, since SetOutputSize always sets both sides to at least 1.
  if (d.outW == 0) SetOutputSize(w, h);
  return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN. One packet
// may give no frame or several, so the loop runs until a frame comes out or the pass ends.
VideoDecoder::Step VideoDecoder::Next(std::vector<uint8_t>& rgba, double& seconds, std::string* error) {
  Impl& d = *impl_;
  // After the pass has ended, further calls return End until Rewind; a decoder that was never
  // opened returns Error.
  if (!d.codec || d.ended) return d.codec ? Step::End : Step::Error;
  for (;;) {
    const int got = ff::avcodec_receive_frame(d.codec.get(), d.frame.get());
    if (got == 0) {
      const bool ok = d.Convert(rgba);
      // The time must be read before the unref below, which resets the frame's fields, and before
      // the counters go up, so that the first estimated time is 0.
      seconds = d.SecondsOf(d.frame.get());
      ff::av_frame_unref(d.frame.get());
      if (!ok) {
        if (error) *error = "cannot convert a frame";
        d.ended = true;
        d.truncated = true;
        return d.framesOut > 0 ? Step::End : Step::Error;
      }
      ++d.framesOut;
      ++d.framesThisPass;
      return Step::Frame;
    }
    if (got == AVERROR_EOF) {
      d.ended = true;
      if (d.framesOut == 0) {
        if (error) *error = "the file holds no picture";
        return Step::Error;
      }
      return Step::End;
    }
    if (got != AVERROR(EAGAIN)) {
      // A damaged frame: what came before stays played.
      d.truncated = true;
      d.ended = true;
      if (error) *error = "decode failed: " + AvError(got);
      return d.framesOut > 0 ? Step::End : Step::Error;
    }
    if (d.draining) {  // nothing more will come
      d.ended = true;
      return d.framesOut > 0 ? Step::End : Step::Error;
    }
    // The decoder wants input: the next packet of our stream, or the empty packet at the end.
    const int read = ff::av_read_frame(d.format.get(), d.packet.get());
    if (read < 0) {
      // A read error is handled like the end of the file, so frames still held in the decoder come
      // out, but it is remembered as truncation.
      if (read != AVERROR_EOF) d.truncated = true;
      d.draining = true;
      ff::avcodec_send_packet(d.codec.get(), nullptr);  // flush: the last frames come out now
      continue;
    }
    if (d.packet->stream_index == d.stream) {
      const int sent = ff::avcodec_send_packet(d.codec.get(), d.packet.get());
      if (sent < 0 && sent != AVERROR(EAGAIN)) d.truncated = true;  // skip a damaged packet
    }
    // av_read_frame hands out a new reference each time, so packets of other streams must be
    // released too.
    ff::av_packet_unref(d.packet.get());
  }
}

bool VideoDecoder::Rewind(std::string* error) {
  Impl& d = *impl_;
  if (!d.codec) return false;
  // The seek target is in the stream's time base and need not be 0. The backward flag picks a key
  // frame at or before it, where decoding can start cleanly.
  const int rc = ff::av_seek_frame(d.format.get(), d.stream, d.format->streams[d.stream]->start_time == AV_NOPTS_VALUE
                                                              ? 0
                                                              : d.format->streams[d.stream]->start_time,
                               AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    if (error) *error = "cannot seek to the start: " + AvError(rc);
    return false;
  }
  // Once drained, the decoder accepts no more packets until it is flushed; this also drops frames
  // left over from before the seek.
  ff::avcodec_flush_buffers(d.codec.get());
  d.draining = false;
  d.ended = false;
  d.framesThisPass = 0;
  return true;
}

// Works on its own container and codec and touches no VideoDecoder object. The receive, read and
// send loop is the one of Next, with each frame converted to interleaved floats and appended.
bool VideoDecoder::DecodeAudio(const std::string& path, std::vector<float>& samples, int& channels, int& rate,
                               std::string* error) {
  samples.clear();
  FormatPtr format = OpenContainer(path, error);
  if (!format) return false;
  const int s = ff::av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (s < 0) {
    if (error) *error = "no sound track";
    return false;
  }
  CodecPtr codec = OpenCodec(format->streams[s], error);
  if (!codec) return false;
  const int inRate = codec->sample_rate;
  if (inRate <= 0 || inRate > 192000) {
    if (error) *error = "bad sample rate";
    return false;
  }
  // Mono stays mono; anything wider, such as six channels, is mixed down to two.
  channels = codec->ch_layout.nb_channels >= 2 ? 2 : 1;
  rate = inRate;
  AVChannelLayout outLayout;
  ff::av_channel_layout_default(&outLayout, channels);
  SwrContext* swr = nullptr;
  // Input and output rate are the same, so only the sample format and the channel layout are
  // converted.
  if (ff::swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, rate, &codec->ch_layout, codec->sample_fmt, inRate, 0,
                          nullptr) < 0 ||
      ff::swr_init(swr) < 0) {
    ff::swr_free(&swr);
    if (error) *error = "cannot convert the sound";
    return false;
  }
  // The cap counts floats, not sample pairs: 300 s at 48000 Hz in stereo is 28,800,000.
  const size_t cap = static_cast<size_t>(kMaxAudioSeconds * rate) * static_cast<size_t>(channels);
  FramePtr frame(ff::av_frame_alloc());
  PacketPtr packet(ff::av_packet_alloc());
  bool draining = false;
  std::vector<float> chunk;
  while (frame && packet && samples.size() < cap) {
    const int got = ff::avcodec_receive_frame(codec.get(), frame.get());
    if (got == 0) {
      // This is an upper bound used to size the buffer; swr_convert returns the number really
      // written per channel, and only that many are appended.
      const int outCount = ff::swr_get_out_samples(swr, frame->nb_samples);
      if (outCount > 0) {
        chunk.resize(static_cast<size_t>(outCount) * static_cast<size_t>(channels));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        const int n = ff::swr_convert(swr, out, outCount, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (n > 0) samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(n) * channels);
      }
      ff::av_frame_unref(frame.get());
      continue;
    }
    // A decode error ends the loop just as the end of the stream does, and the samples gathered so
    // far are kept.
    if (got == AVERROR_EOF || (got != AVERROR(EAGAIN)) || draining) break;
    const int read = ff::av_read_frame(format.get(), packet.get());
    if (read < 0) {
      draining = true;
      ff::avcodec_send_packet(codec.get(), nullptr);
      continue;
    }
    if (packet->stream_index == s) ff::avcodec_send_packet(codec.get(), packet.get());
    ff::av_packet_unref(packet.get());
  }
  ff::swr_free(&swr);
  ff::av_channel_layout_uninit(&outLayout);
  // The loop checks the cap only between frames, so the last one may have run past it.
  if (samples.size() > cap) samples.resize(cap);
  if (samples.empty()) {
    if (error) *error = "the sound track holds nothing";
    return false;
  }
  return true;
}

}  // namespace engine
