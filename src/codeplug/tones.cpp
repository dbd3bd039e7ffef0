/*
 * Names the 259 entries of the tone list and converts between list indexes, names and the bytes a
 * channel stores. Every conversion rests on the two tables here: ToneName indexes them,
 * ToneIndexOf searches them, and the stored-code functions shift only the inverted DCS range by
 * kDcsCount.
 */
#include "codeplug/tones.h"

#include <array>
#include <cstdio>

namespace tq940 {
namespace {

// CTCSS tones in tenths of a hertz, list entries 1..50.
constexpr std::array<int, kCtcssCount> kCtcss = {
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148,
    1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799,
    1835, 1862, 1899, 1928, 1966, 1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// DCS codes as octal digits, the same order for the normal and inverted lists.
constexpr std::array<int, kDcsCount> kDcs = {
    023, 025, 026, 031, 032, 036, 043, 047, 051, 053, 054, 065, 071, 072, 073, 074, 0114, 0115,
    0116, 0122, 0125, 0131, 0132, 0134, 0143, 0145, 0152, 0155, 0156, 0162, 0165, 0172, 0174, 0205,
    0212, 0223, 0225, 0226, 0243, 0244, 0245, 0246, 0251, 0252, 0255, 0261, 0263, 0265, 0266, 0271,
    0274, 0306, 0311, 0315, 0325, 0331, 0332, 0343, 0346, 0351, 0356, 0364, 0365, 0371, 0411, 0412,
    0413, 0423, 0431, 0432, 0445, 0446, 0452, 0454, 0455, 0462, 0464, 0465, 0466, 0503, 0506, 0516,
    0523, 0526, 0532, 0546, 0565, 0606, 0612, 0624, 0627, 0631, 0632, 0654, 0662, 0664, 0703, 0712,
    0723, 0731, 0732, 0734, 0743, 0754};

}  // namespace

std::string ToneName(int index, std::string_view offText) {
  char buf[16];
  if (index >= 1 && index < kFirstDcsNormal) {
    int t = kCtcss[static_cast<std::size_t>(index - 1)];
    std::snprintf(buf, sizeof buf, "%d.%d", t / 10, t % 10);
  } else if (index >= kFirstDcsNormal && index < kToneCount) {
    bool inverted = index >= kFirstDcsInverted;
    int code = kDcs[static_cast<std::size_t>(index - (inverted ? kFirstDcsInverted : kFirstDcsNormal))];
    // The table entries are octal literals, so %03o prints their octal digits: 023 gives "D023N",
    // and index 155 reuses entry 0 to give "D023I".
    std::snprintf(buf, sizeof buf, "D%03o%c", static_cast<unsigned>(code), inverted ? 'I' : 'N');
  } else {
    return std::string(offText);
  }
  return buf;
}

std::vector<std::string> ToneList(std::string_view offText) {
  std::vector<std::string> list;
  list.reserve(kToneCount);
  for (int i = 0; i < kToneCount; ++i) list.push_back(ToneName(i, offText));
  return list;
}

int ToneIndexOf(std::string_view name) {
  auto digit = [](char c, int base) { return c >= '0' && c < '0' + base ? c - '0' : -1; };
  // A DCS name is exactly five characters long. Its three middle characters are read as octal
  // digits and the result is looked up in the table.
  if (name.size() == 5 && name[0] == 'D' && (name[4] == 'N' || name[4] == 'I')) {
    int code = 0;
    for (std::size_t i = 1; i < 4; ++i) {
      const int d = digit(name[i], 8);
      if (d < 0) return -1;
      code = code * 8 + d;
    }
    for (std::size_t i = 0; i < kDcs.size(); ++i)
      if (kDcs[i] == code) return (name[4] == 'I' ? kFirstDcsInverted : kFirstDcsNormal) + static_cast<int>(i);
    return -1;
  }
  // CTCSS: whole hertz without leading zeros, a point, one decimal.
  const std::size_t point = name.find('.');
  // A name needs one to three whole digits with no leading zero and exactly one decimal, so
  // "088.5" and "88.50" both give -1.
  if (point == std::string_view::npos || point == 0 || point > 3 || point + 2 != name.size() || name[0] == '0')
    return -1;
  int tenths = 0;
  for (char c : name) {
    if (c == '.') continue;
    const int d = digit(c, 10);
    if (d < 0) return -1;
    tenths = tenths * 10 + d;
  }
  for (std::size_t i = 0; i < kCtcss.size(); ++i)
    if (kCtcss[i] == tenths) return 1 + static_cast<int>(i);
  return -1;
}

int ToneIndexFromStored(std::uint8_t code, bool inverted) {
  // Codes 51..154 with the bit set move to the inverted range, so 51 becomes 155. The bit is
  // ignored for other codes, and codes above 155 give 0.
  if (code >= kFirstDcsNormal && code < kFirstDcsInverted && inverted) return code + kDcsCount;
  if (code <= kFirstDcsInverted) return code;
  return 0;
}

StoredTone StoredFromToneIndex(int index) {
  // Index 258 is stored as code 154 with the bit set; indexes below 155 are stored unchanged.
  if (index >= kFirstDcsInverted) return {static_cast<std::uint8_t>(index - kDcsCount), true};
  return {static_cast<std::uint8_t>(index), false};
}

}  // namespace tq940
