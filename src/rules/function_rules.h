// The function page's rules, said without a widget: the fixed lists, the
// priority channel list, the frequency-mode record's frequencies, and the
// settings as label/value texts for tq940-cli and printing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"

namespace tq940 {

// "0".."9" (squelch level).
std::vector<std::string> SquelchEntries();
// offText, then "1".."last" (time limit 7, auto power off 15, VOX level 9).
std::vector<std::string> OffThenNumbers(const std::string& offText, int last);
// "1".."4" (VOX delay: index i is i + 1 seconds).
std::vector<std::string> VoxDelayEntries();
// "0.5", "1.0" .. "9.5" (scan delay: index i is (i + 1) * 0.5 s).
std::vector<std::string> ScanDelayEntries();

// The used channels as decimal texts, and the entry shown as selected: the
// first whose text begins with the stored priority channel's number, -1 if none.
struct PriorityChannels {
  std::vector<std::string> entries;
  int selected = -1;
};
PriorityChannels PriorityChannelList(const CCadrelDoc& doc);

// Rounds v (10 Hz units) to the frequency-mode record's step: steps 1 and 3
// keep a 6.25 kHz point within the same kHz, everything else goes to the
// nearest 5 kHz point (half-way goes down).
std::int32_t StepRound(std::int32_t v, int step);

// The frequency-mode record's transmit frequency as its edit shows it.
std::string Record0TransmitText(const CCadrelDoc& doc);

// Stores the receive and transmit edits of the frequency-mode record: both
// are clamped to the band, rounded to the step, and the transmit frequency
// becomes a shift direction and offset. An empty receive text counts as
// below the band; an empty transmit text makes the record receive-only.
// Marks the document modified.
void StoreRecord0Frequencies(CCadrelDoc& doc, std::string_view rxText, std::string_view txText);

struct SettingLine {
  std::string label;
  std::string value;
  // The image bits the value is read from (fields of the frequency-mode
  // record at their image offsets); the record's frequencies as ColumnBits
  // gives them for the grid's columns 1 and 3.
  std::vector<Field> bits;
  bool frequencyMode = false;  // a field of the frequency-mode record
};
enum class SettingTexts {
  Page,    // what the page shows: the visible controls, the priority
           // channel as its list entry
  Stored,  // what the image holds: also the hidden backlight and FM radio
           // mode, the priority channel as its stored number ("" for 0)
};
// The settings of the function page in page order, with the texts the page
// shows (check boxes as "IDS_YES" / "IDS_NO").
std::vector<SettingLine> FunctionSettingLines(const CCadrelDoc& doc, const Language& lang,
                                              SettingTexts texts = SettingTexts::Page);

}  // namespace tq940
