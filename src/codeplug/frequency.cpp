/*
 * Converts between MHz texts, integer values in 10 Hz units and the radio's four packed-decimal
 * bytes. ShiftPoint moves the decimal point so that LeadingInteger reads the 10 Hz value directly.
 * StoreFrequency takes its digits from the same shifted text, and FormatFrequency goes the other
 * way by printing each byte's two hex digits. The transmit helpers build on these: one turns
 * receive and offset bytes into the shown transmit text, the other turns two texts back into a
 * direction and an offset.
 */
#include "codeplug/frequency.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "lang/ascii_case.h"

namespace tq940 {
namespace {

// The leading decimal integer of a text: blanks, one sign, digits; 0 when
// there are no digits. Saturates instead of overflowing.
std::int32_t LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // Past INT_MAX the value is held at INT_MAX + 1, so further digits cannot overflow the long
    // long. With a minus sign this becomes exactly INT_MIN; with no minus sign it is cut to
    // INT_MAX below.
    if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<std::int32_t>(n);
}

// Moves the decimal point five places to the right, so that the text reads
// as the value in 10 Hz units followed by any surplus decimals.
std::string ShiftPoint(std::string_view text) {
  std::string s(text);
  std::size_t p = s.find('.');
  if (p == std::string::npos) {
    s += ".00000";
    p = s.find('.');
  } else {
    s += "00000";
  }
  // Trace "145.125": appending gives "145.12500000", inserting at p + 6 gives "145.12500.000", and
  // erasing the first point leaves "14512500.000", which reads as 14512500. "145" becomes
  // "14500000.".
  s.insert(p + 6, 1, '.');
  s.erase(p, 1);
  return s;
}

}  // namespace

std::int32_t ParseFrequency(std::string_view text) { return LeadingInteger(ShiftPoint(text)); }

std::string FormatAmount(std::int32_t value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03d.%05d", value / 100000, value % 100000);
  return buf;
}

std::string FormatFrequency(const FreqBytes& b) {
  if (b[3] > 0x99) return {};
  char buf[32];
  // Each byte's hex digits are its decimal digits: 00 25 51 14 prints "14", "5", ".", "1", "25",
  // "00", which is "145.12500". A top byte below 0x10 prints a single digit, as in "66.12500".
  std::snprintf(buf, sizeof buf, "%x%x.%x%02x%02x", b[3], b[2] >> 4, b[2] & 0x0F, b[1], b[0]);
  return buf;
}

FreqBytes StoreFrequency(std::string_view text, bool round) {
  if (text.empty()) return kEmptyFrequency;
  std::string s = ShiftPoint(text);
  if (round) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08dL", RoundToChannelStep(LeadingInteger(s)));
    s = buf;
  }
  s.resize(std::max<std::size_t>(s.size(), 8), '0');
  auto nib = [&](int i) { return static_cast<std::uint8_t>(s[static_cast<std::size_t>(i)] & 0x0F); };
  return {static_cast<std::uint8_t>(nib(6) << 4 | nib(7)), static_cast<std::uint8_t>(nib(4) << 4 | nib(5)),
          static_cast<std::uint8_t>(nib(2) << 4 | nib(3)), static_cast<std::uint8_t>(nib(0) << 4 | nib(1))};
}

std::int32_t RoundToChannelStep(std::int32_t v) {
  // Work in 64 bits: v + 75 must not overflow for a saturated input.
  long long d = ((static_cast<long long>(v) + 75) / 625) * 625;
  // 625 units is the 6.25 kHz step and 100 units is one kHz. Trace 14500300: the 6.25 kHz result
  // is 14500000, whose kHz (145000) differs from 145003, so f = 14500000, r = 300 > 250, and the
  // result is 14500500.
  if (d / 100 == v / 100) return static_cast<std::int32_t>(d);
  std::int32_t f = (v / 500) * 500;
  std::int32_t r = v - f;
  return r > 250 ? f + 500 : f;
}

int CheckBand(std::string_view text, std::int32_t lower, std::int32_t upper) {
  if (text.empty()) return 0;
  std::int32_t v = ParseFrequency(text);
  if (v > upper) return 1;
  if (v < lower) return -1;
  return 0;
}

std::string BandLimitText(int sign, std::int32_t lower, std::int32_t upper) {
  return FormatAmount(sign <= 0 ? lower : upper);
}

std::string TransmitFrequencyText(const FreqBytes& rxBytes, const FreqBytes& offsetBytes, int direction) {
  std::string rxText = FormatFrequency(rxBytes);
  std::string offText = FormatFrequency(offsetBytes);
  if (EqualsIgnoringCase(rxText, offText)) return {};
  auto withoutPoint = [](std::string t) {
    std::size_t p = t.find('.');
    if (p != std::string::npos) t.erase(p, 1);
    return LeadingInteger(t);
  };
  std::int32_t rx = withoutPoint(rxText);
  std::int32_t off = withoutPoint(offText);
  if (direction == 1) return FormatAmount(rx - off);
  if (direction == 2) return FormatAmount(rx + off);
  return rxText;
}

TransmitSplit SplitTransmitFrequency(std::string_view rxText, std::string_view txText) {
  if (rxText.empty() && txText.empty()) return {0, ""};
  std::int32_t rx = ParseFrequency(rxText);
  std::int32_t tx = ParseFrequency(txText);
  if (tx < rx) return {1, FormatAmount(rx - tx)};
  if (rx < tx) return {2, FormatAmount(tx - rx)};
  return {0, "000.00000"};
}

}  // namespace tq940
