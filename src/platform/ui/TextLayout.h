// Places the styled characters of a text inside its rectangle: lines broken at '\n' and, when
// wrapping, at spaces (a word longer than the line is broken between letters), aligned in nine
// ways, with line spacing and kerning. Works in pixels so glyphs land on whole pixels.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/RichText.h"

#include <vector>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextSettings {
  float fontSize = 14;       // canvas units; <size=n> markup overrides it per character
  float pixelsPerUnit = 1;   // how many screen pixels one canvas unit covers (the raster scale)
  Vector2 extents{100, 30};  // the rectangle, canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  int maxVisibleCharacters = -1;  // -1: all; line breaks do not count
};

struct GlyphQuad {
  Vector2 min, max;  // canvas units from the rectangle's bottom-left corner
  int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
  CharStyle style;
  int charIndex = 0;  // into the styled characters
  int line = 0;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  int lineCount = 0;
  Vector2 size{0, 0};         // the laid-out block (widest line, sum of line heights), canvas units
  int visibleCharacters = 0;  // characters that count for reveals (all but line breaks)
};

TextLayoutResult LayoutText(const std::vector<StyledChar>& chars, const TextSettings& settings);

}  // namespace engine
