// FreeType faces, per-size glyph rasterising and shelf packing into the shared atlas.
#include "platform/ui/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_BITMAP_H

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Turns characters into bitmaps in one shared atlas and remembers their metrics. Glyph looks in
// its cache first; on a miss UseSize activates the right FreeType size, the glyph is rendered,
// Place finds room on a shelf, and the pixels are copied in. When room runs out the atlas doubles,
// and at its largest size it is cleared, which raises the generation and voids earlier positions.
// Kerning and Line read the same faces through UseSize, since FreeType answers for whichever size
// is active on a face.
constexpr int kFirstAtlasSize = 512;
// Reached from 512 in three doublings: 1024, 2048, 4096.
constexpr int kLargestAtlasSize = 4096;
// One empty texel to the right of and above each glyph, so filtering at its edge does not pick up
// a neighbour.
constexpr int kPadding = 1;
// GlyphKey leaves ten bits for the size, enough for 512; a higher limit than 1023 would run into
// the character bits.
constexpr int kLargestPixelSize = 512;
// A slant for italics: DejaVu Sans ships no italic in the core fonts package.
constexpr FT_Fixed kItalicShear = static_cast<FT_Fixed>(0.21 * 65536);

// Given without a trailing slash, as the constructor appends "/DejaVuSans.ttf".
std::string FontDir() {
  if (const char* dir = std::getenv("BC_FONT_DIR")) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

FT_Face AsFace(void* p) { return static_cast<FT_Face>(p); }

// Packs the face into bits 0-1, italic into bit 2, the size into bits 3-12 and the character above
// them. 'A' (65) at size 20, bold italic, gives 532480 + 160 + 4 + 1 = 532645.
uint64_t GlyphKey(char32_t code, int size, int face, bool italic) {
  return (static_cast<uint64_t>(code) << 13) | (static_cast<uint64_t>(size) << 3) | (italic ? 4u : 0u) |
         static_cast<uint64_t>(face & 3);
}

// The rounded display face of titles, buttons and numbers; its licence (OFL) ships beside it.
std::string DisplayFontPath() {
  if (const char* path = std::getenv("BC_DISPLAY_FONT")) return path;
  return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

// FreeType's 26.6 fixed point counts 64ths of a pixel: 96 becomes 1.5.
float From26Dot6(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

FontCache& FontCache::Instance() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  // Coverage only: one byte a texel, white at that alpha.
  atlas_ = std::make_shared<Texture>(kFirstAtlasSize, kFirstAtlasSize, 1);
  atlas_->SetName("UiFontAtlas");
  atlas_->seeThroughPieces = true;
  // Needs atlas_ to exist already. Running it before FreeType starts means the texture is valid
  // even when a font fails to load below.
  Reset();
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("UI text: FreeType did not start; texts will be invisible");
    return;
  }
  // Stored before any face is opened, so the destructor releases the library after an early return
  // too.
  library_ = lib;
  const std::string dir = FontDir();
  FT_Face regular = nullptr;
  if (FT_New_Face(lib, (dir + "/DejaVuSans.ttf").c_str(), 0, &regular) != 0) {
    Log::Error("UI text: cannot open " + dir +
               "/DejaVuSans.ttf (install fonts-dejavu-core); texts will be invisible");
    return;
  }
  regular_ = regular;
  FT_Face bold = nullptr;
  if (FT_New_Face(lib, (dir + "/DejaVuSans-Bold.ttf").c_str(), 0, &bold) == 0) {
    bold_ = bold;
  } else {
    Log::Warning("UI text: no DejaVuSans-Bold.ttf; bold text uses the regular face");
  }
  FT_Face display = nullptr;
  if (FT_New_Face(lib, DisplayFontPath().c_str(), 0, &display) == 0) {
    display_ = display;
  } else {
    Log::Warning("UI text: cannot open " + DisplayFontPath() + " (install fonts-comfortaa); titles use DejaVu Sans Bold");
  }
}

FontCache::~FontCache() {
  // Faces own their sizes.
  if (display_) FT_Done_Face(AsFace(display_));
  if (bold_) FT_Done_Face(AsFace(bold_));
  if (regular_) FT_Done_Face(AsFace(regular_));
  // Must come last: it also destroys faces still open, so closing one afterwards would touch freed
  // memory.
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Falls back from display to bold to regular, and gives null when no regular or bold face was
// loaded to fall back to.
void* FontCache::FaceFor(int face) const {
  if (face == kFaceDisplay && display_) return display_;
  return face != kFaceRegular && bold_ ? bold_ : regular_;
}

bool FontCache::UseSize(int faceId, int pixelSize) {
  FT_Face face = AsFace(FaceFor(faceId));
  if (!face) return false;
  // Keyed by the face really used, after fallback. Bold at 20 pixels is 20 * 4 + 1 = 81; without a
  // bold file the same request becomes 80 and shares the regular face's size.
  const int which = face == AsFace(display_) ? 2 : face == AsFace(bold_) ? 1 : 0;
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 2) | static_cast<uint64_t>(which);
  auto it = sizes_.find(key);
  if (it == sizes_.end()) {
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return false;
    // FT_Set_Pixel_Sizes changes the face's active size, so the new one has to be active first or
    // a cached size would be overwritten.
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    it = sizes_.emplace(key, size).first;
  }
  return FT_Activate_Size(static_cast<FT_Size>(it->second)) == 0;
}

// Glyph entries and shelves describe the atlas pixels and have to go together with them. sizes_
// and lines_ do not depend on the atlas and stay, and the atlas keeps its current dimensions.
void FontCache::Reset() {
  glyphs_.clear();
  shelves_.clear();
  auto& px = atlas_->Pixels();
  // Transparent white, so filtered edges never darken.
  std::fill(px.begin(), px.end(), uint8_t{0});
  atlas_->Touch();
  ++generation_;
}

void FontCache::Grow() {
  const int oldW = atlas_->Width(), oldH = atlas_->Height();
  // Copied before Resize, which clears the pixels.
  const std::vector<uint8_t> old = atlas_->Pixels();
  atlas_->Resize(oldW * 2, oldH * 2);  // cleared to transparent
  auto& px = atlas_->Pixels();
  // Glyph positions are kept: the old pixels go to the same coordinates of the larger atlas.
  for (int row = 0; row < oldH; ++row) {
    // The new stride is twice the old one: at 512 wide, row 3 moves from offset 1536 to 3072.
    // Texel positions hold, so generation_ stays, but coordinates divided by the atlas size halve.
    std::memcpy(&px[static_cast<size_t>(row) * static_cast<size_t>(oldW) * 2],
                &old[static_cast<size_t>(row) * static_cast<size_t>(oldW)], static_cast<size_t>(oldW));
  }
  atlas_->Touch();
}

bool FontCache::Place(int width, int height, int& x, int& y) {
  const int w = width + kPadding, h = height + kPadding;
  while (true) {
    const int atlasW = atlas_->Width(), atlasH = atlas_->Height();
    // Shelves stack up from the bottom row, so growing the image never moves a glyph.
    for (Shelf& s : shelves_) {
      // Takes the first shelf that is tall enough without wasting much height. A glyph 12 high
      // needs 13 with padding and accepts shelves from 13 to 13 + 6 + 2 = 21.
      if (h <= s.height && s.height <= h + h / 2 + 2 && s.x + w <= atlasW) {
        x = s.x;
        y = s.y;
        s.x += w;
        return true;
      }
    }
    // Shelves are only appended upwards, so the last one marks the top of the used area.
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h <= atlasH && w <= atlasW) {
      shelves_.push_back({top, h, w});
      x = 0;
      y = top;
      return true;
    }
    // The atlas stays square, so checking the width is enough. After growing, the loop tries the
    // old shelves again, as they have become wider too.
    if (atlasW >= kLargestAtlasSize) return false;
    Grow();
  }
}

