/*
 * Builds the entry lists and the texts of the function page's settings, and stores the
 * frequency-mode record's frequencies. FunctionSettingLines reads each setting through the
 * document's getters, turns it into the text its list or language shows, and pairs it with the
 * image bits behind it for the comparison to clear. The list helpers give entries whose position
 * is the stored value. StoreRecord0Frequencies writes edited texts back: it clamps them to the
 * band, rounds them to the record's step, then splits transmit into shift direction and offset.
 */
#include "rules/function_rules.h"

#include <cstdio>
#include <cstdlib>

#include "codeplug/tones.h"
#include "rules/channel_rules.h"
#include "lang/ascii_case.h"
#include "rules/codes.h"
#include "lang/text_keys.h"

namespace tq940 {

std::vector<std::string> SquelchEntries() {
  std::vector<std::string> e;
  for (int i = 0; i <= 9; ++i) e.push_back(std::to_string(i));
  return e;
}

std::vector<std::string> OffThenNumbers(const std::string& offText, int last) {
  std::vector<std::string> e{offText};
  // Index 0 is the off text and index i shows i, so a stored 0 reads as off and a stored 3 as "3".
  for (int i = 1; i <= last; ++i) e.push_back(std::to_string(i));
  return e;
}

// Index 0 shows "1", so the shown delay is one more than the stored value.
std::vector<std::string> VoxDelayEntries() { return {"1", "2", "3", "4"}; }

std::vector<std::string> ScanDelayEntries() {
  std::vector<std::string> e;
  // t runs 5..95 in fives, and t / 10 with t % 10 give one decimal: 19 entries, "0.5" .. "9.5";
  // stored 3 shows "2.0".
  for (int t = 5; t <= 95; t += 5) e.push_back(std::to_string(t / 10) + "." + std::to_string(t % 10));
  return e;
}

PriorityChannels PriorityChannelList(const CCadrelDoc& doc) {
  PriorityChannels list;
  std::string stored = std::to_string(doc.GetPriorityChannel());
  for (int n = 1; n <= kChannelCount; ++n) {
    if (doc.IsChannelEmpty(n)) continue;
    list.entries.push_back(std::to_string(n));
    // An entry is selected when it begins with the stored number's digits, and the first in
    // channel order wins: stored 3 with channel 3 empty can pick "30". A stored 0 matches no
    // entry.
    if (list.selected < 0 && list.entries.back().compare(0, stored.size(), stored) == 0)
      list.selected = static_cast<int>(list.entries.size()) - 1;
  }
  return list;
}

std::int32_t StepRound(std::int32_t v, int step) {
  // low and high are the multiples of 500 around v, e.g. 1000 and 1500 for v = 1400. up holds only
  // when high is strictly nearer, so v = 1250 rounds to 1000.
  std::int32_t low = (v / 500) * 500;
  std::int32_t high = low + 500;
  bool up = (high - v) < (v - low);
  if (step == 1 || step == 3) {
    // For steps 1 and 3, g is v rounded to 625 after adding 75. If g differs from v above the last
    // two digits, high still wins when nearer: v = 1300 gives 1250, v = 1400 gives 1500.
    std::int32_t g = ((v + 75) / 625) * 625;
    if (g / 100 == v / 100) return g;
    return up ? high : g;
  }
  return up ? high : low;
}

std::string Record0TransmitText(const CCadrelDoc& doc) {
  std::string rx = doc.GetFrequencyText(0, FreqKind::Receive);
  std::string off = doc.GetFrequencyText(0, FreqKind::Offset);
  // When the receive and offset texts read the same, case aside, the transmit text is empty.
  if (EqualsIgnoringCase(rx, off)) return {};
  int direction = doc.GetShiftDirection(0);
  // Direction 1 subtracts the offset and 2 adds it: "145.50000" with "0.60000" and direction 1
  // gives "144.90000". Any other direction transmits on the receive frequency.
  if (direction != 1 && direction != 2) return rx;
  double r = std::strtod(rx.c_str(), nullptr), o = std::strtod(off.c_str(), nullptr);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", direction == 1 ? r - o : r + o);
  return buf;
}

void StoreRecord0Frequencies(CCadrelDoc& doc, std::string_view rxText, std::string_view txText) {
  const std::int32_t lower = doc.LowerLimit(), upper = doc.UpperLimit();
  std::string rx(rxText), tx(txText);
  // An emptied receive edit would store 0 MHz; take it as below the band.
  if (rx.empty()) rx = BandLimitText(-1, lower, upper);
  // A nonzero side means the text lies outside lower..upper; it is then replaced by that limit's
  // text.
  if (int side = CheckBand(rx, lower, upper)) rx = BandLimitText(side, lower, upper);
  if (int side = CheckBand(tx, lower, upper)) tx = BandLimitText(side, lower, upper);
  const int step = doc.GetStep(0);
  // The receive field serves as scratch. Writing a text and reading it back gives it the
  // document's own parsing and form before it is step-rounded.
  auto normalise = [&](const std::string& text) {
    doc.SetFrequencyText(0, FreqKind::Receive, text);
    return FormatAmount(StepRound(ParseFrequency(doc.GetFrequencyText(0, FreqKind::Receive)), step));
  };
  // tx goes first because normalising overwrites the receive field; rx goes after and is written
  // last, so the field ends up holding the receive value.
  tx = normalise(tx);
  rx = normalise(rx);
  doc.SetFrequencyText(0, FreqKind::Receive, rx);
  rx = doc.GetFrequencyText(0, FreqKind::Receive);
  // Transmit is kept as a shift direction and an offset from the receive frequency, read back as
  // the document stores it.
  TransmitSplit split = SplitTransmitFrequency(rx, tx);
  doc.SetShiftDirection(0, split.direction);
  doc.SetFrequencyText(0, FreqKind::Offset, split.offset);
  doc.SetModifiedFlag(true);
}

namespace {

std::string Entry(const std::vector<std::string>& entries, int index) {
  // Any index outside the entries, including a negative selection, gives an empty text.
  return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)] : "";
}

}  // namespace

