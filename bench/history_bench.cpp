// The cost of undo: recording, undoing and redoing a paste over all 128
// channels, and the memory that 1,000 steps hold (typical cell edits, and
// the worst case of full pastes).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "codeplug/document.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "rules/channel_rows.h"
#include "rules/channel_rules.h"
#include "rules/clipboard_text.h"
#include "rules/history.h"

namespace tq940 {
namespace {

using bench::FillChannels;

std::vector<int> AllChannels() {
  std::vector<int> all;
  for (int n = 1; n <= kChannelCount; ++n) all.push_back(n);
  return all;
}

// A new document, and the text of all its channels in two variants that
// differ in every row.
struct Fixture : bench::ShippedDocument {
  Fixture() {
    languages = ChannelTextsOfEveryLanguage(settings);
    const ChannelTexts texts = ChannelTexts::From(lang);
    FillChannels(doc, 1);
    rows[1] = ChannelRowsText(doc, AllChannels(), texts);
    FillChannels(doc, 0);
    rows[0] = ChannelRowsText(doc, AllChannels(), texts);
  }
  const Step* Paste(History& history, int variant) {
    return history.Apply(doc, RowsStepName(key::kStepPaste, AllChannels()), [&](CCadrelDoc& d) {
      PasteRowsText(d, 1, rows[variant], languages);
    });
  }
  std::vector<ChannelTexts> languages;
  std::string rows[2];
};

// Pasting 128 rows of text and recording them as one step.
void BM_PasteAllRowsAsOneStep(benchmark::State& state) {
  Fixture f;
  History history;
  int variant = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.Paste(history, variant));
    variant ^= 1;
  }
}
BENCHMARK(BM_PasteAllRowsAsOneStep)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoAllRowsPaste(benchmark::State& state) {
  Fixture f;
  History history;
  const Step* step = f.Paste(history, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(history.Undo(f.doc));
    benchmark::DoNotOptimize(history.Redo(f.doc));
  }
  state.counters["bytes_changed"] = static_cast<double>(step ? step->ChangedOffsets().size() : 0);
  state.SetItemsProcessed(2 * state.iterations());  // undos and redos
}
BENCHMARK(BM_UndoRedoAllRowsPaste)->Unit(benchmark::kMicrosecond);

// 1,000 edits as a user makes them: a frequency, a tone, a list value or a
// name of one channel at a time (an edit that changes nothing is no step).
void BM_MemoryOf1000CellEdits(benchmark::State& state) {
  for (auto _ : state) {
    Fixture f;
    History history;
    std::mt19937 rng(1000);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    while (history.Size() < 1000) {
      const int n = pick(1, kChannelCount);
      const int column = pick(1, 14);
      history.Apply(f.doc, CellStepName(n, column), [&](CCadrelDoc& d) {
        if (column == 1 || column == 3)
          CommitFrequency(d, n, column, FormatAmount(pick(14400000, 14800000)));
        else if (column == 2 || column == 4)
          CommitTone(d, n, column, pick(0, 258));
        else if (column == 14)
          CommitName(d, n, std::to_string(pick(0, 99999)));
        else
          CommitTwoValue(d, n, column, pick(0, 1));
      });
    }
    state.counters["steps"] = static_cast<double>(history.Size());
    state.counters["bytes"] = static_cast<double>(history.MemoryBytes());
    state.counters["bytes_per_step"] = static_cast<double>(history.MemoryBytes()) / static_cast<double>(history.Size());
  }
}
BENCHMARK(BM_MemoryOf1000CellEdits)->Iterations(1)->Unit(benchmark::kMillisecond);

// The worst case: 1,000 pastes that each change every channel.
void BM_MemoryOf1000FullPastes(benchmark::State& state) {
  for (auto _ : state) {
    Fixture f;
    History history;
    for (int i = 1; history.Size() < 1000; ++i) f.Paste(history, i & 1);
    state.counters["steps"] = static_cast<double>(history.Size());
    state.counters["bytes"] = static_cast<double>(history.MemoryBytes());
    state.counters["bytes_per_step"] = static_cast<double>(history.MemoryBytes()) / static_cast<double>(history.Size());
  }
}
BENCHMARK(BM_MemoryOf1000FullPastes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq940

BENCHMARK_MAIN();
