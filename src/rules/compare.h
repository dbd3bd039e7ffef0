// Two documents compared as the user reads them: the frequency range by its
// name, channels as the grid shows their cells, the function page's settings
// as label and value, the FM radio presets as "87M5" / "OFF" and the power
// calibration values, all in the current language.
//
//   Frequency range: 136-174 MHz → 400-470 MHz
//   Channel 5: RX frequency 145.50000 → 146.00000
//   Channel 9: added (146.52000 RPT1)
//   Frequency mode (VFO): Step 5.00 kHz → 12.50 kHz
//   Squelch level: 4 → 6
//   FM preset 3: 87M5 → OFF
//   Other bytes: 3 differ (first at 0x0FE3)
//
// The fields the program recomputes before every save and transfer (used-
// channel bitmap, first used channel, first FM preset, the FM frequency's
// copy, model identification, the two bits always cleared) are never a
// difference. Nothing else is hidden: bits that differ but show in no line
// (bytes no field covers, a stored value that reads as the same clamped
// value, what an empty channel still holds) are counted in one last line.
// The file header is not part of the radio's memory and is not compared.
#pragma once

#include <string>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"

namespace tq940 {

enum class DifferenceKind {
  Range,           // the frequency range
  ChannelAdded,    // empty in the first document, used in the second
  ChannelRemoved,  // used in the first, empty in the second
  ChannelCell,     // one cell of a channel used in both
  Setting,         // a setting of the function page (frequency-mode record included)
  FmPreset,        // one of the 32 FM radio presets
  FmCurrent,       // the current FM radio frequency
  Calibration,     // a power calibration value of the test mode
  OtherBytes,      // everything that differs and shows in no other line
};

// One line of the comparison, in its parts, so that a dialog can show them in
// columns; FormatDifference makes the line.
struct Difference {
  DifferenceKind kind = DifferenceKind::Setting;
  // The channel (1..128), the FM preset (1..32), the calibration row (0..5),
  // or the number of other bytes that differ.
  int number = 0;
  int column = 0;  // ChannelCell: the grid column, 1..14
  int offset = 0;  // OtherBytes: the image offset of the first of them
  // What changed: "Channel 5", "Frequency mode (VFO)", "Squelch level",
  // "FM preset 3", "Power calibration", "Frequency range"; for OtherBytes
  // the whole line.
  std::string subject;
  // The part of the subject, when it has parts: the column of a channel
  // cell, the label of a frequency-mode setting, the row of a calibration
  // value. Empty otherwise.
  std::string field;
  // The texts in the first and second document; an empty text is an empty
  // cell. An added channel has only `after`, a removed one only `before`:
  // its receive frequency and name.
  std::string before;
  std::string after;
  friend bool operator==(const Difference&, const Difference&) = default;
};

// The differences from `first` to `second`, in this order: the frequency
// range, the channels 1..128, the function page's settings in page order,
// the FM radio presets and the current FM frequency, the calibration values,
// the other bytes. Empty when the images are equal but for derived fields.
std::vector<Difference> CompareDocuments(const CCadrelDoc& first, const CCadrelDoc& second, const Language& lang);

// One line without its line break, for example
// "Channel 5: RX frequency 145.50000 → 146.00000". An empty value shows as
// "IDS_COMPARE_EMPTY"; the arrow is the same in every language.
std::string FormatDifference(const Difference& difference, const Language& lang);

// Every line, each ended by a line break; "IDS_COMPARE_NODIFF" (with a line
// break) when there are none. What the dialog copies and tq940-cli prints.
std::string DifferencesText(const std::vector<Difference>& differences, const Language& lang);

}  // namespace tq940
