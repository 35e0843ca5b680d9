// Text meshes, cached until what they depend on changes.
#include "platform/ui/Text.h"

#include "platform/core/Registrar.h"
#include "platform/ui/FontCache.h"

#include <cmath>

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("bold", &Text::bold)
      .Field("italic", &Text::italic)
      .Field("display", &Text::display)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("maxVisibleCharacters", &Text::maxVisibleCharacters)
      .Operation("SetText", &Text::SetText);
}

// The label's own flags form the base style that is passed to the markup parser.
std::vector<StyledChar> Text::Parse() const {
  CharStyle base;
  base.bold = bold;
  base.italic = italic;
  base.display = display;
  return ParseRichText(text, richText, base);
}

// Parses the text on each call. Leaving out line breaks matches how LayoutText numbers characters
// for the visible limit, so the two must change together.
int Text::CharacterCount() const {
  int count = 0;
  for (const StyledChar& c : Parse()) {
    if (c.code != U'\n') ++count;
  }
  return count;
}

void Text::SetRevealFraction(float fraction) {
  if (fraction >= 1) {
    // Stores -1 instead of the current count, so text that grows later is still shown in full.
    maxVisibleCharacters = -1;
    return;
  }
  const int count = CharacterCount();
  // Partly reached characters stay hidden: half of 7 gives 3. The small addition stops a product
  // that rounding left just under a whole number from losing a character.
  maxVisibleCharacters =
      fraction <= 0 ? 0 : static_cast<int>(std::floor(fraction * static_cast<float>(count) + 1e-4f));
}

float Text::RevealFraction() const {
  if (maxVisibleCharacters < 0) return 1;
  const int count = CharacterCount();
  // Empty text counts as fully revealed, which also avoids dividing by zero. The cap covers a
  // limit left over from longer text.
  return count == 0 ? 1.0f
                    : std::min(1.0f, static_cast<float>(maxVisibleCharacters) / static_cast<float>(count));
}

// Wrapping depends on the width argument alone, not on the wrap field. The height can stay 0
// because it affects only where lines are placed, not the measured size.
Vector2 Text::PreferredSize(float width) const {
  TextSettings s;
  s.fontSize = fontSize;
  s.extents = {width > 0 ? width : 0, 0};
  s.wrap = width > 0;
  s.lineSpacing = lineSpacing;
  return LayoutText(Parse(), s).size;
}

std::shared_ptr<Texture> Text::MainTexture() const { return FontCache::Instance().Atlas(); }

// Reuses the last layout while its inputs are unchanged, but adds the quads to the mesh on every
// call.
void Text::PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) {
  FontCache& fonts = FontCache::Instance();
  // The text is compared in place: copying it into the key every frame would allocate.
  Key key{fontSize, lineSpacing, pixelsPerUnit,        rect.Size(),        alignment, wrap, richText, bold,
          italic,   display,     maxVisibleCharacters, fonts.Generation()};
  // Colours, shadow and outline aren't part of the key because they are read afresh below. The
  // font cache's generation is, since cached quads hold atlas coordinates that a cleared atlas
  // invalidates.
  if (!hasLayout_ || !(key == key_) || laidOutText_ != text) {
    laidOutText_ = text;
    TextSettings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = pixelsPerUnit;
    s.extents = rect.Size();
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.maxVisibleCharacters = maxVisibleCharacters;
    const std::vector<StyledChar> chars = Parse();
    layout_ = LayoutText(chars, s);
    // Rasterising may have cleared a full atlas under the glyphs placed first: once more, then.
    if (fonts.Generation() != key.generation) {
      layout_ = LayoutText(chars, s);
      // The key must carry the generation the second layout ended with, or the next call would see
      // a mismatch and lay out again.
      key.generation = fonts.Generation();
    }
    key_ = std::move(key);
    hasLayout_ = true;
  }
  const auto& atlas = fonts.Atlas();
  const float invW = 1.0f / static_cast<float>(atlas->Width());
  const float invH = 1.0f / static_cast<float>(atlas->Height());
  const Vector2 origin = rect.Min();
  // Adds one copy of all the glyphs. A flat colour overrides markup colours, and the label's own
  // alpha multiplies each choice, so fading the label fades its shadow and outline too: 0.8 at a
  // label alpha of 0.5 becomes 0.4.
  auto emit = [&](Vector2 offset, const Color* flat) {
    for (const GlyphQuad& q : layout_.quads) {
      Color c = color;
      if (q.style.hasColor) c = {q.style.color.r, q.style.color.g, q.style.color.b, q.style.color.a * color.a};
      if (flat) c = {flat->r, flat->g, flat->b, flat->a * color.a};
      const Vector2 uvMin(static_cast<float>(q.atlasX) * invW, static_cast<float>(q.atlasY) * invH);
      const Vector2 uvMax(static_cast<float>(q.atlasX + q.atlasWidth) * invW,
                          static_cast<float>(q.atlasY + q.atlasHeight) * invH);
      // Layout quads are relative to the rectangle's minimum corner, so origin moves them into
      // place.
      mesh.AddQuad(origin + offset + q.min, origin + offset + q.max, uvMin, uvMax, c);
    }
  };
  // Shadow, then the outline ring, then the letters: later quads draw on top.
  if (shadowColor.a > 0) emit(shadowOffset, &shadowColor);
  if (outlineColor.a > 0 && outlineWidth > 0) {
    // About 1 / sqrt(2), so the diagonal copies lie as far out as the straight ones. The ring
    // costs eight extra quads per glyph.
    constexpr float kDiagonal = 0.7071f;
    const float w = outlineWidth;
    for (const Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1), Vector2(kDiagonal, kDiagonal),
                            Vector2(-kDiagonal, kDiagonal), Vector2(kDiagonal, -kDiagonal),
                            Vector2(-kDiagonal, -kDiagonal)}) {
      emit(d * w, &outlineColor);
    }
  }
  emit({0, 0}, nullptr);
}

}  // namespace engine

BC_REGISTER(engine::Text)