std::vector<SettingLine> FunctionSettingLines(const CCadrelDoc& doc, const Language& lang, SettingTexts texts) {
  namespace fp = rid::function_page;
  // Stored texts show raw values where the page would show a list's choice, and add the FM radio
  // mode and backlight lines.
  const bool stored = texts == SettingTexts::Stored;
  const std::string off = lang.GetText("IDS_OFF"), on = lang.GetText("IDS_ON");
  const std::string yes = lang.GetText("IDS_YES"), no = lang.GetText("IDS_NO");
  auto label = [&](int id) { return lang.ResourceText(id); };
  auto grouped = [&](int group, int id) { return label(group) + " " + label(id); };
  auto onOff = [&](int v) { return v ? on : off; };
  auto check = [&](int v) { return v ? yes : no; };
  auto section = [&](std::string_view name, int index) { return Entry(lang.FillFromSection(name), index); };

  std::vector<SettingLine> lines;
  auto add = [&](std::string labelText, std::string value, std::vector<Field> bits) {
    lines.push_back({std::move(labelText), std::move(value), std::move(bits), false});
  };
  // The frequency-mode record: its fields lie where a channel's grid columns take them from.
  add(label(fp::kRxFrequencyLabel), doc.GetFrequencyText(0, FreqKind::Receive), ColumnBits(1));
  add(label(fp::kTxFrequencyLabel), Record0TransmitText(doc), ColumnBits(3));
  add(label(fp::kRxToneLabel), ToneName(doc.GetRxTone(0), off), ColumnBits(2));
  add(label(fp::kTxToneLabel), ToneName(doc.GetTxTone(0), off), ColumnBits(4));
  add(label(fp::kPowerLabel), doc.GetHighPower(0) ? lang.GetText("IDS_HIGH") : lang.GetText("IDS_LOW"),
      ColumnBits(5));
  add(label(fp::kBusyLockoutLabel), onOff(doc.GetBusyLockout(0)), ColumnBits(6));
  add(label(fp::kBandwidthLabel), doc.GetWideBand(0) ? lang.GetText("IDS_WIDE") : lang.GetText("IDS_NARROW"),
      ColumnBits(7));
  add(label(fp::kTxStopLabel), doc.GetTxStop(0) ? lang.GetText("IDS_TXSTOP") : lang.GetText("IDS_TX"),
      ColumnBits(8));
  // Step takes its text from the language's Step section and its bits from its own record field
  // rather than a grid column.
  add(label(fp::kStepLabel), section("Step", doc.GetStep(0)), {layout::record::kStep});
  add(label(fp::kCompanderLabel), onOff(doc.GetCompander(0)), ColumnBits(10));
  add(label(fp::kScramblerLabel), onOff(doc.GetScrambler(0)), ColumnBits(9));
  add(label(fp::kDtmfSignallingLabel), onOff(doc.GetDtmfSignalling(0)), ColumnBits(11));
  add(label(fp::kAniLabel), onOff(doc.GetAni(0)), ColumnBits(12));
  add(label(fp::kReverseLabel), onOff(doc.GetReverse(0)), ColumnBits(13));
  // Marks only the 14 lines added so far, the frequency-mode record's, so it must stay before the
  // page settings are added.
  for (SettingLine& line : lines) line.frequencyMode = true;

  add(label(fp::kPriorityScan), check(doc.GetPriorityScan()), {layout::kPriorityScan});
  add(label(fp::kScanTypeLabel), section("ScanType", doc.GetScanType()), {layout::kScanType});
  std::string priority;
  // Stored shows the priority channel's number, with 0 as empty. Otherwise the line shows the
  // entry PriorityChannelList selects, which can differ from the stored number.
  if (stored) {
    if (doc.GetPriorityChannel() != 0) priority = std::to_string(doc.GetPriorityChannel());
  } else {
    PriorityChannels p = PriorityChannelList(doc);
    priority = Entry(p.entries, p.selected);
  }
  add(label(fp::kPriorityChannelLabel), priority, {layout::kPriorityChannel});
  add(label(fp::kScanDelayLabel), Entry(ScanDelayEntries(), doc.GetScanDelay()), {layout::kScanDelay});
  // PTT ID and ANI code cover their whole byte ranges, so when this line differs, bytes after the
  // code's end count as shown too.
  add(label(fp::kPttIdLabel), DecodeDtmf(doc.GetPttId()), WholeBytes(layout::kPttId, layout::kPttIdLength));
  add(label(fp::kAniCodeLabel), DecodeDtmf(doc.GetAniCode()), WholeBytes(layout::kAniCode, layout::kAniCodeLength));
  add(label(fp::kKillTypeLabel), section("KillType", doc.GetKillType()), {layout::kKillType});
  add(label(fp::kDtmfDecode), check(doc.GetDtmfDecode()), {layout::kDtmfDecode});
  add(label(fp::kKillActive), check(doc.GetKillActive()), {layout::kKillActive});
  add(grouped(fp::kSideKey2Group, fp::kSideKey2ShortLabel), section("KeyData", doc.GetSideKey2Short()),
      {layout::kSideKey2Short});
  add(grouped(fp::kSideKey2Group, fp::kSideKey2LongLabel), section("KeyData", doc.GetSideKey2Long()),
      {layout::kSideKey2Long});
  add(grouped(fp::kSideKey3Group, fp::kSideKey3ShortLabel), section("KeyData", doc.GetSideKey3Short()),
      {layout::kSideKey3Short});
  add(grouped(fp::kSideKey3Group, fp::kSideKey3LongLabel), section("KeyData", doc.GetSideKey3Long()),
      {layout::kSideKey3Long});
  add(label(fp::kMessageModeLabel), section("MsgMode", doc.GetMessageMode()), {layout::kMessageMode});
  add(label(fp::kMessageLabel), DecodeMessage(doc.GetMessageText()),
      WholeBytes(layout::kMessageText, layout::kMessageTextLength));
  add(label(fp::kChannelDisplayLabel), section("ChShowed", doc.GetChannelDisplay()), {layout::kChannelDisplay});
  add(label(fp::kRadioWorkModeLabel), section("RadioWorkMode", doc.GetRadioWorkMode()), {layout::kRadioWorkMode});
  add(label(fp::kLockModeLabel), section("LockMode", doc.GetLockMode()), {layout::kLockMode});
  add(label(fp::kTxTimeLimitLabel), Entry(OffThenNumbers(off, 7), doc.GetTxTimeLimit()), {layout::kTxTimeLimit});
  add(label(fp::kAutoPowerOffLabel), Entry(OffThenNumbers(off, 15), doc.GetAutoPowerOff()),
      {layout::kAutoPowerOff});
  add(label(fp::kVoxLevelLabel), Entry(OffThenNumbers(off, 9), doc.GetVoxLevel()), {layout::kVoxLevel});
  add(label(fp::kVoxDelayLabel), Entry(VoxDelayEntries(), doc.GetVoxDelay()), {layout::kVoxDelay});
  if (stored)
    add(label(fp::kFmRadioModeLabel), section("RadioWorkMode", doc.GetFmRadioMode()), {layout::kFmRadioMode});
  add(label(fp::kSquelchLabel), Entry(SquelchEntries(), doc.GetSquelchLevel()), {layout::kSquelchLevel});
  add(label(fp::kPowerSave), check(doc.GetPowerSave()), {layout::kPowerSave});
  add(label(fp::kRogerTone), check(doc.GetRogerTone()), {layout::kRogerTone});
  add(label(fp::kBeep), check(doc.GetBeep()), {layout::kBeepOff});
  if (stored) add(label(fp::kBacklight), check(doc.GetBacklight()), {layout::kBacklight});
  return lines;
}

}  // namespace tq940
