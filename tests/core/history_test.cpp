#include "rules/history.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

#include "channel_fixture.h"
#include "codeplug/tones.h"
#include "lang/text_keys.h"
#include "rules/channel_rows.h"
#include "rules/clipboard_text.h"
#include "rules/codes.h"
#include "rules/function_rules.h"

namespace tq940 {
namespace {

using test::WriteFile;

// What a step must restore: both byte blocks and the band limits they imply.
struct Snapshot {
  CCadrelDoc::Header header;
  Image image;
  std::int32_t lower, upper;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const CCadrelDoc& doc) { return {doc.header(), doc.image(), doc.LowerLimit(), doc.UpperLimit()}; }

// The first byte where two snapshots differ, for a readable failure.
std::string FirstDifference(const Snapshot& a, const Snapshot& b) {
  for (int i = 0; i < kHeaderSize; ++i)
    if (a.header[i] != b.header[i]) return "header byte " + std::to_string(i);
  for (int i = 0; i < kImageSize; ++i)
    if (a.image[i] != b.image[i]) return "image byte " + std::to_string(i);
  if (a.lower != b.lower || a.upper != b.upper) return "band limits";
  return "none";
}

class HistoryTest : public test::ChannelFixture {
 protected:
  // A step that stores the squelch level (any value changes the byte).
  const Step* Squelch(int level) {
    return history_.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [level](CCadrelDoc& d) { d.SetSquelchLevel(level); });
  }
  History history_;
};

// Several hundred random steps of every kind, undone and redone at random
// on the way, then all undone and all redone: each state comes back byte
// for byte, header and band limits included.
TEST_F(HistoryTest, RandomStepsRestoreEveryStateBothWays) {
  FillMixedChannels();
  std::mt19937 rng(940);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Mostly the first rows, where the channels are; now and then the last.
  auto channel = [&] { return pick(0, 7) ? pick(1, 24) : pick(1, kChannelCount); };
  auto someChannels = [&] {
    std::vector<int> channels;
    const int first = channel();
    const int count = pick(1, 6);
    for (int n = first; n < first + count && n <= kChannelCount; ++n) channels.push_back(n);
    if (pick(0, 3) == 0) channels.push_back(channel());  // a selection with a gap
    return channels;
  };
  auto frequencyText = [&]() -> std::string {
    switch (pick(0, 5)) {
      case 0: return "";
      case 1: return std::to_string(pick(100, 500)) + "." + std::to_string(pick(0, 99999));
      default: return FormatAmount(pick(13600000, 17399500));
    }
  };
  const std::vector<ChannelTexts> languages = ChannelTextsOfEveryLanguage(settings_);
  using Setter = void (*)(CCadrelDoc&, int);
  const Setter setters[] = {
      [](CCadrelDoc& d, int v) { d.SetSquelchLevel(v % 10); },
      [](CCadrelDoc& d, int v) { d.SetScanType(v % 3); },
      [](CCadrelDoc& d, int v) { d.SetBeep(v & 1); },
      [](CCadrelDoc& d, int v) { d.SetSideKey3Long(v % 7); },
      [](CCadrelDoc& d, int v) { d.SetPriorityChannel(v % 129); },
      [](CCadrelDoc& d, int v) { d.SetScanDelay(v % 19); },
      [](CCadrelDoc& d, int v) { d.SetKillType(v & 1); },
      [](CCadrelDoc& d, int v) { d.SetPttId(EncodeDtmf(std::to_string(v))); },
      [](CCadrelDoc& d, int v) { d.SetMessageText(EncodeMessage("M" + std::to_string(v % 100))); },
      [](CCadrelDoc& d, int v) { d.SetStep(0, v % 6); },
      [](CCadrelDoc& d, int v) { d.SetTxTone(0, v % kToneCount); },
      [](CCadrelDoc& d, int v) { StoreRecord0Frequencies(d, FormatAmount(14000000 + v), FormatAmount(14500000 - v)); },
      [](CCadrelDoc& d, int v) { d.SetCalibration(v % 7, v & 0xFF); },
  };

  std::vector<Snapshot> states{Take(doc_)};  // states[k]: after k applied steps
  std::size_t done = 0;
  std::map<std::string, int> kinds;  // how often each kind of step was recorded
  for (int op = 0; op < 900; ++op) {
    const int kind = pick(0, 19);
    if (kind >= 18) {  // walk the history a little
      const bool undo = kind == 18;
      const Step* step = undo ? history_.Undo(doc_) : history_.Redo(doc_);
      ASSERT_EQ(step != nullptr, undo ? done > 0 : done + 1 < states.size());
      if (step) done = undo ? done - 1 : done + 1;
      ASSERT_EQ(Take(doc_), states[done]) << "op " << op << ": " << FirstDifference(Take(doc_), states[done]);
      continue;
    }
    std::string what;
    std::function<void(CCadrelDoc&)> change;
    const int n = channel();
    switch (kind) {
      case 0:
      case 1: {
        const int column = kind == 0 ? 1 : 3;
        const std::string text = frequencyText();
        what = "frequency";
        change = [=](CCadrelDoc& d) { CommitFrequency(d, n, column, text); };
        break;
      }
      case 2: {
        const int column = pick(0, 1) ? 2 : 4, index = pick(0, kToneCount - 1);
        what = "tone";
        change = [=](CCadrelDoc& d) { CommitTone(d, n, column, index); };
        break;
      }
      case 3: {
        const int column = pick(5, 13), index = pick(0, 1);
        what = "two-value";
        change = [=](CCadrelDoc& d) { CommitTwoValue(d, n, column, index); };
        break;
      }
      case 4: {
        const std::string name = std::string(1, static_cast<char>('A' + pick(0, 25))) + std::to_string(pick(0, 999));
        what = "name";
        change = [=](CCadrelDoc& d) { CommitName(d, n, name); };
        break;
      }
      case 5: {
        const Setter set = setters[pick(0, static_cast<int>(std::size(setters)) - 1)];
        const int v = pick(0, 1000);
        what = "setting";
        change = [=](CCadrelDoc& d) { set(d, v); };
        break;
      }
      case 6: {
        const int preset = pick(0, kFmPresetCount), v = pick(0, kFmEmpty);
        what = "fm";
        change = [=](CCadrelDoc& d) { preset == 0 ? d.SetCurrentFmFrequency(v) : d.SetFmPreset(preset, v); };
        break;
      }
      case 7: {
        if (pick(0, 5) != 0) continue;  // it wipes every channel: not too often
        const int range = pick(0, 1);
        what = "range";
        change = [=, this](CCadrelDoc& d) { ChangeFrequencyRange(d, range, messages_); };
        break;
      }
      case 8: {
        const auto channels = someChannels();
        what = "delete";
        change = [=](CCadrelDoc& d) { DeleteChannels(d, channels); };
        break;
      }
      case 9:
        what = "insert";
        change = [=](CCadrelDoc& d) { InsertEmptyChannel(d, n); };
        break;
      case 10: {
        const auto channels = someChannels();
        const int delta = pick(0, 1) ? 1 : -1;
        what = "move";
        change = [=](CCadrelDoc& d) { MoveChannels(d, channels, delta); };
        break;
      }
      case 11: {
        const auto channels = pick(0, 2) ? someChannels() : std::vector<int>{};
        what = "sort";
        change = [=](CCadrelDoc& d) { SortChannels(d, channels); };
        break;
      }
      case 12: {
        const auto channels = someChannels();
        const int column = pick(0, 3) ? pick(5, 13) : (pick(0, 1) ? 2 : 4);
        const int index = column <= 4 ? pick(0, kToneCount - 1) : pick(0, 1);
        what = "apply";
        change = [=](CCadrelDoc& d) { ApplyToChannels(d, channels, column, index); };
        break;
      }
      case 13: {
        // Rows copied in either language, now and then with a cell that
        // cannot be taken, pasted elsewhere.
        std::string text = ChannelRowsText(doc_, someChannels(), languages[static_cast<std::size_t>(pick(0, 1))]);
        if (pick(0, 2) == 0) text.insert(text.find('\t') + 1, "x");
        what = "paste text";
        change = [=](CCadrelDoc& d) { PasteRowsText(d, n, text, languages); };
        break;
      }
      case 14: {
        const auto slots = ParseChannelRowsBytes(ChannelRowsBytes(doc_, someChannels()));
        what = "paste exact";
        change = [=](CCadrelDoc& d) { PasteRowsExact(d, n, *slots); };
        break;
      }
      case 15: {
        // A read from a radio: an earlier state with a few bytes of its own.
        Image image = states[static_cast<std::size_t>(pick(0, static_cast<int>(done)))].image;
        for (int k = pick(0, 40); k > 0; --k) image[static_cast<std::size_t>(pick(0, kImageSize - 1))] = static_cast<std::uint8_t>(pick(0, 255));
        what = "read";
        change = [=](CCadrelDoc& d) {
          d.ReplaceImage(image);
          d.LoadBandLimits();
        };
        break;
      }
      case 16: {
        CCadrelDoc::Header header = doc_.header();
        header[static_cast<std::size_t>(pick(30, kHeaderSize - 1))] = static_cast<std::uint8_t>(pick(0, 255));
        what = "header";
        change = [=](CCadrelDoc& d) { d.ReplaceHeader(header); };
        break;
      }
      default: {
        // A test-mode write of the calibration block.
        CalibrationBlock block = doc_.GetCalibrationBlock();
        block[static_cast<std::size_t>(pick(0, 6))] = static_cast<std::uint8_t>(pick(0, 255));
        what = "calibration";
        change = [=](CCadrelDoc& d) { d.SetCalibrationBlock(block); };
        break;
      }
    }
    const Snapshot before = Take(doc_);
    const Step* step = history_.Apply(doc_, {"IDS_STEP_SORT", {}}, change);
    if (!step) {
      ASSERT_EQ(Take(doc_), before) << "op " << op << " (" << what << ") changed bytes without a step";
      continue;
    }
    ++kinds[what];
    states.resize(done + 1);
    states.push_back(Take(doc_));
    ++done;
    ASSERT_EQ(history_.Size(), done);
  }
  // Every kind of step was recorded, and plenty of them.
  for (const char* what : {"frequency", "tone", "two-value", "name", "setting", "fm", "range", "delete", "insert",
                           "move", "sort", "apply", "paste text", "paste exact", "read", "header", "calibration"})
    EXPECT_GT(kinds[what], 0) << what;
  EXPECT_GE(done, 500u);

  const std::size_t last = done;
  for (; history_.CanUndo(); --done) {
    ASSERT_NE(history_.Undo(doc_), nullptr);
    ASSERT_EQ(Take(doc_), states[done - 1]) << "undo to " << done - 1 << ": "
                                            << FirstDifference(Take(doc_), states[done - 1]);
  }
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(history_.Undo(doc_), nullptr);
  for (; history_.CanRedo(); ++done) {
    ASSERT_NE(history_.Redo(doc_), nullptr);
    ASSERT_EQ(Take(doc_), states[done + 1]) << "redo to " << done + 1;
  }
  EXPECT_EQ(done, states.size() - 1);
  EXPECT_GE(done, last);
  EXPECT_EQ(history_.Redo(doc_), nullptr);
}

TEST_F(HistoryTest, StepsKeepOnlyTheBytesThatChanged) {
  FillMixedChannels();
  const Step* step = history_.Apply(doc_, CellStepName(6, 14), [](CCadrelDoc& d) { CommitName(d, 6, "NEW"); });
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->runs.size(), 1u);
  EXPECT_FALSE(step->runs[0].header);
  EXPECT_LE(step->runs[0].after.size(), static_cast<std::size_t>(kNameLength));
  EXPECT_EQ(step->ChangedChannels(), std::vector<int>{6});
  EXPECT_EQ(step->name, CellStepName(6, 14));

