// Small videos made in the test from frames we draw: frame i is one flat colour that tells its
// number, so a test can see which frame reached a texture.
#pragma once

#include <cstdint>
#include <string>

namespace bctest {

// The colour of frame `index` (red counts up, green counts down, blue marks odd frames).
void TestFrameColour(int index, uint8_t& r, uint8_t& g, uint8_t& b);
// Writes an MP4 of `frames` frames of `width` x `height` at `fps`, with a 440 Hz tone when
// `withSound`. Fails the test (and returns false) when it cannot.
bool WriteTestVideo(const std::string& path, int frames, int fps = 10, bool withSound = false, int width = 64,
                    int height = 48);

}  // namespace bctest
