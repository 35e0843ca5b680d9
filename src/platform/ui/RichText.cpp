// Rich-text parsing and the colour names texts and scene data understand.
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>

namespace engine {
namespace {

// Turns marked-up UTF-8 text into styled code points. ParseRichText scans once from left to right:
// at a '<' it offers the text up to the next '>' to ApplyTag, which either updates the TagState
// and yields no character, or refuses, and then the '<' goes through DecodeOne like other text.
// The TagState lives for one call, so no style leaks between texts. ParseColorValue serves both
// colour tags and outside callers.
struct NamedColor {
  const char* name;
  uint32_t rgb;
};

// The names players and content authors expect, with their customary values.
constexpr std::array<NamedColor, 26> kNamedColors{{
    {"aqua", 0x00ffff},    {"black", 0x000000},     {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},    {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},    {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},     {"yellow", 0xffff00},    {"pink", 0xffc0cb},
    {"gold", 0xffd700},    {"darkgreen", 0x006400},
}};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // signed char holds for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One code point starting at `i`; advances `i`. Bad bytes become U+FFFD, one byte at a time.
char32_t DecodeOne(std::string_view s, size_t& i) {
  // Callers must keep `i` below s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t code = 0;
  // The leading bits of the first byte tell how many continuation bytes follow; the mask keeps its
  // payload bits.
  if ((b0 & 0xe0) == 0xc0) {
    extra = 1;
    code = b0 & 0x1f;
  } else if ((b0 & 0xf0) == 0xe0) {
    extra = 2;
    code = b0 & 0x0f;
  } else if ((b0 & 0xf8) == 0xf0) {
    extra = 3;
    code = b0 & 0x07;
  } else {
    ++i;
    return 0xfffd;
  }
  // The sequence is cut off by the end of the text. Only its first byte is consumed, so the rest
  // is examined again on the next calls.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xfffd;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xc0) != 0x80) {
      ++i;
      return 0xfffd;
    }
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    code = (code << 6) | (b & 0x3f);
  }
  i += static_cast<size_t>(extra) + 1;
  return code;
}

// The open tags. Colours and sizes are stacks, because closing one must bring back the value
// outside it; bold and italic need only a nesting count.
struct TagState {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
};

// Strips one pair of matching quotes; a lone or mismatched quote stays and makes the value fail
// later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Applies one tag's text (what stands between '<' and '>'); false when it is not markup we know.
bool ApplyTag(std::string_view tag, TagState& st) {
  if (EqualsNoCase(tag, "b")) {
    ++st.bold;
    return true;
  }
  if (EqualsNoCase(tag, "/b")) {
    // Refusing an unmatched closing tag keeps the count from going negative and lets the tag show
    // as typed.
    if (st.bold == 0) return false;
    --st.bold;
    return true;
  }
  if (EqualsNoCase(tag, "i")) {
    ++st.italic;
    return true;
  }
  if (EqualsNoCase(tag, "/i")) {
    if (st.italic == 0) return false;
    --st.italic;
    return true;
  }
  if (EqualsNoCase(tag, "/color")) {
    if (st.colors.empty()) return false;
    st.colors.pop_back();
    return true;
  }
  if (EqualsNoCase(tag, "/size")) {
    if (st.sizes.empty()) return false;
    st.sizes.pop_back();
    return true;
  }
  const size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = tag.substr(0, eq);
  const std::string_view value = Unquote(tag.substr(eq + 1));
  if (EqualsNoCase(name, "color")) {
    Color c;
    if (!ParseColorValue(value, c)) return false;
    st.colors.push_back(c);
    return true;
  }
  if (EqualsNoCase(name, "size")) {
    std::string_view number = value;
    // A bare "px" is left whole, so it fails as a number below.
    if (number.size() > 2 && EqualsNoCase(number.substr(number.size() - 2), "px")) number.remove_suffix(2);
    float size = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), size);
    // The whole value must be a number above 0 and at most 1000. Writing !(size > 0) also refuses
    // NaN, which from_chars accepts.
    if (ec != std::errc() || end != number.data() + number.size() || !(size > 0) || size > 1000) return false;
    st.sizes.push_back(size);
    return true;
  }
  return false;
}

}  // namespace

// Writes `out` only on success, so a caller's colour survives a failed parse.
bool ParseColorValue(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
    std::array<int, 8> d{};
    for (size_t i = 0; i < hex.size(); ++i) {
      d[i] = HexDigit(hex[i]);
      if (d[i] < 0) return false;
    }
    auto byte = [&](size_t k) { return static_cast<float>(d[2 * k] * 16 + d[2 * k + 1]) / 255.0f; };
    if (hex.size() == 3) {
      // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and f becomes 255.
      out = {static_cast<float>(d[0] * 17) / 255.0f, static_cast<float>(d[1] * 17) / 255.0f,
             static_cast<float>(d[2] * 17) / 255.0f, 1};
    } else {
      out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
    }
    return true;
  }
  for (const NamedColor& n : kNamedColors) {
    if (EqualsNoCase(value, n.name)) {
      out = {static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
             static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f, static_cast<float>(n.rgb & 0xff) / 255.0f, 1};
      return true;
    }
  }
  return false;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool richText, const CharStyle& base) {
  std::vector<StyledChar> out;
  // An upper bound, as each character uses up at least one byte.
  out.reserve(text.size());
  TagState st;
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      // A refused tag costs only its '<'. In "a < b <b>x" the first '<' pairs with the only '>',
      // is refused and drawn, and the scan still reaches the real <b>.
      if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), st)) {
        i = close + 1;
        continue;
      }
    }
    StyledChar c;
    c.code = DecodeOne(text, i);
    c.style = base;
    // Open tags override the base style; with none open, its colour and size pass through.
    if (!st.colors.empty()) {
      c.style.color = st.colors.back();
      c.style.hasColor = true;
    }
    if (st.bold > 0) c.style.bold = true;
    if (st.italic > 0) c.style.italic = true;
    if (!st.sizes.empty()) c.style.size = st.sizes.back();
    out.push_back(c);
  }
  return out;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // Goes through the full parser so that the result agrees with what is drawn, refused tags
  // included.
  for (const StyledChar& c : ParseRichText(text, true)) AppendUtf8(out, c.code);
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) out.push_back(DecodeOne(text, i));
  return out;
}

// Picks the shortest form for the code point: U+20AC falls in the three-byte range and gives E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}

}  // namespace engine
