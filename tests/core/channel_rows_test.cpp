/*
 * Tests the row operations on a channel table: delete, insert, move, sort and applying one list
 * value to many rows. Every test starts from the fixture's mixed channels and compares whole
 * channel slots, taken with Slots() or GetChannelSlot, before and after the call. Several tests
 * also read the stored priority channel, because it is a channel number that these operations must
 * carry along with its record. The last test lists, case by case, which operations update that
 * number and which do not.
 */
#include "rules/channel_rows.h"

#include <gtest/gtest.h>

#include "channel_fixture.h"

namespace tq940 {
namespace {

class ChannelRowsTest : public test::ChannelFixture {
 protected:
  // Every test starts from the same mixed set, so expectations such as "RPT1" at row 2 or a
  // priority of 3 rest on the fixture's filling.
  ChannelRowsTest() { FillMixedChannels(); }
  // Receive texts of channels 1..count, "" for an empty one.
  std::vector<std::string> Frequencies(int count) const {
    std::vector<std::string> texts;
    // An empty channel gives "", so the trailing empty rows after a sort show up directly in the
    // compared vector.
    for (int n = 1; n <= count; ++n) texts.push_back(doc_.GetFrequencyText(n, FreqKind::Receive));
    return texts;
  }
};

// Deleting must match emptying the receive cell through CommitFrequency byte for byte, so both
// paths apply one rule; byCell starts from an identical image.
TEST_F(ChannelRowsTest, DeleteEmptiesAsTheReceiveCellDoes) {
  CCadrelDoc byCell{settings_, messages_};
  byCell.ReplaceImage(doc_.image());
  for (int n : {3, 6, 7}) CommitFrequency(byCell, n, 1, "");
  // Only 3, 6 and 7 may change: the repeated 3 and the numbers 0 and 200 outside 1..128 must be
  // ignored, or the image comparison with byCell fails.
  DeleteChannels(doc_, {6, 3, 7, 3, 0, 200});  // any order, repeats and stray numbers
  EXPECT_EQ(doc_.image(), byCell.image());
  EXPECT_TRUE(doc_.IsChannelEmpty(6));
  EXPECT_EQ(doc_.GetName(6), "");
  EXPECT_EQ(doc_.GetScrambler(6), 1);  // byte 13 keeps its bits, as in the cell
  EXPECT_EQ(doc_.GetPriorityChannel(), 3);  // left naming the deleted channel
  EXPECT_TRUE(doc_.IsModified());
}

// Inserting at row 3 moves rows 3..127 down one, and the old row 128 falls off the end; for
// example row 4 must then hold the old row 3.
TEST_F(ChannelRowsTest, InsertShiftsTheRowsBelow) {
  const auto before = Slots();
  ASSERT_TRUE(InsertEmptyChannel(doc_, 3));
  const auto after = Slots();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  for (int n = 4; n <= kChannelCount; ++n) EXPECT_EQ(after[n - 1], before[n - 2]) << n;
  // A fresh record with an empty name.
  EXPECT_TRUE(doc_.IsChannelEmpty(3));
  // The fresh record and its five-byte name slot are compared as literal bytes, not through
  // getters.
  EXPECT_EQ(RecordBytes(after[2].record), (RecordBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x28, 0, 0, 0, 0}));
  EXPECT_EQ(after[2].name, (NameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // The fixture's priority channel 3 moves to 4 together with its record.
  EXPECT_EQ(doc_.GetPriorityChannel(), 4);
  EXPECT_EQ(doc_.GetName(4), "DOWN");

  // With channel 128 in use nothing moves.
  CommitFrequency(doc_, kChannelCount, 1, "145");
  const Image full = doc_.image();
  const Status refused = InsertEmptyChannel(doc_, 1);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.messageKey, "IDS_ERROR_INSERTFULL");
  EXPECT_EQ(refused.detail, "128");
  EXPECT_EQ(doc_.image(), full);
}

TEST_F(ChannelRowsTest, MovesTheSelectedBlocks) {
  // For example {3, 4, 6} with delta 1 moves the block 3-4 to 4-5 and 6 to 7, so row 3 takes old 5
  // and row 6 takes old 7; a move past row 1 or 128, an empty selection or a delta of 2 returns
  // the selection unchanged.
  struct Row {
    std::vector<int> selected;
    int delta;
    bool can;
    std::vector<int> moved;      // the selection after the move
    std::vector<int> nowAt1to7;  // which channel each of rows 1..7 then holds
  } rows[] = {
      {{3}, -1, true, {2}, {1, 3, 2, 4, 5, 6, 7}},
      {{3}, 1, true, {4}, {1, 2, 4, 3, 5, 6, 7}},
      {{2, 3}, -1, true, {1, 2}, {2, 3, 1, 4, 5, 6, 7}},
      {{3, 4, 6}, 1, true, {4, 5, 7}, {1, 2, 5, 3, 4, 7, 6}},
      {{4, 2, 5}, -1, true, {1, 3, 4}, {2, 1, 4, 5, 3, 6, 7}},
      {{1, 2}, -1, false, {1, 2}, {1, 2, 3, 4, 5, 6, 7}},
      {{127, 128}, 1, false, {127, 128}, {1, 2, 3, 4, 5, 6, 7}},
      {{}, 1, false, {}, {1, 2, 3, 4, 5, 6, 7}},
      {{3}, 2, false, {3}, {1, 2, 3, 4, 5, 6, 7}},
  };
  const auto original = Slots();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "selection of " << r.selected.size() << " starting at "
                                    << (r.selected.empty() ? 0 : r.selected[0]) << ", delta " << r.delta);
    // Each row restores all 128 slots first, so it does not start from the previous row's move.
    for (int n = 1; n <= kChannelCount; ++n) doc_.SetChannelSlot(n, original[n - 1]);
    EXPECT_EQ(CanMoveChannels(r.selected, r.delta), r.can);
    EXPECT_EQ(MoveChannels(doc_, r.selected, r.delta), r.moved);
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(doc_.GetChannelSlot(row), original[r.nowAt1to7[row - 1] - 1]) << row;
    // ASSERT stops at the first stray row instead of reporting up to 121 failures.
    for (int row = 8; row <= kChannelCount; ++row) ASSERT_EQ(doc_.GetChannelSlot(row), original[row - 1]) << row;
  }
}

