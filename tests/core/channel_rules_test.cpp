/*
 * Tests the commit rules for single cells of one channel, number 5, in a fresh document. The
 * fixture writes a settings file with two frequency ranges before the document is created, and
 * Prepare puts channel 5 into one of four starting states. Each table row then commits one cell
 * and checks the stored receive frequency, the shown transmit frequency, the shift direction, the
 * stored offset and the modified flag. Further tests cover the defaults of a new channel, emptying
 * a channel without touching its neighbours, two-value, tone and name commits, and a range change
 * behind a confirmation prompt.
 */
#include <gtest/gtest.h>

#include "rules/channel_rules.h"
#include "test_support.h"
#include "doc_support.h"

namespace tq940 {
namespace {

using test::FakeMessages;
using test::TempDir;
using test::WriteFile;

// How channel 5 looks before the edit.
enum class Before { Empty, Simplex, Plus, ReceiveOnly };

class ChannelRulesTest : public ::testing::Test {
 protected:
  static constexpr int kCh = 5;
  // The settings file and silentNew are in place before OnNewDocument, so the document is built on
  // these two ranges.
  ChannelRulesTest() : settings_(dir_.path()) {
    WriteFile(settings_.SettingsPath(), "[ModelInfo]\nFreq0=VHF\ndata0=136174\nFreq1=UHF\ndata1=400470\n");
    settings_.silentNew = true;
    doc_.OnNewDocument();
  }
  // Simplex has offset 0 and direction 0, Plus has offset 0.6 and direction 2, and ReceiveOnly
  // stores the receive frequency as its offset with direction 1, which is how later rows read back
  // a receive-only channel.
  void Prepare(Before b) {
    if (b == Before::Empty) return;
    doc_.SetFrequencyText(kCh, FreqKind::Receive, "145.5");
    doc_.SetFrequencyText(kCh, FreqKind::Offset, b == Before::Plus ? "000.60000" : "000.00000");
    doc_.SetShiftDirection(kCh, b == Before::Plus ? 2 : 0);
    if (b == Before::ReceiveOnly) {
      doc_.SetFrequencyText(kCh, FreqKind::Offset, "145.50000");
      doc_.SetShiftDirection(kCh, 1);
    }
    doc_.SetTxTone(kCh, 12);
    doc_.SetName(kCh, "RPT");
    // Cleared so that the commit under test is the only change.
    doc_.SetModifiedFlag(false);
  }
  // Byte i of channel n's record, which starts at n * kRecordSize in the image.
  std::uint8_t RecordByte(int n, int i) const { return doc_.image()[static_cast<std::size_t>(n * kRecordSize + i)]; }

