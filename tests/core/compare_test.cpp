/*
 * Checks how two codeplug documents are compared. CompareDocuments returns a list of Difference
 * records, and FormatDifference and DifferencesText turn them into lines in the loaded language.
 * The fixture copies the shipped setting.ini and language files into a temporary folder and builds
 * two documents that share one AppSettings and one FakeMessages. Both documents get the same
 * sample, then only the second is changed, so every line reported comes from that change. The
 * tests cover each kind of change, the raw fields of a Difference, a bit-by-bit sweep, the Chinese
 * text and the joined text of the whole list.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rules/channel_rules.h"
#include "rules/compare.h"
#include "rules/function_rules.h"
#include "doc_support.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::FakeMessages;
using test::Poke;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using Change = std::function<void(CCadrelDoc&)>;

// Two documents of the shipped setting.ini and language files: the first
// with a few channels, settings and presets, the second a copy of it.
class CompareTest : public ::testing::Test {
 protected:
  // dir_ is declared before settings_, so its path exists when settings_ is built. The documents
  // and lang_ come after settings_ and messages_, which they take by reference. The language files
  // must be in the folder before UseLanguage points at one.
  CompareTest() : settings_(dir_.path()) {
    for (const char* name : {"setting.ini", "english.lang", "chinese.lang"})
      WriteFile(dir_ / name, ReadFile(std::string(TQ940_RESOURCES_DIR) + "/" + name));
    // English is the default; the Chinese test switches to Chinese before it produces any line.
    UseLanguage("english");
  }
  // Only the path in the shared settings changes, so call this before comparing or formatting.
  void UseLanguage(const std::string& name) { settings_.SetLanguagePath(dir_ / (name + ".lang")); }

  // Channel 5 simplex 145.50000 with CTCSS 100.0 out, channel 12 "WX"
  // receive-only, priority channel 5, FM preset 3 at 87M5, step 0.
  void Sample(CCadrelDoc& doc) {
    // OnNewDocument clears silentNew again (see the document tests), so it is set before every
    // call; Sample runs twice per comparison.
    settings_.silentNew = true;
    doc.OnNewDocument();
    doc.SetFrequencyText(5, FreqKind::Receive, "145.5");
    // An all-zero offset makes the channel simplex, so its TX frequency equals its RX frequency in
    // the lines below.
    doc.SetFrequencyText(5, FreqKind::Offset, "000.00000");
    // Tone 13 reads as "100.0" in the expected lines.
    doc.SetTxTone(5, 13);
    doc.SetName(5, "RPT1");
    doc.SetFrequencyText(12, FreqKind::Receive, "162.55");
    // An offset equal to the RX frequency with shift direction 1 (minus) leaves no TX frequency,
    // so channel 12 is receive-only.
    doc.SetFrequencyText(12, FreqKind::Offset, "162.55000");
    doc.SetShiftDirection(12, 1);
    doc.SetName(12, "WX");
    doc.SetPriorityChannel(5);
    // FM preset value 115 reads as 87M5, that is 76.0 + 115 × 0.1 MHz.
    doc.SetFmPreset(3, 115);
    doc.SetMessageText({0x13, 0x14, 0xFF, 0xFF, 0xFF});
    // The derived bytes are recomputed so that both samples match in them, as they would after a
    // save.
    doc.RefreshDerivedFields();
  }

  // Keeps the order CompareDocuments returned, so a test can check the order of the lines as well
  // as their text.
  std::vector<std::string> Lines(const std::vector<Difference>& differences) {
    std::vector<std::string> lines;
    for (const Difference& d : differences) lines.push_back(FormatDifference(d, lang_));
    return lines;
  }

  // The lines from the sample to the sample changed by `change`, after the
  // first document was changed by `both` as well as the second.
  std::vector<std::string> LinesAfter(const Change& change, const Change& both = nullptr) {
    // Both samples are rebuilt on every call, so no row inherits changes from an earlier row.
    Sample(first_);
    Sample(second_);
    // `both` sets a starting value that is not itself reported. For example, setting RX tone 64 on
    // both documents means only the inverted bit shows afterwards.
    if (both) {
      both(first_);
      both(second_);
    }
    change(second_);
    return Lines(CompareDocuments(first_, second_, lang_));
  }

  TempDir dir_;
  AppSettings settings_;
  FakeMessages messages_;
  CCadrelDoc first_{settings_, messages_};
  CCadrelDoc second_{settings_, messages_};
  Language lang_{settings_};
};

TEST_F(CompareTest, LinesOfEachKindOfChange) {
  using L = std::vector<std::string>;
  // `what` names the row when it fails; `change` touches only the second document; `expected` is
  // the lines in order; `both` is optional.
  struct Row {
    const char* what;
    Change change;
    L expected;
    Change both = nullptr;
  } rows[] = {
      {"identical", [](CCadrelDoc&) {}, L{}},
      // --- derived fields
      {"derived fields only",
       [](CCadrelDoc& d) {
         // These are exactly the offsets the bit sweep treats as derived, so overwriting them
         // yields no line at all.
         for (int offset : {0x0D07, 0x0D08, 0x0D09, 0x0D0A, 0x0D30, 0x0D3F, 0x0D50, 0x0D55, 0x0D57})
           Poke(d, offset, 0x5A);
         // Only bit 2 of 0x0D02 is derived; the sweep shows that flipping any other bit of this
         // byte gives a line.
         Poke(d, 0x0D02, static_cast<std::uint8_t>(d.image()[0x0D02] ^ 0x04));
       },
       L{}},
      // --- frequency range
      {"range", [](CCadrelDoc& d) { Poke(d, 0x0D56, 0xF1); }, L{"Frequency range: 136-174MHz → 400-470MHz"}},
      {"range without a name", [](CCadrelDoc& d) { Poke(d, 0x0D56, 0xF9); },
       L{"Frequency range: 136-174MHz → 9"}},
      // --- channel cells
      {"receive frequency of a simplex channel",
       [](CCadrelDoc& d) { d.SetFrequencyText(5, FreqKind::Receive, "146"); },
       L{"Channel 5: RX frequency 145.50000 → 146.00000", "Channel 5: TX frequency 145.50000 → 146.00000"}},
      {"receive frequency with the transmit frequency kept",
       [](CCadrelDoc& d) {
         // RX 146.1 minus an offset of 0.6 gives TX 145.5, the old TX value, so only the RX line
         // appears.
         d.SetFrequencyText(5, FreqKind::Receive, "146.1");
         d.SetFrequencyText(5, FreqKind::Offset, "000.60000");
         d.SetShiftDirection(5, 1);
       },
       L{"Channel 5: RX frequency 145.50000 → 146.10000"}},
      {"transmit frequency",
       [](CCadrelDoc& d) {
         // Shift direction 2 (plus) gives 145.5 + 0.6 = 146.1 for TX, with RX unchanged.
         d.SetFrequencyText(5, FreqKind::Offset, "000.60000");
         d.SetShiftDirection(5, 2);
       },
       L{"Channel 5: TX frequency 145.50000 → 146.10000"}},
      {"receive-only",
       [](CCadrelDoc& d) {
         // Once the channel is receive-only, both its TX frequency and its TX tone read as
         // (empty).
         d.SetFrequencyText(5, FreqKind::Offset, "145.50000");
         d.SetShiftDirection(5, 1);
       },
       L{"Channel 5: TX frequency 145.50000 → (empty)", "Channel 5: TX tone 100.0 → (empty)"}},
      {"receive-only channel gets a transmit frequency",
       [](CCadrelDoc& d) {
         // Turning receive-only into simplex gives TX tone Off, because no tone was set.
         d.SetFrequencyText(12, FreqKind::Offset, "000.00000");
         d.SetShiftDirection(12, 0);
       },
       L{"Channel 12: TX frequency (empty) → 162.55000", "Channel 12: TX tone (empty) → Off"}},
      {"tones",
       [](CCadrelDoc& d) {
         d.SetRxTone(5, 64);
         d.SetTxTone(5, 258);
       },
       L{"Channel 5: RX tone Off → D072N", "Channel 5: TX tone 100.0 → D754I"}},
      {"inverted DCS bit of a DCS code",
       [](CCadrelDoc& d) { Poke(d, 5 * 16 + 8, 0x10); },
       L{"Channel 5: RX tone D072N → D072I"}, [](CCadrelDoc& d) { d.SetRxTone(5, 64); }},
      {"inverted DCS bit of a CTCSS tone reads the same",
       [](CCadrelDoc& d) { Poke(d, 5 * 16 + 8, 0x20); },
       L{"Other bytes: 1 differ (first at 0x0058)"}},
      {"every two-value column",
       [](CCadrelDoc& d) {
         // Each two-value column of a channel is flipped once; there is one line per column, with
         // the column's own words.
         d.SetHighPower(5, 0);
         d.SetBusyLockout(5, 1);
         d.SetWideBand(5, 0);
         d.SetTxStop(5, 1);
         d.SetScrambler(5, 1);
         d.SetCompander(5, 1);
         d.SetDtmfSignalling(5, 1);
         d.SetAni(5, 1);
         d.SetReverse(5, 1);
       },
       L{"Channel 5: Power High → Low", "Channel 5: Busy lockout Off → On", "Channel 5: Bandwidth Wide → Narrow",
         "Channel 5: TX stop Allowed → Inhibited", "Channel 5: Scrambler Off → On", "Channel 5: Compander Off → On",
         "Channel 5: DTMF Off → On", "Channel 5: ANI Off → On", "Channel 5: Reverse Off → On"}},
      {"names", [](CCadrelDoc& d) {
         // A lower-case name is stored and shown in upper case; an empty name shows as (empty).
         d.SetName(5, "rpt2");
         d.SetName(12, "");
       },
       L{"Channel 5: Name RPT1 → RPT2", "Channel 12: Name WX → (empty)"}},
      {"a step byte the grid does not show", [](CCadrelDoc& d) { d.SetStep(5, 3); },
       L{"Other bytes: 1 differ (first at 0x005C)"}},
      // --- channels added and removed
      {"added", [](CCadrelDoc& d) {
         // Channel 9 is empty in the sample, so filling it gives one "added" line with frequency
         // and name, not one line per cell.
         d.SetFrequencyText(9, FreqKind::Receive, "146.52");
         d.SetFrequencyText(9, FreqKind::Offset, "000.00000");
         d.SetName(9, "SIMP");
       },
       L{"Channel 9: added (146.52000 SIMP)"}},
      {"removed", [](CCadrelDoc& d) { CommitFrequency(d, 5, 1, ""); }, L{"Channel 5: removed (145.50000 RPT1)"}},
      {"removed and added without a name",
       [](CCadrelDoc& d) {
         CommitFrequency(d, 12, 1, "");
         // When a channel has no name, nothing follows the frequency. Channel 128 shows that the
         // highest channel is compared too.
         CommitFrequency(d, 128, 1, "150");
       },
       L{"Channel 12: removed (162.55000 WX)", "Channel 128: added (150.00000)"}},
      {"what an empty channel still holds", [](CCadrelDoc& d) { Poke(d, 9 * 16 + 13, 0x05); },
       L{"Other bytes: 1 differ (first at 0x009D)"}},
      // --- the frequency-mode record
      {"frequency-mode frequencies",
       [](CCadrelDoc& d) { StoreRecord0Frequencies(d, "145.0", "144.4"); },
       L{"Frequency mode (VFO): RX frequency 136.00000 → 145.00000",
         "Frequency mode (VFO): TX frequency 136.00000 → 144.40000"}},
      {"frequency-mode fields",
       [](CCadrelDoc& d) {
         // Record 0 is set through the same setters with index 0. Its labels differ from the
         // channel ones, and its step does get a line: step 3 reads 12.50 kHz.
         d.SetRxTone(0, 200);
         d.SetTxTone(0, 1);
         d.SetHighPower(0, 0);
         d.SetBusyLockout(0, 1);
         d.SetWideBand(0, 0);
         d.SetTxStop(0, 1);
         d.SetStep(0, 3);
         d.SetCompander(0, 1);
         d.SetScrambler(0, 1);
         d.SetDtmfSignalling(0, 1);
         d.SetAni(0, 1);
         d.SetReverse(0, 1);
       },
       L{"Frequency mode (VFO): CTC/DCS decode Off → D261I", "Frequency mode (VFO): CTC/DCS encode Off → 67.0",
         "Frequency mode (VFO): Power High → Low", "Frequency mode (VFO): Busy lockout Off → On",
         "Frequency mode (VFO): Bandwidth Wide → Narrow", "Frequency mode (VFO): Transmit Allowed → Inhibited",
         "Frequency mode (VFO): Step 5.00 kHz → 12.50 kHz", "Frequency mode (VFO): Compander Off → On",
         "Frequency mode (VFO): Scrambler Off → On", "Frequency mode (VFO): DTMF signalling Off → On",
         "Frequency mode (VFO): ANI Off → On", "Frequency mode (VFO): Reverse Off → On"}},
      {"frequency-mode inverted DCS bit", [](CCadrelDoc& d) { Poke(d, 8, 0x20); },
       L{"Frequency mode (VFO): CTC/DCS encode D072N → D072I"}, [](CCadrelDoc& d) { d.SetTxTone(0, 64); }},
      // --- general settings
      {"lists and numbers",
       [](CCadrelDoc& d) {
         // Lines follow a fixed field order, not the order of the calls; squelch is set first here
         // and listed last.
         d.SetSquelchLevel(6);
         d.SetScanType(2);
         d.SetScanDelay(0);
         d.SetSideKey2Short(2);
         d.SetSideKey3Long(6);
         d.SetMessageMode(2);
         d.SetChannelDisplay(2);
         d.SetRadioWorkMode(1);
         d.SetLockMode(1);
         d.SetTxTimeLimit(0);
         d.SetAutoPowerOff(15);
         d.SetVoxLevel(9);
         d.SetVoxDelay(3);
         d.SetKillType(1);
       },
       L{"Scan mode: Time operated (TO) → Search (SE)", "Scan delay [s]: 3.0 → 0.5",
         "Kill type: Kill (radio disabled) → Stun (transmit disabled)", "Side key 2 Short press: Monitor → Scan",
         "Side key 3 Long press: Alarm → TX power high/low", "Power-on display: Power-on message → Battery voltage",
         "Channel display: Frequency → Channel name", "Work mode: Channel mode → Frequency mode",
         "Key lock: Manual → Automatic", "TX time limit: 1 → Off", "Auto power-off [h]: Off → 15",
         "VOX level: Off → 9", "VOX delay [s]: 2 → 4", "Squelch level: 4 → 6"}},
      {"check boxes, the beep stored inverted",
       [](CCadrelDoc& d) {
         // The beep bit is stored inverted, yet its line reads Yes → No like the other check
         // boxes.
         d.SetPriorityScan(1);
         d.SetDtmfDecode(1);
         d.SetKillActive(1);
         d.SetPowerSave(0);
         d.SetRogerTone(0);
         d.SetBeep(0);
       },
       L{"Priority channel scan: No → Yes", "DTMF decode active: No → Yes", "Kill active: No → Yes",
         "Power saving: Yes → No", "Roger tone: Yes → No", "Beep: Yes → No"}},
      {"hidden controls", [](CCadrelDoc& d) {
         // Settings without a visible control still get lines.
         d.SetBacklight(1);
         d.SetFmRadioMode(1);
       },
       L{"FM radio mode: Channel mode → Frequency mode", "Backlight: No → Yes"}},
      {"codes and message",
       [](CCadrelDoc& d) {
         // 0xFF pads the codes and the message; digit value 10 shows as A.
         d.SetPttId({1, 2, 10, 0xFF, 0xFF, 0xFF});
         d.SetAniCode({9, 9, 0xFF, 0xFF, 0xFF, 0xFF});
         d.SetMessageText({0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
       },
       L{"PTT ID: (empty) → 12A", "ANI code: (empty) → 99", "Power-on message: HI → (empty)"}},
      {"priority channel by its stored number, not the list entry",
       [](CCadrelDoc& d) { d.SetPriorityChannel(1); }, L{"Priority channel: 12 → 1"},
       [](CCadrelDoc& d) { d.SetPriorityChannel(12); }},
      {"a clamped value that reads the same", [](CCadrelDoc& d) { Poke(d, 0x0D00, 10); },
       L{"Other bytes: 1 differ (first at 0x0D00)"}, [](CCadrelDoc& d) { d.SetSquelchLevel(0); }},
      // --- FM radio
      {"FM presets and the current frequency",
       [](CCadrelDoc& d) {
         // FM values are tenths of a MHz above 76.0: 320 reads 108M0, 0 reads 76M0, and kFmEmpty
         // reads OFF.
         d.SetFmPreset(1, 320);
         d.SetFmPreset(3, kFmEmpty);
         d.SetFmPreset(32, 0);
         d.SetCurrentFmFrequency(115);
       },
       L{"FM preset 1: 76M0 → 108M0", "FM preset 3: 87M5 → OFF", "FM preset 32: OFF → 76M0",
         "FM radio frequency: 76M0 → 87M5"}},
      {"an FM value above empty reads as empty", [](CCadrelDoc& d) { Poke(d, 0x9A0 + 2 * 4, 0x50); },
       L{"Other bytes: 1 differ (first at 0x09A8)"}},
      // --- calibration and the rest
      {"calibration", [](CCadrelDoc& d) {
         // Calibration entries 0 and 5 have named lines; entry 6 only counts as another byte, at
         // 0x0FF6 = 0xFF0 + 6.
         d.SetCalibration(0, 120);
         d.SetCalibration(5, 255);
         d.SetCalibration(6, 5);  // the row committed last: no value of its own
       },
       L{"Power calibration: Low power, low freq. 0 → 120", "Power calibration: High power, high freq. 0 → 255",
         "Other bytes: 1 differ (first at 0x0FF6)"}},
      {"bytes no field covers",
       [](CCadrelDoc& d) {
         // Three uncovered bytes give one line. The count is 3 and the first offset is the lowest
         // one, 0x005F = 5 × 16 + 15, not the first byte written.
         Poke(d, 0x0FE3, 1);
         Poke(d, 0x0D1A, 1);
         Poke(d, 5 * 16 + 15, 1);
       },
       L{"Other bytes: 3 differ (first at 0x005F)"}},
      // --- everything at once, in order
      {"order",
       [](CCadrelDoc& d) {
         // The changes are made roughly in reverse of the report order. The lines come out as
         // range, channels, frequency mode, settings, FM, calibration and then other bytes.
         Poke(d, 0x0FFF, 7);
         d.SetCalibration(2, 9);
         d.SetFmPreset(2, 1);
         d.SetBeep(0);
         d.SetStep(0, 1);
         d.SetName(12, "NOAA");
         d.SetFrequencyText(1, FreqKind::Receive, "144");
         Poke(d, 0x0D56, 0xF4);
       },
       L{"Frequency range: 136-174MHz → 144-148MHz", "Channel 1: added (144.00000)", "Channel 12: Name WX → NOAA",
         "Frequency mode (VFO): Step 5.00 kHz → 6.25 kHz", "Beep: Yes → No", "FM preset 2: OFF → 76M1",
         "Power calibration: Low power, high freq. 0 → 9", "Other bytes: 1 differ (first at 0x0FFF)"}},
  };
  // Every row starts from fresh samples; `what` names the failing row.
  for (const Row& r : rows) EXPECT_EQ(LinesAfter(r.change, r.both), r.expected) << r.what;
}

// Checks the raw Difference records rather than the formatted text. The second value is the
// channel number, or the count for other bytes; the fourth is the first differing offset; then
// come the label, the field, the old text and the new text.
TEST_F(CompareTest, PartsOfTheLines) {
  Sample(first_);
  Sample(second_);
  second_.SetFrequencyText(5, FreqKind::Offset, "000.60000");
  second_.SetShiftDirection(5, 2);
  second_.SetFrequencyText(7, FreqKind::Receive, "150");
  CommitFrequency(second_, 12, 1, "");
  second_.SetVoxLevel(3);
  // Step 2 in record 0 reads 10.00 kHz.
  second_.SetStep(0, 2);
  // Two uncovered bytes give one OtherBytes record, whose whole text sits in the label.
  Poke(second_, 0x0FE0, 1);
  Poke(second_, 0x0FE8, 1);
  const std::vector<Difference> expected = {
      {DifferenceKind::ChannelCell, 5, 3, 0, "Channel 5", "TX frequency", "145.50000", "146.10000"},
      {DifferenceKind::ChannelAdded, 7, 0, 0, "Channel 7", "", "", "150.00000"},
      {DifferenceKind::ChannelRemoved, 12, 0, 0, "Channel 12", "", "162.55000 WX", ""},
      {DifferenceKind::Setting, 0, 0, 0, "Frequency mode (VFO)", "Step", "5.00 kHz", "10.00 kHz"},
      {DifferenceKind::Setting, 0, 0, 0, "VOX level", "", "Off", "3"},
      {DifferenceKind::OtherBytes, 2, 0, 0x0FE0, "Other bytes: 2 differ (first at 0x0FE0)", "", "", ""},
  };
  EXPECT_EQ(CompareDocuments(first_, second_, lang_), expected);
}

TEST_F(CompareTest, EveryBitThatIsNotDerivedShows) {
  // One bit at a time in a channel record and its name, the frequency-mode
  // record, the settings, an FM preset, the calibration block and a byte
  // no field covers: a difference there is never lost.
  Sample(first_);
  // The offsets tested are record 0, channel 5's record and the calibration block at 0xFF0, one
  // loop step each.
  std::vector<int> offsets;
  for (int i = 0; i < 16; ++i) offsets.insert(offsets.end(), {i, 5 * 16 + i, 0xFF0 + i});
  // Channel 5's name: names take 5 bytes each from 0xA00, so channel 5 starts at 0xA00 + 20.
  for (int i = 0; i < 5; ++i) offsets.push_back(0xA00 + 4 * 5 + i);
  for (int i = 0x0D00; i < 0x0D60; ++i) offsets.push_back(i);
  // FM preset 3 sits at 0x9A4–0x9A5; 0x0FE7 is covered by no field.
  offsets.insert(offsets.end(), {0x9A4, 0x9A5, 0x0FE7});
  // This predicate must agree with the "derived fields only" row of the first test.
  auto derived = [](int offset, int bit) {
    return offset == 0x0D07 || offset == 0x0D08 || offset == 0x0D09 || offset == 0x0D0A ||
           (offset >= 0x0D30 && offset < 0x0D40) || (offset >= 0x0D50 && offset < 0x0D56) || offset == 0x0D57 ||
           (offset == 0x0D02 && bit == 2);
  };
  for (int offset : offsets) {
    for (int bit = 0; bit < 8; ++bit) {
      // The second document is reset to the first on every flip, so exactly one bit differs.
      second_.ReplaceImage(first_.image());
      Poke(second_, offset, static_cast<std::uint8_t>(first_.image()[static_cast<std::size_t>(offset)] ^ (1 << bit)));
      const std::vector<Difference> lines = CompareDocuments(first_, second_, lang_);
      // A flipped bit gives no line exactly when it is derived.
      EXPECT_EQ(lines.empty(), derived(offset, bit)) << std::hex << "0x" << offset << " bit " << bit;
      // A bit that a line shows is not counted again as another byte.
      if (lines.size() > 1) {
        EXPECT_NE(lines.back().kind, DifferenceKind::OtherBytes) << std::hex << "0x" << offset << " bit " << bit;
      }
    }
  }
}

TEST_F(CompareTest, Chinese) {
  UseLanguage("chinese");
  // Even the empty list gets a sentence in the loaded language.
  EXPECT_EQ(DifferencesText({}, lang_), "没有差异。\n");
  auto lines = LinesAfter([](CCadrelDoc& d) {
    d.SetFrequencyText(5, FreqKind::Receive, "146.1");
    d.SetFrequencyText(5, FreqKind::Offset, "000.60000");
    d.SetShiftDirection(5, 1);
    d.SetFrequencyText(9, FreqKind::Receive, "146.52");
    d.SetSquelchLevel(6);
    d.SetStep(0, 1);
    d.SetFmPreset(3, kFmEmpty);
    d.SetName(12, "");
  });
  // The Chinese labels use full-width parentheses and keep the same field order as the English
  // ones.
  EXPECT_EQ(lines, (std::vector<std::string>{"信道 5: 接收频率 145.50000 → 146.10000", "信道 9: 新增（146.52000）",
                                             "信道 12: 信道名 WX → （空）", "频率模式: 步进 5.00 kHz → 6.25 kHz",
                                             "静噪等级: 4 → 6", "收音机预设 3: 87M5 → OFF"}));
}

TEST_F(CompareTest, TextOfTheList) {
  // An empty list gives one fixed sentence, and each line ends with a newline.
  EXPECT_EQ(DifferencesText({}, lang_), "No differences.\n");
  Sample(first_);
  Sample(second_);
  second_.SetSquelchLevel(6);
  second_.SetVoxLevel(1);
  // VOX comes before squelch, following the field order rather than the order of the calls.
  EXPECT_EQ(DifferencesText(CompareDocuments(first_, second_, lang_), lang_),
            "VOX level: Off → 1\nSquelch level: 4 → 6\n");
}

}  // namespace
}  // namespace tq940
