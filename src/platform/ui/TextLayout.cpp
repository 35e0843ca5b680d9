// Line breaking, alignment and glyph placement for UI texts.
#include "platform/ui/TextLayout.h"

#include "platform/ui/FontCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shares its index with the input characters; entries for line breaks keep their defaults.
struct PlacedChar {
  GlyphMetrics glyph;
  float penX = 0;  // pixels from the line's start
  int pixelSize = 0;
};

struct Line {
  int first = 0, end = 0;  // characters [first, end)
  float width = 0;         // up to the last non-space character, pixels
  float ascender = 0, descender = 0, height = 0;
};

// A size from markup wins over the label's. 14 units at 1.5 pixels per unit make 21 pixels, and
// the result is never below 1.
int PixelSizeOf(const CharStyle& style, const TextSettings& s) {
  const float units = style.size > 0 ? style.size : s.fontSize;
  return std::max(1, static_cast<int>(std::lround(units * s.pixelsPerUnit)));
}

// These are the characters a line may break at; 0x3000 is the full-width ideographic space.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

// Works in pixels in three passes: break into lines, measure each line, then place glyph quads
// from the top line down. Results are divided by ppu at the end, giving canvas units with y
// pointing up.
TextLayoutResult LayoutText(const std::vector<StyledChar>& chars, const TextSettings& s) {
  TextLayoutResult result;
  FontCache& fonts = FontCache::Instance();
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
  const float maxWidth = s.extents.x * ppu;
  const int n = static_cast<int>(chars.size());
  std::vector<PlacedChar> placed(static_cast<size_t>(n));
  std::vector<Line> lines;

  // Greedy breaking: a line ends at '\n', or before the character that would cross the right
  // edge, going back to the last space when the line has one.
  int lineStart = 0;
  int i = 0;
  float pen = 0;
  int lastSpace = -1;
  uint32_t prevIndex = 0;
  int prevSize = 0;
  int prevBold = 0;
  // Taking end and next separately lets the break character belong to neither line. Setting i back
  // means a word moved down is measured again from pen 0: when "ab cd" overflows at 'd', the line
  // is [0, 2) and work resumes at 'c'. Clearing prevIndex prevents kerning across the break.
  auto endLine = [&](int end, int next) {
    Line line;
    line.first = lineStart;
    line.end = end;
    lines.push_back(line);
    lineStart = next;
    i = next;
    pen = 0;
    lastSpace = -1;
    prevIndex = 0;
  };
  while (i < n) {
    const StyledChar& c = chars[static_cast<size_t>(i)];
    if (c.code == U'\n') {
      endLine(i, i + 1);
      continue;
    }
    PlacedChar& p = placed[static_cast<size_t>(i)];
    p.pixelSize = PixelSizeOf(c.style, s);
    p.glyph = fonts.Glyph(c.code == U'\t' ? U' ' : c.code, p.pixelSize, c.style.Face(), c.style.italic);
    float kern = 0;
    // Kerning is looked up only between neighbours of the same pixel size and face.
    if (prevIndex != 0 && prevSize == p.pixelSize && prevBold == c.style.Face()) {
      kern = fonts.Kerning(prevIndex, p.glyph.index, p.pixelSize, c.style.Face());
    }
    const float advance = c.code == U'\t' ? p.glyph.advance * 4 : p.glyph.advance;
    // Requiring i > lineStart puts at least one character on each line; without it, a width
    // narrower than a glyph would loop forever. Spaces may run past the edge, and the small
    // tolerance absorbs rounding.
    if (s.wrap && !IsSpace(c.code) && i > lineStart && pen + kern + advance > maxWidth + 0.01f) {
      // lastSpace is -1 when the line has no space, and the word is then split right before this
      // character.
      if (lastSpace >= lineStart) {
        endLine(lastSpace, lastSpace + 1);
      } else {
        endLine(i, i);
      }
      continue;
    }
    p.penX = pen + kern;
    pen = p.penX + advance;
    if (IsSpace(c.code)) lastSpace = i;
    prevIndex = p.glyph.index;
    prevSize = p.pixelSize;
    prevBold = c.style.Face();
    ++i;
  }
  // Closes the last line unconditionally, so empty text yields one line and a trailing '\n' adds
  // an empty one.
  endLine(n, n);

  // Vertical metrics per line: the tallest size on it decides.
  const int basePixels = std::max(1, static_cast<int>(std::lround(s.fontSize * ppu)));
  float totalHeight = 0;
  for (Line& line : lines) {
    int size = 0;
    int bold = 0;
    for (int k = line.first; k < line.end; ++k) {
      const PlacedChar& p = placed[static_cast<size_t>(k)];
      if (p.pixelSize > size) {
        size = p.pixelSize;
        bold = chars[static_cast<size_t>(k)].style.Face();
      }
      // Trailing spaces don't widen the line, so centred and right-aligned text lines up by its
      // visible letters.
      if (!IsSpace(chars[static_cast<size_t>(k)].code)) line.width = p.penX + p.glyph.advance;
    }
    // Lines without characters take the label's own size, so blank lines keep their height.
    if (size == 0) size = basePixels;
    const LineMetrics m = fonts.Line(size, bold);
    line.ascender = m.ascender;
    line.descender = m.descender;
    line.height = m.lineHeight * s.lineSpacing;
    totalHeight += line.height;
  }

  const float rectW = s.extents.x * ppu, rectH = s.extents.y * ppu;
  // Relies on the alignment values running in rows of three: value 5 gives column 2 and row 1, the
  // right side at mid-height.
  const int column = static_cast<int>(s.alignment) % 3;
  const int row = static_cast<int>(s.alignment) / 3;
  // The upper edge of the first line, measured from the bottom. For a rectangle 100 high and text
  // 40 high it is 100, 70 or 40 for rows 0, 1 and 2.
  float top = rectH;
  if (row == 1) top = (rectH + totalHeight) * 0.5f;
  if (row == 2) top = totalHeight;

  // Reveals count every character but line breaks, including spaces a wrap swallowed.
  std::vector<int> ordinal(static_cast<size_t>(n));
  int visible = 0;
  for (int k = 0; k < n; ++k) {
    // "a\nb" gets the ordinals 1, 1, 2, so a limit of 1 shows just the 'a'.
    if (chars[static_cast<size_t>(k)].code != U'\n') ++visible;
    ordinal[static_cast<size_t>(k)] = visible;
  }
  float widest = 0;
  for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const Line& line = lines[lineIndex];
    widest = std::max(widest, line.width);
    float x0 = 0;
    if (column == 1) x0 = (rectW - line.width) * 0.5f;
    if (column == 2) x0 = rectW - line.width;
    // Glyph extents centred in the line box; whole pixels keep glyphs sharp.
    const float baseline =
        std::round(top - (line.height - (line.ascender - line.descender)) * 0.5f - line.ascender);
    x0 = std::round(x0);
    for (int k = line.first; k < line.end; ++k) {
      const StyledChar& c = chars[static_cast<size_t>(k)];
      // Only the quad is skipped. Breaks, widths and alignment come from the whole text, so
      // letters don't shift during a reveal.
      if (s.maxVisibleCharacters >= 0 && ordinal[static_cast<size_t>(k)] > s.maxVisibleCharacters) continue;
      const PlacedChar& p = placed[static_cast<size_t>(k)];
      // Glyphs with no pixels, such as spaces, have already moved the pen and need no quad.
      if (p.glyph.width <= 0 || p.glyph.height <= 0) continue;
      GlyphQuad q;
      const float gx = x0 + std::round(p.penX) + static_cast<float>(p.glyph.bearingX);
      // bearingY is the glyph's top above the baseline, so subtracting the height gives its lower
      // edge.
      const float gy = baseline + static_cast<float>(p.glyph.bearingY - p.glyph.height);
      q.min = Vector2(gx, gy) / ppu;
      q.max = Vector2(gx + static_cast<float>(p.glyph.width), gy + static_cast<float>(p.glyph.height)) / ppu;
      q.atlasX = p.glyph.x;
      q.atlasY = p.glyph.y;
      q.atlasWidth = p.glyph.width;
      q.atlasHeight = p.glyph.height;
      q.style = c.style;
      q.charIndex = k;
      q.line = static_cast<int>(lineIndex);
      result.quads.push_back(q);
    }
    top -= line.height;
  }
  result.lineCount = static_cast<int>(lines.size());
  result.size = Vector2(widest, totalHeight) / ppu;
  // Counts all characters but line breaks, whatever limit was set.
  result.visibleCharacters = visible;
  return result;
}

}  // namespace engine
