/*
 * The link between the channel grid and the document. It turns document values into row texts and
 * editable flags, maps grid columns to record bit fields, and writes finished cell edits back
 * through commit functions that set the modified flag. CommitFrequency stores the transmit
 * frequency as a shift direction and offset relative to the receive frequency, via StoreSplit.
 * ChangeFrequencyRange wipes the document to new-range defaults after the user confirms.
 */
#include "rules/channel_rules.h"

#include <algorithm>

#include "codeplug/tones.h"
#include "lang/ascii_case.h"
#include "lang/ini_file.h"

namespace tq940 {

ChannelTexts ChannelTexts::From(const Language& lang) {
  // The brace order must follow ChannelTexts' member order: off, on, low, high, narrow, wide, tx,
  // txStop.
  return {lang.GetText("IDS_OFF"),    lang.GetText("IDS_ON"),   lang.GetText("IDS_LOW"),
          lang.GetText("IDS_HIGH"),   lang.GetText("IDS_NARROW"), lang.GetText("IDS_WIDE"),
          lang.GetText("IDS_TX"),     lang.GetText("IDS_TXSTOP")};
}

std::array<std::string, kChannelColumns> ChannelColumnTitles(const Language& lang) {
  std::array<std::string, kChannelColumns> titles;
  std::string previous;
  for (int i = 0; i < kChannelColumns; ++i) {
    std::string title = lang.ColumnTitle(i);
    // A missing title takes the one before it; when the first title is missing it stays empty,
    // because `previous` starts empty.
    if (title.empty()) title = previous;
    titles[static_cast<std::size_t>(i)] = previous = title;
  }
  return titles;
}

std::array<std::string, 2> TwoValueTexts(const ChannelTexts& t, int column) {
  switch (column) {
    case 5: return {t.low, t.high};
    case 7: return {t.narrow, t.wide};
    case 8: return {t.tx, t.txStop};
    // Columns 6 and 9..13, and any other column number, offer off/on.
    default: return {t.off, t.on};
  }
}

int TwoValueIndex(const CCadrelDoc& doc, int n, int column) {
  switch (column) {
    case 5: return doc.GetHighPower(n);
    case 6: return doc.GetBusyLockout(n);
    case 7: return doc.GetWideBand(n);
    case 8: return doc.GetTxStop(n);
    case 9: return doc.GetScrambler(n);
    case 10: return doc.GetCompander(n);
    case 11: return doc.GetDtmfSignalling(n);
    case 12: return doc.GetAni(n);
    // Column 13, and any column not listed above, reads the reverse bit.
    default: return doc.GetReverse(n);
  }
}

ChannelRow ChannelRowOf(const CCadrelDoc& doc, int n, const ChannelTexts& texts) {
  ChannelRow row;
  row.texts[0] = std::to_string(n);
  // The receive frequency is editable even on an empty channel, since typing one there creates the
  // channel.
  row.editable[1] = true;
  // An empty channel returns with every text empty except the number.
  if (doc.IsChannelEmpty(n)) return row;
  for (int c = 2; c < kChannelColumns; ++c) row.editable[static_cast<std::size_t>(c)] = true;
  row.editable[4] = !doc.IsReceiveOnly(n);
  row.texts[1] = doc.GetFrequencyText(n, FreqKind::Receive);
  row.texts[2] = ToneName(doc.GetRxTone(n), texts.off);
  row.texts[3] = doc.GetTxFrequencyText(n);
  // A receive-only channel's transmit-tone text stays empty, matching its read-only state.
  if (row.editable[4]) row.texts[4] = ToneName(doc.GetTxTone(n), texts.off);
  for (int c = 5; c <= 13; ++c)
    row.texts[static_cast<std::size_t>(c)] = TwoValueTexts(texts, c)[static_cast<std::size_t>(TwoValueIndex(doc, n, c))];
  row.texts[14] = doc.GetName(n);
  return row;
}

std::vector<std::string> FrequencyRangeNames(const AppSettings& settings) {
  std::vector<std::string> names;
  // At most ten names; a gap ends the list, so Freq3 is ignored when Freq2 is missing.
  for (int i = 0; i <= 9; ++i) {
    std::string name = ini::ReadString(settings.SettingsPath(), "ModelInfo", "Freq" + std::to_string(i), "", 30);
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}

std::string RangeName(const std::vector<std::string>& names, int index) {
  // With three names, index 5 gives "5" and index -1 gives "-1".
  return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                               : std::to_string(index);
}

std::vector<Field> WholeBytes(int offset, int count) {
  std::vector<Field> fields;
  for (int i = 0; i < count; ++i) fields.push_back(Bits(static_cast<std::uint16_t>(offset + i), 0, 8));
  return fields;
}

std::vector<Field> ColumnBits(int column) {
  namespace rec = layout::record;
  // The transmit frequency lives as four offset bytes plus the shift-direction bit, not as a
  // frequency of its own.
  std::vector<Field> transmit = WholeBytes(rec::kTxOffset, 4);
  transmit.push_back(rec::kShiftDirection);
  switch (column) {
    case 1: {
      // A receive edit also rewrites the offset and direction, so column 1 covers those fields
      // too.
      std::vector<Field> receive = WholeBytes(rec::kRxFrequency, 4);
      receive.insert(receive.end(), transmit.begin(), transmit.end());
      return receive;
    }
    case 2: return {Bits(rec::kRxTone, 0, 8), rec::kRxToneInverted};
    case 3: return transmit;
    case 4: return {Bits(rec::kTxTone, 0, 8), rec::kTxToneInverted};
    case 5: return {rec::kHighPower};
    case 6: return {rec::kBusyLockout};
    case 7: return {rec::kWideBand};
    case 8: return {rec::kTxStop};
    case 9: return {rec::kScrambler};
    case 10: return {rec::kCompander};
    case 11: return {rec::kDtmfSignalling};
    case 12: return {rec::kAni};
    case 13: return {rec::kReverse};
    default: return {};
  }
}

namespace {

std::string ClampToBand(const CCadrelDoc& doc, std::string_view text) {
  const int sign = CheckBand(text, doc.LowerLimit(), doc.UpperLimit());
  // CheckBand's sign picks which limit replaces the out-of-band text; in-band text passes through
  // unchanged.
  return sign != 0 ? BandLimitText(sign, doc.LowerLimit(), doc.UpperLimit()) : std::string(text);
}

void StoreSplit(CCadrelDoc& doc, int n, const std::string& rxText, const std::string& txText) {
  // Stores the transmit frequency relative to the receive text, as direction plus offset.
  const TransmitSplit split = SplitTransmitFrequency(rxText, txText);
  doc.SetShiftDirection(n, split.direction);
  doc.SetFrequencyText(n, FreqKind::Offset, split.offset);
}

}  // namespace

bool FrequencyCellAccepts(char c, std::string_view text) {
  // No length limit here; callers enforce kFrequencyCellChars.
  return (c >= '0' && c <= '9') || (c == '.' && text.find('.') == std::string_view::npos);
}

void CommitFrequency(CCadrelDoc& doc, int n, int column, std::string_view typed) {
  // An image snapshot lets tidying that changes bytes, but not the text, still count as a change.
  const Image before = doc.image();
  // Read before any write, because the edits below overwrite the offset.
  const bool emptyOffset = doc.IsOffsetEmpty(n);
  const std::string t = ClampToBand(doc, typed);
  bool modified = false;
  if (column == 1) {
    // The transmit frequency the row shows stays where it is.
    const std::string shownTx = doc.GetTxFrequencyText(n);
    if (!EqualsIgnoringCase(t, doc.GetFrequencyText(n, FreqKind::Receive))) modified = true;
    doc.SetFrequencyText(n, FreqKind::Receive, t);
    // Re-read after storing, so the split is computed from the stored (rounded) value rather than
    // from what was typed.
    const std::string rxText = doc.GetFrequencyText(n, FreqKind::Receive);
    // An emptied receive frequency empties the transmit side as well.
    StoreSplit(doc, n, rxText, rxText.empty() ? std::string() : shownTx);
    if (t.empty()) {  // the channel is deleted
      doc.SetFrequencyBytes(n, FreqKind::Offset, kEmptyFrequency);
      doc.ResetChannelOptions(n);
      doc.SetName(n, "");
    }
    // Offset zero and transmit equal to receive: a simplex channel.
    if (emptyOffset) {  // a new channel (or one without an offset) becomes simplex
      doc.SetFrequencyText(n, FreqKind::Receive, rxText);
      doc.SetFrequencyText(n, FreqKind::Offset, "000.00000");
      StoreSplit(doc, n, rxText, rxText);
    }
  } else if (column == 3) {
    const std::string rxText = doc.GetFrequencyText(n, FreqKind::Receive);
    const std::string txText = FormatFrequency(StoreFrequency(t, true));
    doc.SetFrequencyText(n, FreqKind::Receive, rxText);
    StoreSplit(doc, n, rxText, txText);
    // A transmit edit always counts as a change.
    modified = true;
    if (t.empty()) doc.SetTxTone(n, 0);  // receive-only: nothing to encode
  } else {
    // Any other column stores nothing and leaves the modified flag alone.
    return;
  }
  // Tidying an empty record also counts as a change: the image is what is saved.
  if (modified || doc.image() != before) doc.SetModifiedFlag(true);
}

void CommitTwoValue(CCadrelDoc& doc, int n, int column, int index) {
  // Only index 1 means set; -1 (nothing chosen) or 2 store 0.
  const int v = index == 1 ? 1 : 0;
  switch (column) {
    case 5: doc.SetHighPower(n, v); break;
    case 6: doc.SetBusyLockout(n, v); break;
    case 7: doc.SetWideBand(n, v); break;
    case 8: doc.SetTxStop(n, v); break;
    case 9: doc.SetScrambler(n, v); break;
    case 10: doc.SetCompander(n, v); break;
    case 11: doc.SetDtmfSignalling(n, v); break;
    case 12: doc.SetAni(n, v); break;
    case 13: doc.SetReverse(n, v); break;
    default: return;
  }
  doc.SetModifiedFlag(true);
}

void CommitTone(CCadrelDoc& doc, int n, int column, int index) {
  // Out-of-list indices and non-tone columns return before anything is written.
  if (index < 0 || index >= kToneCount || (column != 2 && column != 4)) return;
  if (column == 2)
    doc.SetRxTone(n, index);
  else
    doc.SetTxTone(n, index);
  doc.SetModifiedFlag(true);
}

void CommitName(CCadrelDoc& doc, int n, std::string_view text) {
  // The comparison is of encoded bytes, so texts that encode the same are treated as unchanged.
  if (EncodeName(text) == doc.GetNameBytes(n)) return;
  doc.SetName(n, text);
  doc.SetModifiedFlag(true);
}

bool ChangeFrequencyRange(CCadrelDoc& doc, int index, MessageService& messages) {
  // Choosing the current range returns without asking.
  if (index == doc.GetRangeIndex()) return false;
  const MsgResult answer =
      messages.Show({"IDS_CONFIRM_FREQ", "", "IDS_CONFIRM", MsgIcon::Warning, MsgButtons::OkCancel});
  if (answer != MsgResult::Ok) return false;
  // The range is set between clearing and ResetToDefaults, so the defaults written are those of
  // the new range.
  doc.DeleteContents();
  doc.SetRangeIndex(index);
  doc.SetModifiedFlag(true);
  doc.ResetToDefaults();
  return true;
}

}  // namespace tq940
