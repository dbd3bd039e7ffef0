/*
 * Builds the differences between two documents by walking the frequency range, the channels, the
 * function page's setting lines, the FM presets and the calibration values in that order. Each
 * step appends lines to one shared vector. Each step also clears, in one Unexplained object that
 * starts as the XOR of the two images, the bits behind every line it adds. Whatever bits remain
 * after all steps become the single OtherBytes line, so every step must run before Left is read.
 */
#include "rules/compare.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <utility>

#include "codeplug/names.h"
#include "lang/text_keys.h"
#include "rules/channel_rules.h"
#include "rules/function_rules.h"
#include "rules/history.h"

namespace tq940 {
namespace {

constexpr char kArrow[] = " \xE2\x86\x92 ";  // " → "

// The names the lines give the channel grid's columns 1..14.
std::array<std::string, kChannelColumns> ColumnNames(const Language& lang) {
  std::array<std::string, kChannelColumns> names;
  // Index 0 stays empty so a grid column number indexes the array directly; column c takes the
  // text of the (c-1)th step-column key.
  for (int c = 1; c < kChannelColumns; ++c) names[static_cast<std::size_t>(c)] = lang.GetText(key::kStepColumns[c - 1]);
  return names;
}

std::uint8_t Mask(const Field& f) {
  // The bits the field occupies in its byte, e.g. width 3 and shift 4 give 0b111 << 4 = 0x70.
  return static_cast<std::uint8_t>(((1u << f.width) - 1u) << f.shift);
}

// The bits that differ between the two images and no line has shown yet.
class Unexplained {
 public:
  Unexplained(const Image& a, const Image& b) {
    for (std::size_t i = 0; i < bits_.size(); ++i) bits_[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
    // Recomputed before every save and transfer: never a difference.
    Explain(0, WholeBytes(layout::kUsedChannelBitmap, kChannelCount / 8));
    Explain(0, WholeBytes(layout::kFirstUsedChannel, 1));
    Explain(0, WholeBytes(layout::kFirstFmPreset, 1));
    Explain(0, WholeBytes(layout::kFmFrequencyCopy, 2));
    Explain(0, WholeBytes(layout::kModelId, 6));
    Explain(0, WholeBytes(layout::kDerivedZero, 1));
    Explain(0, {layout::kDerivedFlag});
  }
  void Explain(int base, const std::vector<Field>& fields) {
    // Clears the field's bits in the byte at base plus the field's offset. The base lets
    // record-relative fields, such as ColumnBits, be placed at a channel's record.
    for (const Field& f : fields) bits_[static_cast<std::size_t>(base + f.offset)] &= static_cast<std::uint8_t>(~Mask(f));
  }
  // The number of bytes with bits left, and the first of them.
  std::pair<int, int> Left() const {
    int count = 0, first = -1;
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i] == 0) continue;
      if (first < 0) first = static_cast<int>(i);
      ++count;
    }
    return {count, first};
  }

 private:
  Image bits_{};
};

// A channel's receive frequency and name, what an added or removed channel shows.
std::string ChannelSummary(const ChannelRow& row) {
  // texts[1] is the receive-frequency cell and texts[14] the name; a channel without a name shows
  // its frequency alone.
  std::string text = row.texts[1];
  if (!row.texts[14].empty()) text += " " + row.texts[14];
  return text;
}

std::vector<Field> ChannelBytes(int n) {
  // Channel n's record starts at n * kRecordSize, leaving record 0 at offset 0, while the names
  // start with channel 1 at kNames.
  std::vector<Field> fields = WholeBytes(n * kRecordSize, kRecordSize);
  for (const Field& f : WholeBytes(layout::kNames + (n - 1) * kNameLength, kNameLength)) fields.push_back(f);
  return fields;
}

