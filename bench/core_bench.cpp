// Core speed: the language lookups of one full refresh of both pages, and
// decoding all 128 channels to the texts the channel grid shows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_support.h"
#include "codeplug/document.h"
#include "rules/channel_rules.h"
#include "rules/function_rules.h"
#include "lang/language.h"

namespace tq940 {
namespace {

using bench::FillChannels;
using bench::ShippedSettings;

// What one refresh of both pages looks up: the channel page's titles, range
// names and the value texts of its 128 rows, and the function page's
// captions, list sections and value texts.
void BM_RefreshLookups(benchmark::State& state) {
  AppSettings settings = ShippedSettings();
  Language lang(settings);
  int lookups = 0;
  for (auto _ : state) {
    lookups = 0;
    benchmark::DoNotOptimize(ChannelColumnTitles(lang));
    lookups += 15;
    benchmark::DoNotOptimize(FrequencyRangeNames(settings));
    lookups += 6;
    for (int row = 1; row <= kChannelCount; ++row) {  // the page looks texts up per row
      benchmark::DoNotOptimize(ChannelTexts::From(lang));
      lookups += 8;
    }
    for (int id = 1025; id <= 1123; ++id) {  // every caption of the function page
      benchmark::DoNotOptimize(lang.ResourceText(id));
      ++lookups;
    }
    for (const char* section : {"ScanType", "MsgMode", "ChShowed", "RadioWorkMode", "LockMode", "KeyData",
                                "KeyData", "KeyData", "KeyData", "KillType", "Step", "RadioWorkMode"}) {
      auto entries = lang.FillFromSection(section);
      lookups += static_cast<int>(entries.size()) + 1;
      benchmark::DoNotOptimize(entries);
    }
    for (const char* key : {"IDS_OFF", "IDS_ON", "IDS_LOW", "IDS_HIGH", "IDS_NARROW", "IDS_WIDE", "IDS_TX",
                            "IDS_TXSTOP", "IDS_OFF", "IDS_OFF", "IDS_OFF", "IDS_CHANNEL", "IDS_FUNCTION",
                            "IDS_WINDOWNAME"}) {
      benchmark::DoNotOptimize(lang.GetText(key));
      ++lookups;
    }
    for (int i = 0; i < 300; ++i) {  // tone list "off" entries and the FM and print texts
      benchmark::DoNotOptimize(lang.GetText("IDS_OFF"));
      ++lookups;
    }
  }
  state.counters["lookups"] = lookups;
}
BENCHMARK(BM_RefreshLookups)->Unit(benchmark::kMillisecond);

void BM_DecodeChannelRows(benchmark::State& state) {
  bench::ShippedDocument shipped;
  FillChannels(shipped.doc);
  ChannelTexts texts = ChannelTexts::From(shipped.lang);
  for (auto _ : state) {
    for (int n = 1; n <= kChannelCount; ++n) benchmark::DoNotOptimize(ChannelRowOf(shipped.doc, n, texts));
  }
}
BENCHMARK(BM_DecodeChannelRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq940

BENCHMARK_MAIN();