  // A move changes two records, two names and here the priority channel:
  // three runs, as the three lie far apart.
  step = history_.Apply(doc_, RowsStepName(key::kStepMoveUp, {3}), [](CCadrelDoc& d) { MoveChannels(d, {3}, -1); });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->runs.size(), 3u);
  EXPECT_EQ(step->ChangedChannels(), (std::vector<int>{2, 3}));
  for (int offset : step->ChangedOffsets()) {
    const bool record = offset >= 2 * kRecordSize && offset < 4 * kRecordSize;
    const bool name = offset >= layout::kNames + kNameLength && offset < layout::kNames + 3 * kNameLength;
    const bool priority = offset == layout::kPriorityChannel.offset;  // channel 3 was the priority channel
    EXPECT_TRUE(record || name || priority) << offset;
  }
  EXPECT_EQ(doc_.GetPriorityChannel(), 2);
  // A step of settings names no channel.
  step = Squelch(7);
  ASSERT_NE(step, nullptr);
  EXPECT_TRUE(step->ChangedChannels().empty());
  EXPECT_EQ(step->ChangedOffsets(), std::vector<int>{layout::kSquelchLevel.offset});
}

// A save recomputes the derived fields outside the history; undo and redo
// write back only what each step changed, so those bytes stay as saved.
TEST_F(HistoryTest, UndoLeavesTheBytesAStepDidNotChange) {
  FillMixedChannels();
  const Step* step = history_.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [](CCadrelDoc& d) {
    d.SetSquelchLevel(7);
    d.SetPriorityChannel(9);
  });
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->runs.size(), 1u);  // one run over the first used channel's byte in between
  doc_.RefreshDerivedFields();
  history_.MarkClean();
  const std::uint8_t firstUsed = doc_.image()[layout::kFirstUsedChannel];
  ASSERT_EQ(firstUsed, 1);
  history_.Undo(doc_);
  EXPECT_EQ(doc_.GetSquelchLevel(), 4);
  EXPECT_EQ(doc_.GetPriorityChannel(), 3);
  EXPECT_EQ(doc_.image()[layout::kFirstUsedChannel], firstUsed);
  history_.Redo(doc_);
  EXPECT_EQ(doc_.GetPriorityChannel(), 9);
  EXPECT_EQ(doc_.image()[layout::kFirstUsedChannel], firstUsed);
  EXPECT_FALSE(doc_.IsModified());
}

