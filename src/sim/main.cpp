// tq940-sim: a TQ940 radio on a pseudo-terminal, for the tests and for
// trying the program without a radio. See options.cpp for the usage.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "codeplug/document.h"
#include "lang/safe_file.h"
#include "sim/options.h"
#include "sim/radio.h"

namespace {

using tq940::Image;
using tq940::sim::Answer;

volatile sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

long long NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// The memory file: a missing one starts as a fresh default image, a short
// one is filled up with zeros.
bool LoadMemory(const std::string& path, Image& memory) {
  std::string bytes;
  if (!tq940::ReadFileBytes(path, bytes, memory.size())) {
    memory = tq940::DefaultImage();
    return false;
  }
  memory.fill(0);
  std::memcpy(memory.data(), bytes.data(), bytes.size());
  return true;
}

// False, with the reason on stderr, when the file was not written.
bool SaveMemory(const std::string& path, const Image& memory) {
  if (tq940::ReplaceFile(path, {reinterpret_cast<const char*>(memory.data()), memory.size()})) return true;
  std::fprintf(stderr, "tq940-sim: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

struct Queued {
  std::vector<std::uint8_t> bytes;
  long long dueNs;  // the moment the last byte has crossed the line
  bool hangUp;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(tq940::sim::Usage(), stdout);
      return 0;
    }
  }
  tq940::sim::Options options;
  std::string error;
  if (!tq940::sim::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "tq940-sim: %s\n%s", error.c_str(), tq940::sim::Usage());
    return 2;
  }

  Image memory{};
  if (options.memory.empty()) {
    memory = tq940::DefaultImage();
  } else if (!LoadMemory(options.memory, memory) && !SaveMemory(options.memory, memory)) {
    return 1;
  }

  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::fprintf(stderr, "tq940-sim: no pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  const std::string slavePath = ptsname(master);
  // Our own slave descriptor keeps the line up while the program closes
  // and reopens its end. We never read from it.
  int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t;
  if (slave < 0 || tcgetattr(slave, &t) != 0) {
    std::fprintf(stderr, "tq940-sim: cannot open %s: %s\n", slavePath.c_str(), std::strerror(errno));
    return 1;
  }
  cfmakeraw(&t);  // no echo, no line editing, before anyone writes
  tcsetattr(slave, TCSANOW, &t);
  tcsetattr(master, TCSANOW, &t);

  unlink(options.link.c_str());
  if (symlink(slavePath.c_str(), options.link.c_str()) != 0) {
    std::fprintf(stderr, "tq940-sim: cannot link %s: %s\n", options.link.c_str(), std::strerror(errno));
    return 1;
  }

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Signals are taken only inside ppoll, so a stop is never missed.
  sigset_t blocked, waiting;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGHUP);
  sigprocmask(SIG_BLOCK, &blocked, &waiting);
  sigdelset(&waiting, SIGTERM);
  sigdelset(&waiting, SIGINT);
  sigdelset(&waiting, SIGHUP);

  std::FILE* log = options.log.empty() ? nullptr : std::fopen(options.log.c_str(), "a");
  const long long byteNs = options.baud > 0 ? 10'000'000'000LL / options.baud : 0;
  tq940::sim::Radio radio(options, memory, byteNs);
  if (log) {
    radio.log = [log](const std::string& line) {
      std::fprintf(log, "%s\n", line.c_str());
      std::fflush(log);
    };
  }

  std::printf("%s\n", slavePath.c_str());
  std::fflush(stdout);

  std::deque<Queued> queue;
  long long lineFreeNs = 0;  // when the bytes queued so far have crossed the line
  bool hangUp = false;
  std::vector<Answer> answers;
  while (!gStop && !hangUp) {
    long long wakeNs = -1;
    if (!queue.empty()) wakeNs = queue.front().dueNs;
    const long long partial = radio.PartialDeadline();
    if (partial >= 0 && (wakeNs < 0 || partial < wakeNs)) wakeNs = partial;
    timespec limit{}, *limitPtr = nullptr;
    if (wakeNs >= 0) {
      const long long left = std::max(0LL, wakeNs - NowNs());
      limit = {static_cast<time_t>(left / 1'000'000'000LL), static_cast<long>(left % 1'000'000'000LL)};
      limitPtr = &limit;
    }
    pollfd fd{master, POLLIN, 0};
    const int ready = ppoll(&fd, 1, limitPtr, &waiting);
    if (ready < 0 && errno != EINTR) break;

    long long now = NowNs();
    if (ready > 0 && (fd.revents & POLLIN)) {
      std::uint8_t chunk[256];
      const ssize_t n = read(master, chunk, sizeof chunk);
      now = NowNs();
      for (ssize_t i = 0; i < n; ++i) radio.Receive(chunk[i], now, answers);
    } else if (partial >= 0 && now >= partial) {
      radio.DropPartial();
    }
    // Saved before the acknowledgement goes out: whoever sees it finds the file written.
    if (!options.memory.empty() && radio.TakeChanged()) SaveMemory(options.memory, radio.memory());
    for (Answer& a : answers) {
      const long long start = std::max({a.earliestNs, lineFreeNs, now});
      lineFreeNs = start + static_cast<long long>(a.bytes.size()) * byteNs;
      queue.push_back({std::move(a.bytes), lineFreeNs, a.hangUpAfter});
    }
    answers.clear();

    now = NowNs();
    while (!queue.empty() && queue.front().dueNs <= now) {
      const Queued& q = queue.front();
      // The whole answer at once, when its last byte would have arrived.
      for (std::size_t done = 0; done < q.bytes.size();) {
        const ssize_t n = write(master, q.bytes.data() + done, q.bytes.size() - done);
        if (n <= 0 && errno != EINTR && errno != EAGAIN) break;
        if (n > 0) done += static_cast<std::size_t>(n);
      }
      hangUp = hangUp || q.hangUp;
      queue.pop_front();
    }
  }

  // Hanging up: the line goes down for whoever holds the other end.
  close(master);
  close(slave);
  unlink(options.link.c_str());
  if (!options.memory.empty()) SaveMemory(options.memory, radio.memory());
  if (log) std::fclose(log);
  return 0;
}