GlyphMetrics FontCache::Glyph(char32_t code, int pixelSize, int bold, bool italic) {
  pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
  const uint64_t key = GlyphKey(code, pixelSize, bold, italic);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphMetrics g;
  // Advance used when no glyph can be loaded: half the size, so 10 at 20 pixels. Failures are
  // cached like glyphs and are not retried until a Reset.
  g.advance = static_cast<float>(pixelSize) * 0.5f;
  if (!UseSize(bold, pixelSize)) return glyphs_.emplace(key, g).first->second;
  FT_Face face = AsFace(FaceFor(bold));
  if (italic) {
    // A 16.16 matrix that adds 0.21 * y to x: a point 10 pixels above the baseline moves 2.1 to
    // the right.
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
  }
  const FT_UInt index = FT_Get_Char_Index(face, code);
  FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;
  const bool loaded = FT_Load_Glyph(face, index, flags) == 0;
  // The transform stays on the face, so it is removed before the early return below; otherwise
  // later upright glyphs would slant.
  if (italic) FT_Set_Transform(face, nullptr, nullptr);
  if (!loaded) return glyphs_.emplace(key, g).first->second;

  FT_GlyphSlot slot = face->glyph;
  // Imitates bold when only the regular face exists, widening the bitmap by 64/64 = 1 pixel across
  // and nothing in height. It has to run before the width is read.
  if (bold != kFaceRegular && FaceFor(bold) == regular_) FT_Bitmap_Embolden(static_cast<FT_Library>(library_), &slot->bitmap, 64, 0);
  const FT_Bitmap& bmp = slot->bitmap;
  g.index = index;
  g.advance = From26Dot6(slot->advance.x);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.width = static_cast<int>(bmp.width);
  g.height = static_cast<int>(bmp.rows);
  // Blank glyphs such as a space take no atlas room but keep their advance.
  if (g.width > 0 && g.height > 0) {
    int x = 0, y = 0;
    if (!Place(g.width, g.height, x, y)) {
      // Full at the largest size: start over; texts notice the new generation and rebuild.
      Reset();
      // Fails only for a glyph too big for an empty atlas; it is cached with zero size and zero
      // advance.
      if (!Place(g.width, g.height, x, y)) return glyphs_.emplace(key, GlyphMetrics{}).first->second;
    }
    g.x = x;
    g.y = y;
    // Fetched after Place, which may have resized the pixel storage.
    auto& px = atlas_->Pixels();
    const auto atlasW = static_cast<size_t>(atlas_->Width());
    for (int r = 0; r < g.height; ++r) {
      // Bitmap rows run top-down, atlas rows bottom-up.
      const uint8_t* src = bmp.buffer + static_cast<ptrdiff_t>(r) * bmp.pitch;
      // With y = 10 and height 4, source row 0 lands in atlas row 13 and row 3 in row 10.
      const auto row = static_cast<size_t>(y + g.height - 1 - r);
      for (int c = 0; c < g.width; ++c) px[row * atlasW + static_cast<size_t>(x + c)] = src[c];
    }
    atlas_->Touch();
  }
  return glyphs_.emplace(key, g).first->second;
}

