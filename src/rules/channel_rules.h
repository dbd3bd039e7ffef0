// What the channel table shows, said without a widget: the header texts,
// each row's cell texts and which cells may be edited, and the list of
// frequency ranges. The channel page, printing and tq940-cli use these.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"
#include "lang/message_service.h"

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

// The list index a two-value column (5..13) of channel n shows: its bit.
int TwoValueIndex(const CCadrelDoc& doc, int n, int column);

// Row n (1..128): texts and editable states. An empty channel shows empty
// cells and only its receive frequency can be edited; the transmit tone of
// a receive-only channel is empty and read-only.
ChannelRow ChannelRowOf(const CCadrelDoc& doc, int n, const ChannelTexts& texts);

// The names of the frequency ranges, [ModelInfo] "Freq0".."Freq9", up to
// the first missing or empty one.
std::vector<std::string> FrequencyRangeNames(const AppSettings& settings);
// The name of range `index` among `names`, else the index as a number.
std::string RangeName(const std::vector<std::string>& names, int index);

// The bits of a channel record that grid column 1..13 shows, at their
// offsets within the record (the frequency-mode record uses the same). The
// receive frequency also covers the offset and shift direction that keep
// the transmit frequency where it is when the receive frequency changes.
// Column 14, the name, lies outside the record: none.
std::vector<Field> ColumnBits(int column);
// Bytes offset .. offset + count - 1 as whole-byte fields.
std::vector<Field> WholeBytes(int offset, int count);

// --- what a finished cell edit stores --------------------------------------
// Each commit writes into the image at once and marks the document modified
// when it changed something. A caller shows the result with ChannelRowOf.

// What the frequency cells let the user type: digits always, a point while
// `text` holds none, up to kFrequencyCellChars characters in all.
inline constexpr int kFrequencyCellChars = 9;
bool FrequencyCellAccepts(char c, std::string_view text);

// Column 1 (receive) or 3 (transmit) of channel n, with the typed text.
// Out-of-band texts become the nearest band limit (text that is no number
// counts as 0, so the lower one), receive frequencies are rounded to the
// channel steps, and the transmit frequency is kept as shift direction and
// offset. Emptying the receive frequency deletes the channel (tones off,
// options back to their defaults, name empty); giving an empty channel a
// receive frequency creates a simplex channel; emptying the transmit
// frequency makes the channel receive-only with its transmit tone off.
void CommitFrequency(CCadrelDoc& doc, int n, int column, std::string_view typed);

// Column 5..13 of channel n: list index 1 stores bit value 1, any other 0.
void CommitTwoValue(CCadrelDoc& doc, int n, int column, int index);

// Column 2 (receive tone) or 4 (transmit tone) of channel n, a tone list
// index. The document is marked modified even when the tone stays; an index
// outside the list (no entry chosen) stores nothing.
void CommitTone(CCadrelDoc& doc, int n, int column, int index);

// The name of channel n as the radio stores it (five characters of its
// code); only a name that encodes differently is stored.
void CommitName(CCadrelDoc& doc, int n, std::string_view text);

// Choosing frequency range `index`. Another range than the current one
// asks "IDS_CONFIRM_FREQ"; on OK the document is cleared to the defaults of
// the new range (all channels, names, settings and FM presets are lost) and
// marked modified. Returns true when the range changed (the views must then
// be updated); false for the same range or when the user cancelled.
bool ChangeFrequencyRange(CCadrelDoc& doc, int index, MessageService& messages);

}  // namespace tq940
