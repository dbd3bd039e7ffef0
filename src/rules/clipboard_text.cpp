/*
 * Channel rows to and from the clipboard, in two forms. One is tab-separated text of the grid
 * cells. The other is an exact byte form: a tag, a count byte, then raw record and name bytes for
 * each slot. A text paste splits rows, checks that they fit from the first target row, then writes
 * each row through the same commit functions a cell edit uses. Cells it cannot take become
 * PasteProblems, sorted into grid order. Cell texts are matched against the texts of every
 * language file, so a copy made under another language still pastes.
 */
#include "rules/clipboard_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codeplug/tones.h"
#include "lang/ascii_case.h"
#include "lang/text_keys.h"
#include "rules/csv.h"
#include "rules/history.h"

namespace tq940 {

namespace {

constexpr std::string_view kExactTag = "TQ940CH1";
// One slot in the exact form: the record followed directly by its name.
constexpr std::size_t kSlotBytes = kRecordSize + kNameLength;
constexpr int kLastColumn = 14;

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text a frequency cell ends up with when `text` is typed into it;
// none when the cell would refuse one of its characters or it holds no digit.
std::optional<std::string> TypedFrequency(std::string_view text) {
  std::string typed;
  bool digit = false;
  for (char c : text) {
    if (!FrequencyCellAccepts(c, typed)) return std::nullopt;
    // FrequencyCellAccepts only lets digits and a point through, so anything other than a point
    // here is a digit.
    digit = digit || c != '.';
    // The cell takes no more once it is full.
    if (typed.size() < static_cast<std::size_t>(kFrequencyCellChars)) typed += c;
  }
  if (!digit) return std::nullopt;
  return typed;
}

// A tone in tenths of a hertz when the text is a plain decimal number.
std::optional<long> Tenths(std::string_view text) {
  // Only digits and points, at most 12 characters.
  if (text.empty() || text.size() > 12) return std::nullopt;
  const std::string s(text);
  if (!std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
    return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod must consume every character: "1.2.3" stops at the second point and "." consumes
  // nothing, so both are rejected.
  if (end != s.c_str() + s.size()) return std::nullopt;
  const double tenths = v * 10;
  // Only whole tenths count: 67 gives 670 and 67.05 is rejected.
  if (std::fabs(tenths - std::round(tenths)) > 1e-6) return std::nullopt;
  return std::lround(tenths);
}

// The cell texts a paste compares with, gathered once.
class CellValues {
 public:
  // Entries 1..kCtcssCount of the tone list are read as numbers; a non-numeric one becomes -1,
  // which no parsed text can equal.
  explicit CellValues(const std::vector<ChannelTexts>& languages) : languages_(languages), tones_(ToneList("")) {
    for (int i = 1; i <= kCtcssCount; ++i) ctcss_.push_back(Tenths(tones_[static_cast<std::size_t>(i)]).value_or(-1));
  }

  // Matching order: the "off" text of any language gives 0, then a tone name matched ignoring
  // case, then a numeric value among the CTCSS tones. For example, "67" finds the entry whose
  // value is 67.0.
  int Tone(std::string_view text) const {
    for (const ChannelTexts& t : languages_)
      if (EqualsIgnoringCase(text, t.off)) return 0;
    for (int i = 1; i < kToneCount; ++i)
      if (EqualsIgnoringCase(text, tones_[static_cast<std::size_t>(i)])) return i;
    // A spreadsheet shows 67.0 as 67.
    if (const auto tenths = Tenths(text)) {
      const auto it = std::find(ctcss_.begin(), ctcss_.end(), *tenths);
      if (it != ctcss_.end()) return static_cast<int>(it - ctcss_.begin()) + 1;
    }
    return -1;
  }

  // The first language whose two texts match wins; the result is 0 or 1, or -1 when nothing
  // matches.
  int TwoValue(std::string_view text, int column) const {
    for (const ChannelTexts& t : languages_) {
      const auto values = TwoValueTexts(t, column);
      for (int v = 0; v < 2; ++v)
        if (EqualsIgnoringCase(text, values[static_cast<std::size_t>(v)])) return v;
    }
    return -1;
  }

 private:
  // Held by reference: a CellValues must not outlive the vector it was built from.
  const std::vector<ChannelTexts>& languages_;
  std::vector<std::string> tones_;
  std::vector<long> ctcss_;  // the CTCSS tones in tenths of a hertz
};

// Writes one row's cells into channel n, in the order in which typing them
// would make each one editable: the frequencies first (they create, delete
// or make the channel receive-only), then the rest.
void PasteRow(CCadrelDoc& doc, int n, const std::vector<std::string>& cells, const CellValues& values,
              std::vector<PasteProblem>& problems) {
  // Columns are 1-based; a row with three cells gives null for column 4 and beyond, and such cells
  // are left untouched.
  auto cell = [&](int column) -> const std::string* {
    return static_cast<std::size_t>(column) <= cells.size() ? &cells[static_cast<std::size_t>(column - 1)] : nullptr;
  };
  auto refuse = [&](int column, std::string_view reason) {
    // Called only for cells known to exist, since it dereferences the cell.
    problems.push_back({n, column, *cell(column), std::string(reason)});
  };
  auto frequency = [&](int column) {
    const std::string* text = cell(column);
    if (!text) return;
    const std::string_view t = TrimBlanks(*text);
    // An empty channel's transmit cell is read-only; a blank one there is skipped silently.
    if (column == 3 && doc.IsChannelEmpty(n)) {
      if (!t.empty()) refuse(column, key::kPasteReadOnly);
      return;
    }
    if (t.empty()) {
      // Blank text commits as empty: column 1 deletes the channel, column 3 makes it receive-only.
      CommitFrequency(doc, n, column, "");
    } else if (const auto typed = TypedFrequency(t)) {
      CommitFrequency(doc, n, column, *typed);
    } else {
      refuse(column, key::kPasteNotFreq);
    }
  };
  // Receive comes first so a new channel exists before its transmit frequency and other cells are
  // checked.
  frequency(1);
  frequency(3);
  for (int column : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
    const std::string* text = cell(column);
    if (!text) continue;
    const std::string_view t = TrimBlanks(*text);
    if (t.empty()) continue;
    // Checked after the frequencies, so the state reflects this row's own receive and transmit
    // cells.
    if (doc.IsChannelEmpty(n) || (column == 4 && doc.IsReceiveOnly(n))) {
      refuse(column, key::kPasteReadOnly);
      continue;
    }
    const bool tone = column == 2 || column == 4;
    const int index = tone ? values.Tone(t) : values.TwoValue(t, column);
    if (index < 0) {
      refuse(column, tone ? key::kPasteNotTone : key::kPasteNotValue);
    } else if (tone) {
      CommitTone(doc, n, column, index);
    } else {
      CommitTwoValue(doc, n, column, index);
    }
  }
  // The name is not trimmed; every character must be a name character, and the text is cut to
  // kNameLength.
  if (const std::string* name = cell(kLastColumn)) {
    if (doc.IsChannelEmpty(n)) {
      if (!name->empty()) refuse(kLastColumn, key::kPasteReadOnly);
    } else if (std::all_of(name->begin(), name->end(), IsNameChar)) {
      CommitName(doc, n, std::string_view(*name).substr(0, kNameLength));
    } else {
      refuse(kLastColumn, key::kPasteNotName);
    }
  }
}

// The channels `count` rows from `first` would fill, or the refusal when
// they run past the last channel.
PasteResult Target(int first, std::size_t count) {
  PasteResult result;
  // Computed in long so a huge count cannot overflow; first 120 with 12 rows gives 131, which
  // fails with "131".
  const long last = static_cast<long>(first) + static_cast<long>(count) - 1;
  // No rows, or an invalid first row, gives no channels and the default status.
  if (count == 0 || !IsChannel(first)) return result;
  if (last > kChannelCount) {
    result.status = Status::Fail(std::string(key::kErrorPasteFull), std::to_string(last));
    return result;
  }
  for (int n = first; n <= last; ++n) result.channels.push_back(n);
  return result;
}

}  // namespace

// Cells 1..14 joined by tabs, one line per channel; the number column is left out and invalid
// numbers are skipped.
std::string ChannelRowsText(const CCadrelDoc& doc, const std::vector<int>& channels, const ChannelTexts& texts) {
  std::string out;
  for (int n : channels) {
    if (!IsChannel(n)) continue;
    const ChannelRow row = ChannelRowOf(doc, n, texts);
    for (int c = 1; c <= kLastColumn; ++c) {
      if (c > 1) out += '\t';
      out += row.texts[static_cast<std::size_t>(c)];
    }
    out += '\n';
  }
  return out;
}

std::string ChannelRowsBytes(const CCadrelDoc& doc, const std::vector<int>& channels) {
  std::vector<int> valid;
  for (int n : channels)
    if (IsChannel(n) && valid.size() < static_cast<std::size_t>(kChannelCount)) valid.push_back(n);
  std::string out(kExactTag);
  out += static_cast<char>(valid.size());
  for (int n : valid) {
    const ChannelSlot slot = doc.GetChannelSlot(n);
    out.append(reinterpret_cast<const char*>(slot.record.data()), slot.record.size());
    out.append(reinterpret_cast<const char*>(slot.name.data()), slot.name.size());
  }
  return out;
}

std::optional<std::vector<ChannelSlot>> ParseChannelRowsBytes(std::string_view bytes) {
  // The input must be longer than the tag and start with it.
  if (bytes.size() <= kExactTag.size() || bytes.substr(0, kExactTag.size()) != kExactTag) return std::nullopt;
  const std::size_t count = static_cast<unsigned char>(bytes[kExactTag.size()]);
  bytes.remove_prefix(kExactTag.size() + 1);
  // The length must be exactly count slots; any trailing or missing byte rejects the whole input.
  if (bytes.size() != count * kSlotBytes) return std::nullopt;
  std::vector<ChannelSlot> slots(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(slots[i].record.data(), bytes.data() + i * kSlotBytes, kRecordSize);
    std::memcpy(slots[i].name.data(), bytes.data() + i * kSlotBytes + kRecordSize, kNameLength);
  }
  return slots;
}

std::vector<std::vector<std::string>> SplitRowsText(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // A final line without a newline is still taken, and a trailing newline adds no empty row;
    // "a\n\nb" gives three rows, the middle one a single empty cell.
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> cells;
    for (;;) {
      const std::size_t tab = line.find('\t');
      cells.emplace_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    // A copy that took the channel number column along.
    if (cells.size() == kLastColumn + 1) {
      const std::string_view number = TrimBlanks(cells.front());
      if (AllDigits(number) && number.size() <= 3 && IsChannel(std::atoi(std::string(number).c_str())))
        cells.erase(cells.begin());
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

PasteResult PasteRowsText(CCadrelDoc& doc, int first, std::string_view text,
                          const std::vector<ChannelTexts>& languages) {
  const auto rows = SplitRowsText(text);
  PasteResult result = Target(first, rows.size());
  // A refused range returns before any row is written.
  if (!result.status) return result;
  const CellValues values(languages);
  for (std::size_t i = 0; i < result.channels.size(); ++i)
    PasteRow(doc, result.channels[i], rows[i], values, result.problems);
  // In the order of the grid, not of the commits.
  std::stable_sort(result.problems.begin(), result.problems.end(), [](const PasteProblem& a, const PasteProblem& b) {
    return a.channel != b.channel ? a.channel < b.channel : a.column < b.column;
  });
  return result;
}

PasteResult PasteRowsExact(CCadrelDoc& doc, int first, const std::vector<ChannelSlot>& slots) {
  PasteResult result = Target(first, slots.size());
  if (!result.status) return result;
  for (std::size_t i = 0; i < result.channels.size(); ++i) doc.SetChannelSlot(result.channels[i], slots[i]);
  // The modified flag is set only when something was pasted; the priority channel is not adjusted
  // here.
  if (!result.channels.empty()) doc.SetModifiedFlag(true);
  return result;
}

std::vector<ChannelTexts> ChannelTextsOfEveryLanguage(const AppSettings& settings) {
  // The current language comes first, then every other language file in the program directory,
  // skipping the current one.
  std::vector<ChannelTexts> texts{ChannelTexts::From(Language(settings))};
  for (const std::string& path : ListLanguageFiles(settings.ExeDirectory())) {
    if (path == settings.LanguagePath()) continue;
    AppSettings other = settings;
    other.SetLanguagePath(path);
    texts.push_back(ChannelTexts::From(Language(other)));
  }
  return texts;
}

std::string PasteProblemsText(const std::vector<PasteProblem>& problems, const Language& lang, std::size_t maxLines) {
  if (problems.empty()) return {};
  std::string out = lang.GetText(key::kPasteSkipped);
  // "1 more" would take a line of its own anyway.
  const std::size_t shown = problems.size() <= maxLines + 1 ? problems.size() : maxLines;
  for (std::size_t i = 0; i < shown; ++i) {
    const PasteProblem& p = problems[i];
    // Clamped so the column-name lookup stays within kStepColumns.
    const int column = std::clamp(p.column, 1, kLastColumn);
    out += FormatText(key::kPasteProblem,
                      {std::to_string(p.channel), lang.GetText(key::kStepColumns[column - 1]), p.text,
                       lang.GetText(p.reasonKey)},
                      lang);
    out += '\n';
  }
  if (shown < problems.size()) out += FormatText(key::kPasteMore, {std::to_string(problems.size() - shown)}, lang) + '\n';
  return out;
}

}  // namespace tq940
