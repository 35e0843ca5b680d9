// Internal to the video player: FFmpeg's libraries, opened when the first video is opened or made
// rather than when the program starts. They and the libraries they bring in hold about 18 MB of
// resident memory, which a run that shows no video never needs. The decoder and the encoder call
// each function through `ff::` under its own name.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>
#include <type_traits>
#include <utility>

namespace engine::ff {

// Every function the video code calls, with the library it comes from.
#define BC_FF_FUNCTIONS(X) \
  X(Util, av_channel_layout_copy) \
  X(Util, av_channel_layout_default) \
  X(Util, av_channel_layout_uninit) \
  X(Util, av_dict_free) \
  X(Util, av_dict_set) \
  X(Util, av_frame_alloc) \
  X(Util, av_frame_free) \
  X(Util, av_frame_get_buffer) \
  X(Util, av_frame_make_writable) \
  X(Util, av_frame_unref) \
  X(Util, av_log_set_level) \
  X(Util, av_strdup) \
  X(Util, av_strerror) \
  X(Resample, swr_alloc_set_opts2) \
  X(Resample, swr_convert) \
  X(Resample, swr_free) \
  X(Resample, swr_get_out_samples) \
  X(Resample, swr_init) \
  X(Scale, sws_freeContext) \
  X(Scale, sws_getContext) \
  X(Scale, sws_scale) \
  X(Codec, av_packet_alloc) \
  X(Codec, av_packet_free) \
  X(Codec, av_packet_rescale_ts) \
  X(Codec, av_packet_unref) \
  X(Codec, avcodec_alloc_context3) \
  X(Codec, avcodec_find_decoder) \
  X(Codec, avcodec_find_encoder) \
  X(Codec, avcodec_flush_buffers) \
  X(Codec, avcodec_free_context) \
  X(Codec, avcodec_open2) \
  X(Codec, avcodec_parameters_from_context) \
  X(Codec, avcodec_parameters_to_context) \
  X(Codec, avcodec_receive_frame) \
  X(Codec, avcodec_receive_packet) \
  X(Codec, avcodec_send_frame) \
  X(Codec, avcodec_send_packet) \
  X(Format, av_find_best_stream) \
  X(Format, av_interleaved_write_frame) \
  X(Format, av_read_frame) \
  X(Format, av_seek_frame) \
  X(Format, av_write_trailer) \
  X(Format, avformat_alloc_context) \
  X(Format, avformat_alloc_output_context2) \
  X(Format, avformat_close_input) \
  X(Format, avformat_find_stream_info) \
  X(Format, avformat_free_context) \
  X(Format, avformat_new_stream) \
  X(Format, avformat_open_input) \
  X(Format, avformat_write_header) \
  X(Format, avio_closep) \
  X(Format, avio_open)

struct Library {
#define BC_FF_POINTER(lib, name) decltype(&::name) name = nullptr;
  BC_FF_FUNCTIONS(BC_FF_POINTER)
#undef BC_FF_POINTER
};

// Opens the libraries the first time (later calls give the first answer): false with the reason
// when one of them, or one of its functions, is missing.
bool Load(std::string* error = nullptr);
// The functions; all null until `Load` has succeeded.
const Library& Loaded();

// Each function under its own name. Before the libraries are loaded (or when they could not be) a
// call does nothing and returns zero or null, so tidying up after a failed open stays safe.
#define BC_FF_WRAPPER(lib, name)                                                 \
  template <typename... A>                                                       \
  auto name(A&&... a) -> decltype(::name(std::forward<A>(a)...)) {               \
    using Result = decltype(::name(std::forward<A>(a)...));                      \
    const auto f = Loaded().name;                                                \
    if constexpr (std::is_void_v<Result>) {                                      \
      if (f) f(std::forward<A>(a)...);                                           \
    } else {                                                                     \
      return f ? f(std::forward<A>(a)...) : Result{};                            \
    }                                                                            \
  }
BC_FF_FUNCTIONS(BC_FF_WRAPPER)
#undef BC_FF_WRAPPER

}  // namespace engine::ff
