/*
 * Turns the document's channel data and the language file into what the channel table shows:
 * column titles, each row's cell texts with its editable flags, and the frequency range names from
 * the settings file. ChannelTexts::From fetches the fixed words once per fill. TwoValueTexts maps
 * a column to a pair of those words, and ChannelRowOf picks one of the pair by the bit that
 * TwoValueBit reads from the document for that column.
 */
#include "editors/channel_rules.h"

#include "codeplug/tones.h"
#include "lang/ini_file.h"

namespace tq940 {

ChannelTexts ChannelTexts::From(const Language& lang) {
  return {lang.GetText("IDS_OFF"),    lang.GetText("IDS_ON"),   lang.GetText("IDS_LOW"),
          lang.GetText("IDS_HIGH"),   lang.GetText("IDS_NARROW"), lang.GetText("IDS_WIDE"),
          lang.GetText("IDS_TX"),     lang.GetText("IDS_TXSTOP")};
}

std::array<std::string, kChannelColumns> ChannelColumnTitles(const Language& lang) {
  std::array<std::string, kChannelColumns> titles;
  std::string previous;
  for (int i = 0; i < kChannelColumns; ++i) {
    std::string title = lang.ColumnTitle(i);
    // A title that is missing from the language file takes the one before it, so "A", "", "C"
    // become "A", "A", "C". An empty first title stays empty.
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
    // Columns 6 and 9 to 13, and any column not listed, offer the off and on words.
    default: return {t.off, t.on};
  }
}

namespace {

// ChannelRowOf uses the result as an index into a two-element array, so only 0 and 1 can be used.
// Column 13, and any column not listed, reads the reverse bit.
int TwoValueBit(const CCadrelDoc& doc, int n, int column) {
  switch (column) {
    case 5: return doc.GetHighPower(n);
    case 6: return doc.GetBusyLockout(n);
    case 7: return doc.GetWideBand(n);
    case 8: return doc.GetTxStop(n);
    case 9: return doc.GetScrambler(n);
    case 10: return doc.GetCompander(n);
    case 11: return doc.GetDtmfSignalling(n);
    case 12: return doc.GetAni(n);
    default: return doc.GetReverse(n);
  }
}

}  // namespace

ChannelRow ChannelRowOf(const CCadrelDoc& doc, int n, const ChannelTexts& texts) {
  ChannelRow row;
  // The number and an editable receive frequency are set before the empty check, so an empty
  // channel can be filled by typing a frequency.
  row.texts[0] = std::to_string(n);
  row.editable[1] = true;
  if (doc.IsChannelEmpty(n)) return row;
  for (int c = 2; c < kChannelColumns; ++c) row.editable[static_cast<std::size_t>(c)] = true;
  // A receive-only channel keeps its transmit tone cell read-only, and the cell's text is left
  // empty.
  row.editable[4] = !doc.IsReceiveOnly(n);
  row.texts[1] = doc.GetFrequencyText(n, FreqKind::Receive);
  row.texts[2] = ToneName(doc.GetRxTone(n), texts.off);
  row.texts[3] = doc.GetTxFrequencyText(n);
  if (row.editable[4]) row.texts[4] = ToneName(doc.GetTxTone(n), texts.off);
  // For example, column 7 with a wide-band bit of 1 shows the wide text.
  for (int c = 5; c <= 13; ++c)
    row.texts[static_cast<std::size_t>(c)] = TwoValueTexts(texts, c)[static_cast<std::size_t>(TwoValueBit(doc, n, c))];
  row.texts[14] = doc.GetName(n);
  return row;
}

std::vector<std::string> FrequencyRangeNames(const AppSettings& settings) {
  std::vector<std::string> names;
  // Reads at most ten names and stops at the first empty one, so a name after a gap is never read.
  for (int i = 0; i <= 9; ++i) {
    std::string name = ini::ReadString(settings.SettingsPath(), "ModelInfo", "Freq" + std::to_string(i), "", 30);
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tq940