  TempDir dir_;
  AppSettings settings_;
  FakeMessages messages_;
  CCadrelDoc doc_{settings_, messages_};
};

// Worked cases: Plus has transmit 145.5 + 0.6 = 146.1; typing 145.0 keeps 146.1, so the offset
// becomes 1.1 plus, while 146.5 lies above it, giving 0.4 minus; a transmit of 999 is clamped to
// 173.995, giving an offset of 173.995 - 145.5 = 28.495 plus.
TEST_F(ChannelRulesTest, FrequencyCommits) {
  struct Row {
    const char* what;
    Before before;
    int column;
    const char* typed;
    const char* rx;  // stored receive frequency
    const char* tx;  // transmit frequency as the grid shows it
    int direction;
    const char* offset;  // as stored
    bool modified;
  } rows[] = {
      {"new channel", Before::Empty, 1, "145.131", "145.13125", "145.13125", 0, "000.00000", true},
      {"below the band", Before::Empty, 1, "130", "136.00000", "136.00000", 0, "000.00000", true},
      {"above the band", Before::Empty, 1, "200", "173.99500", "173.99500", 0, "000.00000", true},
      {"no number", Before::Empty, 1, ".", "136.00000", "136.00000", 0, "000.00000", true},
      {"nothing typed", Before::Empty, 1, "", "", "", 0, "", false},
      {"receive moves, transmit stays", Before::Plus, 1, "145.0", "145.00000", "146.10000", 2, "001.10000", true},
      {"receive above transmit", Before::Plus, 1, "146.5", "146.50000", "146.10000", 1, "000.40000", true},
      {"unchanged text", Before::Simplex, 1, "145.50000", "145.50000", "145.50000", 0, "000.00000", false},
      {"receive-only stays so", Before::ReceiveOnly, 1, "150", "150.00000", "", 1, "150.00000", true},
      {"transmit plus", Before::Simplex, 3, "146.1", "145.50000", "146.10000", 2, "000.60000", true},
      {"transmit minus, rounded", Before::Simplex, 3, "144.9013", "145.50000", "144.90000", 1, "000.60000", true},
      {"transmit above the band", Before::Simplex, 3, "999", "145.50000", "173.99500", 2, "028.49500", true},
      {"transmit emptied", Before::Plus, 3, "", "145.50000", "", 1, "145.50000", true},
      {"transmit same as receive", Before::Plus, 3, "145.5", "145.50000", "145.50000", 0, "000.00000", true},
  };
  for (const Row& r : rows) {
    doc_.OnNewDocument();
    Prepare(r.before);
    // Needed because Prepare returns early for Empty and never clears the flag itself.
    doc_.SetModifiedFlag(false);
    CommitFrequency(doc_, kCh, r.column, r.typed);
    SCOPED_TRACE(r.what);
    EXPECT_EQ(doc_.GetFrequencyText(kCh, FreqKind::Receive), r.rx);
    EXPECT_EQ(doc_.GetTxFrequencyText(kCh), r.tx);
    EXPECT_EQ(doc_.GetShiftDirection(kCh), r.direction);
    // The offset is compared as stored bytes, with the expected text converted by StoreFrequency.
    EXPECT_EQ(doc_.GetFrequencyBytes(kCh, FreqKind::Offset), StoreFrequency(r.offset, false));
    EXPECT_EQ(doc_.IsModified(), r.modified);
  }
}

// A channel created by a receive commit starts with both tones off, high power, wide band and no
// name.
TEST_F(ChannelRulesTest, NewChannelHasTheDefaults) {
  CommitFrequency(doc_, kCh, 1, "145.131");
  EXPECT_FALSE(doc_.IsChannelEmpty(kCh));
  EXPECT_EQ(doc_.GetRxTone(kCh), 0);
  EXPECT_EQ(doc_.GetTxTone(kCh), 0);
  EXPECT_EQ(doc_.GetHighPower(kCh), 1);
  EXPECT_EQ(doc_.GetWideBand(kCh), 1);
  EXPECT_EQ(doc_.GetName(kCh), "");
  EXPECT_FALSE(doc_.IsReceiveOnly(kCh));
}

// Emptying the transmit cell makes the channel receive-only, and a receive-only channel keeps no
// transmit tone.
TEST_F(ChannelRulesTest, EmptyingTheTransmitFrequencyTurnsItsToneOff) {
  Prepare(Before::Plus);
  ASSERT_EQ(doc_.GetTxTone(kCh), 12);
  CommitFrequency(doc_, kCh, 3, "");
  EXPECT_TRUE(doc_.IsReceiveOnly(kCh));
  EXPECT_EQ(doc_.GetTxTone(kCh), 0);
  EXPECT_EQ(doc_.GetName(kCh), "RPT") << "a receive-only channel keeps its name";
}

TEST_F(ChannelRulesTest, EmptyingTheReceiveFrequencyDeletesOnlyThatChannel) {
  // The neighbours on both sides get identical settings, so the test shows that only record kCh
  // and its name slot are rewritten.
  for (int n : {kCh - 1, kCh, kCh + 1}) {
    doc_.SetFrequencyText(n, FreqKind::Receive, "145.5");
    doc_.SetFrequencyText(n, FreqKind::Offset, "000.60000");
    doc_.SetShiftDirection(n, 2);
    doc_.SetRxTone(n, 200);  // an inverted DCS code sets its inverted bit
    doc_.SetTxTone(n, 3);
    doc_.SetHighPower(n, 0);
    doc_.SetBusyLockout(n, 1);
    doc_.SetStep(n, 2);
    doc_.SetScrambler(n, 1);
    doc_.SetAni(n, 1);
    doc_.SetName(n, "AB");
  }
  const Image before = doc_.image();
  doc_.SetModifiedFlag(false);
  CommitFrequency(doc_, kCh, 1, "");

  EXPECT_TRUE(doc_.IsChannelEmpty(kCh));
  EXPECT_TRUE(doc_.IsOffsetEmpty(kCh));
  EXPECT_TRUE(doc_.IsModified());
  const std::uint8_t options[] = {0x00, 0x00, 0x00, 0x28, 0x00};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RecordByte(kCh, 8 + i), options[i]) << "byte " << 8 + i;
  EXPECT_EQ(RecordByte(kCh, 13), before[kCh * kRecordSize + 13]) << "byte 13 keeps its bits";
  EXPECT_EQ(doc_.GetName(kCh), "");
  // The name slots are five bytes per channel, counted from 1 from layout::kNames, and an emptied
  // channel has all five set to 0xFF.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(doc_.image()[static_cast<std::size_t>(layout::kNames + (kCh - 1) * 5 + i)], 0xFF);
  for (int n : {kCh - 1, kCh + 1}) {
    for (int i = 0; i < kRecordSize; ++i)
      EXPECT_EQ(RecordByte(n, i), before[static_cast<std::size_t>(n * kRecordSize + i)]) << n << "/" << i;
    EXPECT_EQ(doc_.GetName(n), "AB");
  }
}

// Even when nothing is typed, committing an empty receive cell still rewrites a stray record and
// counts as a change.
TEST_F(ChannelRulesTest, ClosingAnEmptyChannelTidiesItsRecordAndSaysSo) {
  // An empty channel left with options and a name (an odd file): leaving its
  // receive cell empty rewrites them, which counts as a change.
  test::Poke(doc_, kCh * kRecordSize + 11, 0x00);
  doc_.SetName(kCh, "X");
  doc_.SetModifiedFlag(false);
  CommitFrequency(doc_, kCh, 1, "");
  EXPECT_EQ(RecordByte(kCh, 11), 0x28);
  EXPECT_EQ(doc_.GetName(kCh), "");
  EXPECT_TRUE(doc_.IsModified());
}

// Each two-value commit marks the document modified; for column 13, index -1 stores 0.
TEST_F(ChannelRulesTest, TwoValueToneAndNameCommits) {
  Prepare(Before::Simplex);
  struct TwoValue {
    int column;
    int index;
    int (CCadrelDoc::*get)(int) const;
    int expected;
  } twoValues[] = {
      {5, 0, &CCadrelDoc::GetHighPower, 0},     {6, 1, &CCadrelDoc::GetBusyLockout, 1},
      {7, 0, &CCadrelDoc::GetWideBand, 0},      {8, 1, &CCadrelDoc::GetTxStop, 1},
      {9, 1, &CCadrelDoc::GetScrambler, 1},     {10, 1, &CCadrelDoc::GetCompander, 1},
      {11, 1, &CCadrelDoc::GetDtmfSignalling, 1}, {12, 1, &CCadrelDoc::GetAni, 1},
      {13, 1, &CCadrelDoc::GetReverse, 1},      {13, -1, &CCadrelDoc::GetReverse, 0},
  };
  for (const TwoValue& t : twoValues) {
    doc_.SetModifiedFlag(false);
    CommitTwoValue(doc_, kCh, t.column, t.index);
    EXPECT_EQ((doc_.*t.get)(kCh), t.expected) << t.column << "/" << t.index;
    EXPECT_TRUE(doc_.IsModified()) << t.column;
  }

  struct Tone {
    int column;
    int index;
    int rx, tx;
    bool modified;
  } tones[] = {
      {2, 51, 51, 12, true},  {4, 258, 51, 258, true}, {4, 258, 51, 258, true},  // unchanged still counts
      {2, -1, 51, 258, false}, {4, 259, 51, 258, false},                         // no entry chosen
  };
  for (const Tone& t : tones) {
    doc_.SetModifiedFlag(false);
    CommitTone(doc_, kCh, t.column, t.index);
    EXPECT_EQ(doc_.GetRxTone(kCh), t.rx) << t.column << "/" << t.index;
    EXPECT_EQ(doc_.GetTxTone(kCh), t.tx) << t.column << "/" << t.index;
    EXPECT_EQ(doc_.IsModified(), t.modified) << t.column << "/" << t.index;
  }

  struct Name {
    const char* typed;
    const char* stored;
    bool modified;
  } names[] = {{"RPT", "RPT", false}, {"rpt", "RPT", false}, {"ab-1", "AB-1", true}, {"", "", true}, {"", "", false}};
  for (const Name& n : names) {
    doc_.SetModifiedFlag(false);
    CommitName(doc_, kCh, n.typed);
    EXPECT_EQ(doc_.GetName(kCh), n.stored) << n.typed;
    EXPECT_EQ(doc_.IsModified(), n.modified) << n.typed;
  }
}

// Asking for the current range returns false without a prompt; otherwise the prompt's answer
// decides.
TEST_F(ChannelRulesTest, RangeChange) {
  Prepare(Before::Plus);
  const Image before = doc_.image();

  EXPECT_FALSE(ChangeFrequencyRange(doc_, 0, messages_));
  EXPECT_TRUE(messages_.shown.empty()) << "the same range asks nothing";

  // FakeMessages hands out the queued answers to the prompts it is shown.
  messages_.answers = {MsgResult::Cancel};
  EXPECT_FALSE(ChangeFrequencyRange(doc_, 1, messages_));
  ASSERT_EQ(messages_.Keys(), std::vector<std::string>{"IDS_CONFIRM_FREQ"});
  EXPECT_EQ(messages_.shown[0].captionKey, "IDS_CONFIRM");
  EXPECT_EQ(messages_.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(doc_.image(), before);
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(doc_.LowerLimit(), 13600000);

  messages_.answers = {MsgResult::Ok};
  EXPECT_TRUE(ChangeFrequencyRange(doc_, 1, messages_));
  EXPECT_EQ(doc_.GetRangeIndex(), 1);
  // Range 1 limits, in the same units as the 13600000 lower limit of range 0.
  EXPECT_EQ(doc_.LowerLimit(), 40000000);
  EXPECT_EQ(doc_.UpperLimit(), 46999500);
  // Accepting rebuilds the document with a new document's defaults, so channel 5 and its name are
  // gone.
  EXPECT_TRUE(doc_.IsChannelEmpty(kCh));
  EXPECT_EQ(doc_.GetName(kCh), "");
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(doc_.GetFmPreset(1), 0) << "the defaults of a new document";
  EXPECT_EQ(doc_.GetFmPreset(2), kFmEmpty);
}

}  // namespace
}  // namespace tq940
