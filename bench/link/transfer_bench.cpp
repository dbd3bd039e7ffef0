// bench_link [runs]: full reads and writes against tq940-sim --baud 9600,
// a safe write (backup, write, read-back) against the sum of the floors of
// its three transfers, and one write to four radios at once against the
// same write to one (in this process, and as tq940-cli --ports).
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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "codeplug/backups.h"
#include "codeplug/document.h"
#include "lang/ini_file.h"
#include "link/fleet.h"
#include "link/safe_write.h"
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

double ProcessCpuMs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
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

// Runs `transfer` on a port of its own, on a thread of its own, traced for
// its floor: the wire time and the 1 ms pause of every write, plus `pausesMs`
// (100 ms after each opening, 1000 ms after a write).
Figures MeasureTraced(const std::string& settings, double pausesMs,
                      const std::function<TransferStatus(SerialPort&)>& transfer) {
  SerialPort port(settings);
  long long bytes = 0, writes = 0;
  port.SetTrace([&](LineDirection dir, const std::uint8_t*, std::size_t n) {
    bytes += static_cast<long long>(n);
    if (dir == LineDirection::ToRadio) ++writes;
  });
  Figures f{};
  StallProbe probe;
  std::thread worker([&] {
    const double cpu0 = ThreadCpuMs();
    const double t0 = NowMs();
    f.status = transfer(port);
    f.wallMs = NowMs() - t0;
    f.cpuMs = ThreadCpuMs() - cpu0;
  });
  worker.join();
  f.stalledMs = probe.StalledMs();
  f.floorMs = bytes * kByteMs + writes * 1.0 + pausesMs;
  return f;
}

Figures Measure(const std::string& settings, Direction direction) {
  return MeasureTraced(settings, 100.0 + (direction == Direction::Write ? 1000.0 : 0.0), [&](SerialPort& port) {
    Image buffer{};
    TransferState state;
    return RunTransfer(port, settings, direction, buffer, state);
  });
}

// A safe write with backup and read-back: three connections, one write.
Figures MeasureSafeWrite(const std::string& settings, const std::string& folder) {
  SafeWritePlan plan;
  plan.verify = true;
  plan.backupFolder = folder;
  return MeasureTraced(settings, 3 * 100.0 + 1000.0, [&](SerialPort& port) {
    TransferState state;
    return RunSafeWrite(port, settings, DefaultImage(), plan, [](const Image&) { return true; }, state);
  });
}

