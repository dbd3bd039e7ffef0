/*
 * Maps text to and from the radio's name code and formats FM preset values. NameCode is the single
 * table used for encoding. DecodeName inverts it byte by byte, and IsNameChar and FilterNameText
 * use it to decide what a name cell may hold.
 */
#include "codeplug/names.h"

#include <cstdio>

namespace tq940 {
namespace {

// The radio's code of a character, or -1 when the radio cannot show it.
int NameCode(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // 'A' (0x41) minus 0x35 gives 0x0C. Lower case subtracts 0x55, so 'a' gets the same code as 'A'.
  if (c >= 'A' && c <= 'Z') return c - 0x35;
  if (c >= 'a' && c <= 'z') return c - 0x55;
  switch (c) {
    case '-': return 0x0A;
    case ' ': return 0x0B;
    case '_': return 0x26;
    case '+': return 0x27;
    case '*': return 0x28;
    default: return -1;
  }
}

}  // namespace

std::string DecodeName(const NameBytes& bytes) {
  static constexpr char kSymbols[] = {'-', ' '};
  std::string text;
  for (std::uint8_t b : bytes) {
    if (b <= 0x09) text += static_cast<char>('0' + b);
    else if (b <= 0x0B) text += kSymbols[b - 0x0A];
    else if (b <= 0x25) text += static_cast<char>(b + 0x35);
    else if (b == 0x26) text += '_';
    else if (b == 0x27) text += '+';
    else if (b == 0x28) text += '*';
    else break;
  }
  return text;
}

NameBytes EncodeName(std::string_view text) {
  NameBytes bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (std::size_t i = 0; i < bytes.size() && i < text.size(); ++i) {
    int code = NameCode(text[i]);
    // Encoding stops at the first character the radio cannot show, whereas FilterNameText skips
    // such characters and keeps going.
    if (code < 0) break;
    bytes[i] = static_cast<std::uint8_t>(code);
  }
  return bytes;
}

bool IsNameChar(char c) { return NameCode(c) >= 0; }

std::string FilterNameText(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (kept.size() == kNameLength) break;
    if (IsNameChar(c)) kept += c;
  }
  return kept;
}

std::string FormatFm(int value) {
  if (value < 0 || value >= kFmEmpty) return {};
  char buf[16];
  // 115 gives 875 tenths of a MHz, printed as "87M5".
  std::snprintf(buf, sizeof buf, "%dM%d", (760 + value) / 10, (760 + value) % 10);
  return buf;
}

std::string FmPresetText(int value) { return value >= kFmEmpty ? kFmOffText : FormatFm(value); }

}  // namespace tq940