// A change that leaves the bytes alone is no step: nothing recorded, the
// modified flag kept, and what could be redone is still there.
TEST_F(HistoryTest, NoChangeIsNoStep) {
  ASSERT_NE(Squelch(1), nullptr);
  ASSERT_NE(Squelch(2), nullptr);
  ASSERT_NE(history_.Undo(doc_), nullptr);
  history_.MarkClean();
  doc_.SetModifiedFlag(false);
  // CommitTone marks the document modified even when the tone stays.
  const int tone = doc_.GetRxTone(0);
  EXPECT_EQ(history_.Apply(doc_, CellStepName(1, 2), [&](CCadrelDoc& d) { CommitTone(d, 0, 2, tone); }), nullptr);
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(history_.Size(), 2u);
  EXPECT_TRUE(history_.CanRedo());
  EXPECT_EQ(history_.NextRedo()->ChangedOffsets(), std::vector<int>{layout::kSquelchLevel.offset});
}

// The modified flag is "not at the clean point" through saves, undo, redo
// and new steps that drop what could have been redone.
TEST_F(HistoryTest, CleanPointDecidesTheModifiedFlag) {
  auto save = [&] {
    history_.MarkClean();
    doc_.SetModifiedFlag(false);
  };
  struct Row {
    const char* action;
    bool modified;
    bool atClean;
  } rows[] = {
      {"step", true, false},   // A
      {"save", false, true},   // clean after A
      {"step", true, false},   // B
      {"undo", false, true},   // back at A
      {"undo", true, false},   // before A
      {"redo", false, true},   // A again
      {"redo", true, false},   // B again
      {"undo", false, true},   //
      {"step", true, false},   // C drops B; the clean point (after A) stays
      {"undo", false, true},   //
      {"undo", true, false},   // before A
      {"step", true, false},   // D drops A: the saved state is gone
      {"undo", true, false},   // the bytes are those before A, but never saved
      {"redo", true, false},   //
      {"save", false, true},   //
      {"undo", true, false},   //
      {"redo", false, true},   //
  };
  int level = 0;
  for (const Row& r : rows) {
    const std::string action = r.action;
    if (action == "step") {
      ASSERT_NE(Squelch((++level + 4) % 10), nullptr);  // never the default 4
    } else if (action == "save") {
      save();
    } else if (action == "undo") {
      ASSERT_NE(history_.Undo(doc_), nullptr);
    } else {
      ASSERT_NE(history_.Redo(doc_), nullptr);
    }
    SCOPED_TRACE(testing::Message() << "after " << action << " (row " << (&r - rows) << ")");
    EXPECT_EQ(doc_.IsModified(), r.modified);
    EXPECT_EQ(history_.AtCleanPoint(), r.atClean);
  }
  // New and Open: an empty history at the clean state.
  history_.Clear();
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(history_.CanRedo());
  EXPECT_TRUE(history_.AtCleanPoint());
  EXPECT_EQ(history_.MemoryBytes(), 0u);
}