// An empty selection sorts the whole table; records move whole, so names, flags and the priority
// number go with their frequency.
TEST_F(ChannelRowsTest, SortsByReceiveFrequencyWithEmptyRowsLast) {
  // Channels 1 and 20 share 145.50000 and keep their order.
  SortChannels(doc_, {});
  EXPECT_EQ(Frequencies(10), (std::vector<std::string>{"136.00000", "145.50000", "145.50000", "145.60000", "147.00000",
                                                      "150.00000", "151.00625", "173.99500", "173.99500", ""}));
  EXPECT_EQ(doc_.GetName(2), "RPT1");
  EXPECT_EQ(doc_.GetName(3), "SAME");
  EXPECT_EQ(doc_.GetName(8), "TOP");  // before channel 40, which came later with the same frequency
  EXPECT_EQ(doc_.GetPriorityChannel(), 5);  // 147.00000 was channel 3
  EXPECT_TRUE(doc_.IsReceiveOnly(6));
  EXPECT_EQ(doc_.GetScrambler(7), 1);
  for (int n = 10; n <= kChannelCount; ++n) EXPECT_TRUE(doc_.IsChannelEmpty(n)) << n;
}

// Only rows 1-5 and 10 take part: their six records are sorted into those rows, so the one empty
// record among them lands in row 10, the last selected row, while row 11 keeps 173.99500.
TEST_F(ChannelRowsTest, SortsOnlyTheSelectedRows) {
  const auto before = Slots();
  SortChannels(doc_, {1, 2, 3, 4, 5, 10});
  EXPECT_EQ(Frequencies(11), (std::vector<std::string>{"136.00000", "145.50000", "145.60000", "147.00000", "150.00000",
                                                      "151.00625", "", "", "", "", "173.99500"}));
  // The empty channel 5 went to row 10; rows outside the selection stayed.
  EXPECT_EQ(doc_.GetChannelSlot(10), before[4]);
  for (int n : {6, 7, 11, 20, 40}) EXPECT_EQ(doc_.GetChannelSlot(n), before[n - 1]) << n;
  // 147.00000 now sits at row 4, the fourth of the sorted rows.
  EXPECT_EQ(doc_.GetPriorityChannel(), 4);
}