// One plain write to each of `ports` at once, the owner polling every 50 ms
// as tq940-cli does. CPU: the whole process but the stall probe.
Figures MeasureFleet(const std::string& settings, const std::vector<int>& ports) {
  SafeWritePlan plan;
  plan.backup = false;
  Figures f{};
  StallProbe probe;
  const double cpu0 = ProcessCpuMs();
  const double t0 = NowMs();
  auto fleet = FleetWrite::Start(settings, ports, DefaultImage(), plan, {}, false);
  int polled = 0;
  while (fleet->Running()) {
    for (const auto& radio : fleet->radios()) polled += radio->state->overall;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  f.wallMs = NowMs() - t0;
  f.stalledMs = probe.StalledMs();
  f.cpuMs = ProcessCpuMs() - cpu0 - probe.CpuMs();
  f.status = TransferStatus::StatusWriteDone;
  for (const auto& radio : fleet->radios())
    if (radio->state->status != TransferStatus::StatusWriteDone) f.status = radio->state->status;
  return f;
}

// tq940-cli write FILE --ports ... as a user runs it: wall time and the
// CPU time of the process (its threads included).
Figures MeasureCli(const std::string& dir, const std::string& ports) {
  Figures f{};
  StallProbe probe;
  const double t0 = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execl(TQ940_APP_DIR "/tq940-cli", "tq940-cli", "--dir", dir.c_str(), "write", (dir + "/file.pgm").c_str(),
          "--ports", ports.c_str(), "--no-backup", "--no-verify", "--yes", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  f.wallMs = NowMs() - t0;
  f.stalledMs = probe.StalledMs();
  f.cpuMs = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
            usage.ru_stime.tv_usec / 1e3;
  f.status = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TransferStatus::StatusWriteDone
                                                           : TransferStatus::StatusWriteFailed;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 2;
  char templ[] = "/tmp/tq940-bench-XXXXXX";
  if (!mkdtemp(templ)) return 1;
  const std::string dir = templ;
  // The user's own settings would win over the ports below (and could name
  // a real cable), and the trace and backups would land in the real home.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    setenv(variable, (dir + "/" + variable).c_str(), 1);
  const std::string settings = dir + "/setting.ini";
  const std::string link = dir + "/com1";
  std::ofstream(settings) << "[setup]\ncom=1\nsearchcom=0\n[ports]\nCOM1=" << link << "\nCOM2=" << dir
                          << "/com2\nCOM3=" << dir << "/com3\nCOM4=" << dir << "/com4\n";
  const pid_t sim = StartSim(link, dir + "/memory");
  std::vector<pid_t> others;
  for (int n = 2; n <= 4; ++n)
    others.push_back(StartSim(dir + "/com" + std::to_string(n), dir + "/memory" + std::to_string(n)));
  // The file tq940-cli writes: a new document (no channels, so --yes).
  WriteBackupFile(dir + "/file.pgm", DefaultImage());

  std::printf("%-8s %9s %9s %9s %9s %7s %7s %7s\n", "", "floor ms", "wall ms", "stalls", "net ms",
              "wall/fl", "net/fl", "cpu %");
  bool ok = true;
  auto print = [&](const char* name, const Figures& f, double floorMs) {
    const double net = f.wallMs - f.stalledMs;
    std::printf("%-8s %9.0f %9.0f %9.0f %9.0f %7.3f %7.3f %7.2f%s\n", name, floorMs, f.wallMs, f.stalledMs, net,
                f.wallMs / floorMs, net / floorMs, 100.0 * f.cpuMs / f.wallMs,
                f.status == TransferStatus::StatusReadDone || f.status == TransferStatus::StatusWriteDone
                    ? ""
                    : "  (transfer failed)");
  };
  for (int run = 0; run < runs; ++run) {
    const Figures read = Measure(settings, Direction::Read);
    const Figures write = Measure(settings, Direction::Write);
    print("read", read, read.floorMs);
    print("write", write, write.floorMs);
    ok = ok && read.status == TransferStatus::StatusReadDone && write.status == TransferStatus::StatusWriteDone;

    // Backup, write and read-back against the sum of the three floors.
    const Figures safe = MeasureSafeWrite(settings, dir + "/backups");
    print("safe", safe, 2 * read.floorMs + write.floorMs);
    std::printf("%-8s %9.0f  (its own traced floor)\n", "", safe.floorMs);

    // The same write to one radio and to four at once: each against the
    // write floor, and four against one.
    const Figures one = MeasureFleet(settings, {1});
    const Figures four = MeasureFleet(settings, {1, 2, 3, 4});
    const Figures cli1 = MeasureCli(dir, "1");
    const Figures cli4 = MeasureCli(dir, "1,2,3,4");
    print("fleet 1", one, write.floorMs);
    print("fleet 4", four, write.floorMs);
    print("cli 1", cli1, write.floorMs);
    print("cli 4", cli4, write.floorMs);
    std::printf("%-8s four/one: wall %.3f, net %.3f (in process); wall %.3f, net %.3f (tq940-cli)\n", "",
                four.wallMs / one.wallMs, (four.wallMs - four.stalledMs) / (one.wallMs - one.stalledMs),
                cli4.wallMs / cli1.wallMs, (cli4.wallMs - cli4.stalledMs) / (cli1.wallMs - cli1.stalledMs));
    for (const Figures* f : {&safe, &one, &four, &cli1, &cli4}) ok = ok && f->status == TransferStatus::StatusWriteDone;
  }
  for (pid_t other : others) {
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
  }
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
