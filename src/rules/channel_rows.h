// Channels as rows: deleting, inserting, moving and sorting whole channels
// (a channel's 16-byte record and its 5-byte name travel together), and
// applying one list value to several channels. Each operation changes the
// document in place; the caller runs it as one step of the history.
//
// The stored priority channel (0x0D0D) is a channel number. When the
// channel it names moves, it follows; when that channel is deleted it is
// left as it is, as when a channel is emptied in its cell.
#pragma once

#include <string_view>
#include <vector>

#include "codeplug/document.h"
#include "lang/status.h"
#include "rules/history.h"

namespace tq940 {

// Empties the channels as emptying their receive cell does: frequencies
// and offset empty, options reset (ResetChannelOptions; byte 13 keeps its
// bits), name empty.
void DeleteChannels(CCadrelDoc& doc, const std::vector<int>& channels);

// Shifts channels at..127 down by one and leaves an empty channel (a fresh
// record, empty name) at `at`. Refused when channel 128 is in use: the
// status carries "IDS_ERROR_INSERTFULL" with "128" as detail, and nothing
// changes.
Status InsertEmptyChannel(CCadrelDoc& doc, int at);

// Whether the selected channels can move one row up (delta -1) or down
// (+1): false when none is selected or the block touches the first or last
// row in that direction.
bool CanMoveChannels(const std::vector<int>& selected, int delta);
// Moves each maximal run of selected channels one row up or down; the
// channel it passes takes the run's place at the other end. Returns the
// selection's new channel numbers (unchanged when it cannot move).
std::vector<int> MoveChannels(CCadrelDoc& doc, const std::vector<int>& selected, int delta);

// Orders the selected channels by receive frequency (lowest first; equal
// frequencies keep their order) within the rows they occupy, empty channels
// last. With no selection every row 1..128 takes part: the used channels
// first, in order of frequency, then the empty ones.
void SortChannels(CCadrelDoc& doc, const std::vector<int>& selected);

// The list columns of the channel grid (2 and 4: tone list index; 5..13:
// two-value index 0 or 1) whose value can be applied to several rows.
bool IsListColumn(int column);
// Stores the list value in `column` of every channel that shows the cell
// as editable (empty channels and the transmit tone of a receive-only
// channel are skipped). Returns the channels changed.
std::vector<int> ApplyToChannels(CCadrelDoc& doc, const std::vector<int>& channels, int column, int index);

// Where each row's channel went: after[n] is the new number of the channel
// that was at n (1..128; entry 0 unused), or 0 when it left the list. The
// priority channel follows its channel; one outside 1..128 (0: none) or
// mapped to 0 stays as it is. Used by the operations above.
using RowMap = std::vector<int>;
void FollowPriorityChannel(CCadrelDoc& doc, const RowMap& after);

// --- step names ---------------------------------------------------------------
// "Channel 5 RX frequency": a cell of the channel grid, column 1..14.
StepName CellStepName(int channel, int column);
// A row operation whose key has a "_ONE" twin (paste, cut, delete, move
// up, move down, import): for one channel the "_ONE" key with its number
// ("Paste channel 5"), else the key with the count ("Paste 12 channels").
StepName RowsStepName(std::string_view key, const std::vector<int>& channels);
// Applying a list value of `column`: for one channel the cell's name, else
// "Power of 12 channels".
StepName ApplyStepName(int column, const std::vector<int>& channels);

}  // namespace tq940
