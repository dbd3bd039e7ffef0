// Any bytes as a channel list, read in memory: the reader either refuses
// them with a message or gives rows of the header's width; every placement
// plans each row once onto distinct channels; and what an import leaves in
// a document exports and imports again unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "codeplug/document.h"
#include "lang/message_service.h"
#include "rules/channel_csv.h"
#include "rules/csv.h"

namespace {

struct Silent : tq940::MessageService {
  tq940::MsgResult Show(const tq940::Message&) override { return tq940::MsgResult::Ok; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Written out again and read back, a table keeps its columns and fields.
void CheckRewrite(const tq940::CsvTable& table) {
  std::string text = tq940::CsvLine(table.columns);
  for (const tq940::CsvRow& row : table.rows) text += tq940::CsvLine(row.fields);
  if (text.size() > tq940::kCsvMaxBytes) return;
  const tq940::CsvParse again = tq940::ParseCsv(text);
  Check(again.status.ok && again.table.columns == table.columns && again.table.rows.size() == table.rows.size());
  for (std::size_t i = 0; i < table.rows.size(); ++i) Check(again.table.rows[i].fields == table.rows[i].fields);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tq940::CsvParse parse = tq940::ParseCsv(bytes);
  if (!parse.status.ok) {
    Check(!parse.status.messageKey.empty() && parse.table.rows.empty());
    return 0;
  }
  int line = 1;
  for (const tq940::CsvRow& row : parse.table.rows) {
    Check(row.fields.size() == parse.table.columns.size() && row.line > line);
    line = row.line;
  }
  CheckRewrite(parse.table);

  // A folder without setting.ini: the band limits are the built-in ones.
  static tq940::AppSettings settings("/nonexistent");
  Silent messages;
  tq940::CCadrelDoc doc(settings, messages);
  settings.silentNew = true;
  doc.OnNewDocument();
  tq940::CommitFrequency(doc, 100, 1, "150");  // something for AfterLast to find
  const tq940::ChannelTexts texts{"Off", "On", "Low", "High", "Narrow", "Wide", "Tx", "TxStop"};
  const tq940::ChannelListRead read = tq940::ReadChannelList(bytes, doc, texts);
  if (!read.status.ok) return 0;
  Check(read.rows.size() == parse.table.rows.size());

  using tq940::Placement;
  for (Placement placement : {Placement{Placement::ReplaceAll}, Placement{Placement::AfterLast},
                              Placement{Placement::From, 120}, Placement{Placement::ByLocation}}) {
    const tq940::ImportPlan plan = tq940::PlanImport(read.rows, placement, doc);
    Check(plan.rows.size() == read.rows.size());
    Check(plan.taken + plan.changed + plan.leftOut == static_cast<int>(plan.rows.size()));
    bool used[tq940::kChannelCount + 1] = {};
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
      const int n = plan.rows[i].channel;
      Check(n >= 0 && n <= tq940::kChannelCount && (n == 0) == (plan.rows[i].outcome == tq940::ImportOutcome::LeftOut));
      Check(n == 0 || !used[n]);
      const std::vector<tq940::CsvReason> reasons = tq940::ReasonsOf(read.rows[i], plan.rows[i]);
      const bool taken = plan.rows[i].outcome == tq940::ImportOutcome::Taken;
      if (n == 0) Check(!reasons.empty());
      else Check(reasons == read.rows[i].changes && reasons.empty() == taken);
      if (n) used[n] = true;
    }
    tq940::CCadrelDoc imported = doc;
    tq940::ApplyImport(imported, read.rows, plan);

    // What the import made is what a list of it makes again.
    const std::string csv = tq940::ExportChannelList(imported);
    tq940::CCadrelDoc target(settings, messages);
    settings.silentNew = true;
    target.OnNewDocument();
    const tq940::ChannelListRead back = tq940::ReadChannelList(csv, target, texts);
    Check(back.status.ok);
    const tq940::ImportPlan again = tq940::PlanImport(back.rows, {Placement::ByLocation}, target);
    Check(again.taken == static_cast<int>(back.rows.size()));
    tq940::ApplyImport(target, back.rows, again);
    for (int n = 1; n <= tq940::kChannelCount; ++n) {
      if (imported.IsChannelEmpty(n)) continue;
      Check(target.GetChannelSlot(n) == imported.GetChannelSlot(n));
    }
  }
  return 0;
}
