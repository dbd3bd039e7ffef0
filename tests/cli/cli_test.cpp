// tq940-cli as a user runs it: its printed table against golden files, its
// exit statuses, and read and write against tq940-sim on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <thread>

#include "codeplug/document.h"
#include "lang/app_settings.h"
#include "test_support.h"

extern char** environ;

namespace tq940 {
namespace {

using test::FakeMessages;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kCli = TQ940_APP_DIR "/tq940-cli";
const std::string kSim = TQ940_APP_DIR "/tq940-sim";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs a shell command line; stdout and stderr are captured separately.
Outcome Shell(const std::string& command, const TempDir& dir) {
  std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
  int rc = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile(out), ReadFile(err)};
}

// Compares with a golden file; on a difference prints it as `diff -u`.
void ExpectGolden(const std::string& actual, const std::string& name, const TempDir& dir) {
  std::string golden = std::string(TQ940_GOLDEN_DIR) + "/" + name;
  if (std::getenv("TQ940_UPDATE_GOLDEN")) WriteFile(golden, actual);
  if (actual == ReadFile(golden)) return;
  WriteFile(dir / "actual.txt", actual);
  Outcome diff = Shell("diff -u " + golden + " " + (dir / "actual.txt"), dir);
  ADD_FAILURE() << name << " differs (TQ940_UPDATE_GOLDEN=1 rewrites it):\n" << diff.out;
}

// The offset of the first byte that differs, -1 when equal.
long FirstDifference(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "setting.ini", ReadFile(std::string(TQ940_RESOURCES_DIR) + "/setting.ini"));
    WriteFile(dir_ / "english.lang", ReadFile(std::string(TQ940_RESOURCES_DIR) + "/english.lang"));
  }
  void TearDown() override {
    if (sim_ > 0) {
      ::kill(sim_, SIGTERM);
      ::waitpid(sim_, nullptr, 0);
    }
  }
  Outcome Cli(const std::string& args) { return Shell(kCli + " --dir " + dir_.path() + " " + args, dir_); }

  // A simulator on COM1 with its memory in mem.bin; search off.
  void StartSim(std::vector<std::string> extra = {}) {
    std::string ini = ReadFile(dir_ / "setting.ini");
    ini += "\n[ports]\nCOM1=" + (dir_ / "tty") + "\n";
    WriteFile(dir_ / "setting.ini", ini);
    ASSERT_TRUE(StoreChoice(dir_ / "setting.ini", "setup", "searchcom", "0"));
    std::vector<std::string> args = {kSim, "--link", dir_ / "tty", "--memory", dir_ / "mem.bin"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&sim_, kSim.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    struct stat st {};
    for (int i = 0; i < 1000 && ::stat((dir_ / "tty").c_str(), &st) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(::stat((dir_ / "tty").c_str(), &st), 0) << "the simulator made no link";
  }

  // A document with a few channels and settings, saved as `name`.
  std::string SampleFile(const std::string& name) {
    AppSettings settings(dir_.path());
    FakeMessages messages;
    CCadrelDoc doc(settings, messages);
    settings.silentNew = true;
    doc.OnNewDocument();
    doc.SetFrequencyText(1, FreqKind::Receive, "145.5");
    doc.SetFrequencyText(1, FreqKind::Offset, "000.60000");
    doc.SetShiftDirection(1, 1);
    doc.SetTxTone(1, 13);
    doc.SetName(1, "RPT1");
    doc.SetFrequencyText(3, FreqKind::Receive, "146.52");
    doc.SetFrequencyText(3, FreqKind::Offset, "000.00000");
    doc.SetRxTone(3, 200);
    doc.SetWideBand(3, 0);
    doc.SetFrequencyText(128, FreqKind::Receive, "162.55");
    doc.SetFrequencyText(128, FreqKind::Offset, "162.55000");
    doc.SetShiftDirection(128, 1);
    doc.SetName(128, "WX");
    doc.SetPriorityChannel(3);
    doc.SetPttId({1, 2, 10, 0xFF, 0xFF, 0xFF});
    doc.SetMessageText({0x13, 0x14, 0xFF, 0xFF, 0xFF});
    doc.SetBeep(0);
    doc.RefreshDerivedFields();  // as Save does
    EXPECT_TRUE(doc.SaveTo(dir_ / name).ok);
    return dir_ / name;
  }

  TempDir dir_;
  pid_t sim_ = -1;
};

TEST_F(CliTest, ShowPrintsWhatThePagesShow) {
  std::string file = SampleFile("sample.pgm");
  Outcome show = Cli("show " + file);
  EXPECT_EQ(show.status, 0) << show.err;
  ExpectGolden(show.out, "show_sample.txt", dir_);

  Outcome made = Cli("new " + (dir_ / "uhf.pgm") + " --range 1");
  EXPECT_EQ(made.status, 0) << made.err;
  show = Cli("show " + (dir_ / "uhf.pgm"));
  EXPECT_EQ(show.status, 0) << show.err;
  ExpectGolden(show.out, "show_new_range1.txt", dir_);
}

TEST_F(CliTest, ExitStatusesOfBadUse) {
  WriteFile(dir_ / "other.pgm", std::string(4144, 'x'));
  struct Row {
    std::string args;
    int status;
  } rows[] = {
      {"", 64},
      {"bogus x.pgm", 64},
      {"show", 64},
      {"new x.pgm --range", 64},
      {"show x.pgm --range 1", 64},
      {"new " + (dir_ / "x.pgm") + " --range 9", 64},  // no such range in setting.ini
      {"show " + (dir_ / "absent.pgm"), 5},
      {"show " + (dir_ / "other.pgm"), 5},
      {"write " + (dir_ / "other.pgm"), 5},
      {"new " + (dir_ / "no/such/dir.pgm"), 5},
  };
  for (const Row& r : rows) EXPECT_EQ(Cli(r.args).status, r.status) << r.args;
  EXPECT_EQ(Shell(kCli + " --dir " + (dir_ / "nowhere") + " show x.pgm", dir_).status, 5);
}

TEST_F(CliTest, ReadAndWriteTheSimulator) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  std::string sample = SampleFile("sample.pgm");
  Outcome write = Cli("write " + sample + " --backup " + (dir_ / "before.pgm"));
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(FirstDifference(ReadFile(dir_ / "before.pgm").substr(48),
                            std::string(reinterpret_cast<const char*>(DefaultImage().data()), 4096)),
            -1)
      << "the backup holds what the radio had";
  std::string memory = ReadFile(dir_ / "mem.bin");
  std::string written = ReadFile(sample).substr(48);
  ASSERT_EQ(memory.size(), 4096u);
  EXPECT_EQ(FirstDifference(memory.substr(0, 0xFE0), written.substr(0, 0xFE0)), -1);

  Outcome read = Cli("read " + (dir_ / "back.pgm"));
  ASSERT_EQ(read.status, 0) << read.err;
  std::string back = ReadFile(dir_ / "back.pgm").substr(48);
  EXPECT_EQ(FirstDifference(back, memory), -1) << "the file holds the radio's memory";
  EXPECT_EQ(Cli("show " + (dir_ / "back.pgm")).out.substr(0, 400), Cli("show " + sample).out.substr(0, 400));
}

