/*
 * Channel-row operations on the document. Each one either rewrites rows directly or builds a table
 * `old` saying which channel ends up in each row and hands it to Rearrange. Afterwards it passes a
 * RowMap (the new row of each old channel) to FollowPriorityChannel, so the stored priority
 * channel moves with its channel. Selections pass through Normalized first. The step-name helpers
 * build history labels from text keys plus channel numbers or counts.
 */
#include "rules/channel_rows.h"

#include <algorithm>
#include <array>
#include <string>

#include "lang/text_keys.h"
#include "rules/channel_rules.h"

namespace tq940 {

namespace {

// The selection as sorted channel numbers, without repeats or numbers
// outside 1..128.
std::vector<int> Normalized(const std::vector<int>& channels) {
  // Example: {5, 3, 5, 200} becomes {3, 5}; sorting comes before std::unique because unique only
  // drops adjacent repeats.
  std::vector<int> out;
  for (int n : channels)
    if (IsChannel(n)) out.push_back(n);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A map in which every channel keeps its row; entry 0 stays 0.
RowMap Unmoved() {
  RowMap after(kChannelCount + 1, 0);
  for (int n = 1; n <= kChannelCount; ++n) after[static_cast<std::size_t>(n)] = n;
  return after;
}

// Puts the channel that was at old[pos] into row pos, for every row; the
// priority channel follows its channel.
void Rearrange(CCadrelDoc& doc, const std::array<int, kChannelCount + 1>& old) {
  // All slots are copied before any write, because a row written early may still be the source of
  // a later row.
  std::array<ChannelSlot, kChannelCount + 1> slots;
  for (int n = 1; n <= kChannelCount; ++n) slots[static_cast<std::size_t>(n)] = doc.GetChannelSlot(n);
  RowMap after(kChannelCount + 1, 0);
  for (int pos = 1; pos <= kChannelCount; ++pos) {
    const int from = old[static_cast<std::size_t>(pos)];
    // `after` is the inverse of `old`: `old` says which channel lands in a row, `after` says which
    // row a channel went to.
    after[static_cast<std::size_t>(from)] = pos;
    if (from != pos) doc.SetChannelSlot(pos, slots[static_cast<std::size_t>(from)]);
  }
  FollowPriorityChannel(doc, after);
}

// Entry 0 is set too, so indexing with 0 is harmless even though the row loops start at 1.
std::array<int, kChannelCount + 1> Identity() {
  std::array<int, kChannelCount + 1> old{};
  for (int n = 0; n <= kChannelCount; ++n) old[static_cast<std::size_t>(n)] = n;
  return old;
}

}  // namespace

void DeleteChannels(CCadrelDoc& doc, const std::vector<int>& channels) {
  // Goes through the receive-cell commit with empty text, so a deleted channel is emptied exactly
  // as in the grid; no RowMap is passed, so the priority channel is left alone.
  for (int n : Normalized(channels)) CommitFrequency(doc, n, 1, "");
}

Status InsertEmptyChannel(CCadrelDoc& doc, int at) {
  // An `at` outside 1..128 changes nothing and still reports success.
  if (!IsChannel(at)) return Status::Ok();
  // Channel 128 is pushed off the end, so it must be empty or data would be lost.
  if (!doc.IsChannelEmpty(kChannelCount)) return Status::Fail(std::string(key::kErrorInsertFull), std::to_string(kChannelCount));
  // Copies from the top down so each source row is read before it is overwritten; with at=5, 128
  // takes 127, and so on down to 6 taking 5.
  for (int n = kChannelCount; n > at; --n) doc.SetChannelSlot(n, doc.GetChannelSlot(n - 1));
  doc.ClearRecord(at);
  doc.SetName(at, "");
  RowMap after = Unmoved();
  // Channels at..127 each move down one row; channel 128 (empty) maps to 0, so a priority pointing
  // at it stays put.
  for (int n = at; n < kChannelCount; ++n) after[static_cast<std::size_t>(n)] = n + 1;
  after[kChannelCount] = 0;  // the empty last channel drops off the list
  FollowPriorityChannel(doc, after);
  return Status::Ok();
}

bool CanMoveChannels(const std::vector<int>& selected, int delta) {
  const std::vector<int> rows = Normalized(selected);
  if (rows.empty()) return false;
  // Moving up needs the lowest selected row above 1; moving down needs the highest below 128.
  if (delta == -1) return rows.front() > 1;
  if (delta == 1) return rows.back() < kChannelCount;
  // Any delta other than -1 or +1 is refused.
  return false;
}

std::vector<int> MoveChannels(CCadrelDoc& doc, const std::vector<int>& selected, int delta) {
  // The caller's selection is returned as given, not normalized.
  if (!CanMoveChannels(selected, delta)) return selected;
  std::array<bool, kChannelCount + 2> chosen{};
  for (int n : Normalized(selected)) chosen[static_cast<std::size_t>(n)] = true;
  // Each selected channel changes places with the row before (after) it, in
  // the order of the move, so that a run passes its neighbour along.
  std::array<int, kChannelCount + 1> old = Identity();
  if (delta < 0) {
    // Traced with {3, 4} moving up: at pos 3, channel 3 swaps with row 2; at pos 4, channel 4
    // swaps with row 3, which now holds channel 2. The result is rows 2, 3, 4 holding channels 3,
    // 4, 2.
    for (int pos = 2; pos <= kChannelCount; ++pos)
      if (chosen[static_cast<std::size_t>(old[static_cast<std::size_t>(pos)])])
        std::swap(old[static_cast<std::size_t>(pos - 1)], old[static_cast<std::size_t>(pos)]);
  } else {
    // The mirror walk from the bottom, so a run moving down carries its lower neighbour up past
    // the whole run.
    for (int pos = kChannelCount - 1; pos >= 1; --pos)
      if (chosen[static_cast<std::size_t>(old[static_cast<std::size_t>(pos)])])
        std::swap(old[static_cast<std::size_t>(pos + 1)], old[static_cast<std::size_t>(pos)]);
  }
  Rearrange(doc, old);
  std::vector<int> moved;
  // CanMoveChannels has already ruled out leaving 1..128.
  for (int n : Normalized(selected)) moved.push_back(n + delta);
  return moved;
}

void SortChannels(CCadrelDoc& doc, const std::vector<int>& selected) {
  std::vector<int> rows = Normalized(selected);
  // No selection sorts every row.
  if (rows.empty())
    for (int n = 1; n <= kChannelCount; ++n) rows.push_back(n);
  struct Entry {
    int channel;
    bool empty;
    std::int32_t frequency;
  };
  std::vector<Entry> entries;
  for (int n : rows) entries.push_back({n, doc.IsChannelEmpty(n), doc.GetRxFrequencyValue(n)});
  // Used channels come before empty ones, ordered by receive frequency; empties compare equal to
  // one another, so stable_sort keeps their row order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.empty != b.empty) return b.empty;
    return !a.empty && a.frequency < b.frequency;
  });
  std::array<int, kChannelCount + 1> old = Identity();
  // Sorted entries are dealt back into the same rows in ascending order. With {2, 5} selected and
  // channel 5 lower, row 2 gets 5 and row 5 gets 2; unselected rows keep Identity.
  for (std::size_t k = 0; k < rows.size(); ++k) old[static_cast<std::size_t>(rows[k])] = entries[k].channel;
  Rearrange(doc, old);
}

