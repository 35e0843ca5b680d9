// Rich-text markup of UI texts: <color=name>, <color=#rrggbb(aa)>, <b>, <i> and <size=n>, turned
// into one styled character per code point. Markup that is not understood is shown as typed.
#pragma once

#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The style a character is drawn with. `size` 0 means the text's own font size.
struct CharStyle {
  Color color{1, 1, 1, 1};
  bool hasColor = false;  // false: the text's own colour
  bool bold = false;
  bool italic = false;
  bool display = false;  // the rounded display face (titles, buttons, numbers)
  float size = 0;
  // The font face the character is drawn with (FontCache's kFace... numbers).
  int Face() const { return display ? 2 : bold ? 1 : 0; }
  bool operator==(const CharStyle&) const = default;
};

struct StyledChar {
  char32_t code = 0;
  CharStyle style;
};

// Tags nest: each closing tag ends the innermost open tag of its kind. A tag that is unknown, has a
// bad value, closes nothing, or is cut off by the end of the text ("<color=ye") is drawn as plain
// text, as is everything when `richText` is false. Tags left open run to the end of the text.
// Invalid UTF-8 bytes come out as U+FFFD.
std::vector<StyledChar> ParseRichText(std::string_view text, bool richText, const CharStyle& base = {});

// The characters a player sees, without the markup (for tests, logs and sizing).
std::string StripRichText(std::string_view text);

// The usual colour names ("red", "grey"/"gray", "orange", "navy" ...), any letter case, and
// "#rgb", "#rrggbb", "#rrggbbaa". False for anything else.
bool ParseColorValue(std::string_view value, Color& out);

// UTF-8 helpers shared with the text layout.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);

}  // namespace engine
