// Rich-text markup: what a player sees, and the style each character gets.
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ParseRichText;
using engine::StyledChar;

// Parses marked-up strings into one styled entry per visible character, then checks the text and
// the styles separately. Visible turns the entries back into UTF-8, so markup that was understood
// vanishes from the result and markup that wasn't shows up as typed. The style tests index the
// entries directly, so they first assert the count, which stops a wrong parse from reading past
// the end.
std::string Visible(const std::vector<StyledChar>& chars) {
  std::string out;
  for (const StyledChar& c : chars) engine::AppendUtf8(out, c.code);
  return out;
}

struct VisibleCase {
  const char* markup;
  const char* shown;
};

TEST(RichText, ShowsTextWithoutTheMarkupItUnderstands) {
  // Tag names ignore case, as the last tag of the third row from the top group shows. A closing
  // tag counts as markup only while its opening tag is in force, so a rejected opening tag leaves
  // its closing tag visible too.
  const VisibleCase cases[] = {
      {"Hi, I would Like <color=yellow>One</color> Burger Please ", "Hi, I would Like One Burger Please "},
      {"<color=cyan> Customers Dealt: </color><color=green>2</color> / 3", " Customers Dealt: 2 / 3"},
      {"<color=red>a<color=#00ff00>b</color>c</color>d", "abcd"},
      {"<b>bold</b> <i>it</i> <size=30>big</size> <B>caps</B>", "bold it big caps"},
      {"<color=\"orange\">quoted</color>", "quoted"},
      // Not understood: shown as typed.
      {"<wave>hi</wave>", "<wave>hi</wave>"},
      {"a</color>b", "a</color>b"},
      {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
      {"<size=big>x</size>", "<size=big>x</size>"},
      {"5 < 6 > 4", "5 < 6 > 4"},
      {"<<b>x</b>", "<x"},
      // Cut off by the end of the text.
      {"Start Cooking The <color=ye", "Start Cooking The <color=ye"},
      {"trailing <", "trailing <"},
      // Left open: runs to the end.
      {"<b>open", "open"},
  };
  for (const VisibleCase& c : cases) {
    // StripRichText must agree with the parser on every row, including the malformed ones.
    EXPECT_EQ(Visible(ParseRichText(c.markup, true)), c.shown) << c.markup;
    EXPECT_EQ(engine::StripRichText(c.markup), c.shown) << c.markup;
  }
}

TEST(RichText, NestedTagsStackAndCloseInnermostFirst) {
  // By index: a is red, b is blue and bold, c is red again once the inner colour closes, and d has
  // no markup colour, which hasColor reports.
  const auto chars = ParseRichText("<color=red>a<color=blue><b>b</b></color>c</color>d", true);
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].style.color, Color(1, 0, 0, 1));
  EXPECT_EQ(chars[1].style.color, Color(0, 0, 1, 1));
  EXPECT_TRUE(chars[1].style.bold);
  EXPECT_EQ(chars[2].style.color, Color(1, 0, 0, 1));
  EXPECT_FALSE(chars[2].style.bold);
  EXPECT_FALSE(chars[3].style.hasColor);
}

TEST(RichText, SizeAndItalicApplyOnlyInside) {
  const auto chars = ParseRichText("a<size=30><i>b</i></size>c", true);
  ASSERT_EQ(chars.size(), 3u);
  // Size 0 means that no size tag applies to the character.
  EXPECT_EQ(chars[0].style.size, 0);
  EXPECT_EQ(chars[1].style.size, 30);
  EXPECT_TRUE(chars[1].style.italic);
  EXPECT_EQ(chars[2].style.size, 0);
  EXPECT_FALSE(chars[2].style.italic);
}

TEST(RichText, ColourValuesByNameAndHex) {
  struct Case {
    const char* value;
    Color expected;
  };
  // Names ignore case. In the short hex form each digit stands for a doubled one, so #0f0 equals
  // #00ff00. A fourth pair is alpha, 0x80 giving 128 / 255; without it alpha is 1.
  const Case cases[] = {
      {"yellow", {1, 1, 0, 1}},
      {"Grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"orange", {1, 165 / 255.0f, 0, 1}},
      {"#ff0000", {1, 0, 0, 1}},
      {"#0f0", {0, 1, 0, 1}},
      {"#0000ff80", {0, 0, 1, 128 / 255.0f}},
  };
  for (const Case& c : cases) {
    Color got;
    // Asserts rather than expects, so the channels are compared only after a successful parse.
    ASSERT_TRUE(engine::ParseColorValue(c.value, got)) << c.value;
    EXPECT_NEAR(got.r, c.expected.r, 1e-5) << c.value;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5) << c.value;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5) << c.value;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5) << c.value;
  }
  Color ignored;
  // Wrong digit counts, digits that aren't hex and unknown names are all refused.
  for (const char* bad : {"", "#", "#12", "#12345", "#gg0000", "chartreuse-ish"}) {
    EXPECT_FALSE(engine::ParseColorValue(bad, ignored)) << bad;
  }
}

// Entries count code points, not bytes: two three-byte stars, a space and the times sign make
// four. In the last check e2 98 starts a three-byte sequence, but z can't continue it, so each of
// the two bytes yields one U+FFFD and z survives.
TEST(RichText, PlainTextModeAndUtf8) {
  EXPECT_EQ(Visible(ParseRichText("<b>x</b>", false)), "<b>x</b>");
  const auto stars = ParseRichText("<color=orange>\u2605\u2606</color> \u00d7", true);
  ASSERT_EQ(stars.size(), 4u);
  EXPECT_EQ(stars[0].code, U'\u2605');
  EXPECT_TRUE(stars[1].style.hasColor);
  EXPECT_EQ(stars[3].code, U'\u00d7');
  // A broken byte sequence becomes replacement characters rather than eating its neighbours.
  EXPECT_EQ(engine::DecodeUtf8("a\xe2\x98z"), std::u32string(U"a\uFFFD\uFFFDz"));
}

}  // namespace
