// Text layout with the real font: wrapping, alignment, reveals, markup colours in the mesh.
#include "platform/ui/FontCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using engine::LayoutText;
using engine::ParseRichText;
using engine::TextAnchor;
using engine::TextSettings;
using engine::Vector2;

// Starts inside out, with min far above max, so the first quad replaces both corners. Without
// quads it stays that way, and position checks against it miss by a wide margin.
struct Box {
  Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
Box Bounds(const engine::TextLayoutResult& r) {
  Box b;
  for (const auto& q : r.quads) {
    b.min = glm::min(b.min, q.min);
    b.max = glm::max(b.max, q.max);
  }
  return b;
}

// The other layout tests measure real glyph quads, so a missing font shows up here under its own
// name.
TEST(TextLayout, TheFontIsThere) { ASSERT_TRUE(engine::FontCache::Instance().Available()); }

TEST(TextLayout, WrapsAtSpacesAndBreaksWordsTooLongForALine) {
  TextSettings s;
  s.fontSize = 20;
  s.extents = {150, 200};
  const std::string line = "Hi, I would Like One Burger Please";
  const auto chars = ParseRichText(line, true);
  const auto r = LayoutText(chars, s);
  EXPECT_GE(r.lineCount, 3);
  // Every word stays on one line, and nothing pokes out of the rectangle sideways.
  std::map<int, int> lineOfChar;
  // The text has no markup, so charIndex is also the index into `line`. The side limits allow one
  // unit of overhang around the 150-unit width.
  for (const auto& q : r.quads) {
    lineOfChar[q.charIndex] = q.line;
    EXPECT_GE(q.min.x, -1.0f);
    EXPECT_LE(q.max.x, 151.0f);
  }
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] != ' ' && line[i - 1] != ' ') {
      EXPECT_EQ(lineOfChar[static_cast<int>(i)], lineOfChar[static_cast<int>(i - 1)])
          << "split inside a word at " << i;
    }
  }
  // There is no space to wrap at, so a second line can only come from breaking the word itself.
  const auto longWord = LayoutText(ParseRichText("Supercalifragilisticexpialidocious", true), s);
  EXPECT_GE(longWord.lineCount, 2);
  for (const auto& q : longWord.quads) EXPECT_LE(q.max.x, 151.0f);
  // Without wrapping only line breaks end lines.
  s.wrap = false;
  EXPECT_EQ(LayoutText(chars, s).lineCount, 1);
  // Three breaks make four lines: a, b, an empty one and c. The empty line counts.
  EXPECT_EQ(LayoutText(ParseRichText("a\nb\n\nc", true), s).lineCount, 4);
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
  TextSettings s;
  s.fontSize = 24;
  s.extents = {400, 200};
  const auto chars = ParseRichText("Cash 300", true);
  struct Case {
    TextAnchor anchor;
    float x;  // expected block left, centre or right
    float y;  // expected block top, centre or bottom
  };
  // y grows upwards, so the top edge is 200 and the bottom edge 0.
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 200},
                        {TextAnchor::MiddleCenter, 200, 100},
                        {TextAnchor::LowerRight, 400, 0}};
  for (const Case& c : cases) {
    s.alignment = c.anchor;
    const Box b = Bounds(LayoutText(chars, s));
    // Relies on the anchors being numbered row by row from the upper left, three to a row. A value
    // of 4 gives column 1 and row 1, the centre both ways.
    const int column = static_cast<int>(c.anchor) % 3, row = static_cast<int>(c.anchor) / 3;
    const float x = column == 0 ? b.min.x : column == 1 ? (b.min.x + b.max.x) / 2 : b.max.x;
    const float y = row == 0 ? b.max.y : row == 1 ? (b.min.y + b.max.y) / 2 : b.min.y;
    // Within a few pixels: side bearings and the line box's leading.
    EXPECT_NEAR(x, c.x, 4) << static_cast<int>(c.anchor);
    EXPECT_NEAR(y, c.y, 8) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayout, RevealsCountCharactersNotMarkupOrLineBreaks) {
  TextSettings s;
  s.extents = {400, 200};
  const auto chars = ParseRichText("<color=red>ab</color>\ncd", true);
  // Parsed characters are a=0, b=1, the break=2, c=3 and d=4. A limit of three draws a, b and c,
  // while visibleCharacters still reports all four that could be shown.
  s.maxVisibleCharacters = 3;
  const auto r = LayoutText(chars, s);
  ASSERT_EQ(r.quads.size(), 3u);
  EXPECT_EQ(r.quads.back().charIndex, 3);  // 'c', after the line break
  EXPECT_EQ(r.visibleCharacters, 4);
}

TEST(TextLayout, RasterisesAtTheCanvasScale) {
  TextSettings s;
  s.fontSize = 20;
  s.extents = {400, 100};
  const auto chars = ParseRichText("H", true);
  const auto one = LayoutText(chars, s);
  s.pixelsPerUnit = 2;
  const auto two = LayoutText(chars, s);
  ASSERT_EQ(one.quads.size(), 1u);
  ASSERT_EQ(two.quads.size(), 1u);
  // Twice the pixels in the atlas, the same size on the canvas.
  EXPECT_NEAR(two.quads[0].atlasHeight, 2 * one.quads[0].atlasHeight, 2);
  EXPECT_NEAR(two.quads[0].max.y - two.quads[0].min.y, one.quads[0].max.y - one.quads[0].min.y, 1);
}

// The mesh is built when a frame is stepped, so these checks need a world and a canvas, unlike the
// plain layout tests.
class TextMesh : public uitest::UiFixture {};

TEST_F(TextMesh, MarkupColoursReachTheVerticesAndRevealsTrimThem) {
  engine::GameObject* canvas = MakeCanvas();
  engine::GameObject* g = MakeRect(canvas, "Hint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60});
  auto* label = g->AddComponent<engine::Text>();
  label->text = "Start Cooking The <color=yellow>2</color> Burger";
  label->color = {1, 1, 1, 0.5f};
  Step();
  const auto& list = *engine::UiSystem::Current()->DrawLists().at(0);
  // Each glyph is a quad of four vertices.
  const auto glyphs = list.vertices.size() / 4;
  // The stripped text has 26 characters, four of them spaces, which leaves 22 glyphs.
  EXPECT_EQ(glyphs, engine::StripRichText(label->text).size() - 4);  // spaces draw nothing
  int yellow = 0;
  for (const auto& v : list.vertices) {
    // White has full blue and yellow none, so low blue picks out the marked-up glyph. Only the "2"
    // is yellow, hence four vertices below.
    if (v.color.b < 0.01f) {
      ++yellow;
      EXPECT_NEAR(v.color.a, 0.5f, 1e-5f);  // the label's alpha still applies
    }
  }
  EXPECT_EQ(yellow, 4);
  // All glyphs sample the same atlas, so one draw command covers both colours.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, engine::FontCache::Instance().Atlas());

  label->SetRevealFraction(0.5f);
  // Half of 26 characters, with spaces counted and tags not.
  EXPECT_EQ(label->maxVisibleCharacters, 13);
  Step();
  // "Start Cooking": thirteen characters, one of them a space.
  EXPECT_EQ(engine::UiSystem::Current()->DrawLists().at(0)->vertices.size(), 12u * 4u);
  // The count stays whole while the reveal hides half the label.
  EXPECT_EQ(label->CharacterCount(), 26);
}

}  // namespace