TEST_F(CliTest, AShortFileIsNotWritten) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  const std::string memory = ReadFile(dir_ / "mem.bin");
  ASSERT_EQ(memory.size(), 4096u);
  WriteFile(dir_ / "short.pgm", ReadFile(SampleFile("sample.pgm")).substr(0, 4100));
  Outcome write = Cli("write " + (dir_ / "short.pgm") + " --backup " + (dir_ / "before.pgm"));
  EXPECT_EQ(write.status, 5) << write.err;
  EXPECT_NE(write.err.find("was not written to the radio. Bytes missing: 44\n"), std::string::npos) << write.err;
  EXPECT_NE(write.err.find(dir_ / "short.pgm"), std::string::npos) << "the open's warning names it: " << write.err;
  EXPECT_EQ(ReadFile(dir_ / "mem.bin"), memory) << "the radio is untouched";
  EXPECT_FALSE(std::ifstream(dir_ / "before.pgm").good()) << "nor read for a backup";
}

TEST_F(CliTest, TransferFailuresHaveTheirStatus) {
  ASSERT_NO_FATAL_FAILURE(StartSim({"--id-bytes", "5"}));
  Outcome read = Cli("read " + (dir_ / "x.pgm"));
  EXPECT_EQ(read.status, 3) << read.err;
  EXPECT_NE(read.err.find("did not identify itself completely"), std::string::npos) << read.err;
  EXPECT_FALSE(std::ifstream(dir_ / "x.pgm").good()) << "nothing saved";
  ::kill(sim_, SIGTERM);
  ::waitpid(sim_, nullptr, 0);
  sim_ = -1;
  ::unlink((dir_ / "tty").c_str());
  read = Cli("read " + (dir_ / "x.pgm"));
  EXPECT_EQ(read.status, 2) << read.err;
  EXPECT_NE(read.err.find(dir_ / "tty"), std::string::npos) << "names the device: " << read.err;
}

}  // namespace
}  // namespace tq940
