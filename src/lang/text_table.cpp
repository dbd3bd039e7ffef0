/*
 * Measures, cuts, wraps and pads UTF-8 text by the columns it takes in a fixed-pitch font,
 * counting two for each character in the wide ranges and one for any other. CodePoint decodes one
 * character at a time and Wide sizes it. Each public function walks the text this way. FormatTable
 * sizes every column with DisplayWidth before padding cells with PadToWidth.
 */
#include "lang/text_table.h"

#include <algorithm>
#include <string_view>

namespace tq940 {
namespace {

// Code point ranges that a terminal draws two columns wide (Hangul Jamo,
// CJK radicals to Yi, Hangul syllables, CJK compatibility, vertical and
// small forms, full-width forms, the supplementary ideographic planes).
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
         (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

// The code point at text[i] and the number of bytes it takes.
char32_t CodePoint(std::string_view text, std::size_t i, std::size_t& len) {
  const auto b = static_cast<unsigned char>(text[i]);
  // The lead byte sets the length; a stray continuation byte or an invalid lead byte counts as one
  // character of its own, so the walk always advances.
  len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  // Masks off the length marker: for "é" (C3 A9) len is 2, c starts at 0x03 and becomes 0x03 << 6
  // | 0x29 = 0xE9.
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  // A sequence cut short by the end of the text yields fewer bits, yet len stays full; callers
  // stop because their index then passes the end.
  for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return c;
}

// Marks a line must not begin with.
bool Closing(char32_t c) {
  return std::u32string_view(U"\u3001\u3002\uFF0C\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300D\u300F\u201D").find(c) !=
         std::u32string_view::npos;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  // For "中a", this gives 2 + 1 = 3.
  for (std::size_t i = 0, len = 0; i < text.size(); i += len) width += Wide(CodePoint(text, i, len)) ? 2 : 1;
  return width;
}

std::string CutToWidth(std::string_view text, std::size_t width) {
  std::size_t used = 0;
  for (std::size_t i = 0, len = 0; i < text.size(); i += len) {
    used += Wide(CodePoint(text, i, len)) ? 2 : 1;
    // Stops before the character that would overflow, so a wide character never straddles the
    // limit: "a中中" at width 3 gives "a中". Width 0 gives "".
    if (used > width) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
  // Pieces that stay together: a word, or one Chinese character with the
  // closing marks after it.
  struct Piece {
    std::string text;
    std::size_t width = 0;
    bool blankBefore = false;
  };
  std::vector<Piece> pieces;
  // blank records a space since the last piece, which becomes a joining blank; inWord means the
  // last piece is a narrow word still growing.
  bool blank = false, inWord = false;
  for (std::size_t i = 0, len = 0; i < text.size(); i += len) {
    const char32_t c = CodePoint(text, i, len);
    const std::string_view bytes = text.substr(i, len);
    // Only the plain space breaks; tabs and newlines join words. Runs of spaces collapse to one.
    if (c == ' ') {
      blank = true;
      inWord = false;
    } else if (Wide(c) && !(Closing(c) && !pieces.empty() && !blank)) {
      pieces.push_back({std::string(bytes), 2, blank});
      blank = inWord = false;
    } else if (inWord || (Closing(c) && !pieces.empty() && !blank)) {
      pieces.back().text += bytes;
      pieces.back().width += Wide(c) ? 2 : 1;
      inWord = !Wide(c);
    } else {
      pieces.push_back({std::string(bytes), 1, blank});
      blank = false;
      inWord = true;
    }
  }
  std::vector<std::string> lines;
  std::string line;
  std::size_t used = 0;
  for (const Piece& p : pieces) {
    // Width 5, "ab cd ef": "ab" uses 2, "cd" gives 2 + 1 + 2 = 5 and fits, "ef" would need 8, so
    // the lines are "ab cd" and "ef".
    const std::size_t gap = used > 0 && p.blankBefore ? 1 : 0;
    // Only a non-empty line is flushed, so an over-wide piece lands on a fresh line whole.
    if (used > 0 && used + gap + p.width > width) {
      lines.push_back(line);
      line.clear();
      used = 0;
    }
    if (used > 0 && p.blankBefore) {
      line += ' ';
      ++used;
    }
    line += p.text;
    used += p.width;
  }
  // Empty or all-blank text still yields one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::string PadToWidth(const std::string& text, std::size_t width) {
  const std::size_t n = DisplayWidth(text);
  // Text already at or over width comes back unchanged, never cut.
  return n >= width ? text : text + std::string(width - n, ' ');
}

std::string FormatTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; a column is as wide as its widest cell in any row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c)
      line += c + 1 < row.size() ? PadToWidth(row[c], widths[c]) + "  " : row[c];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace tq940
