/*
 * Tests the editor's rules over the document: converting DTMF and message codes, building channel
 * grid rows and column titles, and storing record 0's receive and transmit pair with step rounding
 * and band clamping. It also covers the transmit text record 0 shows and the priority and scan
 * lists. The fixture writes a settings file with two ranges and a small language file, then starts
 * a new document, so each page test begins from empty channels.
 */
#include <gtest/gtest.h>

#include "rules/channel_rules.h"
#include "rules/codes.h"
#include "rules/function_rules.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::FakeMessages;
using test::TempDir;
using test::WriteFile;

// Each row types a DTMF code, expects six stored bytes padded with 0xFF, and expects a shown text.
// The shown text differs from the typed one when encoding stops at '*', '#' or 'E', when a
// lower-case letter is upper-cased, or when a seventh digit is dropped.
TEST(EditorCodes, DtmfAndMessage) {
  struct DtmfRow {
    const char* typed;
    DtmfBytes stored;
    const char* shown;
  } dtmf[] = {
      {"12A*34", {0x01, 0x02, 0x0A, 0xFF, 0xFF, 0xFF}, "12A"},
      {"abcd", {0x0A, 0x0B, 0x0C, 0x0D, 0xFF, 0xFF}, "ABCD"},
      {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
      {"#1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
      {"9876543", {0x09, 0x08, 0x07, 0x06, 0x05, 0x04}, "987654"},
      {"1E2", {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "1"},
  };
  for (const DtmfRow& r : dtmf) {
    EXPECT_EQ(EncodeDtmf(r.typed), r.stored) << r.typed;
    EXPECT_EQ(DecodeDtmf(r.stored), r.shown) << r.typed;
  }
  // The decoder stops at the second byte here, so bytes the encoder never produces still show only
  // the leading "1".
  EXPECT_EQ(DecodeDtmf({0x01, 0x0E, 0x02, 0x03, 0x04, 0x05}), "1");
  EXPECT_EQ(EncodeMessage("HI 1"), (MessageBytes{0x13, 0x14, 0x0B, 0x01, 0xFF}));
  EXPECT_EQ(EncodeMessage(""), (MessageBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(DecodeMessage({0x13, 0x14, 0x0B, 0x01, 0xFF}), "HI 1");
  // Message keys take letters, digits, space and "_+*-", and refuse the punctuation listed here.
  for (char c : std::string(".!#,")) EXPECT_FALSE(IsMessageKey(c)) << c;
  for (char c : std::string("aZ09 _+*-")) EXPECT_TRUE(IsMessageKey(c)) << c;
  // IsDtmfKey accepts '*' and '#' even though the rows above show that EncodeDtmf stops at them.
  for (char c : std::string("09AdD*#")) EXPECT_TRUE(IsDtmfKey(c)) << c;
  for (char c : std::string("eE.+ ")) EXPECT_FALSE(IsDtmfKey(c)) << c;
}

// Members are built in declaration order. dir_ must exist before settings_ takes its path, and
// doc_ and lang_ hold settings_, so they come after it.
class PageRulesTest : public ::testing::Test {
 protected:
  PageRulesTest() : settings_(dir_.path()) {
    // Two ranges in this order; FrequencyRangeNames must return their names in the same order.
    WriteFile(settings_.SettingsPath(), "[ModelInfo]\nFreq0=VHF\ndata0=136174\nFreq1=UHF\ndata1=400470\n");
    // The ChText keys have gaps on purpose, so that TitlesAndRanges can check how a missing title
    // is filled.
    WriteFile(dir_ / "t.lang",
              "[String]\nIDS_OFF=Off\nIDS_ON=On\nIDS_LOW=Low\nIDS_HIGH=High\nIDS_NARROW=N\nIDS_WIDE=W\n"
              "IDS_TX=Tx\nIDS_TXSTOP=Stop\n"
              "[ChText]\nIDS_ChText0=CH\nIDS_ChText1=RX\nIDS_ChText4=TXT\nIDS_ChText14=Name\n");
    settings_.SetLanguagePath(dir_ / "t.lang");
    settings_.silentNew = true;
    doc_.OnNewDocument();
  }
  TempDir dir_;
  AppSettings settings_;
  FakeMessages messages_;
  CCadrelDoc doc_{settings_, messages_};
  Language lang_{settings_};
};

TEST_F(PageRulesTest, ChannelRows) {
  ChannelTexts texts = ChannelTexts::From(lang_);
  // An unused channel shows only its number, and only the receive column can be edited.
  ChannelRow empty = ChannelRowOf(doc_, 7, texts);
  EXPECT_EQ(empty.texts[0], "7");
  for (int c = 1; c < kChannelColumns; ++c) {
    EXPECT_EQ(empty.texts[static_cast<std::size_t>(c)], "") << c;
    EXPECT_EQ(empty.editable[static_cast<std::size_t>(c)], c == 1) << c;
  }
  // A receive of 145.5 with offset 0.6 and direction 2 adds the offset, so column 3 shows
  // 146.10000.
  doc_.SetFrequencyText(7, FreqKind::Receive, "145.5");
  doc_.SetFrequencyText(7, FreqKind::Offset, "000.60000");
  doc_.SetShiftDirection(7, 2);
  doc_.SetTxTone(7, 155);
  doc_.SetTxStop(7, 1);
  doc_.SetWideBand(7, 0);
  doc_.SetName(7, "rptr");
  ChannelRow used = ChannelRowOf(doc_, 7, texts);
  std::array<std::string, kChannelColumns> expected = {"7",   "145.50000", "Off", "146.10000", "D023I",
                                                       "High", "Off",       "N",   "Stop",      "Off",
                                                       "Off", "Off",       "Off", "Off",       "RPTR"};
  EXPECT_EQ(used.texts, expected);
  EXPECT_FALSE(used.editable[0]);
  for (int c = 1; c < kChannelColumns; ++c) EXPECT_TRUE(used.editable[static_cast<std::size_t>(c)]) << c;

  // An offset equal to the receive frequency with direction 1 gives a transmit of 0, which means
  // receive only.
  doc_.SetFrequencyText(7, FreqKind::Offset, "145.50000");  // receive only
  doc_.SetShiftDirection(7, 1);
  ChannelRow rxOnly = ChannelRowOf(doc_, 7, texts);
  EXPECT_EQ(rxOnly.texts[3], "");
  EXPECT_EQ(rxOnly.texts[4], "") << "a read-only transmit tone shows nothing";
  EXPECT_FALSE(rxOnly.editable[4]);
  EXPECT_TRUE(rxOnly.editable[3]);
}

TEST_F(PageRulesTest, TitlesAndRanges) {
  auto titles = ChannelColumnTitles(lang_);
  EXPECT_EQ(titles[0], "CH");
  // titles[i] comes from IDS_ChText{i}. titles[2] and titles[5] have no key, so they repeat "RX"
  // and "TXT" from the titles before them.
  EXPECT_EQ(titles[2], "RX") << "a missing title repeats the one before";
  EXPECT_EQ(titles[5], "TXT");
  EXPECT_EQ(titles[14], "Name");
  EXPECT_EQ(FrequencyRangeNames(settings_), (std::vector<std::string>{"VHF", "UHF"}));
}

TEST_F(PageRulesTest, StepRound) {
  // Range 1 is selected, so the 446 MHz values lie inside the band.
  doc_.SetRangeIndex(1);
  struct Row {
    int step;
    const char* typed;
    const char* stored;
  } rows[] = {
      {1, "446.0062", "446.00625"}, {0, "446.008", "446.01000"},  {0, "446.0025", "446.00000"},
      {0, "446.0075", "446.00500"}, {0, "446.0062", "446.00500"}, {1, "446.005", "446.00000"},
      {3, "446.0187", "446.01875"}, {2, "446.0187", "446.02000"},
  };
  for (const Row& r : rows) {
    // The step is set before each store because the rounding depends on it; the same "446.0187"
    // ends on different values for steps 3 and 2.
    doc_.SetStep(0, r.step);
    StoreRecord0Frequencies(doc_, r.typed, r.typed);
    EXPECT_EQ(doc_.GetFrequencyText(0, FreqKind::Receive), r.stored) << r.step << " " << r.typed;
  }
}

TEST_F(PageRulesTest, Record0Frequencies) {
  doc_.SetRangeIndex(1);
  struct Row {
    const char* rx;
    const char* tx;
    const char* storedRx;
    int direction;
    const char* offset;
    const char* shownTx;
  } rows[] = {
      {"446.0", "441.0", "446.00000", 1, "05.00000", "441.00000"},
      {"446.0", "447.5", "446.00000", 2, "01.50000", "447.50000"},
      {"446.0", "", "446.00000", 1, "446.00000", ""},  // receive only
      {"446.0", "446", "446.00000", 0, "00.00000", "446.00000"},
      {"999", "999", "469.99500", 0, "00.00000", "469.99500"},
      {"", "446", "400.00000", 2, "46.00000", "446.00000"},  // empty receive: the lower limit
      {"abc", "446", "400.00000", 2, "46.00000", "446.00000"},
      {"446", "100", "446.00000", 1, "46.00000", "400.00000"},  // transmit below the band
      {"446", "999", "446.00000", 2, "23.99500", "469.99500"},  // transmit above the band
  };
  // Per the rows, direction 1 puts transmit below receive, 2 above, and 0 on it. Out-of-band or
  // unreadable input is clamped to the 400.00000 to 469.99500 limits. An offset below 100 reads
  // back with two integer digits.
  for (const Row& r : rows) {
    // Clearing the flag on every row proves that each store marks the document modified.
    doc_.SetModifiedFlag(false);
    StoreRecord0Frequencies(doc_, r.rx, r.tx);
    EXPECT_EQ(doc_.GetFrequencyText(0, FreqKind::Receive), r.storedRx) << r.rx << "/" << r.tx;
    EXPECT_EQ(doc_.GetShiftDirection(0), r.direction) << r.rx << "/" << r.tx;
    EXPECT_EQ(doc_.GetFrequencyText(0, FreqKind::Offset), r.offset) << r.rx << "/" << r.tx;
    EXPECT_EQ(Record0TransmitText(doc_), r.shownTx) << r.rx << "/" << r.tx;
    EXPECT_TRUE(doc_.IsModified());
  }
}

// The transmit edit of record 0 shows "%.5f" of receive and offset, so a
// result below 100 MHz has two integer digits, unlike the channel grid.
TEST_F(PageRulesTest, Record0TransmitDisplay) {
  struct Row {
    const char* rx;
    const char* offset;
    int direction;  // as stored; 3 reads as simplex
    const char* shown;
  } rows[] = {
      {"146.00000", "100.00000", 1, "46.00000"},   {"146.00000", "000.60000", 2, "146.60000"},
      {"146.00000", "146.00000", 1, ""},           {"146.00000", "000.60000", 3, "146.00000"},
      {"146.00000", "000.60000", 0, "146.00000"},  {"", "", 1, ""},
  };
  // For example, 146.00000 minus 100.00000 with direction 1 shows "46.00000". Direction 3 and
  // direction 0 both show the receive frequency.
  for (const Row& r : rows) {
    doc_.SetFrequencyText(0, FreqKind::Receive, r.rx);
    doc_.SetFrequencyText(0, FreqKind::Offset, r.offset);
    doc_.SetShiftDirection(0, r.direction);
    EXPECT_EQ(Record0TransmitText(doc_), r.shown) << r.rx << " " << r.offset << " " << r.direction;
  }
}

TEST_F(PageRulesTest, PriorityChannels) {
  // Only channels that have a receive frequency are listed, so the list holds 1, 3 and 12.
  for (int n : {1, 3, 12}) doc_.SetFrequencyText(n, FreqKind::Receive, "145");
  doc_.SetPriorityChannel(1);
  PriorityChannels p = PriorityChannelList(doc_);
  EXPECT_EQ(p.entries, (std::vector<std::string>{"1", "3", "12"}));
  EXPECT_EQ(p.selected, 0);
  // Clearing channel 1 leaves the priority at 1. The selection then matches entries by their
  // leading text and falls on "12".
  doc_.SetFrequencyText(1, FreqKind::Receive, "");
  p = PriorityChannelList(doc_);
  EXPECT_EQ(p.entries, (std::vector<std::string>{"3", "12"}));
  EXPECT_EQ(p.selected, 1) << "\"12\" begins with \"1\"";
  doc_.SetPriorityChannel(5);
  EXPECT_EQ(PriorityChannelList(doc_).selected, -1);
  EXPECT_EQ(ScanDelayEntries().front(), "0.5");
  EXPECT_EQ(ScanDelayEntries().back(), "9.5");
  EXPECT_EQ(ScanDelayEntries().size(), 19u);
  // One "Off" entry followed by 15 numbers gives 16 entries.
  EXPECT_EQ(OffThenNumbers("Off", 15).size(), 16u);
}

}  // namespace
}  // namespace tq940