float FontCache::Kerning(uint32_t left, uint32_t right, int pixelSize, int bold) {
  if (left == 0 || right == 0) return 0;
  pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
  FT_Face face = AsFace(FaceFor(bold));
  // The size must be active before FT_Get_Kerning, which scales its result to it. Faces without a
  // kerning table leave before a size is created.
  if (!face || !FT_HAS_KERNING(face) || !UseSize(bold, pixelSize)) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0;
  return From26Dot6(k.x);
}

LineMetrics FontCache::Line(int pixelSize, int bold) {
  pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 2) | static_cast<uint64_t>(bold & 3);
  if (auto it = lines_.find(key); it != lines_.end()) return it->second;
  LineMetrics m;
  if (UseSize(bold, pixelSize)) {
    // UseSize has just made the wanted size active, so face->size is the right one.
    const FT_Size_Metrics& sm = AsFace(FaceFor(bold))->size->metrics;
    m.ascender = From26Dot6(sm.ascender);
    m.descender = From26Dot6(sm.descender);
    m.lineHeight = From26Dot6(sm.height);
  } else {
    m.ascender = static_cast<float>(pixelSize) * 0.93f;
    m.descender = static_cast<float>(pixelSize) * -0.24f;
    m.lineHeight = static_cast<float>(pixelSize) * 1.17f;
  }
  return lines_.emplace(key, m).first->second;
}

}  // namespace engine
