// The UI's glyphs: DejaVu Sans (regular and bold) for body text and a rounded display face
// (Comfortaa Bold) for titles, buttons and numbers, rasterised by FreeType at the pixel sizes texts
// ask for, packed into one shared atlas texture that grows as needed. Works without any GPU.
#pragma once

#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphMetrics {
  // Where the bitmap sits in the atlas, in pixels; y counts from the atlas's bottom row.
  int x = 0, y = 0, width = 0, height = 0;
  // From the pen position to the bitmap's left and top edges, in pixels (y up).
  int bearingX = 0, bearingY = 0;
  float advance = 0;
  uint32_t index = 0;  // the face's glyph index, for kerning
};

struct LineMetrics {
  float ascender = 0;   // above the baseline
  float descender = 0;  // below the baseline, negative
  float lineHeight = 0;
};

// Which face a glyph comes from. `bool bold` arguments convert to the first two.
constexpr int kFaceRegular = 0;
constexpr int kFaceBold = 1;
constexpr int kFaceDisplay = 2;

class FontCache {
 public:
  static FontCache& Instance();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // False when FreeType or the font files could not be loaded (reported once); glyphs then have
  // advances but no pixels, so layout still works.
  bool Available() const { return regular_ != nullptr; }

  // The glyph at a pixel size (clamped to 1..512), rasterised into the atlas on first use.
  // `face` is kFaceRegular, kFaceBold or kFaceDisplay (a missing display face falls back to bold).
  GlyphMetrics Glyph(char32_t code, int pixelSize, int face, bool italic);
  // Extra advance between two glyphs of the same face and size (usually negative or 0).
  float Kerning(uint32_t leftIndex, uint32_t rightIndex, int pixelSize, int face);
  LineMetrics Line(int pixelSize, int face);

  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
  // Changes when the atlas had to be cleared to make room; every cached glyph is void then.
  uint64_t Generation() const { return generation_; }

 private:
  FontCache();
  ~FontCache();
  struct Shelf {
    int y, height, x;
  };
  void* FaceFor(int face) const;
  bool UseSize(int face, int pixelSize);
  bool Place(int width, int height, int& x, int& y);
  void Grow();
  void Reset();

  void* library_ = nullptr;  // FT_Library
  void* regular_ = nullptr;  // FT_Face
  void* bold_ = nullptr;
  void* display_ = nullptr;
  std::unordered_map<uint64_t, void*> sizes_;  // (face, size) -> FT_Size
  std::unordered_map<uint64_t, GlyphMetrics> glyphs_;
  std::unordered_map<uint64_t, LineMetrics> lines_;
  std::shared_ptr<Texture> atlas_;
  std::vector<Shelf> shelves_;
  uint64_t generation_ = 1;
};

}  // namespace engine
