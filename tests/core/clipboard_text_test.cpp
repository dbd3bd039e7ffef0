/*
 * Tests the two clipboard forms of channel rows. The text form holds tab-separated cells in the
 * current language; pasting it applies each cell as if typed, starting at the focus channel, and
 * reports each cell it could not take. The exact form is a tagged byte string that carries whole
 * channel slots, including bytes no cell shows. Further tests cover splitting text into rows and
 * cells, refusing pastes that run past channel 128, and the summary text listing the cells not
 * taken.
 */
#include "rules/clipboard_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "channel_fixture.h"

namespace tq940 {
namespace {

class ClipboardTest : public test::ChannelFixture {
 protected:
  ClipboardTest() {
    FillMixedChannels();
    // Every language's words are handed to PasteRowsText, so text copied in either language can be
    // pasted.
    languages_ = ChannelTextsOfEveryLanguage(settings_);
  }
  // Channel n as one line of the English text form, without its line break.
  std::string Row(int n) const {
    std::string line = ChannelRowsText(doc_, {n}, Texts());
    // Each row of ChannelRowsText ends in '\n', which the round-trip test counts once per channel.
    line.pop_back();
    return line;
  }
  std::vector<ChannelTexts> languages_;
};

// An empty channel as the text form shows it.
const std::string kEmptyRow(13, '\t');

// Column counts the 14 cells from 1, as the reported problems do.
struct Problem {
  int column;
  const char* reason;
};

// Worked cases: a receive of 200 is clamped to 173.99500 and a transmit of 130 to 136.00000;
// 145.1234567 is cut to "145.12345" and rounded to 145.12500; a bad receive cell on an empty
// channel blocks every other non-empty cell as read-only.
TEST_F(ClipboardTest, PastesEachCellAsIfTyped) {
  struct Case {
    const char* what;
    int channel;
    const char* text;
    std::string row;  // the channel afterwards, English
    std::vector<Problem> problems;
  } cases[] = {
      {"a whole row in English", 5,
       "145.131\t67.0\t146.1\tD023N\tLow\tOn\tNarrow\tInhibited\tOn\tOff\tOn\tOff\tOn\tab+1",
       "145.13125\t67.0\t146.10000\tD023N\tLow\tOn\tNarrow\tInhibited\tOn\tOff\tOn\tOff\tOn\tAB+1", {}},
      {"a whole row in Chinese", 5,
       "145.5\t关闭\t145.5\t100.0\t低\t开启\t窄带\t禁止发射\t开启\t关闭\t开启\t关闭\t开启\tcn",
       "145.50000\tOff\t145.50000\t100.0\tLow\tOn\tNarrow\tInhibited\tOn\tOff\tOn\tOff\tOn\tCN", {}},
      {"clamped to the band", 5, "200\t\t130",
       "173.99500\tOff\t136.00000\tOff\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t", {}},
      {"rounded to the step, cut to nine characters", 5, "145.0062\t\t145.1234567",
       "145.00625\tOff\t145.12500\tOff\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t", {}},
      {"made receive-only, the rest kept", 1, "150\t\t\t\tHigh",
       "150.00000\t100.0\t\t\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\tRPT1", {}},
      {"no transmit tone on a receive-only channel", 5, "150\t\t\t67.0",
       "150.00000\tOff\t\t\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t", {{4, "IDS_PASTE_READONLY"}}},
      {"no frequency, so nothing else", 5, "abc\t67.0\t\t\t\t\t\t\t\t\t\t\t\tX", kEmptyRow,
       {{1, "IDS_PASTE_NOTFREQ"}, {2, "IDS_PASTE_READONLY"}, {14, "IDS_PASTE_READONLY"}}},
      {"bad cells skipped, either case taken", 5,
       "145.5\tXYZ\t1.2.3\t67\tmaybe\ton\twide\tallowed\tOFF\toff\toff\toff\toff\tA.B",
       "145.50000\tOff\t145.50000\t67.0\tHigh\tOn\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t",
       {{2, "IDS_PASTE_NOTTONE"}, {3, "IDS_PASTE_NOTFREQ"}, {5, "IDS_PASTE_NOTVALUE"}, {14, "IDS_PASTE_NOTNAME"}}},
      {"a point alone", 5, ".", kEmptyRow, {{1, "IDS_PASTE_NOTFREQ"}}},
      {"blanks inside a frequency", 5, "145 .5", kEmptyRow, {{1, "IDS_PASTE_NOTFREQ"}}},
      {"with the channel number column", 5,
       "7\t145.5\tOff\t145.5\tOff\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\tX",
       "145.50000\tOff\t145.50000\tOff\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\tX", {}},
      {"an empty row deletes", 1, kEmptyRow.c_str(), kEmptyRow, {}},
      {"a short row changes only its cells", 2, "146.5",
       "146.50000\tOff\t146.20000\tD053N\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\tUP", {}},
      {"a long name is cut as typing cuts it", 5, "145.5\t\t\t\t\t\t\t\t\t\t\t\t\tabcdefg",
       "145.50000\tOff\t\t\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\tABCDE", {}},
      {"blanks around the cells", 5, " 145.5 \t D023I \t 145.5 \t off ",
       "145.50000\tD023I\t145.50000\tOff\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t", {}},
      {"inverted codes in lower case", 5, "145.5\td023i\t145.5\td754i",
       "145.50000\tD023I\t145.50000\tD754I\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t", {}},
      {"a CTCSS tone as a spreadsheet shows it", 5, "145.5\t100\t145.5\t254.10",
       "145.50000\t100.0\t145.50000\t254.1\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t", {}},
      {"a number that is no tone", 5, "145.5\t100.05", "145.50000\tOff\t145.50000\tOff\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\t",
       {{2, "IDS_PASTE_NOTTONE"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.OnNewDocument();
    FillMixedChannels();
    const auto before = Slots();
    // The result carries a status, the channels written and one problem per rejected cell, in
    // column order.
    const PasteResult result = PasteRowsText(doc_, c.channel, c.text, languages_);
    EXPECT_TRUE(result.status);
    EXPECT_EQ(result.channels, std::vector<int>{c.channel});
    EXPECT_EQ(Row(c.channel), c.row);
    ASSERT_EQ(result.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(result.problems[i].channel, c.channel);
      EXPECT_EQ(result.problems[i].column, c.problems[i].column);
      EXPECT_EQ(result.problems[i].reasonKey, c.problems[i].reason) << "column " << c.problems[i].column;
    }
    for (int n = 1; n <= kChannelCount; ++n) {
      if (n == c.channel) continue;
      // Any pasted row must leave all other channels as they were.
      ASSERT_EQ(doc_.GetChannelSlot(n), before[n - 1]) << n;
    }
  }
}

TEST_F(ClipboardTest, PastesRowsFromTheFocusRowDown) {
  // "\r\n" breaks rows, and an empty line still counts as a row, so three lines reach channels 7
  // to 9.
  const PasteResult result = PasteRowsText(doc_, 7, "146\r\n\r\n147\tbad\r\n", languages_);
  EXPECT_TRUE(result.status);
  EXPECT_EQ(result.channels, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(doc_.GetFrequencyText(7, FreqKind::Receive), "146.00000");
  EXPECT_TRUE(doc_.IsChannelEmpty(8));  // an empty line is an empty row
  EXPECT_EQ(doc_.GetFrequencyText(9, FreqKind::Receive), "147.00000");
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].channel, 9);
  EXPECT_EQ(result.problems[0].column, 2);
  // The problem keeps the rejected cell's text, here "bad".
  EXPECT_EQ(result.problems[0].text, "bad");

  // Nothing but an empty clipboard.
  EXPECT_TRUE(PasteRowsText(doc_, 7, "", languages_).channels.empty());
}

TEST_F(ClipboardTest, RowsPastTheLastChannelAreRefusedUpFront) {
  const Image before = doc_.image();
  struct Case {
    int first;
    std::size_t rows;
    const char* detail;
  } cases[] = {{127, 3, "129"}, {1, 129, "129"}, {128, 2, "129"}, {100, 40, "139"}};
  for (const Case& c : cases) {
    std::string text;
    for (std::size_t i = 0; i < c.rows; ++i) text += "145.5\n";
    const PasteResult byText = PasteRowsText(doc_, c.first, text, languages_);
    // Default slots are enough, since only their count is checked before anything is written.
    const PasteResult exact = PasteRowsExact(doc_, c.first, std::vector<ChannelSlot>(c.rows));
    for (const PasteResult* r : {&byText, &exact}) {
      EXPECT_FALSE(r->status);
      EXPECT_EQ(r->status.messageKey, "IDS_ERROR_PASTEFULL");
      EXPECT_EQ(r->status.detail, c.detail);
      EXPECT_TRUE(r->channels.empty());
    }
    // Both forms refuse before writing any row.
    EXPECT_EQ(doc_.image(), before);
  }
  // One row at channel 128 fits exactly.
  EXPECT_TRUE(PasteRowsText(doc_, 128, "145.5\n", languages_).status);
}

// The text of every channel pasted into a new document shows the same
// cells, from either language into the other.
TEST_F(ClipboardTest, TextFormRoundTrip) {
  std::vector<int> all;
  for (int n = 1; n <= kChannelCount; ++n) all.push_back(n);
  const std::string english = ChannelRowsText(doc_, all, Texts());
  // Texts() follows the current language, which is switched back so that the copies compare
  // against English.
  UseLanguage("chinese");
  const std::string chinese = ChannelRowsText(doc_, all, Texts());
  UseLanguage("english");
  EXPECT_EQ(english.substr(0, english.find('\n')),
            "145.50000\t100.0\t145.50000\t100.0\tHigh\tOff\tWide\tAllowed\tOff\tOff\tOff\tOff\tOff\tRPT1");
  EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), kChannelCount);

  for (const std::string* text : {&english, &chinese}) {
    CCadrelDoc copy{settings_, messages_};
    // Set before OnNewDocument so the copy starts the same way as the fixture document.
    settings_.silentNew = true;
    copy.OnNewDocument();
    const PasteResult result = PasteRowsText(copy, 1, *text, languages_);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.channels, all);
    // Text from either language must paste without problems and copy back to the identical English
    // text.
    EXPECT_EQ(ChannelRowsText(copy, all, Texts()), english);
  }
}

TEST_F(ClipboardTest, ExactFormRoundTrip) {
  const std::vector<int> channels{1, 3, 7, 6, 4};
  const std::string bytes = ChannelRowsBytes(doc_, channels);
  // A 9-byte header plus 21 bytes per channel: 9 + 5 * 21 = 114.
  EXPECT_EQ(bytes.size(), 9u + 5 * 21);
  const auto slots = ParseChannelRowsBytes(bytes);
  ASSERT_TRUE(slots);
  ASSERT_EQ(slots->size(), channels.size());
  for (std::size_t i = 0; i < channels.size(); ++i) EXPECT_EQ((*slots)[i], doc_.GetChannelSlot(channels[i]));

  // Exact pasting writes the slots unchanged, so rows 100-104 equal the copied channels in their
  // given order.
  const PasteResult result = PasteRowsExact(doc_, 100, *slots);
  EXPECT_TRUE(result.status);
  EXPECT_EQ(result.channels, (std::vector<int>{100, 101, 102, 103, 104}));
  for (std::size_t i = 0; i < channels.size(); ++i)
    EXPECT_EQ(doc_.GetChannelSlot(100 + static_cast<int>(i)), doc_.GetChannelSlot(channels[i]));
  EXPECT_EQ(doc_.image()[102 * kRecordSize + 13], 0x0F);  // even what no cell shows

  struct Bad {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"nothing", ""},
      {"the tag alone", "TQ940CH1"},
      {"another tag", "TQ940CH2" + bytes.substr(8)},
      {"a byte short", bytes.substr(0, bytes.size() - 1)},
      {"a byte more", bytes + "x"},
      {"text", "145.50000\tOff"},
  };
  // Parsing fails for a wrong tag and for any length that is not the header plus whole channels.
  for (const Bad& b : bad) EXPECT_FALSE(ParseChannelRowsBytes(b.bytes)) << b.what;
  // An empty copy parses to an empty list, not to a failure.
  const auto none = ParseChannelRowsBytes(ChannelRowsBytes(doc_, {}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

// A leading cell is dropped only from a 15-cell row starting with a channel number such as 12; "x"
// and "0" are kept, and a final line break adds no extra row.
TEST_F(ClipboardTest, SplitsRowsAndCells) {
  using Rows = std::vector<std::vector<std::string>>;
  const std::string numbered = "12\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14";
  const std::string notNumbered = "x\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14";
  const std::vector<std::string> fourteen{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"};
  std::vector<std::string> fifteen{"x"};
  fifteen.insert(fifteen.end(), fourteen.begin(), fourteen.end());
  struct Case {
    std::string text;
    Rows rows;
  } cases[] = {
      {"", {}},
      {"\n", {{""}}},
      {"a\tb", {{"a", "b"}}},
      {"a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"a\t\t", {{"a", "", ""}}},
      {numbered, {fourteen}},
      {notNumbered, {fifteen}},
      {"0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14", {[&] {
         auto r = fourteen;
         r.insert(r.begin(), "0");
         return r;
       }()}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitRowsText(c.text), c.rows) << "[" << c.text << "]";
}

TEST_F(ClipboardTest, TellsWhichCellsWereNotTaken) {
  std::vector<PasteProblem> problems{{5, 2, "xyz", "IDS_PASTE_NOTTONE"},
                                     {5, 14, "A.B", "IDS_PASTE_NOTNAME"},
                                     {6, 1, "abc", "IDS_PASTE_NOTFREQ"},
                                     {7, 4, "67.0", "IDS_PASTE_READONLY"}};
  EXPECT_EQ(PasteProblemsText({}, lang_), "");
  // With a limit of 2, two problems are listed and the other two are counted in one line.
  EXPECT_EQ(PasteProblemsText(problems, lang_, 2),
            "These cells were not pasted; everything else was:\n"
            "Channel 5, RX tone, \"xyz\": not a tone of this radio\n"
            "Channel 5, Name, \"A.B\": not a channel name (at most 5 letters, digits, blanks and - _ + *)\n"
            "... and 2 more cells\n");
  // One more would take a line of its own: it is listed instead.
  problems.pop_back();
  // With three problems, the third would need a line just to say "1 more", so it is listed in
  // full.
  EXPECT_EQ(PasteProblemsText(problems, lang_, 2).find("more"), std::string::npos);
  UseLanguage("chinese");
  EXPECT_EQ(PasteProblemsText({problems[2]}, lang_), "以下单元格未粘贴，其余内容均已粘贴：\n信道 6，接收频率，“abc”：不是频率\n");
}

// The current language comes first, then the others.
TEST_F(ClipboardTest, TakesTheTextsOfEveryLanguage) {
  UseLanguage("chinese");
  const auto texts = ChannelTextsOfEveryLanguage(settings_);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].off, "关闭");  // the current language first
  EXPECT_EQ(texts[1].off, "Off");
  EXPECT_EQ(texts[1].txStop, "Inhibited");
}

}  // namespace
}  // namespace tq940
