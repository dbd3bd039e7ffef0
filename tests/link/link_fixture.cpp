/*
 * Runs tq940-sim processes and the temporary folder the link tests work in. A Sim forks and execs
 * the simulator with "--link" and the caller's arguments, then blocks until the child writes its
 * first newline to a pipe on its stdout; Stop sends SIGTERM and reaps it. LinkTest gives each test
 * a fresh folder whose setting.ini maps every COM number to a file there, keeps one Sim per COM
 * number, and reads back each simulator's memory and log files. Settings writes and StoredCom
 * clear the ini cache, so a value cached earlier cannot hide what the file now holds.
 */
#include "link_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lang/ini_file.h"

namespace tq940::testing {

Sim::Sim(std::string link, const std::vector<std::string>& args) : link_(std::move(link)) {
  std::vector<std::string> all = {TQ940_APP_DIR "/tq940-sim", "--link", link_};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into `all`, which stays alive until execv in the child, so the strings stay
  // valid.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the exec'd simulator; dup2 onto descriptor 1 makes a
  // copy without that flag, so only stdout survives the exec.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // Taken before the fork, so the child can tell whether the parent died before the death signal
  // was armed.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a crashed test
    // If the parent exited between fork and prctl, no death signal will ever come, so the child
    // quits at once.
    if (getppid() != parent) _exit(127);
    dup2(out[1], 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // With the parent's write end closed, a child that exits without printing makes read return 0
  // and ends the wait.
  close(out[1]);
  // Ready once it has printed the slave's path (10 s: a hang guard only).
  pollfd fd{out[0], POLLIN, 0};
  char c = 0;
  bool ready = false;
  // Reads one byte at a time and stops at the first newline; a 10000 ms poll timeout, a poll error
  // or end of file leaves ready false.
  while (poll(&fd, 1, 10000) > 0 && read(out[0], &c, 1) == 1) {
    if (c == '\n') {
      ready = true;
      break;
    }
  }
  close(out[0]);
  if (!ready) throw std::runtime_error("tq940-sim did not start");
}

Sim::~Sim() { Stop(); }

void Sim::Stop() {
  // Makes Stop safe to call more than once: an explicit Stop and then the destructor.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waiting for the child reaps it, and the simulator has stopped before a replacement is started
  // on the same link.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

Image Pattern(int seed) {
  Image image;
  // For example, seed 3 at a = 20 gives 140 + 3 + 1 = 144; the sum is truncated to a byte.
  for (int a = 0; a < kImageSize; ++a) image[a] = static_cast<std::uint8_t>(a * 7 + seed + a / 16);
  return image;
}

void LinkTest::SetUp() {
  char templ[] = "/tmp/tq940-link-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  dir_ = templ;
  settings_ = dir_ + "/setting.ini";
  WriteSettings(1, false);
}

void LinkTest::TearDown() {
  // The simulators stop before the folder holding their links and files is removed.
  sims_.clear();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  ini::ClearCache();
}

std::string LinkTest::LinkPath(int com) const { return dir_ + "/com" + std::to_string(com); }
std::string LinkTest::MemoryPath(int com) const { return dir_ + "/memory" + std::to_string(com); }
std::string LinkTest::LogPath(int com) const { return dir_ + "/log" + std::to_string(com); }

void LinkTest::WriteSettings(int com, bool search) {
  com_ = com;
  search_ = search;
  std::ofstream out(settings_, std::ios::trunc);
  out << "[setup]\ncom=" << com << "\nsearchcom=" << (search ? 1 : 0) << "\n[ports]\n";
  for (int n = 1; n <= 255; ++n) out << "COM" << n << "=" << LinkPath(n) << "\n";
  out.close();
  ini::ClearCache();
}

Sim& LinkTest::StartSim(int com, std::vector<std::string> args) {
  args.insert(args.end(), {"--memory", MemoryPath(com), "--log", LogPath(com)});
  // Assigning over the entry would build the new Sim while the old one still holds the link.
  sims_.erase(com);  // the old one removes its link when it stops: stop it first
  sims_[com] = std::make_unique<Sim>(LinkPath(com), args);
  return *sims_[com];
}

Image LinkTest::ReadMemory(int com) const {
  Image image{};
  std::ifstream in(MemoryPath(com), std::ios::binary);
  in.read(reinterpret_cast<char*>(image.data()), image.size());
  EXPECT_EQ(in.gcount(), kImageSize) << MemoryPath(com);
  return image;
}

void LinkTest::WriteMemory(int com, const Image& image) const {
  std::ofstream out(MemoryPath(com), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), image.size());
}

std::vector<std::string> LinkTest::ReadLog(int com) const {
  std::ifstream in(LogPath(com));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string LinkTest::StoredCom() const {
  // Cleared first, so a value cached before a simulator or the code under test rewrote the file is
  // not returned.
  ini::ClearCache();
  return ini::ReadString(settings_, "setup", "com", "", 16);
}

}  // namespace tq940::testing