TEST_F(HistoryTest, KeepsTheNewestStepsUpToItsLimit) {
  History history;  // the default limit
  ASSERT_GE(history.Limit(), 1000u);
  const std::size_t steps = history.Limit() + 5;
  std::vector<Image> images{doc_.image()};
  for (std::size_t i = 1; i <= steps; ++i) {
    const int value = static_cast<int>(i % 300);
    ASSERT_NE(history.Apply(doc_, {"IDS_STEP_FMPRESET", {"1"}}, [value](CCadrelDoc& d) { d.SetFmPreset(1, value + 1); }),
              nullptr);
    images.push_back(doc_.image());
  }
  EXPECT_EQ(history.Size(), history.Limit());
  // The clean point (the new document) was dropped with the oldest steps.
  int undone = 0;
  while (history.Undo(doc_)) {
    ++undone;
    EXPECT_TRUE(doc_.IsModified());
  }
  EXPECT_EQ(undone, static_cast<int>(history.Limit()));
  EXPECT_EQ(doc_.image(), images[steps - history.Limit()]);
  EXPECT_FALSE(history.AtCleanPoint());

  // A clean point within the kept steps survives; one step past it goes.
  History small(3);
  for (int level = 1; level <= 3; ++level)
    small.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [level](CCadrelDoc& d) { d.SetSquelchLevel(level); });
  small.Undo(doc_);
  small.Undo(doc_);
  small.MarkClean();  // after step 1
  small.Redo(doc_);
  small.Redo(doc_);
  small.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [](CCadrelDoc& d) { d.SetSquelchLevel(8); });
  EXPECT_EQ(small.Size(), 3u);  // step 1 dropped; the clean state is now the oldest kept
  small.Undo(doc_);
  small.Undo(doc_);
  small.Undo(doc_);
  EXPECT_TRUE(small.AtCleanPoint());
  EXPECT_FALSE(doc_.IsModified());
  small.Redo(doc_);
  small.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [](CCadrelDoc& d) { d.SetSquelchLevel(9); });
  small.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [](CCadrelDoc& d) { d.SetSquelchLevel(0); });
  small.Apply(doc_, {"IDS_STEP_SETTING", {"#1025"}}, [](CCadrelDoc& d) { d.SetSquelchLevel(1); });
  while (small.Undo(doc_)) EXPECT_FALSE(small.AtCleanPoint());
}

