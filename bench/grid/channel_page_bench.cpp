// A full refresh of the channel page with all 128 channels in use and the
// shipped English language file: captions, range list, 128 rows, tone
// lists; then the same followed by painting the visible grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "codeplug/document.h"
#include "codeplug/tones.h"
#include "editors/channel_page.h"
#include "editors/document_editor.h"
#include "rules/channel_rules.h"
#include "grid/grid_ctrl.h"
#include "lang/language.h"
#include "../bench_support.h"
#include "offscreen_main.h"

namespace tq940 {
namespace {

// Its own channels (not FillChannels), so that its figures stay comparable.
struct Fixture : bench::ShippedDocument {
  gui::DocumentEditor editor{doc};
  gui::ChannelPage* page = nullptr;

  Fixture() {
    for (int n = 1; n <= kChannelCount; ++n) {
      CommitFrequency(doc, n, 1, FormatAmount(14400000 + n * 12500));
      CommitFrequency(doc, n, 3, FormatAmount(14460000 + n * 12500));
      doc.SetRxTone(n, n * 2 % kToneCount);
      doc.SetTxTone(n, n * 7 % kToneCount);
      doc.SetName(n, "CH" + std::to_string(n));
    }
    page = new gui::ChannelPage(editor, lang, quiet, nullptr);
    page->resize(1000, 620);
    page->show();
    page->Refresh();
    QApplication::processEvents();
  }
  ~Fixture() { delete page; }
};

void BM_ChannelPageRefresh(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.page->Refresh();
}
BENCHMARK(BM_ChannelPageRefresh)->Unit(benchmark::kMillisecond);

void BM_ChannelPageRefreshAndPaint(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.page->Refresh();
    f.page->Grid()->viewport()->repaint();
  }
}
BENCHMARK(BM_ChannelPageRefreshAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq940

int main(int argc, char** argv) { return tq940::bench::RunOffscreen(argc, argv); }
