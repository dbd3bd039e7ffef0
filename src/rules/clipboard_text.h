// Channels on the clipboard, twice: as the grid's cell texts separated by
// tabs (what a spreadsheet takes and gives back), and as the exact bytes
// of each channel's record and name (between two windows of this program).
//
//   text   one line per channel, columns 1..14 of the grid (receive
//          frequency .. name) separated by tabs, no header line; an empty
//          channel is a line of empty cells
//   exact  "TQ940CH1", a count byte, then 21 bytes a channel (the record,
//          then the name)
//
// Pasting writes from a first channel down, each row as if typed into its
// cells: the same character filters, band clamp and step rounding as the
// grid, tone names, and the two-value texts of any of the given languages.
// Cells that cannot be taken are reported and skipped; the rest is pasted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/document.h"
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
  std::vector<int> channels;  // the channels written
  std::vector<PasteProblem> problems;
};

// Rows of text from `first` down. `languages` are the texts of every
// language file (the off, on, low, high ... entries), so that a list
// copied in one language pastes in another.
PasteResult PasteRowsText(CCadrelDoc& doc, int first, std::string_view text,
                          const std::vector<ChannelTexts>& languages);
// Exact slots from `first` down.
PasteResult PasteRowsExact(CCadrelDoc& doc, int first, const std::vector<ChannelSlot>& slots);

}  // namespace tq940
