// The warnings before a write, over a document and what the radio holds.
#include "rules/write_warnings.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

namespace tq940 {
namespace {

using test::FakeMessages;
using test::TempDir;
using test::WriteFile;

// Holds two documents on the same settings: doc_ is the file about to be written and radio_ is
// what was read from the radio. The settings file names range 0 VHF and range 1 UHF, which is
// where WarningText gets its range names.
class WriteWarningsTest : public ::testing::Test {
 public:  // the rows' set-up functions reach in
  WriteWarningsTest() : settings_(dir_.path()) {
    WriteFile(settings_.SettingsPath(), "[ModelInfo]\nFreq0=VHF\ndata0=136174\nFreq1=UHF\ndata1=400470\n");
    // Only three warning keys get texts here, so the priority warning falls back to its built-in
    // English text further down.
    WriteFile(dir_ / "t.lang",
              "[String]\nIDS_WARN_RANGE=\"Range (radio, file): \"\nIDS_WARN_NOCHANNELS=No channels.\n"
              "IDS_WARN_SAMECHANNELS=\"Alike: \"\n");
    settings_.SetLanguagePath(dir_ / "t.lang");
    for (CCadrelDoc* d : {&doc_, &radio_}) {
      settings_.silentNew = true;
      d->OnNewDocument();
    }
  }
  // A used channel with the given receive frequency and tones.
  void Channel(int n, const char* rx, int rxTone = 0, int txTone = 0) {
    // Every channel set up here gets the same zero offset, so channels differ only in receive
    // frequency and tones.
    doc_.SetFrequencyText(n, FreqKind::Receive, rx);
    doc_.SetFrequencyText(n, FreqKind::Offset, "000.00000");
    doc_.SetRxTone(n, rxTone);
    doc_.SetTxTone(n, txTone);
  }

