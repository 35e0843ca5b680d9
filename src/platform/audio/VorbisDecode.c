/* The Ogg Vorbis decoder (stb_vorbis) compiled once for the audio module, behind one function that
   guards it against damaged files: the decoder trusts the lengths in a file's comment header and
   frees memory it never set when that header lies, so the header is checked first and the decoder
   works in an arena of its own, where a freak allocation fails instead of crashing. */
#include "platform/audio/VorbisDecode.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_VORBIS_NO_STDIO 1
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

enum {
  kArenaBytes = 16 << 20, /* far above what any real stream's set-up needs */
  kMaxChannels = 8,
  kMaxSeconds = 15 * 60,
  kChunkFrames = 4096
};

static uint32_t Read32(const unsigned char* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

/* Copies the second packet of the stream (the comment header) out of the Ogg pages; its length, or
   -1 when the pages end first or are malformed. */
static int SecondPacket(const unsigned char* data, int length, unsigned char* out) {
  int pos = 0, packet = 0, size = 0;
  while (pos + 27 <= length) {
    if (memcmp(data + pos, "OggS", 4) != 0) return -1;
    const int segments = data[pos + 26];
    const int tableAt = pos + 27;
    if (tableAt + segments > length) return -1;
    int bodyAt = tableAt + segments;
    for (int s = 0; s < segments; ++s) {
      const int lacing = data[tableAt + s];
      if (bodyAt + lacing > length) return -1;
      if (packet == 1) {
        memcpy(out + size, data + bodyAt, (size_t)lacing);
        size += lacing;
      }
      bodyAt += lacing;
      if (lacing < 255 && packet++ == 1) return size;
    }
    pos = bodyAt;
  }
  return -1;
}

/* The comment header: type 3, "vorbis", a vendor text, then a count of texts, each with its length. */
static int CommentHeaderIsSound(const unsigned char* data, int length) {
  unsigned char* packet = (unsigned char*)malloc((size_t)length);
  if (!packet) return 0;
  const int size = SecondPacket(data, length, packet);
  int ok = size >= 15 && packet[0] == 3 && memcmp(packet + 1, "vorbis", 6) == 0;
  if (ok) {
    uint64_t at = 7;
    const uint64_t vendor = Read32(packet + at);
    at += 4 + vendor;
    ok = at + 4 <= (uint64_t)size;
    if (ok) {
      const uint64_t count = Read32(packet + at);
      at += 4;
      ok = count <= ((uint64_t)size - at) / 4;
      for (uint64_t i = 0; ok && i < count; ++i) {
        const uint64_t textLength = Read32(packet + at);
        at += 4 + textLength;
        ok = at <= (uint64_t)size && (i + 1 == count || at + 4 <= (uint64_t)size);
      }
    }
  }
  free(packet);
  return ok;
}

int bc_decode_vorbis(const unsigned char* data, int length, int* channels, int* sampleRate, short** output) {
  *output = NULL;
  if (!data || length <= 0 || !CommentHeaderIsSound(data, length)) return -1;

  stb_vorbis_alloc arena;
  arena.alloc_buffer = (char*)malloc(kArenaBytes);
  arena.alloc_buffer_length_in_bytes = kArenaBytes;
  if (!arena.alloc_buffer) return -1;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, length, &error, &arena);
  if (!v) {
    free(arena.alloc_buffer);
    return -1;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const int ch = info.channels;
  int frames = -1;
  short* out = NULL;
  if (ch >= 1 && ch <= kMaxChannels && info.sample_rate > 0) {
    const size_t maxFrames = (size_t)info.sample_rate * kMaxSeconds;
    size_t capacity = 0, used = 0; /* in frames */
    frames = 0;
    for (;;) {
      if (capacity - used < kChunkFrames) {
        const size_t grown = capacity ? capacity * 2 : (size_t)kChunkFrames * 16;
        short* bigger =
            grown > maxFrames + kChunkFrames ? NULL : (short*)realloc(out, grown * ch * sizeof(short));
        if (!bigger) {
          frames = -1;
          break;
        }
        out = bigger;
        capacity = grown;
      }
      const int got = stb_vorbis_get_samples_short_interleaved(v, ch, out + used * ch, kChunkFrames * ch);
      if (got <= 0) break;
      used += (size_t)got;
    }
    if (frames == 0) frames = (int)used;
  }
  stb_vorbis_close(v);
  free(arena.alloc_buffer);
  if (frames < 0) {
    free(out);
    return -1;
  }
  *channels = ch;
  *sampleRate = (int)info.sample_rate;
  *output = out;
  return frames;
}