// ApplyToChannels returns only the channels it changed: empty channels, cells that cannot be
// edited and channels already holding the value are left out, and a column that is not a list
// column changes nothing.
TEST_F(ChannelRowsTest, AppliesAListValueWhereTheCellIsEditable) {
  struct Row {
    int column, index;
    std::vector<int> changed;
  } rows[] = {
      {5, 0, {1, 2, 3, 4}},  // power low; channel 6 already low, 5 and 7 empty
      {13, 1, {1, 2, 3, 4}},
      {4, 60, {1, 3, 6}},    // receive-only channel 4 has no transmit tone; 2 already has it
      {2, 258, {1, 2, 3, 4, 6}},
      {3, 1, {}},            // not a list column
      {14, 1, {}},
  };
  for (const Row& r : rows) {
    // A new document and a fresh fill per row keep one row's changes from reaching the next.
    doc_.OnNewDocument();
    FillMixedChannels();
    const auto before = Slots();
    EXPECT_EQ(IsListColumn(r.column), !r.changed.empty()) << r.column;
    EXPECT_EQ(ApplyToChannels(doc_, {1, 2, 3, 4, 5, 6, 7}, r.column, r.index), r.changed) << r.column;
    for (int n = 1; n <= kChannelCount; ++n) {
      const bool changed = std::find(r.changed.begin(), r.changed.end(), n) != r.changed.end();
      // Comparing whole slots checks that every channel outside the returned list stayed
      // untouched.
      EXPECT_EQ(doc_.GetChannelSlot(n) != before[n - 1], changed) << "column " << r.column << " channel " << n;
    }
  }
}

// The stored priority channel is a channel number that follows its channel.
TEST_F(ChannelRowsTest, PriorityChannelFollowsItsChannel) {
  // Moves, inserts and sorts renumber the priority; a delete leaves it, and 0, 200 or 128 with an
  // insert above keep their value.
  enum Op { Up, Down, Insert, Sort, Delete };
  struct Row {
    const char* what;
    int priority;
    Op op;
    std::vector<int> rows;  // selection, or the insert row
    int expected;
  } rows[] = {
      {"moved up", 3, Up, {3}, 2},
      {"passed by a move up", 2, Up, {3}, 3},
      {"moved down in a block", 3, Down, {2, 3}, 4},
      {"passed by a block moving down", 4, Down, {2, 3}, 2},
      {"outside the move", 9, Down, {2, 3}, 9},
      {"shifted by an insert above", 3, Insert, {2}, 4},
      {"shifted by an insert at its row", 3, Insert, {3}, 4},
      {"above an insert", 3, Insert, {4}, 3},
      {"the empty last row", 128, Insert, {4}, 128},
      {"none", 0, Insert, {1}, 0},
      {"no channel number", 200, Insert, {1}, 200},
      {"sorted", 10, Sort, {}, 1},
      {"sorted in a selection", 3, Sort, {2, 3, 4}, 3},
      {"sorted with a gap", 4, Sort, {1, 4, 10}, 10},
      {"outside the sort", 20, Sort, {1, 2, 3}, 20},
      {"deleted", 3, Delete, {3}, 3},
  };
  for (const Row& r : rows) {
    doc_.OnNewDocument();
    FillMixedChannels();
    // Set after the fill, which brings its own priority.
    doc_.SetPriorityChannel(r.priority);
    switch (r.op) {
      case Up: MoveChannels(doc_, r.rows, -1); break;
      case Down: MoveChannels(doc_, r.rows, 1); break;
      // ASSERT, since an insert only succeeds while channel 128 is empty.
      case Insert: ASSERT_TRUE(InsertEmptyChannel(doc_, r.rows[0])); break;
      case Sort: SortChannels(doc_, r.rows); break;
      case Delete: DeleteChannels(doc_, r.rows); break;
    }
    EXPECT_EQ(doc_.GetPriorityChannel(), r.expected) << r.what;
  }
}

}  // namespace
}  // namespace tq940
