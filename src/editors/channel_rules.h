// What the channel table shows, said without a widget: the header texts,
// each row's cell texts and which cells may be edited, and the list of
// frequency ranges. The channel page, printing and tq940-cli use these.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"

namespace tq940 {

inline constexpr int kChannelColumns = 15;  // column 0 is the channel number

// The texts of the two-value columns and of tone "off", fetched once per fill.
struct ChannelTexts {
  std::string off, on, low, high, narrow, wide, tx, txStop;
  static ChannelTexts From(const Language& lang);
};

struct ChannelRow {
  std::array<std::string, kChannelColumns> texts;
  std::array<bool, kChannelColumns> editable{};  // column 0 is never editable
};

// Header texts of [ChText]; a missing title repeats the one before it.
std::array<std::string, kChannelColumns> ChannelColumnTitles(const Language& lang);

// The two texts a two-value column (5..13) offers, for bit values 0 and 1.
std::array<std::string, 2> TwoValueTexts(const ChannelTexts& texts, int column);

// Row n (1..128): texts and editable states. An empty channel shows empty
// cells and only its receive frequency can be edited; the transmit tone of
// a receive-only channel is empty and read-only.
ChannelRow ChannelRowOf(const CCadrelDoc& doc, int n, const ChannelTexts& texts);

// The names of the frequency ranges, [ModelInfo] "Freq0".."Freq9", up to
// the first missing or empty one.
std::vector<std::string> FrequencyRangeNames(const AppSettings& settings);

}  // namespace tq940
