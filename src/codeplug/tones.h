// The tone list the editors choose from: index 0 is off, 1..50 the CTCSS
// tones, 51..154 the normal DCS codes, 155..258 the inverted DCS codes.
// A channel stores the index for 0..154; an inverted code is stored as
// index - 104 with its inverted bit set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq940 {

inline constexpr int kToneCount = 259;
inline constexpr int kCtcssCount = 50;
inline constexpr int kDcsCount = 104;
inline constexpr int kFirstDcsNormal = 1 + kCtcssCount;              // 51
inline constexpr int kFirstDcsInverted = kFirstDcsNormal + kDcsCount;  // 155

// The name of a tone list entry 1..258 ("67.0", "D023N", "D754I"); index 0
// and anything outside the list give `offText`.
std::string ToneName(int index, std::string_view offText);
// All 259 entries in index order, `offText` first.
std::vector<std::string> ToneList(std::string_view offText);

// The index 1..258 of the entry named exactly `name` ("88.5", "D023N",
// "D754I"); -1 when no entry has that name.
int ToneIndexOf(std::string_view name);

struct StoredTone {
  std::uint8_t code;
  bool inverted;
};
// List index from the stored code and the inverted bit of its direction.
int ToneIndexFromStored(std::uint8_t code, bool inverted);
StoredTone StoredFromToneIndex(int index);

}  // namespace tq940
