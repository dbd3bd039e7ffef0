/*
 * Converts the DTMF code fields between their stored byte codes and the text the function page
 * shows. The message field goes through the channel-name coding, so message text holds the same
 * characters a name can.
 */
#include "rules/codes.h"

#include "codeplug/names.h"

namespace tq940 {

std::string DecodeDtmf(const DtmfBytes& bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    // Byte values 0..9 become digits and 10..13 the letters A..D. The first other byte, such as
    // the 0xFF fill, ends the text, so {1, 2, 10, 0xFF, ...} reads "12A".
    if (b <= 9) text += static_cast<char>('0' + b);
    else if (b <= 13) text += static_cast<char>('A' + b - 10);
    else break;
  }
  return text;
}

DtmfBytes EncodeDtmf(std::string_view text) {
  DtmfBytes out;
  out.fill(0xFF);
  for (std::size_t i = 0; i < out.size() && i < text.size(); ++i) {
    char c = text[i];
    int code = (c >= '0' && c <= '9') ? c - '0'
               : (c >= 'A' && c <= 'D') ? c - 'A' + 10
               : (c >= 'a' && c <= 'd') ? c - 'a' + 10
                                        : -1;
    if (code < 0) break;
    out[i] = static_cast<std::uint8_t>(code);
  }
  return out;
}

bool IsDtmfKey(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd') || c == '*' || c == '#';
}

std::string DecodeMessage(const MessageBytes& bytes) { return DecodeName(bytes); }

MessageBytes EncodeMessage(std::string_view text) { return EncodeName(text); }

bool IsMessageKey(char c) { return IsNameChar(c); }

}  // namespace tq940