bool IsListColumn(int column) { return column == 2 || (column >= 4 && column <= 13); }

std::vector<int> ApplyToChannels(CCadrelDoc& doc, const std::vector<int>& channels, int column, int index) {
  std::vector<int> changed;
  if (!IsListColumn(column)) return changed;
  for (int n : Normalized(channels)) {
    // The same cells ChannelRowOf marks read-only are skipped here.
    if (doc.IsChannelEmpty(n) || (column == 4 && doc.IsReceiveOnly(n))) continue;
    // Compares the whole slot before and after, so a commit that stores the same value is not
    // reported.
    const ChannelSlot before = doc.GetChannelSlot(n);
    if (column == 2 || column == 4)
      CommitTone(doc, n, column, index);
    else
      CommitTwoValue(doc, n, column, index);
    if (doc.GetChannelSlot(n) != before) changed.push_back(n);
  }
  return changed;
}

void FollowPriorityChannel(CCadrelDoc& doc, const RowMap& after) {
  const int p = doc.GetPriorityChannel();
  // Nothing happens for no priority (0), an invalid one, or a map too short to cover it.
  if (!IsChannel(p) || static_cast<std::size_t>(p) >= after.size()) return;
  const int to = after[static_cast<std::size_t>(p)];
  // 0 means the channel left the list; the priority is then kept as it is.
  if (to != 0 && to != p) doc.SetPriorityChannel(to);
}

namespace {

// The step-name argument that stands for a column's name.
std::string ColumnNameArg(int column) { return TextArg(key::kStepColumns[std::clamp(column, 1, 14) - 1]); }

}  // namespace

// Columns outside 1..14 are clamped, so index 0..13 of kStepColumns is always in range.
StepName CellStepName(int channel, int column) {
  return {std::string(key::kStepCell), {std::to_string(channel), ColumnNameArg(column)}};
}

StepName RowsStepName(std::string_view key, const std::vector<int>& channels) {
  // One channel gets the "_ONE" variant of the key with its number; any other count, zero
  // included, gets the plain key with the count.
  if (channels.size() == 1) return {std::string(key) + "_ONE", {std::to_string(channels.front())}};
  return {std::string(key), {std::to_string(channels.size())}};
}

StepName ApplyStepName(int column, const std::vector<int>& channels) {
  if (channels.size() == 1) return CellStepName(channels.front(), column);
  return {std::string(key::kStepApply), {ColumnNameArg(column), std::to_string(channels.size())}};
}

}  // namespace tq940
