// Frequencies: values in 10 Hz units (145.12500 MHz is 14512500), texts in
// MHz with five decimals, and the radio's four packed-decimal bytes, least
// significant digit pair first (145.12500 is stored 00 25 51 14). A stored
// frequency whose top byte is above 0x99 is empty; empty is written FF FF FF FF.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq940 {

using FreqBytes = std::array<std::uint8_t, 4>;
inline constexpr FreqBytes kEmptyFrequency{0xFF, 0xFF, 0xFF, 0xFF};

// The integer part and the first five decimals of a MHz text, in 10 Hz
// units; missing decimals count as zero, further ones are ignored.
std::int32_t ParseFrequency(std::string_view text);
// "%03d.%05d": 14512500 -> "145.12500", 0 -> "000.00000".
std::string FormatAmount(std::int32_t value);
// The display text of stored bytes ("145.12500", "66.12500"), "" when empty.
std::string FormatFrequency(const FreqBytes& bytes);
// Stored bytes of a text; with `round`, rounded to the channel steps.
// An empty text gives FF FF FF FF.
FreqBytes StoreFrequency(std::string_view text, bool round);
// The 6.25 kHz step when it agrees to the kHz, else the nearest 5 kHz step.
std::int32_t RoundToChannelStep(std::int32_t value);

// -1 below `lower`, +1 above `upper`, 0 inside (limits inclusive) or empty.
int CheckBand(std::string_view text, std::int32_t lower, std::int32_t upper);
// FormatAmount of the lower limit for sign <= 0, of the upper one otherwise.
std::string BandLimitText(int sign, std::int32_t lower, std::int32_t upper);

// The transmit frequency shown for receive bytes, offset bytes and shift
// direction (1 minus, 2 plus, else simplex); empty when offset == receive.
std::string TransmitFrequencyText(const FreqBytes& rx, const FreqBytes& offset, int direction);

struct TransmitSplit {
  int direction;       // 0 simplex, 1 minus, 2 plus
  std::string offset;  // "%03d.%05d" text, or "" when both texts were empty
};
// Direction and offset that give the transmit text from the receive text.
TransmitSplit SplitTransmitFrequency(std::string_view rxText, std::string_view txText);

}  // namespace tq940
