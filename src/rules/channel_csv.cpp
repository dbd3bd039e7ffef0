/*
 * Converts channel lists between the document's channels and a CSV layout, in both directions. On
 * import, ReadChannelList makes one RowReader per table. For each row it parses the cells digit by
 * digit and builds the channel on channel 1 of a scratch copy of the document, using the grid's
 * own commit functions. It records what had to change, or the first reason the row cannot be a
 * channel. PlanImport then assigns channels for a placement without touching the document,
 * ApplyImport writes the planned slots, and ImportReport turns the reasons into texts. Export maps
 * each used channel back to the same columns through ExportTones and ExportRow.
 */
#include "rules/channel_csv.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "codeplug/tones.h"
#include "lang/safe_file.h"
#include "lang/ini_file.h"
#include "rules/csv.h"

namespace tq940 {
namespace {

// Every column the import reads, in the order of kChirpColumns, kOwnColumns.
enum Col {
  kLocation, kName, kFrequency, kDuplex, kOffset, kTone, kRToneFreq, kCToneFreq, kDtcsCode, kDtcsPolarity,
  kRxDtcsCode, kCrossMode, kMode, kTStep, kSkip, kPower, kComment, kUrCall, kRpt1Call, kRpt2Call, kDvCode,
  kBusyLockout, kScrambler, kCompander, kDtmf, kAni, kReverse, kTxAllowed, kColumnCount
};
// The enum must list the layout's columns and then ours in array order; the assertion fails the
// build when the two arrays and the enum disagree in count.
constexpr int kChirpCount = static_cast<int>(std::size(kChirpColumns));
static_assert(kChirpCount + std::size(kOwnColumns) == kColumnCount);

// Indices below kChirpCount name layout columns; the rest are offset into our own columns, so
// kBusyLockout (21) maps to kOwnColumns[0].
std::string_view ColumnName(int c) {
  return c < kChirpCount ? kChirpColumns[c] : kOwnColumns[c - kChirpCount];
}

// Values of our own switch columns as export writes them.
constexpr char kOn[] = "On", kOff[] = "Off", kYes[] = "Yes", kNo[] = "No";
// The layout's value of each tone column that the tone mode does not use.
constexpr char kDefaultCtcss[] = "88.5", kDefaultDcs[] = "023", kDefaultPolarity[] = "NN",
               kDefaultCrossMode[] = "Tone->Tone";

// Only ASCII a..z change, so the bytes of multi-byte characters pass through untouched.
std::string Uppercase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A file text as a reason shows it: on one line, at most 40 characters.
std::string Shown(std::string_view text) {
  // Control characters become blanks so that a reason never breaks its report line.
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  std::string cut = ini::CutToChars(line, 40);
  // The "..." is added only when CutToChars actually shortened the text.
  return cut.size() < line.size() ? cut + "..." : cut;
}

// A number as a cell holds it: blanks around it, digits with at most one
// '.' or ',' (spreadsheets in many locales write a decimal comma), no sign,
// no exponent. Read digit by digit, never through floating point.
struct Decimal {
  std::string text;          // with '.' as its point, as the codecs read it
  std::int64_t micro = 0;    // the value in millionths (of a MHz: hertz)
  bool beyondMicro = false;  // non-zero digits after the sixth decimal
};

// Example: " 145,5 " is trimmed and read as text "145.5" with micro 145,500,000.
std::optional<Decimal> ReadDecimal(std::string_view field) {
  field = TrimBlanks(field);
  Decimal d;
  bool point = false, digits = false;
  int decimals = 0;
  // Whole digits are clamped here, so no digit count can overflow: at most 1e17 times 10 plus a
  // digit still fits in int64.
  constexpr std::int64_t kSaturated = 1'000'000'000'000'000'000;  // no frequency comes near it
  for (char c : field) {
    if (c == '.' || c == ',') {
      // A second separator rejects the cell, so grouped numbers such as "1.234,5" are not read.
      if (point) return std::nullopt;
      point = true;
      d.text += '.';
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = true;
    d.text += c;
    const int v = c - '0';
    if (!point) {
      // micro is already in millionths, so "14" goes 1,000,000 then 10,000,000 + 4,000,000.
      d.micro = d.micro > kSaturated / 10 ? kSaturated : d.micro * 10 + v * 1'000'000;
    } else if (decimals < 6) {
      static constexpr std::int64_t kPlace[] = {100000, 10000, 1000, 100, 10, 1};
      d.micro += v * kPlace[decimals++];
    } else if (v != 0) {
      // Digits past the sixth decimal stay in text but not in micro; only non-zero ones mark the
      // value as inexact.
      d.beyondMicro = true;
    }
  }
  // A cell of only a separator, or of nothing after trimming, is not a number.
  if (!digits) return std::nullopt;
  return d;
}

// Millionths of a MHz as a frequency text: five decimals, a sixth when set.
std::string Mhz(std::int64_t micro) {
  // Negative values come from a minus offset larger than the receive frequency and keep their
  // sign.
  const bool negative = micro < 0;
  const std::int64_t v = negative ? -micro : micro;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%" PRId64 ".%06" PRId64, negative ? "-" : "", v / 1'000'000, v % 1'000'000);
  std::string text = buf;
  // One trailing zero is dropped: 145,500,000 gives "145.500000" and then "145.50000"; 145,500,001
  // keeps all six decimals.
  if (text.back() == '0') text.pop_back();
  return text;
}

// A frequency value (10 Hz units) with the layout's six decimals.
std::string SixDecimals(std::int32_t value) {
  char buf[32];
  // Example: 14,550,000 (10 Hz units) prints as "145" "." "50000" "0", that is "145.500000".
  std::snprintf(buf, sizeof buf, "%d.%05d0", value / 100000, value % 100000);
  return buf;
}

std::optional<int> ReadWhole(std::string_view field) {
  field = TrimBlanks(field);
  // Six digits at most keep n within int; a blank or empty cell gives nullopt.
  if (field.empty() || field.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Anything not in the two word lists gives nullopt; callers deal with an empty cell before
// calling.
std::optional<bool> ReadSwitch(std::string_view field) {
  field = TrimBlanks(field);
  for (const char* on : {"on", "yes", "true", "1"})
    if (SameWord(field, on)) return true;
  for (const char* off : {"off", "no", "false", "0"})
    if (SameWord(field, off)) return false;
  return std::nullopt;
}

// 1 high, 0 low: the words, their initials, or watts (below 3 W is low).
std::optional<int> ReadPower(std::string_view field) {
  field = TrimBlanks(field);
  // An empty cell means high power and is not reported as a change.
  if (field.empty() || SameWord(field, "high") || SameWord(field, "h")) return 1;
  if (SameWord(field, "low") || SameWord(field, "l")) return 0;
  if (!field.empty() && (field.back() == 'W' || field.back() == 'w')) field.remove_suffix(1);
  const std::optional<Decimal> watts = ReadDecimal(field);
  if (!watts) return std::nullopt;
  // Example: "5W" is read as 5,000,000 and gives high; "2.5" gives low.
  return watts->micro < 3'000'000 ? 0 : 1;
}

// A tone as the file names it: its list index, or none (with the name the
// reason shows) when the radio's tables do not have it.
struct ToneRead {
  int index = 0;
  // Set only when index is 0: the text the reason shows for a tone the tables lack.
  std::optional<std::string> unknown;
};

// A blank cell reads as the layout's default tone, so a used direction with no tone column still
// gets one.
ToneRead ReadCtcss(std::string_view field) {
  field = TrimBlanks(field);
  if (field.empty()) field = kDefaultCtcss;
  const std::optional<Decimal> hz = ReadDecimal(field);
  // The value must lie exactly on a tenth of a hertz. "88.50" gives tenths 885 and the name
  // "88.5"; "88.55" is refused.
  if (hz && !hz->beyondMicro && hz->micro % 100'000 == 0) {
    const std::int64_t tenths = hz->micro / 100'000;
    char name[32];
    std::snprintf(name, sizeof name, "%" PRId64 ".%" PRId64, tenths / 10, tenths % 10);
    if (const int index = ToneIndexOf(name); index > 0) return {index, std::nullopt};
  }
  return {0, Shown(field)};
}

// A DCS code of one to three digits (spreadsheets drop leading zeros) and
// its polarity, 'N' normal or 'R' reversed.
ToneRead ReadDcs(std::string_view field, char polarity) {
  field = TrimBlanks(field);
  if (field.empty()) field = kDefaultDcs;
  const bool digits =
      field.size() <= 3 && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Cells that are not one to three digits are shown as the file has them.
  if (!digits) return {0, Shown(field)};
  const std::string name =
      "D" + std::string(3 - field.size(), '0') + std::string(field) + (polarity == 'R' ? 'I' : 'N');
  const int index = ToneIndexOf(name);
  // Digits the tone list lacks are shown as the built name, not the raw cell.
  return index > 0 ? ToneRead{index, std::nullopt} : ToneRead{0, name};
}

CsvReason Reason(std::string key, std::vector<std::string> args = {}) { return {std::move(key), std::move(args)}; }

// Reads the rows of one table against one document's band limits, building
// each channel on channel 1 of a copy of the document.
class RowReader {
 public:
  // The band limits are held in 10 Hz units, hence the factor of 10 to millionths; their texts are
  // made once for every band reason.
  RowReader(const CsvTable& table, const CCadrelDoc& doc, const ChannelTexts& texts)
      : scratch_(doc), texts_(texts), lowerText_(Mhz(std::int64_t{doc.LowerLimit()} * 10)),
        upperText_(Mhz(std::int64_t{doc.UpperLimit()} * 10)) {
    // A column absent from the header gets a negative index, which Field turns into an empty cell.
    for (int c = 0; c < kColumnCount; ++c) column_[c] = table.Column(ColumnName(c));
  }

  ImportRow Read(const CsvRow& row);

 private:
  std::string_view Field(const CsvRow& row, int c) const {
    return column_[c] < 0 ? std::string_view() : std::string_view(row.fields[static_cast<std::size_t>(column_[c])]);
  }
  bool InBand(std::int64_t micro) const {
    // Both band edges are inclusive.
    return micro >= std::int64_t{scratch_.LowerLimit()} * 10 && micro <= std::int64_t{scratch_.UpperLimit()} * 10;
  }
  void ReadTones(const CsvRow& row, std::vector<CsvReason>& changes, int& rx, int& tx) const;

  int column_[kColumnCount];
  // The copy receives every built row, so the caller's document is never changed; this is why Read
  // is not const.
  CCadrelDoc scratch_;
  // Held by reference: the texts must outlive the reader.
  const ChannelTexts& texts_;
  std::string lowerText_, upperText_;
};

// rx and tx come back as tone list indices, 0 for no tone; every cell that cannot be used adds a
// reason to changes.
void RowReader::ReadTones(const CsvRow& row, std::vector<CsvReason>& changes, int& rx, int& tx) const {
  const std::string_view mode = TrimBlanks(Field(row, kTone));
  std::string_view polarity = TrimBlanks(Field(row, kDtcsPolarity));
  // A blank polarity reads as the default "NN".
  if (polarity.empty()) polarity = kDefaultPolarity;
  bool polarityRead = false;
  char txPolarity = 'N', rxPolarity = 'N';
  // The polarity is looked at only when a DCS code is used.
  auto polarityOf = [&](int direction) {
    // The polarity is checked at most once, so a bad value gives one reason even when both
    // directions use DCS; both letters then stay 'N'.
    if (!polarityRead) {
      polarityRead = true;
      const std::string p = Uppercase(polarity);
      if (p.size() == 2 && (p[0] == 'N' || p[0] == 'R') && (p[1] == 'N' || p[1] == 'R')) {
        txPolarity = p[0];
        rxPolarity = p[1];
      } else {
        changes.push_back(Reason("IDS_CSV_POLARITY", {Shown(polarity)}));
      }
    }
    return direction == 0 ? txPolarity : rxPolarity;
  };
  ToneRead txRead, rxRead;
  auto txCtcss = [&] { txRead = ReadCtcss(Field(row, kRToneFreq)); };
  auto rxCtcss = [&] { rxRead = ReadCtcss(Field(row, kCToneFreq)); };
  auto txDcs = [&] { txRead = ReadDcs(Field(row, kDtcsCode), polarityOf(0)); };
  auto rxDcs = [&] { rxRead = ReadDcs(Field(row, kRxDtcsCode), polarityOf(1)); };

  // An empty mode means neither direction has a tone.
  if (mode.empty()) {
  } else if (SameWord(mode, "Tone")) {
    txCtcss();
  } else if (SameWord(mode, "TSQL")) {
    rxCtcss();
    // TSQL uses the cToneFreq cell for both directions.
    txRead = rxRead;
  } else if (SameWord(mode, "DTCS")) {
    txDcs();
    // DTCS uses DtcsCode for both directions, with the second polarity letter for receive;
    // RxDtcsCode is only read in Cross mode.
    rxRead = ReadDcs(Field(row, kDtcsCode), polarityOf(1));
  } else if (SameWord(mode, "Cross")) {
    std::string_view cross = TrimBlanks(Field(row, kCrossMode));
    if (cross.empty()) cross = kDefaultCrossMode;
    if (SameWord(cross, "Tone->Tone")) txCtcss(), rxCtcss();
    else if (SameWord(cross, "Tone->DTCS")) txCtcss(), rxDcs();
    else if (SameWord(cross, "DTCS->Tone")) txDcs(), rxCtcss();
    else if (SameWord(cross, "->Tone")) rxCtcss();
    else if (SameWord(cross, "->DTCS")) rxDcs();
    else if (SameWord(cross, "DTCS->")) txDcs();
    else if (SameWord(cross, "DTCS->DTCS")) txDcs(), rxDcs();
    else changes.push_back(Reason("IDS_CSV_CROSSMODE", {Shown(cross)}));
  } else if (SameWord(mode, "TSQL-R") || SameWord(mode, "DTCS-R")) {
    // Reverse modes get a reason and no tones at all.
    changes.push_back(Reason("IDS_CSV_REVERSE", {Shown(mode)}));
  } else {
    changes.push_back(Reason("IDS_CSV_TONEMODE", {Shown(mode)}));
  }
  // Receive tone reasons are listed before transmit tone reasons.
  if (rxRead.unknown) changes.push_back(Reason("IDS_CSV_RXTONE", {*rxRead.unknown}));
  if (txRead.unknown) changes.push_back(Reason("IDS_CSV_TXTONE", {*txRead.unknown}));
  rx = rxRead.index;
  tx = txRead.index;
}

ImportRow RowReader::Read(const CsvRow& row) {
  ImportRow r;
  r.line = row.line;
  r.locationText = TrimBlanks(Field(row, kLocation));
  r.location = ReadWhole(r.locationText);
  // Only the first reason is kept, so the report names the earliest problem in column order.
  auto leaveOut = [&r](CsvReason reason) {
    if (!r.leftOut) r.leftOut = std::move(reason);
  };

  // Frequencies, in millionths of a MHz.
  const std::string_view rxField = TrimBlanks(Field(row, kFrequency));
  const std::optional<Decimal> rx = ReadDecimal(rxField);
  // An empty cell and an unreadable one get different reasons.
  if (rxField.empty()) leaveOut(Reason("IDS_CSV_NOFREQ"));
  else if (!rx) leaveOut(Reason("IDS_CSV_NOTNUMBER", {Shown(rxField), "Frequency"}));
  bool outOfBand = rx && !InBand(rx->micro);
  if (outOfBand) leaveOut(Reason("IDS_CSV_RXBAND", {Mhz(rx->micro), lowerText_, upperText_}));

  const std::string_view duplex = TrimBlanks(Field(row, kDuplex));
  const std::string_view offsetField = TrimBlanks(Field(row, kOffset));
  const std::optional<Decimal> offset = ReadDecimal(offsetField);
  bool receiveOnly = false;
  std::optional<std::int64_t> tx;  // when it is not the receive frequency
  bool txExact = true;
  // "+" and "-" must match exactly, while "split" goes through SameWord.
  if (duplex == "+" || duplex == "-" || SameWord(duplex, "split")) {
    const bool split = SameWord(duplex, "split");
    // A blank offset is taken as 0 for "+" and "-", but split needs a number because the offset
    // then is the transmit frequency itself.
    if (!offset && (split || !offsetField.empty())) {
      leaveOut(Reason("IDS_CSV_NOTNUMBER", {Shown(offsetField), "Offset"}));
    } else if (rx) {
      const std::int64_t off = offset ? offset->micro : 0;
      // Example: 145.6 with "-" and offset 0.6 gives tx 145,600,000 - 600,000 = 145,000,000.
      tx = split ? off : duplex == "+" ? rx->micro + off : rx->micro - off;
      // For split only the offset's digits matter; for a shift the receive digits must be exact
      // too.
      txExact = !(offset && offset->beyondMicro) && (split || !rx->beyondMicro);
    }
  } else if (SameWord(duplex, "off")) {
    receiveOnly = true;
  } else if (!duplex.empty()) {
    leaveOut(Reason("IDS_CSV_DUPLEX", {Shown(duplex)}));
  }
  // A transmit frequency out of band leaves the row out and keeps it out of the grid's transmit
  // column.
  if (tx && !InBand(*tx)) {
    leaveOut(Reason("IDS_CSV_TXBAND", {Mhz(*tx), lowerText_, upperText_}));
    outOfBand = true;
  }

  const std::string_view mode = TrimBlanks(Field(row, kMode));
  // Only "NFM" is narrow: blank and every other mode stay wide, though an unknown mode also leaves
  // the row out.
  const int wide = SameWord(mode, "NFM") ? 0 : 1;
  if (!mode.empty() && !SameWord(mode, "FM") && !SameWord(mode, "NFM")) leaveOut(Reason("IDS_CSV_MODE", {Shown(mode)}));

  // What the radio cannot hold as the file says.
  std::vector<CsvReason> changes;
  int rxTone = 0, txTone = 0;
  ReadTones(row, changes, rxTone, txTone);
  // A receive-only channel cannot keep a transmit tone, so the tone is dropped and reported.
  if (receiveOnly && txTone != 0) {
    changes.push_back(Reason("IDS_CSV_RXONLYTONE", {ToneName(txTone, "")}));
    txTone = 0;
  }
  const std::string_view powerField = Field(row, kPower);
  const std::optional<int> power = ReadPower(powerField);
  // A blank cell reads as high, so only an unreadable cell is reported.
  if (!power) changes.push_back(Reason("IDS_CSV_POWER", {Shown(TrimBlanks(powerField))}));
  // Our own columns: columns 6 and 9..13 of the grid, and the transmit
  // permission (column 8) which the file gives the other way round.
  struct Switch {
    int column;
    int gridColumn;
    bool byDefault;
  };
  // The transmit permission defaults to allowed; every other switch defaults to off.
  constexpr Switch kSwitches[] = {{kBusyLockout, 6, false}, {kTxAllowed, 8, true}, {kScrambler, 9, false},
                                  {kCompander, 10, false},  {kDtmf, 11, false},    {kAni, 12, false},
                                  {kReverse, 13, false}};
  bool switches[std::size(kSwitches)];
  for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
    const Switch& s = kSwitches[i];
    const std::string_view field = TrimBlanks(Field(row, s.column));
    // A blank cell takes the default silently; an unreadable one is reported and also takes the
    // default.
    const std::optional<bool> value = field.empty() ? std::optional<bool>(s.byDefault) : ReadSwitch(field);
    if (!value) changes.push_back(Reason("IDS_CSV_SWITCH", {std::string(ColumnName(s.column)), Shown(field)}));
    switches[i] = value.value_or(s.byDefault);
  }
  // Blanks are name characters: kept where the file has them, at the end too.
  const std::string_view name = Field(row, kName);
  const std::string kept = FilterNameText(name);
  // The comparison ignores letter case, so only characters the filter dropped or replaced are
  // reported.
  if (Uppercase(kept) != Uppercase(name)) changes.push_back(Reason("IDS_CSV_NAME", {Shown(name), Uppercase(kept)}));

  // The channel, built as if typed into an empty row of the grid.
  if (rx) {
    // Channel 1 is emptied first so that nothing of the previous row carries over.
    scratch_.ClearRecord(1);
    scratch_.SetName(1, "");
    CommitFrequency(scratch_, 1, 1, rx->text);
    if (receiveOnly) CommitFrequency(scratch_, 1, 3, "");
    else if (tx && !outOfBand) CommitFrequency(scratch_, 1, 3, FormatAmount(static_cast<std::int32_t>(*tx / 10)));
    CommitTone(scratch_, 1, 2, rxTone);
    if (!receiveOnly) CommitTone(scratch_, 1, 4, txTone);
    CommitTwoValue(scratch_, 1, 5, power.value_or(1));
    CommitTwoValue(scratch_, 1, 7, wide);
    for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
      // The grid column holds the inverse of TxAllowed: export writes "No" when GetTxStop is set.
      const bool bit = kSwitches[i].column == kTxAllowed ? !switches[i] : switches[i];
      CommitTwoValue(scratch_, 1, kSwitches[i].gridColumn, bit ? 1 : 0);
    }
    CommitName(scratch_, 1, kept);
    r.slot = scratch_.GetChannelSlot(1);
    r.texts = ChannelRowOf(scratch_, 1, texts_).texts;
    // Column 0 is cleared because the channel number comes with the placement.
    r.texts[0].clear();
    if (outOfBand) {  // the grid would have moved them to the band's edge: show the file's
      r.texts[1] = Mhz(rx->micro);
      // With no shift the receive frequency is shown as the transmit one.
      r.texts[3] = receiveOnly ? std::string() : Mhz(tx.value_or(rx->micro));
    }
  }

  // Frequencies that rounding to the channel steps moved come first.
  if (rx && !outOfBand) {
    std::vector<CsvReason> moved;
    // The stored value, times 10, is compared in millionths with what the file gave.
    const std::int64_t storedRx = std::int64_t{scratch_.GetRxFrequencyValue(1)} * 10;
    if (rx->beyondMicro || storedRx != rx->micro)
      moved.push_back(Reason("IDS_CSV_RXROUNDED", {Shown(rxField), scratch_.GetFrequencyText(1, FreqKind::Receive)}));
    const std::string txText = scratch_.GetTxFrequencyText(1);
    // The transmit text is parsed back to learn what the grid actually kept.
    if (tx && (!txExact || std::int64_t{ParseFrequency(txText)} * 10 != *tx))
      moved.push_back(Reason("IDS_CSV_TXROUNDED", {Mhz(*tx), txText}));
    // Moved frequencies go before the other changes in the report.
    changes.insert(changes.begin(), moved.begin(), moved.end());
  }
  r.changes = std::move(changes);
  return r;
}

// The tone columns of the layout for a channel's two tones.
struct ToneColumns {
  std::string mode, rTone = kDefaultCtcss, cTone = kDefaultCtcss, dtcs = kDefaultDcs,
                    polarity = kDefaultPolarity, rxDtcs = kDefaultDcs, cross = kDefaultCrossMode;
};

// The four layout modes are chosen from the two tone kinds. CTCSS on transmit only gives Tone; the
// same CTCSS both ways gives TSQL; the same DCS code both ways gives DTCS, whose polarities may
// differ. Everything else is Cross, for example "->Tone" for a receive tone alone.
ToneColumns ExportTones(int txIndex, int rxIndex) {
  enum Kind { None, Ctcss, Dcs };
  // Indices at or below 0 are no tone; those below kFirstDcsNormal are CTCSS, the rest DCS.
  auto kind = [](int i) { return i <= 0 ? None : i < kFirstDcsNormal ? Ctcss : Dcs; };
  const Kind tx = kind(txIndex), rx = kind(rxIndex);
  const std::string txName = ToneName(txIndex, ""), rxName = ToneName(rxIndex, "");
  auto code = [](const std::string& name) { return name.substr(1, 3); };  // "D023N" -> "023"
  // The name's last letter 'I' is written as the layout's 'R'.
  auto polarity = [](const std::string& name) { return name.back() == 'I' ? 'R' : 'N'; };
  ToneColumns t;
  if (tx == None && rx == None) return t;
  if (tx == Ctcss && rx == None) {
    t.mode = "Tone";
    t.rTone = txName;
  } else if (tx == Ctcss && rx == Ctcss && txIndex == rxIndex) {
    t.mode = "TSQL";
    t.cTone = txName;
  } else if (tx == Dcs && rx == Dcs && code(txName) == code(rxName)) {
    t.mode = "DTCS";
    t.dtcs = code(txName);
    // Two letters, transmit first, which is the order ReadTones reads them back in.
    t.polarity = {polarity(txName), polarity(rxName)};
  } else {
    t.mode = "Cross";
    std::string from, to;
    if (tx == Ctcss) from = "Tone", t.rTone = txName;
    // Only the used direction's polarity letter changes; the other keeps the default 'N'.
    if (tx == Dcs) from = "DTCS", t.dtcs = code(txName), t.polarity[0] = polarity(txName);
    if (rx == Ctcss) to = "Tone", t.cTone = rxName;
    if (rx == Dcs) to = "DTCS", t.rxDtcs = code(rxName), t.polarity[1] = polarity(rxName);
    t.cross = from + "->" + to;
  }
  return t;
}

// The values follow the column order of the two arrays, as the header is written.
std::vector<std::string> ExportRow(const CCadrelDoc& doc, int n) {
  const std::int32_t rx = doc.GetRxFrequencyValue(n);
  std::string duplex, offset = SixDecimals(0);
  if (doc.IsReceiveOnly(n)) {
    duplex = "off";
  } else if (const int direction = doc.GetShiftDirection(n); direction == 1 || direction == 2) {
    duplex = direction == 1 ? "-" : "+";
    offset = SixDecimals(ParseFrequency(doc.GetFrequencyText(n, FreqKind::Offset)));
  }
  const ToneColumns t = ExportTones(doc.GetTxTone(n), doc.GetRxTone(n));
  auto onOff = [](int bit) { return bit ? kOn : kOff; };
  return {std::to_string(n),
          doc.GetName(n),
          SixDecimals(rx),
          duplex,
          offset,
          t.mode,
          t.rTone,
          t.cTone,
          t.dtcs,
          t.polarity,
          t.rxDtcs,
          t.cross,
          doc.GetWideBand(n) ? "FM" : "NFM",
          rx % 500 != 0 && rx % 625 == 0 ? "6.25" : "5.00",  // a step the frequency lies on
          "",
          doc.GetHighPower(n) ? "High" : "Low",
          "",
          "",
          "",
          "",
          "",
          onOff(doc.GetBusyLockout(n)),
          onOff(doc.GetScrambler(n)),
          onOff(doc.GetCompander(n)),
          onOff(doc.GetDtmfSignalling(n)),
          onOff(doc.GetAni(n)),
          onOff(doc.GetReverse(n)),
          doc.GetTxStop(n) ? kNo : kYes};
}

}  // namespace

// Rows come back in file order, one per parsed row, including rows that cannot be channels.
ChannelListRead ReadChannelList(std::string_view bytes, const CCadrelDoc& doc, const ChannelTexts& texts) {
  CsvParse parse = ParseCsv(bytes);
  if (!parse.status) return {parse.status, {}};
  // Without a Frequency column no row could become a channel, so the whole read is refused.
  if (parse.table.Column("Frequency") < 0) return {Status::Fail("IDS_CSV_NOFREQUENCY"), {}};
  ChannelListRead read;
  // One reader serves every row, so the document is copied once per file.
  RowReader reader(parse.table, doc, texts);
  read.rows.reserve(parse.table.rows.size());
  for (const CsvRow& row : parse.table.rows) read.rows.push_back(reader.Read(row));
  return read;
}

ChannelListRead ReadChannelListFile(const std::string& path, const CCadrelDoc& doc, const ChannelTexts& texts) {
  // One byte past the limit tells a file that is too large without reading it all.
  std::string bytes;
  // Reading one byte past the limit tells a file that is too large apart from one that is exactly
  // at the limit.
  if (!ReadFileBytes(path, bytes, kCsvMaxBytes + 1)) return {Status::Fail("IDS_ERROR_FILEOPEN", path), {}};
  if (bytes.size() > kCsvMaxBytes) return {Status::Fail("IDS_CSV_TOOLARGE"), {}};
  return ReadChannelList(bytes, doc, texts);
}

// ReplaceAll and ByLocation start from 1; for ByLocation, next is not used.
ImportPlan PlanImport(const std::vector<ImportRow>& rows, Placement placement, const CCadrelDoc& doc) {
  ImportPlan plan;
  plan.placement = placement;
  plan.rows.resize(rows.size());
  int next = 1;
  if (placement.kind == Placement::AfterLast) {
    // The scan goes from the top down, so an empty document starts at 1 and a used channel 128
    // leaves every row out as past 128.
    for (int n = kChannelCount; n >= 1; --n) {
      if (!doc.IsChannelEmpty(n)) {
        next = n + 1;
        break;
      }
    }
  } else if (placement.kind == Placement::From) {
    // From is clamped to at least 1; a value above 128 leaves every row out.
    next = std::max(1, placement.first);
  }
  // Holds the claiming row's file line, with 0 meaning free; index 0 is never used.
  std::array<int, kChannelCount + 1> claimedBy{};  // the line that took each channel
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ImportRow& row = rows[i];
    PlannedRow& p = plan.rows[i];
    // Rows left out by reading take no channel, so they do not move the later rows.
    if (!row.leftOut) {
      if (placement.kind != Placement::ByLocation) {
        if (next > kChannelCount) p.placementReason = Reason("IDS_CSV_PAST128");
        else p.channel = next++;
      } else if (!row.location || *row.location < 1 || *row.location > kChannelCount) {
        p.placementReason = Reason("IDS_CSV_LOCATION", {Shown(row.locationText)});
      } else if (const int line = claimedBy[static_cast<std::size_t>(*row.location)]; line != 0) {
        p.placementReason = Reason("IDS_CSV_TAKENBY", {std::to_string(*row.location), std::to_string(line)});
      } else {
        p.channel = *row.location;
        claimedBy[static_cast<std::size_t>(p.channel)] = row.line;
      }
    }
    // A row the placement left out counts as left out even when it also has changes, so the three
    // counts add up to rows.size().
    if (p.channel == 0) {
      p.outcome = ImportOutcome::LeftOut;
      ++plan.leftOut;
    } else if (row.changes.empty()) {
      p.outcome = ImportOutcome::Taken;
      ++plan.taken;
    } else {
      p.outcome = ImportOutcome::Changed;
      ++plan.changed;
    }
  }
  return plan;
}

std::vector<CsvReason> ReasonsOf(const ImportRow& row, const PlannedRow& planned) {
  if (planned.outcome != ImportOutcome::LeftOut) return row.changes;
  // The row's own reason comes first; a placement reason is only set when the row itself could be
  // taken.
  if (row.leftOut) return {*row.leftOut};
  if (planned.placementReason) return {*planned.placementReason};
  return {};
}

void ApplyImport(CCadrelDoc& doc, const std::vector<ImportRow>& rows, const ImportPlan& plan) {
  // The image taken before is compared afterwards, so the document is marked modified only when
  // something really changed.
  const Image before = doc.image();
  if (plan.placement.kind == Placement::ReplaceAll) {
    // ReplaceAll empties every channel, including those no row refills.
    for (int n = 1; n <= kChannelCount; ++n) {
      doc.ClearRecord(n);
      doc.SetName(n, "");
    }
  }
  // The loop stops at the shorter of the two vectors.
  for (std::size_t i = 0; i < rows.size() && i < plan.rows.size(); ++i)
    if (plan.rows[i].channel != 0) doc.SetChannelSlot(plan.rows[i].channel, rows[i].slot);
  if (doc.image() != before) doc.SetModifiedFlag(true);
}

const std::string& ImportReport::Text(const std::string& key) const {
  // The text is fetched on first use and kept in the map; the returned reference stays valid
  // because map insertions never move existing entries.
  auto it = texts_.find(key);
  if (it == texts_.end()) it = texts_.emplace(key, lang_.GetText(key)).first;
  return it->second;
}

std::string ImportReport::Reason(const CsvReason& reason) const { return FillArgs(Text(reason.key), reason.args); }

std::string ImportReport::OutcomeText(const ImportRow& row, const PlannedRow& planned) const {
  if (planned.outcome == ImportOutcome::Taken) return Text("IDS_CSV_TAKEN");
  std::string reasons;
  // Reasons are joined with "; " and filled into the outcome text as its single argument.
  for (const CsvReason& r : ReasonsOf(row, planned)) reasons += (reasons.empty() ? "" : "; ") + Reason(r);
  return FillArgs(Text(planned.outcome == ImportOutcome::Changed ? "IDS_CSV_CHANGED" : "IDS_CSV_LEFTOUT"), {reasons});
}

std::string ImportReport::Line(const ImportRow& row, const PlannedRow& planned) const {
  const std::string outcome = OutcomeText(row, planned);
  // A row without a channel uses the text that has no channel number.
  if (planned.channel == 0) return FillArgs(Text("IDS_CSV_LINE_NOCHANNEL"), {std::to_string(row.line), outcome});
  return FillArgs(Text("IDS_CSV_LINE"), {std::to_string(row.line), std::to_string(planned.channel), outcome});
}

std::string ImportReport::Count(const ImportPlan& plan) const {
  return FillArgs(Text("IDS_CSV_COUNT"), {std::to_string(plan.rows.size()), std::to_string(plan.taken),
                                          std::to_string(plan.changed), std::to_string(plan.leftOut)});
}

std::string ExportChannelList(const CCadrelDoc& doc) {
  std::vector<std::string> header(std::begin(kChirpColumns), std::end(kChirpColumns));
  header.insert(header.end(), std::begin(kOwnColumns), std::end(kOwnColumns));
  std::string out = CsvLine(header);
  // Only used channels are written, in channel order after the header.
  for (int n = 1; n <= kChannelCount; ++n)
    if (!doc.IsChannelEmpty(n)) out += CsvLine(ExportRow(doc, n));
  return out;
}

Status SaveChannelList(const CCadrelDoc& doc, const std::string& path) {
  // The failure status carries the path so that the message can name the file.
  if (!ReplaceFile(path, ExportChannelList(doc))) return Status::Fail("IDS_ERROR_FILESAVE", path);
  return Status::Ok();
}

}  // namespace tq940