void CompareChannels(const CCadrelDoc& a, const CCadrelDoc& b, const Language& lang, Unexplained& unexplained,
                     std::vector<Difference>& out) {
  const ChannelTexts texts = ChannelTexts::From(lang);
  const auto columns = ColumnNames(lang);
  for (int n = 1; n <= kChannelCount; ++n) {
    const bool usedA = !a.IsChannelEmpty(n), usedB = !b.IsChannelEmpty(n);
    // A channel empty in both documents gives no line, so whatever bytes it still holds are left
    // for the OtherBytes count.
    if (!usedA && !usedB) continue;
    const ChannelRow rowA = ChannelRowOf(a, n, texts), rowB = ChannelRowOf(b, n, texts);
    const std::string subject = FormatText(key::kCompareChannel, {std::to_string(n)}, lang);
    if (usedA != usedB) {
      if (usedB)
        out.push_back({DifferenceKind::ChannelAdded, n, 0, 0, subject, "", "", ChannelSummary(rowB)});
      else
        out.push_back({DifferenceKind::ChannelRemoved, n, 0, 0, subject, "", ChannelSummary(rowA), ""});
      // An added or removed channel is one line, so all its record and name bytes count as shown
      // and its cells are not compared.
      unexplained.Explain(0, ChannelBytes(n));
      continue;
    }
    for (int c = 1; c < kChannelColumns; ++c) {
      const auto i = static_cast<std::size_t>(c);
      // Cells are compared as text, so two stored values that show the same text give no line, and
      // their differing bits stay for the OtherBytes count.
      if (rowA.texts[i] == rowB.texts[i]) continue;
      out.push_back({DifferenceKind::ChannelCell, n, c, 0, subject, columns[i], rowA.texts[i], rowB.texts[i]});
      // The name lies outside the record, so column 14 clears name bytes; the other columns' bits
      // are record-relative and placed at n * kRecordSize.
      if (c == 14)
        unexplained.Explain(0, WholeBytes(layout::kNames + (n - 1) * kNameLength, kNameLength));
      else
        unexplained.Explain(n * kRecordSize, ColumnBits(c));
    }
  }
}

void CompareSettings(const CCadrelDoc& a, const CCadrelDoc& b, const Language& lang, Unexplained& unexplained,
                     std::vector<Difference>& out) {
  const std::vector<SettingLine> linesA = FunctionSettingLines(a, lang, SettingTexts::Stored);
  const std::vector<SettingLine> linesB = FunctionSettingLines(b, lang, SettingTexts::Stored);
  const std::string frequencyMode = lang.ResourceText(rid::function_page::kVfoGroup);
  // Lines are paired by position. Both lists come from FunctionSettingLines with Stored texts,
  // which adds the same lines for any document.
  for (std::size_t i = 0; i < linesA.size() && i < linesB.size(); ++i) {
    const SettingLine &la = linesA[i], &lb = linesB[i];
    if (la.value == lb.value) continue;
    Difference d{DifferenceKind::Setting, 0, 0, 0, la.label, "", la.value, lb.value};
    // A frequency-mode line takes the group as its subject and its own label as its field, so it
    // reads like a cell of that record.
    if (la.frequencyMode) {
      d.subject = frequencyMode;
      d.field = la.label;
    }
    out.push_back(std::move(d));
    // The bits are image offsets with base 0; record 0 sits at offset 0, so the frequency-mode
    // ColumnBits need no base.
    unexplained.Explain(0, la.bits);
  }
}

void CompareFm(const CCadrelDoc& a, const CCadrelDoc& b, const Language& lang, Unexplained& unexplained,
               std::vector<Difference>& out) {
  for (int n = 1; n <= kFmPresetCount; ++n) {
    const std::string ta = FmPresetText(a.GetFmPreset(n)), tb = FmPresetText(b.GetFmPreset(n));
    if (ta == tb) continue;
    out.push_back({DifferenceKind::FmPreset, n, 0, 0, FormatText(key::kCompareFmPreset, {std::to_string(n)}, lang),
                   "", ta, tb});
    // Preset n occupies the two bytes at kFmPresets + 2 * (n - 1), e.g. preset 3 at kFmPresets +
    // 4.
    unexplained.Explain(0, WholeBytes(layout::kFmPresets + 2 * (n - 1), 2));
  }
  const std::string ta = FmPresetText(a.GetCurrentFmFrequency()), tb = FmPresetText(b.GetCurrentFmFrequency());
  if (ta != tb) {
    out.push_back({DifferenceKind::FmCurrent, 0, 0, 0, lang.GetText(key::kCompareFmCurrent), "", ta, tb});
    unexplained.Explain(0, WholeBytes(layout::kCurrentFmFrequency, 2));
  }
}

