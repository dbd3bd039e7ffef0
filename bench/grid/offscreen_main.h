// The benchmarks of widgets run on the offscreen platform with one
// QApplication:
//
//   int main(int argc, char** argv) { return tq940::bench::RunOffscreen(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace tq940::bench {

inline int RunOffscreen(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tq940::bench
