// Channels on the clipboard, twice: as the grid's cell texts separated by
// tabs (what a spreadsheet takes and gives back), and as the exact bytes
// of each channel's record and name (between two windows of this program).
//
//   text   one line per channel, ending in LF: columns 1..14 of the grid
//          (receive frequency .. name) separated by tabs, no header line;
//          an empty channel is a line of empty cells
//   exact  "TQ940CH1", a count byte, then 21 bytes a channel (the record,
//          then the name)
//
// Pasting writes from a first channel down, each row as if typed into its
// cells: the same character filters, band clamp and step rounding as the
// grid, tone names, and the two-value texts of any of the given languages.
// Cells that cannot be taken are reported and skipped; the rest is pasted.
//
// A cell is taken when its editor could hold it:
//   1, 3    digits with at most one point (blanks around it dropped), cut
//           to the cell's nine characters; empty deletes the channel (1)
//           or makes it receive-only (3)
//   2, 4    a tone name ("67.0", "d023n"; a CTCSS tone also as its number,
//           "67") or the "off" text of any language
//   5..13   one of the column's two texts in any language, either case
//   14      characters a name can hold, the first five of them; empty
//           clears the name
// An empty tone or two-value cell, and a cell a short row does not reach,
// leave the channel's value as it is. Cells after column 1 of a row that
// leaves the channel empty, and the transmit tone of a receive-only
// channel, cannot be set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/document.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "lang/status.h"
#include "rules/channel_rules.h"

namespace tq940 {

// The MIME type of the exact form.
inline constexpr char kChannelsMimeType[] = "application/x-tq940-channels";

std::string ChannelRowsText(const CCadrelDoc& doc, const std::vector<int>& channels, const ChannelTexts& texts);
std::string ChannelRowsBytes(const CCadrelDoc& doc, const std::vector<int>& channels);
// The slots of the exact form; none when the bytes are not such a form.
std::optional<std::vector<ChannelSlot>> ParseChannelRowsBytes(std::string_view bytes);

// The rows and cells of a text: lines split at LF (a CR before it dropped),
// cells at tabs; a last empty line does not count. A row of 15 cells whose
// first cell is a channel number (what a copy with the number column gives)
// loses that cell.
std::vector<std::vector<std::string>> SplitRowsText(std::string_view text);

struct PasteProblem {
  int channel = 0;        // the channel the row went to
  int column = 0;         // the grid column, 1..14
  std::string text;       // the cell's text as pasted
  std::string reasonKey;  // [String] key of why it was not taken
};

struct PasteResult {
  // "IDS_ERROR_PASTEFULL" (with the last channel the rows would need as
  // detail) when they would go past channel 128; nothing is pasted then.
  Status status;
  std::vector<int> channels;  // the channels the rows went to, in order
  std::vector<PasteProblem> problems;
};

// Rows of text from `first` down. `languages` are the texts of every
// language file (the off, on, low, high ... entries), so that a list
// copied in one language pastes in another. The problems come in the
// order of the grid (channel, then column); an empty text pastes nothing.
PasteResult PasteRowsText(CCadrelDoc& doc, int first, std::string_view text,
                          const std::vector<ChannelTexts>& languages);
// Exact slots from `first` down.
PasteResult PasteRowsExact(CCadrelDoc& doc, int first, const std::vector<ChannelSlot>& slots);

// The texts of the current language file first, then those of every other
// ".lang" file beside the program: the `languages` of PasteRowsText.
std::vector<ChannelTexts> ChannelTextsOfEveryLanguage(const AppSettings& settings);

// What the user is told about the cells a paste did not take: the
// "IDS_PASTE_SKIPPED" heading, then one line per cell ("Channel 5, RX
// tone, "xyz": not a tone of this radio"), at most `maxLines` of them and
// a last line with the number of the others. Empty without problems.
std::string PasteProblemsText(const std::vector<PasteProblem>& problems, const Language& lang,
                              std::size_t maxLines = 20);

}  // namespace tq940