void CompareCalibration(const CCadrelDoc& a, const CCadrelDoc& b, const Language& lang, Unexplained& unexplained,
                        std::vector<Difference>& out) {
  // The number of rows is taken from the row-label table, so each compared row has a label; row i
  // is the single byte at kCalibration + i.
  const int rows = static_cast<int>(std::size(rid::calibration::kRowLabel));
  for (int i = 0; i < rows; ++i) {
    if (a.GetCalibration(i) == b.GetCalibration(i)) continue;
    out.push_back({DifferenceKind::Calibration, i, 0, 0, lang.GetText(key::kCompareCalibration),
                   lang.ResourceText(rid::calibration::kRowLabel[i]), std::to_string(a.GetCalibration(i)),
                   std::to_string(b.GetCalibration(i))});
    unexplained.Explain(0, WholeBytes(layout::kCalibration + i, 1));
  }
}

}  // namespace

std::vector<Difference> CompareDocuments(const CCadrelDoc& first, const CCadrelDoc& second, const Language& lang) {
  std::vector<Difference> out;
  Unexplained unexplained(first.image(), second.image());

  if (first.GetRangeIndex() != second.GetRangeIndex()) {
    const std::vector<std::string> names = FrequencyRangeNames(lang.Settings());
    out.push_back({DifferenceKind::Range, 0, 0, 0, lang.ResourceText(rid::channel_page::kRangeLabel), "",
                   RangeName(names, first.GetRangeIndex()), RangeName(names, second.GetRangeIndex())});
    unexplained.Explain(0, WholeBytes(layout::kRangeIndex, 1));
  }
  CompareChannels(first, second, lang, unexplained, out);
  CompareSettings(first, second, lang, unexplained, out);
  CompareFm(first, second, lang, unexplained, out);
  CompareCalibration(first, second, lang, unexplained, out);

  // Read only after every step has cleared its bits; the bytes left are ones no line shows.
  const auto [count, offset] = unexplained.Left();
  if (count > 0) {
    char at[8];
    // The offset prints as four hexadecimal digits, e.g. 4067 as "0x0FE3". The buffer holds those
    // six characters and the terminator.
    std::snprintf(at, sizeof at, "0x%04X", static_cast<unsigned>(offset));
    out.push_back({DifferenceKind::OtherBytes, count, 0, offset,
                   FormatText(key::kCompareOtherBytes, {std::to_string(count), at}, lang), "", "", ""});
  }
  return out;
}

std::string FormatDifference(const Difference& d, const Language& lang) {
  auto shown = [&](const std::string& text) { return text.empty() ? lang.GetText(key::kCompareEmpty) : text; };
  switch (d.kind) {
    // OtherBytes already holds its whole line in subject; added and removed lines show only the
    // one summary they carry.
    case DifferenceKind::OtherBytes: return d.subject;
    case DifferenceKind::ChannelAdded: return d.subject + ": " + FormatText(key::kCompareAdded, {d.after}, lang);
    case DifferenceKind::ChannelRemoved: return d.subject + ": " + FormatText(key::kCompareRemoved, {d.before}, lang);
    default: break;
  }
  std::string line = d.subject + ": ";
  if (!d.field.empty()) line += d.field + " ";
  return line + shown(d.before) + kArrow + shown(d.after);
}

std::string DifferencesText(const std::vector<Difference>& differences, const Language& lang) {
  if (differences.empty()) return lang.GetText(key::kCompareNoDiff) + "\n";
  std::string text;
  for (const Difference& d : differences) text += FormatDifference(d, lang) + "\n";
  return text;
}

}  // namespace tq940