  TempDir dir_;
  AppSettings settings_;
  FakeMessages messages_;
  CCadrelDoc doc_{settings_, messages_};
  CCadrelDoc radio_{settings_, messages_};
};

TEST_F(WriteWarningsTest, Rows) {
  const std::string range = "IDS_WARN_RANGE", none = "IDS_WARN_NOCHANNELS", incomplete = "IDS_WARN_INCOMPLETEFILE",
                    priority = "IDS_WARN_PRIORITYEMPTY", alike = "IDS_WARN_SAMECHANNELS";
  struct Row {
    const char* name;
    std::function<void(WriteWarningsTest&)> setup;
    bool withRadio, incompleteFile;
    // Each expected list holds WriteWarning values in order, each one a key and its numbers; for
    // the range warning the numbers are the radio's range index, then the file's.
    std::vector<WriteWarning> expected;
  } rows[] = {
      {"a sound file", [](WriteWarningsTest& t) { t.Channel(1, "145.5"); }, true, false, {}},
      {"a new document has no channels", [](WriteWarningsTest&) {}, true, false, {{none, {}}}},
      {"incomplete file", [](WriteWarningsTest& t) { t.Channel(1, "145.5"); }, true, true, {{incomplete, {}}}},
      {"radio on another range",
       [](WriteWarningsTest& t) {
         t.Channel(1, "145.5");
         t.radio_.SetRangeIndex(1);
       },
       true, false, {{range, {1, 0}}}},
      {"the range is not known without the radio",
       [](WriteWarningsTest& t) {
         t.Channel(1, "145.5");
         t.radio_.SetRangeIndex(1);
       },
       false, false, {}},
      {"priority on an empty channel",
       [](WriteWarningsTest& t) {
         t.Channel(1, "145.5");
         t.doc_.SetPriorityChannel(7);
       },
       true, false, {{priority, {7}}}},
      {"priority beyond the last channel",
       [](WriteWarningsTest& t) {
         t.Channel(1, "145.5");
         t.doc_.SetPriorityChannel(200);
       },
       true, false, {{priority, {200}}}},
      {"priority on a used channel, and priority 0",
       [](WriteWarningsTest& t) {
         t.Channel(1, "145.5");
         t.doc_.SetPriorityChannel(1);
       },
       true, false, {}},
      {"channels alike, in groups by their first channel",
       [](WriteWarningsTest& t) {
         // Here alike channels share receive frequency, receive tone and transmit tone. Channels
         // 2, 6 and 128 share 145.5 with no tones, and 4 and 9 share 146.52 with tones 5 and 5.
         // Every other channel differs in one of these and forms no group. Members come sorted,
         // whatever order they were set in.
         t.Channel(9, "146.52", 5, 5);
         t.Channel(2, "145.5");
         t.Channel(4, "146.52", 5, 5);
         t.Channel(6, "145.5");
         t.Channel(5, "145.5", 0, 5);     // another transmit tone
         t.Channel(7, "145.5", 51, 0);    // DCS code 51 ...
         t.Channel(8, "145.5", 155, 0);   // ... and inverted: the same stored code, not alike
         t.Channel(3, "145.525");         // another frequency
         t.Channel(128, "145.5");
       },
       true, false, {{alike, {2, 6, 128}}, {alike, {4, 9}}}},
      {"everything at once, in the order of the list",
       [](WriteWarningsTest& t) {
         // A new document has no used channels, so this row also brings the no-channels warning,
         // and priority 3 points at an empty channel.
         t.radio_.SetRangeIndex(1);
         t.doc_.SetPriorityChannel(3);
       },
       true, true, {{range, {1, 0}}, {none, {}}, {incomplete, {}}, {priority, {3}}}},
  };
  // Both documents start new for every row, so no row's channels, range or priority carry into the
  // next.
  for (Row& r : rows) {
    settings_.silentNew = true;
    doc_.OnNewDocument();
    settings_.silentNew = true;
    radio_.OnNewDocument();
    r.setup(*this);
    EXPECT_EQ(WriteWarnings(doc_, r.withRadio ? &radio_ : nullptr, r.incompleteFile), r.expected) << r.name;
  }
}

TEST_F(WriteWarningsTest, RadioWarningsAreThoseTheRadioAdds) {
  // The document's own warnings (no channels, incomplete, empty priority
  // channel) are not repeated; the radio's range is.
  doc_.SetPriorityChannel(3);
  // With the same range on both sides nothing is added, even though the document has no channels
  // and an empty priority channel.
  EXPECT_EQ(RadioWarnings(doc_, radio_, true), std::vector<WriteWarning>{});
  radio_.SetRangeIndex(1);
  EXPECT_EQ(RadioWarnings(doc_, radio_, true), (std::vector<WriteWarning>{{"IDS_WARN_RANGE", {1, 0}}}));
}

TEST_F(WriteWarningsTest, TextsNameRangesAndChannels) {
  Language lang(settings_);
  struct Row {
    WriteWarning warning;
    const char* text;
  } rows[] = {
      {{"IDS_WARN_RANGE", {1, 0}}, "Range (radio, file): UHF, VHF"},
      {{"IDS_WARN_RANGE", {-240, 0}}, "Range (radio, file): -240, VHF"},  // a radio without a range byte
      {{"IDS_WARN_SAMECHANNELS", {2, 6, 128}}, "Alike: 2, 6, 128"},
      {{"IDS_WARN_NOCHANNELS", {}}, "No channels."},
      // Not in this language file: the built-in English text.
      {{"IDS_WARN_PRIORITYEMPTY", {7}}, "The priority channel is an empty channel: 7"},
  };
  // Range numbers become range names from the settings file, a number that names no range stays as
  // digits, and channel lists are joined with a comma and a space.
  for (const Row& r : rows) EXPECT_EQ(WarningText(r.warning, lang), r.text) << r.warning.key;
}

}  // namespace
}  // namespace tq940