// Undoing a change of range puts the old range byte back and with it the
// old band limits.
TEST_F(HistoryTest, UndoReloadsTheBandLimits) {
  ASSERT_NE(history_.Apply(doc_, {"IDS_STEP_RANGE", {}}, [&](CCadrelDoc& d) { ChangeFrequencyRange(d, 1, messages_); }),
            nullptr);
  EXPECT_EQ(doc_.LowerLimit(), 40000000);
  history_.Undo(doc_);
  EXPECT_EQ(doc_.GetRangeIndex(), 0);
  EXPECT_EQ(doc_.LowerLimit(), 13600000);
  EXPECT_EQ(doc_.UpperLimit(), 17399500);
  history_.Redo(doc_);
  EXPECT_EQ(doc_.UpperLimit(), 46999500);
}

TEST_F(HistoryTest, StepNamesFollowTheLanguage) {
  WriteFile(dir_ / "test.lang",
            "[String]\nIDS_STEP_CELL=Channel %1 %2\nIDS_STEP_COLUMN5=Power\nIDS_STEP_SETTING=%1\n"
            "ODD=%2 before %1, %3 missing, 100% kept, %\n"
            "[Resource]\n1025=Squelch level:\n1033=开机显示：\n1035=Priority channel : \n");
  UseLanguage("test");
  struct Row {
    StepName name;
    const char* expected;
  } rows[] = {
      {{"IDS_STEP_CELL", {"5", "@IDS_STEP_COLUMN5"}}, "Channel 5 Power"},
      {{"IDS_STEP_SETTING", {"#1025"}}, "Squelch level"},
      {{"IDS_STEP_SETTING", {"#1033"}}, "开机显示"},
      {{"IDS_STEP_SETTING", {"#1035"}}, "Priority channel"},
      {{"ODD", {"a", "b"}}, "b before a, %3 missing, 100% kept, %"},
      {{"ODD", {"%2", "b"}}, "b before %2, %3 missing, 100% kept, %"},  // no second round
      // A key the file lacks: its English text.
      {{"IDS_STEP_PASTE", {"12"}}, "Paste 12 channels"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatStepName(r.name, lang_), r.expected) << r.name.key;

  // The shipped files, through the helpers that build the names.
  struct Shipped {
    StepName name;
    const char* english;
    const char* chinese;
  } shipped[] = {
      {CellStepName(5, 1), "Channel 5 RX frequency", "信道 5 接收频率"},
      {CellStepName(128, 14), "Channel 128 Name", "信道 128 信道名"},
      {RowsStepName(key::kStepPaste, {3, 4, 5}), "Paste 3 channels", "粘贴 3 个信道"},
      {RowsStepName(key::kStepPaste, {7}), "Paste channel 7", "粘贴信道 7"},
      {RowsStepName(key::kStepMoveDown, {9}), "Move channel 9 down", "下移信道 9"},
      {ApplyStepName(5, {1, 2, 3}), "Power of 3 channels", "3 个信道的功率"},
      {ApplyStepName(5, {2}), "Channel 2 Power", "信道 2 功率"},
      {{std::string(key::kStepSetting), {"#1025"}}, "Squelch level", "静噪等级"},
      {{std::string(key::kStepCalibration), {"#1171"}}, "Low power, low freq.", "低功率(低频点)"},
      {{std::string(key::kStepFmPreset), {"3"}}, "FM preset 3", "收音机频率 3"},
  };
  for (const Shipped& s : shipped) {
    UseLanguage("english");
    EXPECT_EQ(FormatStepName(s.name, lang_), s.english);
    UseLanguage("chinese");
    EXPECT_EQ(FormatStepName(s.name, lang_), s.chinese);
  }
}

}  // namespace
}  // namespace tq940
