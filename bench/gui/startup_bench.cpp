// Start-up benchmark: runs the application on the offscreen platform until
// its main window has been painted once (TQ940_QUIT_AFTER_PAINT=1) and
// prints the wall-clock time from the start of the process to its end.
//
//   bench_gui_startup [runs]      default 20 runs; median, fastest, slowest
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One start of the program; the time in ms, or a negative value on failure.
double RunOnce(const std::string& exe) {
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  const double start = NowMs();
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return NowMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string exe = TQ940_APP_DIR "/tq940";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TQ940_QUIT_AFTER_PAINT", "1", 1);
  RunOnce(exe);  // warm the file cache
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = RunOnce(exe);
    if (ms < 0) {
      std::fprintf(stderr, "%s did not start and quit cleanly\n", exe.c_str());
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("start-up to first painted main window (offscreen), %d runs: median %.1f ms, fastest %.1f ms, slowest %.1f ms (goal: under 300 ms)\n",
              runs, times[times.size() / 2], times.front(), times.back());
  return 0;
}
