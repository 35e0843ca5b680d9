// A text label: DejaVu Sans (or the rounded display face) at a size, aligned and wrapped in its
// rectangle, with rich-text colour, bold, italic and size markup, a visible-character limit for
// typing reveals, and an optional outline and drop shadow that keep titles readable on any colour.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <string>
#include <vector>

namespace engine {

class Text : public Graphic {
  ENGINE_TYPE(Text, Graphic)

 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  float fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // false: lines only break at '\n' and may run past the rectangle
  bool richText = true;
  float lineSpacing = 1;  // multiple of the font's line height
  bool bold = false;
  bool italic = false;
  bool display = false;  // the rounded display face: titles, buttons, numbers
  // Drawn under the letters when their alpha is above 0; offsets and widths in canvas units.
  Color shadowColor{0, 0, 0, 0};
  Vector2 shadowOffset{0, -3};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 2;
  // -1 shows everything; otherwise only the first n characters (markup and line breaks not counted).
  int maxVisibleCharacters = -1;

  // Characters a player would count: without markup and line breaks.
  int CharacterCount() const;
  // Shows the first fraction (0..1) of the characters: what text-reveal tweens drive.
  void SetRevealFraction(float fraction);
  float RevealFraction() const;
  // Size the text needs: unwrapped, or wrapped at `width` canvas units.
  Vector2 PreferredSize(float width = -1) const;
  // For scene events.
  void SetText(std::string value) { text = std::move(value); }

  // Lines at the last mesh build (0 before the first).
  int LineCount() const { return layout_.lineCount; }

  void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
  std::shared_ptr<Texture> MainTexture() const override;

  static void Reflect(TypeBuilder<Text>& t);

 private:
  struct Key {
    float fontSize = 0, lineSpacing = 0, pixelsPerUnit = 0;
    Vector2 extents{0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false, richText = false, bold = false, italic = false, display = false;
    int maxVisible = -1;
    uint64_t generation = 0;
    bool operator==(const Key&) const = default;
  };
  std::vector<StyledChar> Parse() const;
  Key key_;
  std::string laidOutText_;
  bool hasLayout_ = false;
  TextLayoutResult layout_;
};

}  // namespace engine
