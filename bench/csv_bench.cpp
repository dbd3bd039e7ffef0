// Channel lists: importing a 10,000-row list into a document (read, plan,
// report; most rows land past channel 128), switching the preview's
// placement on it, and exporting 128 channels.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "codeplug/document.h"
#include "codeplug/tones.h"
#include "lang/language.h"
#include "rules/channel_csv.h"
#include "rules/csv.h"

namespace tq940 {
namespace {

void BM_ImportReport10k(benchmark::State& state) {
  bench::ShippedDocument shipped;
  const Language& lang = shipped.lang;
  CCadrelDoc& doc = shipped.doc;
  const std::string csv = bench::TenThousandRows();
  std::size_t lines = 0;
  for (auto _ : state) {
    // Reading, with its ChannelTexts lookup, is redone in every iteration, so the time covers the
    // whole import and not only the planning and report.
    const ChannelListRead read = ReadChannelList(csv, doc, ChannelTexts::From(lang));
    // The document is new and has no channels filled, so AfterLast places the rows from the start
    // of the channel list.
    const ImportPlan plan = PlanImport(read.rows, {Placement::AfterLast}, doc);
    const ImportReport report(lang);
    std::string out;
    // Only rows that are not Taken get a report line, so a list that fits unchanged gives just the
    // count.
    for (std::size_t i = 0; i < read.rows.size(); ++i)
      if (plan.rows[i].outcome != ImportOutcome::Taken) out += report.Line(read.rows[i], plan.rows[i]) + "\n";
    out += report.Count(plan);
    // Since taken + changed + leftOut covers every row, this sum equals the number of lines
    // written above.
    lines = static_cast<std::size_t>(plan.changed + plan.leftOut);
    benchmark::DoNotOptimize(out);
  }
  state.counters["report_lines"] = static_cast<double>(lines);
  state.counters["bytes"] = static_cast<double>(csv.size());
}
BENCHMARK(BM_ImportReport10k)->Unit(benchmark::kMillisecond);

// The steps of it on their own.
void BM_Parse10k(benchmark::State& state) {
  // The list is built once, outside the loop, so only ParseCsv is timed.
  const std::string csv = bench::TenThousandRows();
  for (auto _ : state) benchmark::DoNotOptimize(ParseCsv(csv));
}
BENCHMARK(BM_Parse10k)->Unit(benchmark::kMillisecond);

// What the preview does when the user picks another placement.
void BM_Plan10k(benchmark::State& state) {
  bench::ShippedDocument shipped;
  CCadrelDoc& doc = shipped.doc;
  // The list is read once; each iteration times only PlanImport.
  const ChannelListRead read = ReadChannelList(bench::TenThousandRows(), doc, ChannelTexts::From(shipped.lang));
  int kind = 0;
  for (auto _ : state) {
    const Placement placements[] = {{Placement::ReplaceAll}, {Placement::AfterLast}, {Placement::From, 64},
                                    {Placement::ByLocation}};
    // kind cycles the four placements: iterations 0, 1, 2, 3 plan ReplaceAll, AfterLast, From 64
    // and ByLocation, and iteration 4 starts again with ReplaceAll.
    benchmark::DoNotOptimize(PlanImport(read.rows, placements[kind++ % 4], doc));
  }
}
BENCHMARK(BM_Plan10k)->Unit(benchmark::kMicrosecond);

void BM_Export128(benchmark::State& state) {
  bench::ShippedDocument shipped;
  CCadrelDoc& doc = shipped.doc;
  for (int n = 1; n <= kChannelCount; ++n) {
    // Columns 1 and 3 take frequencies and 2 and 4 take tones; channel 1 gets
    // FormatAmount(14401250), FormatAmount(14461250) and tones 2 and 7.
    CommitFrequency(doc, n, 1, FormatAmount(14400000 + n * 1250));
    CommitFrequency(doc, n, 3, FormatAmount(14460000 + n * 1250));
    CommitTone(doc, n, 2, n * 2 % kToneCount);
    CommitTone(doc, n, 4, n * 7 % kToneCount);
    CommitName(doc, n, "CH" + std::to_string(n));
  }
  for (auto _ : state) benchmark::DoNotOptimize(ExportChannelList(doc));
}
BENCHMARK(BM_Export128)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq940

BENCHMARK_MAIN();
