// bench_link [runs]: full reads and writes against tq940-sim --baud 9600.
//
// The floor of a transfer is the wire time of every byte exchanged (10 bits
// a byte) plus the pauses the protocol prescribes: 1 ms before each write,
// 100 ms after opening the port, 1000 ms after the last written block.
// This machine stalls processes now and then; a probe thread that sleeps
// 1 ms in a loop adds up its overshoot, and the wall time is reported as
// measured and with those stalls taken out. CPU time is the transfer
// thread's own (the probe's is kept apart).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lang/ini_file.h"
#include "link/transfer.h"

namespace {

using namespace tq940;

constexpr int kBaud = 9600;
constexpr double kByteMs = 10.0 * 1000.0 / kBaud;

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double ThreadCpuMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Sleeps 1 ms at a time; an overshoot above 1 ms counts as a stall.
class StallProbe {
 public:
  StallProbe() : thread_([this] { Run(); }) {}
  ~StallProbe() {
    stop_ = true;
    thread_.join();
  }
  double StalledMs() const { return stalledUs_ / 1000.0; }
  double CpuMs() const { return cpuUs_ / 1000.0; }

 private:
  void Run() {
    while (!stop_) {
      const double before = NowMs();
      timespec oneMs{0, 1'000'000};
      nanosleep(&oneMs, nullptr);
      const double over = NowMs() - before - 1.0;
      if (over > 1.0) stalledUs_ += static_cast<long long>(over * 1000);
    }
    cpuUs_ = static_cast<long long>(ThreadCpuMs() * 1000);
  }
  std::atomic<bool> stop_{false};
  std::atomic<long long> stalledUs_{0};
  std::atomic<long long> cpuUs_{0};
  std::thread thread_;
};

pid_t StartSim(const std::string& link, const std::string& memory) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(out[1], 1);
    execl(TQ940_APP_DIR "/tq940-sim", "tq940-sim", "--link", link.c_str(), "--memory", memory.c_str(),
          "--baud", "9600", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char c;
  pollfd fd{out[0], POLLIN, 0};
  while (poll(&fd, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') {
  }
  close(out[0]);
  return pid;
}

struct Figures {
  double wallMs, stalledMs, floorMs, cpuMs;
  TransferStatus status;
};

Figures Measure(const std::string& settings, Direction direction) {
  SerialPort port(settings);
  long long bytes = 0, writes = 0;
  port.SetTrace([&](LineDirection dir, const std::uint8_t*, std::size_t n) {
    bytes += static_cast<long long>(n);
    if (dir == LineDirection::ToRadio) ++writes;
  });
  Image buffer{};
  TransferState state;
  Figures f{};
  StallProbe probe;
  std::thread worker([&] {
    const double cpu0 = ThreadCpuMs();
    const double t0 = NowMs();
    f.status = RunTransfer(port, settings, direction, buffer, state);
    f.wallMs = NowMs() - t0;
    f.cpuMs = ThreadCpuMs() - cpu0;
  });
  worker.join();
  f.stalledMs = probe.StalledMs();
  f.floorMs = bytes * kByteMs + writes * 1.0 + 100.0 + (direction == Direction::Write ? 1000.0 : 0.0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 2;
  char templ[] = "/tmp/tq940-bench-XXXXXX";
  if (!mkdtemp(templ)) return 1;
  const std::string dir = templ;
  const std::string settings = dir + "/setting.ini";
  const std::string link = dir + "/com1";
  std::ofstream(settings) << "[setup]\ncom=1\nsearchcom=0\n[ports]\nCOM1=" << link << "\n";
  const pid_t sim = StartSim(link, dir + "/memory");

  std::printf("%-6s %9s %9s %9s %9s %7s %7s %7s\n", "", "floor ms", "wall ms", "stalls", "net ms",
              "wall/fl", "net/fl", "cpu %");
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    for (Direction d : {Direction::Read, Direction::Write}) {
      const Figures f = Measure(settings, d);
      const bool done = f.status == (d == Direction::Read ? TransferStatus::StatusReadDone
                                                          : TransferStatus::StatusWriteDone);
      ok = ok && done;
      const double net = f.wallMs - f.stalledMs;
      std::printf("%-6s %9.0f %9.0f %9.0f %9.0f %7.3f %7.3f %7.2f%s\n",
                  d == Direction::Read ? "read" : "write", f.floorMs, f.wallMs, f.stalledMs, net,
                  f.wallMs / f.floorMs, net / f.floorMs, 100.0 * f.cpuMs / f.wallMs,
                  done ? "" : "  (transfer failed)");
    }
  }
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
