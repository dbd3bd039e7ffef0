// Channel lists in and out, in the CSV layout of the open-source programmer
// CHIRP that owners and dealers swap lists in (see csv.h for the text).
//
// Importing takes three steps, so that a preview can switch the placement
// live without reading the file again:
//
//   ReadChannelList(bytes, doc, texts)   once per file: every row becomes the
//                                        channel it would be (ImportRow), or
//                                        the reason it cannot be one
//   PlanImport(rows, placement, doc)     per placement, cheap: which channel
//                                        each row lands on, and its outcome
//   ApplyImport(doc, rows, plan)         writes the planned channels; the
//                                        window runs it as one history step
//
// A row is built as if typed into an empty row of the channel grid: the same
// name filter, rounding to the channel steps and tone list. What the radio
// cannot hold is reported per row: taken as is, changed (and how), or left
// out (and why). Each reason is a [String] key with arguments, so that it
// reads in the language current when it is shown (ImportReport).
//
// Export writes the used channels in the layout's own columns, then columns
// of ours for what the layout has no place for; import reads both, so a list
// exported and imported by location gives the same records and names back.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"
#include "lang/status.h"
#include "rules/channel_rules.h"

namespace tq940 {

// The layout's columns in the order export writes them, then ours.
inline constexpr std::string_view kChirpColumns[] = {
    "Location",  "Name",         "Frequency",  "Duplex",    "Offset", "Tone",  "rToneFreq",
    "cToneFreq", "DtcsCode",     "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",      "Power",        "Comment",    "URCALL",    "RPT1CALL", "RPT2CALL", "DVCODE"};
inline constexpr std::string_view kOwnColumns[] = {"BusyLockout", "Scrambler", "Compander", "DTMF",
                                                   "ANI",         "Reverse",   "TxAllowed"};

// Why a row was changed or left out: the [String] key of the text and the
// values for its "%1", "%2", ... (file texts are shown as the file has them).
struct CsvReason {
  std::string key;
  std::vector<std::string> args;
  friend bool operator==(const CsvReason&, const CsvReason&) = default;
};

// One row of the file as the channel it would become, whatever its place.
struct ImportRow {
  int line = 0;                   // the file line the row starts on
  std::optional<int> location;    // the Location column, when it is a whole number
  std::string locationText;       // the Location column as written
  ChannelSlot slot;               // the channel's record and name
  // Columns 1..14 as the channel grid shows the channel (column 0 is left
  // empty: the channel number comes with the placement).
  std::array<std::string, kChannelColumns> texts;
  std::vector<CsvReason> changes;     // what was changed to fit the radio
  std::optional<CsvReason> leftOut;   // why no channel can be made of it
};

struct ChannelListRead {
  // The refusals of ParseCsv, "IDS_CSV_NOFREQUENCY" when the header has no
  // Frequency column, and "IDS_ERROR_FILEOPEN" (with the path) when
  // ReadChannelListFile cannot read the file. Nothing is read then.
  Status status;
  std::vector<ImportRow> rows;
};

// The rows of a CSV text, read against the document's band limits. The
// document is not changed; `texts` are the grid's value texts.
ChannelListRead ReadChannelList(std::string_view bytes, const CCadrelDoc& doc, const ChannelTexts& texts);
// The same for a file (at most kCsvMaxBytes, else "IDS_CSV_TOOLARGE").
ChannelListRead ReadChannelListFile(const std::string& path, const CCadrelDoc& doc, const ChannelTexts& texts);

// Where the rows go. The rows that can be taken land one after the other
// from the first channel (ReplaceAll: 1 after emptying every channel;
// AfterLast: the one after the highest used channel; From: `first`), or each
// on the channel its Location column names (ByLocation; other channels stay).
struct Placement {
  enum Kind { ReplaceAll, AfterLast, From, ByLocation } kind = AfterLast;
  int first = 1;  // for From, 1..128
  friend bool operator==(const Placement&, const Placement&) = default;
};

enum class ImportOutcome { Taken, Changed, LeftOut };

struct PlannedRow {
  int channel = 0;  // 1..128, or 0 when the row is left out
  ImportOutcome outcome = ImportOutcome::Taken;
  // Left out by the placement (past channel 128, no such Location, a
  // Location given twice), when the row itself could be taken.
  std::optional<CsvReason> placementReason;
};

struct ImportPlan {
  Placement placement;
  std::vector<PlannedRow> rows;  // one per ImportRow, in the same order
  int taken = 0, changed = 0, leftOut = 0;
};

// Which channel each row lands on. The first row to claim a Location keeps
// it; rows past channel 128 are left out.
ImportPlan PlanImport(const std::vector<ImportRow>& rows, Placement placement, const CCadrelDoc& doc);

// The reasons of a planned row: its changes, or the one reason it is left out.
std::vector<CsvReason> ReasonsOf(const ImportRow& row, const PlannedRow& planned);

// Writes the planned channels (record and name) into the document: with
// ReplaceAll every channel is emptied first. Marks the document modified
// when it changed. `rows` and `plan` must come from the same document state.
void ApplyImport(CCadrelDoc& doc, const std::vector<ImportRow>& rows, const ImportPlan& plan);

// The report's texts in the current language. Texts are fetched once per
// report, not once per row.
class ImportReport {
 public:
  explicit ImportReport(const Language& lang) : lang_(lang) {}
  std::string Reason(const CsvReason& reason) const;
  // "taken", "changed: ...", "left out: ..." (reasons joined by "; ").
  std::string OutcomeText(const ImportRow& row, const PlannedRow& planned) const;
  // "Line 12, channel 5: changed: ..." or "Line 12: left out: ...".
  std::string Line(const ImportRow& row, const PlannedRow& planned) const;
  // "40 rows: 30 taken as they are, 4 changed, 6 left out."
  std::string Count(const ImportPlan& plan) const;

 private:
  const std::string& Text(const std::string& key) const;
  const Language& lang_;
  mutable std::map<std::string, std::string, std::less<>> texts_;
};

// The used channels as CSV text, one line per channel after the header.
std::string ExportChannelList(const CCadrelDoc& doc);
// The same written to a file; "IDS_ERROR_FILESAVE" with the path on failure.
Status SaveChannelList(const CCadrelDoc& doc, const std::string& path);

}  // namespace tq940
