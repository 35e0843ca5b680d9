/* Ogg Vorbis decoding into 16-bit samples, kept in a C file of its own because the decoder is C. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes a whole Ogg Vorbis stream. Returns frames decoded (>= 0), or -1 for data that is not a
   readable stream. On success *output holds frames * channels interleaved samples: free() it. */
int bc_decode_vorbis(const unsigned char* data, int length, int* channels, int* sampleRate, short** output);

#ifdef __cplusplus
}
#endif
