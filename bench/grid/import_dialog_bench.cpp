// The import preview with a list of 10,000 rows, on the offscreen platform:
// opening it (table sized and painted once), and what a change of the
// placement costs until the visible rows are painted again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include "../bench_support.h"
#include "offscreen_main.h"
#include "codeplug/document.h"
#include "editors/import_dialog.h"
#include "lang/language.h"
#include "rules/channel_csv.h"

namespace tq940 {
namespace {

// Every channel in use, and the list read against them.
struct Fixture : bench::ShippedDocument {
  std::vector<ImportRow> rows;
  Fixture() {
    bench::FillChannels(doc);
    rows = ReadChannelList(bench::TenThousandRows(), doc, ChannelTexts::From(lang)).rows;
  }
};

void BM_ImportDialogOpen10k(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ImportRow> rows = f.rows;
    state.ResumeTiming();
    gui::ImportDialog dialog(std::move(rows), f.doc, f.lang, nullptr);
    dialog.show();
    dialog.Table()->viewport()->repaint();
  }
}
BENCHMARK(BM_ImportDialogOpen10k)->Unit(benchmark::kMillisecond);

void BM_ImportDialogPlacement10k(benchmark::State& state) {
  Fixture f;
  gui::ImportDialog dialog(f.rows, f.doc, f.lang, nullptr);
  dialog.show();
  QApplication::processEvents();
  const Placement placements[] = {{Placement::ReplaceAll}, {Placement::AfterLast}, {Placement::From, 64},
                                  {Placement::ByLocation}};
  int kind = 0;
  for (auto _ : state) {
    dialog.SetPlacement(placements[kind++ % 4]);
    dialog.Table()->viewport()->repaint();
  }
}
BENCHMARK(BM_ImportDialogPlacement10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq940

int main(int argc, char** argv) { return tq940::bench::RunOffscreen(argc, argv); }
