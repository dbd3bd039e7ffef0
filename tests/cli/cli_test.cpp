// tq940-cli as a user runs it: its printed table against golden files, its
// exit statuses, and read and write against tq940-sim on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "codeplug/document.h"
#include "lang/app_settings.h"
#include "fake_system.h"
#include "test_support.h"

// Passed to posix_spawn in Spawn, so each simulator gets the test process's environment.
extern char** environ;

namespace tq940 {
namespace {

using test::FakeMessages;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Both paths are fixed at build time from TQ940_APP_DIR; every test runs these two binaries and no
// others from PATH.
const std::string kCli = TQ940_APP_DIR "/tq940-cli";
const std::string kSim = TQ940_APP_DIR "/tq940-sim";

// The result of one shell run. status is the program's exit code, or -1 when it ended some other
// way, such as being killed by a signal.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs a shell command line; stdout and stderr are captured separately.
Outcome Shell(const std::string& command, const TempDir& dir) {
  // Output goes to two fixed names in dir, so each call overwrites the previous call's files.
  // ReadFile below picks them up only after the command has finished.
  std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
  // Stdin comes from /dev/null, so a program that stops to ask a question reads end of file
  // instead of waiting forever. Arguments are pasted into the shell line unquoted, so every path
  // handed in must hold no blanks or shell characters.
  int rc = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
  // The system() result is decoded with the wait macros. For example, a CLI that exits with 64
  // gives status 64.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile(out), ReadFile(err)};
}

// Compares with a golden file; on a difference prints it as `diff -u`.
void ExpectGolden(const std::string& actual, const std::string& name, const TempDir& dir) {
  // Golden files live under TQ940_GOLDEN_DIR and are named by the caller, such as show_sample.txt.
  std::string golden = std::string(TQ940_GOLDEN_DIR) + "/" + name;
  // With the variable set, the golden file is first overwritten with the actual text, so the
  // comparison just below passes and the run refreshes every golden file it reaches.
  if (std::getenv("TQ940_UPDATE_GOLDEN")) WriteFile(golden, actual);
  if (actual == ReadFile(golden)) return;
  // The actual text is written out only so that diff has a second file to compare; diff exits 1 on
  // a difference, and only its stdout is used.
  WriteFile(dir / "actual.txt", actual);
  Outcome diff = Shell("diff -u " + golden + " " + (dir / "actual.txt"), dir);
  // ADD_FAILURE does not stop the test, so later checks in the same test still run and report.
  ADD_FAILURE() << name << " differs (TQ940_UPDATE_GOLDEN=1 rewrites it):\n" << diff.out;
}

// The offset of the first byte that differs, -1 when equal.
long FirstDifference(const std::string& a, const std::string& b) {
  // The loop runs to the longer length, so a string that is a prefix of the other differs at the
  // shorter one's end. For example, "abc" against "abcd" gives 3, and two empty strings give -1.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

// Each test gets a fresh temporary folder with copies of the shipped setting.ini and english.lang.
// Every simulator it starts is stopped in TearDown, whether it was started through StartSim (sim_)
// or through Spawn or StartSimOn (sims_).
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The CLI is always run with --dir pointing here, so these copies, and any changes the tests
    // store into them, are what it reads.
    WriteFile(dir_ / "setting.ini", ReadFile(std::string(TQ940_RESOURCES_DIR) + "/setting.ini"));
    WriteFile(dir_ / "english.lang", ReadFile(std::string(TQ940_RESOURCES_DIR) + "/english.lang"));
  }
  void TearDown() override {
    // sim_ joins the list so both kinds of simulator are stopped the same way. Tests that stop
    // sim_ themselves set it to -1 so it is not signalled a second time.
    if (sim_ > 0) sims_.push_back(sim_);
    // Each process gets SIGTERM and is then waited for, so none outlives the test and no zombie is
    // left.
    for (pid_t pid : sims_) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // Backups and the last transfer's trace go to the test folder.
  Outcome Cli(const std::string& args) {
    // The XDG variables prefix only the child's command line, not the test process's environment.
    // Backups therefore land in dir/data/tq940/backups, which is what BackupFolder reads, and the
    // trace lands in dir/state/tq940/last-transfer.log.
    return Shell("XDG_DATA_HOME=" + (dir_ / "data") + " XDG_STATE_HOME=" + (dir_ / "state") + " " + kCli +
                     " --dir " + dir_.path() + " " + args,
                 dir_);
  }
  // Matches the XDG_DATA_HOME that Cli sets, followed by the tq940/backups part the CLI is
  // expected to add.
  std::string BackupFolder() const { return dir_ / "data/tq940/backups"; }
  // Returns full paths to the backup files. If the folder does not exist, opendir fails and the
  // list is empty, which the tests read as "no backup made".
  std::vector<std::string> Backups() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(BackupFolder().c_str())) {
      // Names starting with '.' are skipped, which drops "." and "..", as well as any hidden file.
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.push_back(BackupFolder() + "/" + e->d_name);
      ::closedir(d);
    }
    // readdir order is unspecified, so the names are sorted to make indexing stable between calls.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs tq940-sim with `args`; ready once its link exists.
  pid_t Spawn(std::vector<std::string> args, const std::string& link) {
    // argv[0] is the simulator's own path, as a spawned program expects.
    args.insert(args.begin(), kSim);
    std::vector<char*> argv;
    // The pointers point into args, which stays alive until posix_spawn has copied them; the list
    // must end with nullptr.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The simulator's stdout goes to /dev/null so it cannot mix with the test's output, while its
    // stderr is left inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // EXPECT rather than ASSERT, so a failed spawn is reported and the link wait below still runs.
    EXPECT_EQ(posix_spawn(&pid, kSim.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    struct stat st {};
    // The link is polled up to 1000 times, 10 ms apart, so there is at most about ten seconds of
    // waiting. The loop ends at the first successful stat.
    for (int i = 0; i < 1000 && ::stat(link.c_str(), &st) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // One last stat decides the outcome, so a simulator that never made its link fails the test
    // here rather than in the CLI call that follows.
    EXPECT_EQ(::stat(link.c_str(), &st), 0) << "the simulator made no link";
    return pid;
  }

  // Every port 1..255 names a link in the test folder, so that no walk over
  // the ports ever reaches a real device; search off.
  void MapEveryPort() {
    // The [ports] section is built on the shipped setting.ini, not the current copy in the folder,
    // so anything stored earlier in the test is replaced.
    std::string ini = ReadFile(std::string(TQ940_RESOURCES_DIR) + "/setting.ini") + "\n[ports]\n";
    // For example, n = 3 adds "COM3=<dir>/com3". Only ports whose simulator was started have an
    // existing file behind them.
    for (int n = 1; n <= 255; ++n) ini += "COM" + std::to_string(n) + "=" + (dir_ / ("com" + std::to_string(n))) + "\n";
    WriteFile(dir_ / "setting.ini", ini);
    // With searchcom=0 the CLI is expected to use only the ports it is given, not walk the others.
    ASSERT_TRUE(StoreChoice(dir_ / "setting.ini", "setup", "searchcom", "0"));
  }
  // A simulator on port n (after MapEveryPort), its memory in memN.
  void StartSimOn(int n, std::vector<std::string> extra = {}) {
    // Port n uses link comN and memory file memN. OneFileToSeveralRadios compares mem1 with mem2
    // byte by byte.
    const std::string link = dir_ / ("com" + std::to_string(n));
    std::vector<std::string> args = {"--link", link, "--memory", dir_ / ("mem" + std::to_string(n))};
    args.insert(args.end(), extra.begin(), extra.end());
    // The pid goes to sims_, not sim_, so TearDown stops it but tests cannot kill it on their own.
    sims_.push_back(Spawn(args, link));
  }

  // A simulator on COM1 with its memory in mem.bin; search off.
  void StartSim(std::vector<std::string> extra = {}) {
    // Appends to the current setting.ini instead of rebuilding it, so values stored earlier in the
    // test are kept.
    std::string ini = ReadFile(dir_ / "setting.ini");
    ini += "\n[ports]\nCOM1=" + (dir_ / "tty") + "\n";
    WriteFile(dir_ / "setting.ini", ini);
    ASSERT_TRUE(StoreChoice(dir_ / "setting.ini", "setup", "searchcom", "0"));
    std::vector<std::string> args = {"--link", dir_ / "tty", "--memory", dir_ / "mem.bin"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The pid is kept in sim_ so a test can stop this simulator itself, for example to swap its
    // memory file and start it again.
    sim_ = Spawn(args, dir_ / "tty");
  }

  // A document with a few channels and settings, saved as `name`.
  std::string SampleFile(const std::string& name) {
    // The settings are read from the test folder, so the document is built with the same
    // setting.ini the CLI will use.
    AppSettings settings(dir_.path());
    FakeMessages messages;
    CCadrelDoc doc(settings, messages);
    // Set before OnNewDocument, so the new document is made with this setting already in effect.
    settings.silentNew = true;
    doc.OnNewDocument();
    // Three channels are set: 1, 3, and 128, the last one. The import tests rely on 128 being in
    // use, and the export test counts three rows.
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
    // EXPECT rather than ASSERT, so a failed save shows up here, and the callers then go on with a
    // missing or stale file.
    EXPECT_TRUE(doc.SaveTo(dir_ / name).ok);
    return dir_ / name;
  }

  // A fresh folder for each test. sim_ is -1 while no COM1 simulator runs; sims_ holds every other
  // simulator pid.
  TempDir dir_;
  pid_t sim_ = -1;
  std::vector<pid_t> sims_;
};

TEST_F(CliTest, ShowPrintsWhatThePagesShow) {
  // Both golden comparisons run even if the first one fails, since ExpectGolden does not stop the
  // test.
  std::string file = SampleFile("sample.pgm");
  Outcome show = Cli("show " + file);
  EXPECT_EQ(show.status, 0) << show.err;
  ExpectGolden(show.out, "show_sample.txt", dir_);

  // "--range 1" picks the frequency range stored under index 1 in setting.ini;
  // ExitStatusesOfBadUse shows that an index with no entry gives 64.
  Outcome made = Cli("new " + (dir_ / "uhf.pgm") + " --range 1");
  EXPECT_EQ(made.status, 0) << made.err;
  show = Cli("show " + (dir_ / "uhf.pgm"));
  EXPECT_EQ(show.status, 0) << show.err;
  ExpectGolden(show.out, "show_new_range1.txt", dir_);
}

// diff lists what differs as the application's compare does; its status is
// diff's: 0 equal, 1 different, and 5 for a file it cannot read.
TEST_F(CliTest, DiffListsTheDifferences) {
  std::string sample = SampleFile("sample.pgm");
  // The sample is reopened in-process and changed in several ways, so the CLI's diff has channels,
  // names and settings to report.
  AppSettings settings(dir_.path());
  FakeMessages messages;
  CCadrelDoc doc(settings, messages);
  ASSERT_TRUE(doc.OpenDocumentFile(sample).ok);
  doc.SetFrequencyText(1, FreqKind::Offset, "000.00000");
  doc.SetShiftDirection(1, 0);
  doc.SetFrequencyText(2, FreqKind::Receive, "146.0");
  doc.SetFrequencyText(3, FreqKind::Receive, "");
  doc.SetName(128, "NOAA");
  doc.SetSquelchLevel(6);
  doc.SetFmPreset(3, 115);
  ASSERT_TRUE(doc.SaveTo(dir_ / "changed.pgm").ok);  // derived fields left stale, as another program might
  // 4144 is 48 header bytes plus the 4096-byte image, the size ChannelBytes expects of a .pgm.
  // This file has the right length but is all 'x' bytes, and the test expects status 5 for it.
  WriteFile(dir_ / "other.pgm", std::string(4144, 'x'));

  Outcome diff = Cli("diff " + sample + " " + (dir_ / "changed.pgm"));
  // diff's own convention: 1 means the files differ, not that an error occurred.
  EXPECT_EQ(diff.status, 1) << diff.err;
  ExpectGolden(diff.out, "diff_sample.txt", dir_);

  Outcome same = Cli("diff " + sample + " " + sample);
  EXPECT_EQ(same.status, 0) << same.err;
  // Two equal files print exactly this one line and give status 0.
  EXPECT_EQ(same.out, "No differences.\n");

  // Wrong argument counts and options that diff does not take give 64, and a file it cannot read
  // gives 5. Each case leaves stdout empty.
  struct Row {
    std::string args;
    int status;
  } rows[] = {
      {"diff " + sample, 64},
      {"diff " + sample + " " + sample + " " + sample, 64},
      {"diff " + sample + " " + sample + " --range 1", 64},
      {"diff " + sample + " " + (dir_ / "absent.pgm"), 5},
      {"diff " + (dir_ / "absent.pgm") + " " + sample, 5},
      {"diff " + sample + " " + (dir_ / "other.pgm"), 5},
  };
  // Each row is a separate CLI run, and the row's arguments are attached to any failure so the
  // failing case can be seen.
  for (const Row& r : rows) {
    Outcome bad = Cli(r.args);
    EXPECT_EQ(bad.status, r.status) << r.args;
    EXPECT_EQ(bad.out, "") << r.args;
  }
}

// 64 is kept for command-line misuse and 5 for files. Many rows name an x.pgm that does not exist
// and still expect 64, so usage errors must be caught before any file is opened.
TEST_F(CliTest, ExitStatusesOfBadUse) {
  // A right-sized file with unreadable content, used for the show and write rows that expect 5.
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
      {"write x.pgm --ports", 64},
      {"write x.pgm --ports 0", 64},
      {"write x.pgm --ports 1,1", 64},
      {"write x.pgm --ports 1,x", 64},
      {"write x.pgm --ports 1 --all", 64},
      {"write x.pgm --backup a.pgm --no-backup", 64},
      {"write x.pgm --backup a.pgm --ports 1,2", 64},
      {"write x.pgm --all --backup a.pgm", 64},
      {"--yes write x.pgm", 64},
      {"show x.pgm --verify", 64},
      {"import x.pgm", 64},
      {"import x.pgm l.csv --at 0", 64},
      {"import x.pgm l.csv --at 129", 64},
      {"import x.pgm l.csv --at", 64},
      {"import x.pgm l.csv --replace --append", 64},
      {"import x.pgm l.csv -o", 64},
      {"import x.pgm l.csv -o a.pgm -o b.pgm", 64},
      {"import x.pgm l.csv extra", 64},
      {"export x.pgm a.csv b.csv", 64},
      {"export x.pgm -o y.pgm", 64},
      {"export x.pgm --replace", 64},
      {"show x.pgm --append", 64},
      {"show x.pgm l.csv", 64},
      {"export -", 64},
  };
  // The empty first row runs the CLI with no command at all.
  for (const Row& r : rows) EXPECT_EQ(Cli(r.args).status, r.status) << r.args;
  // Shell is called directly so that --dir names a missing folder instead of the test folder; the
  // expected status is 5.
  EXPECT_EQ(Shell(kCli + " --dir " + (dir_ / "nowhere") + " show x.pgm", dir_).status, 5);
}

// The channel records and names of a ".pgm" file.
std::string ChannelBytes(const std::string& pgm) {
  // A file of at least 4144 bytes gives its image after the 48-byte header. A shorter one becomes
  // 4096 zero bytes, so the substr calls below never run past the end.
  const std::string image = pgm.size() >= 4144 ? pgm.substr(48) : std::string(4096, '\0');
  // Takes 128 records of 16 bytes starting at offset 16 (2048 bytes), followed by 128 names of 5
  // bytes from 0xA00 up to 0xC80. The two files must agree on both parts.
  return image.substr(16, 128 * 16) + image.substr(0xA00, 128 * 5);
}

TEST_F(CliTest, ImportPrintsTheReportAndWritesTheFile) {
  const std::string file = SampleFile("sample.pgm");
  const std::string before = ReadFile(file);
  WriteFile(dir_ / "list.csv",
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Power,Comment\r\n"
            "1,Home,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,\r\n"
            "2,Repeater 2,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,\r\n"
            "3,Tower,121.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High,\r\n"
            "4,UHF,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,Low,\r\n"
            "5,Odd,145.131,,0.000000,TSQL-R,88.5,69.4,023,NN,023,Tone->Tone,FM,5.00,,1.0W,\"x, y\"\r\n"
            "5,Again,145.5,,,,,,,,,,,,,,\r\n"
            "129,Far,145.6,,,,,,,,,,,,,,\r\n");
  // --by-location places each row on its Location. A second row for 5 and a row for 129 are in the
  // list, and status 1 is expected because not every row was taken as it is.
  Outcome import = Cli("import " + file + " " + (dir_ / "list.csv") + " --by-location -o " + (dir_ / "out.pgm"));
  EXPECT_EQ(import.status, 1) << import.err;
  ExpectGolden(import.out, "import_report.txt", dir_);
  EXPECT_EQ(ReadFile(file), before) << "-o leaves the file as it was";
  Outcome show = Cli("show " + (dir_ / "out.pgm"));
  // show prints one tab-separated line per channel, starting with its number and frequency.
  EXPECT_NE(show.out.find("1\t146.52000\tOff\t146.52000\tOff\tHigh"), std::string::npos) << show.out;
  // The list gives 145.131, and show is expected to print 145.13125 for it.
  EXPECT_NE(show.out.find("5\t145.13125\tOff\t145.13125\tOff\tLow"), std::string::npos) << show.out;
  // The list names no channel 128, and a by-location import is expected to leave it as it was.
  EXPECT_NE(show.out.find("128\t162.55000"), std::string::npos) << "channel 128 stays: " << show.out;

  // The placements of the command line; without one the rows go after the last used channel.
  struct Row {
    // The option added to the command line, and a piece of text its report must contain.
    std::string option;
    std::string channelLine;
  } rows[] = {
      {"", ""},  // the same as --append
      {"--replace", "Line 3, channel 2"},
      {"--at 126", "Line 7: left out: it would land past channel 128"},
      {"--append", "Line 2: left out: it would land past channel 128"},  // channel 128 is in use
  };
  // Every run writes to p.pgm with -o, so the sample file stays the same between rows and each
  // placement starts from the same document.
  for (const Row& r : rows) {
    Outcome placed = Cli("import " + file + " " + (dir_ / "list.csv") + " " + r.option + " -o " + (dir_ / "p.pgm"));
    EXPECT_EQ(placed.status, 1) << r.option << placed.err;
    // With no placement option, the whole report is compared with a separate --append run rather
    // than searched for one line.
    if (r.option.empty()) {
      EXPECT_EQ(placed.out, Cli("import " + file + " " + (dir_ / "list.csv") + " --append -o " +
                                (dir_ / "p.pgm")).out);
      continue;
    }
    EXPECT_NE(placed.out.find(r.channelLine), std::string::npos) << r.option << ":\n" << placed.out;
  }

  // Every row taken as it is: status 0, and the file itself is written.
  WriteFile(dir_ / "clean.csv", "Frequency;Name\n147,5;OK\n");
  // Without -o the import writes back into the sample file itself, which the show that follows
  // reads.
  Outcome clean = Cli("import " + file + " " + (dir_ / "clean.csv") + " --at 2");
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.out, "1 rows: 1 taken as they are, 0 changed, 0 left out.\n");
  EXPECT_NE(Cli("show " + file).out.find("2\t147.50000"), std::string::npos);
}

TEST_F(CliTest, ExportThenImportGivesTheSameChannels) {
  const std::string file = SampleFile("sample.pgm");
  // With no output name, export writes CSV to stdout, and the first line begins with "Location,".
  Outcome out = Cli("export " + file);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out.substr(0, 9), "Location,");
  // "-" is expected to mean stdout too, giving the same text.
  EXPECT_EQ(Cli("export " + file + " -").out, out.out);
  Outcome saved = Cli("export " + file + " " + (dir_ / "list.csv"));
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(ReadFile(dir_ / "list.csv"), out.out);

  ASSERT_EQ(Cli("new " + (dir_ / "new.pgm")).status, 0);
  // Importing into a new file by location is expected to rebuild the sample's three channels
  // exactly, with nothing changed or left out.
  Outcome import = Cli("import " + (dir_ / "new.pgm") + " " + (dir_ / "list.csv") + " --by-location");
  EXPECT_EQ(import.status, 0) << import.out << import.err;
  EXPECT_EQ(import.out, "3 rows: 3 taken as they are, 0 changed, 0 left out.\n");
  // Only channel records and names are compared, because settings outside them need not survive a
  // CSV round trip.
  EXPECT_EQ(ChannelBytes(ReadFile(dir_ / "new.pgm")), ChannelBytes(ReadFile(file)));
}

TEST_F(CliTest, BadListsChangeNothing) {
  const std::string file = SampleFile("sample.pgm");
  const std::string before = ReadFile(file);
  WriteFile(dir_ / "notes.csv", "Shopping list\nmilk\n");
  WriteFile(dir_ / "quote.csv", "Frequency,Name\n146.5,\"A\n147,B\n");
  // The length is passed because the bytes include NULs, which would otherwise end the string
  // early.
  WriteFile(dir_ / "junk.csv", std::string("\x7F" "ELF\x02\x01\0\0", 8));
  // A little over 3 MiB of digits, meant to be refused as too large.
  WriteFile(dir_ / "big.csv", "Frequency\n" + std::string(3 * 1024 * 1024, '1'));
  struct Row {
    std::string list;
    std::string message;
  } rows[] = {
      {"notes.csv", "names no \"Frequency\" column"},
      {"quote.csv", "The quote opens on line 2"},
      {"junk.csv", "not text"},
      {"big.csv", "too large"},
      {"absent.csv", "Cannot open or read the file"},
  };
  // Each bad list must give status 5 and a stderr message that contains both the reason and the
  // list's path. Nothing may be printed to stdout.
  for (const Row& r : rows) {
    Outcome import = Cli("import " + file + " " + (dir_ / r.list) + " -o " + (dir_ / "out.pgm"));
    EXPECT_EQ(import.status, 5) << r.list;
    EXPECT_NE(import.err.find(r.message), std::string::npos) << r.list << ": " << import.err;
    EXPECT_NE(import.err.find(dir_ / r.list), std::string::npos) << "names the file: " << import.err;
    EXPECT_EQ(import.out, "") << r.list;
  }
  // After all five failed imports the source is unchanged, and out.pgm was never created.
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_FALSE(std::ifstream(dir_ / "out.pgm").good()) << "nothing written";
  EXPECT_EQ(Cli("export " + file + " " + (dir_ / "no/such/dir.csv")).status, 5);
  EXPECT_EQ(Cli("export " + (dir_ / "absent.pgm")).status, 5);
  EXPECT_EQ(Cli("import " + (dir_ / "absent.pgm") + " " + (dir_ / "notes.csv")).status, 5);
}

TEST_F(CliTest, ReadAndWriteTheSimulator) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  std::string sample = SampleFile("sample.pgm");
  // mem.bin does not exist before this write. The backup is expected to equal DefaultImage(), the
  // memory the simulator holds here.
  Outcome write = Cli("write " + sample + " --backup " + (dir_ / "before.pgm"));
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(FirstDifference(ReadFile(dir_ / "before.pgm").substr(48),
                            std::string(reinterpret_cast<const char*>(DefaultImage().data()), 4096)),
            -1)
      << "the backup holds what the radio had";
  std::string memory = ReadFile(dir_ / "mem.bin");
  std::string written = ReadFile(sample).substr(48);
  ASSERT_EQ(memory.size(), 4096u);
  // Only the first 0xFE0 bytes are expected to match the file; the last 32 of the 4096 are not
  // compared after a write.
  EXPECT_EQ(FirstDifference(memory.substr(0, 0xFE0), written.substr(0, 0xFE0)), -1);

  Outcome read = Cli("read " + (dir_ / "back.pgm"));
  ASSERT_EQ(read.status, 0) << read.err;
  std::string back = ReadFile(dir_ / "back.pgm").substr(48);
  // A read saves exactly the radio's 4096 bytes after the 48-byte header.
  EXPECT_EQ(FirstDifference(back, memory), -1) << "the file holds the radio's memory";
  // Only the first 400 characters of the two show outputs are compared.
  EXPECT_EQ(Cli("show " + (dir_ / "back.pgm")).out.substr(0, 400), Cli("show " + sample).out.substr(0, 400));
}

// --dir names the program folder; the user's own setting.ini applies all
// the same: here only its [ports] lead to the simulator.
TEST_F(CliTest, TheUsersOwnSettingsApplyWithAnyFolder) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  // COM1 in the folder's setting.ini now names a path that does not exist, so the first read fails
  // with status 2.
  ASSERT_TRUE(StoreChoice(dir_ / "setting.ini", "ports", "COM1", dir_ / "absent"));
  EXPECT_EQ(Cli("read " + (dir_ / "x.pgm")).status, 2);
  // EnvVar sets XDG_CONFIG_HOME in this process, and the shell run by Cli inherits it.
  test::EnvVar xdg("XDG_CONFIG_HOME", dir_ / "config");
  ASSERT_EQ(::mkdir((dir_ / "config").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir_ / "config/tq940").c_str(), 0700), 0);
  // The user's file only names COM1 as the simulator's link. The read succeeding shows that it
  // wins over the folder's setting.ini.
  WriteFile(UserSettingsPath(), "[ports]\nCOM1=" + (dir_ / "tty") + "\n");
  Outcome read = Cli("read " + (dir_ / "x.pgm"));
  EXPECT_EQ(read.status, 0) << read.err;
}

TEST_F(CliTest, AShortFileIsNotWritten) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  const std::string memory = ReadFile(dir_ / "mem.bin");
  ASSERT_EQ(memory.size(), 4096u);
  // 4100 bytes where 4144 are expected, so 4144 - 4100 = 44 bytes are missing, the number the
  // message must give.
  WriteFile(dir_ / "short.pgm", ReadFile(SampleFile("sample.pgm")).substr(0, 4100));
  Outcome write = Cli("write " + (dir_ / "short.pgm") + " --backup " + (dir_ / "before.pgm"));
  EXPECT_EQ(write.status, 5) << write.err;
  EXPECT_NE(write.err.find("was not written to the radio. Bytes missing: 44\n"), std::string::npos) << write.err;
  EXPECT_NE(write.err.find(dir_ / "short.pgm"), std::string::npos) << "the open's warning names it: " << write.err;
  EXPECT_EQ(ReadFile(dir_ / "mem.bin"), memory) << "the radio is untouched";
  // No backup file either, so the short file is refused before the radio is read at all.
  EXPECT_FALSE(std::ifstream(dir_ / "before.pgm").good()) << "nor read for a backup";
}

TEST_F(CliTest, TransferFailuresHaveTheirStatus) {
  // The simulator sends a 5-byte identification, and the CLI is expected to report that with
  // status 3.
  ASSERT_NO_FATAL_FAILURE(StartSim({"--id-bytes", "5"}));
  Outcome read = Cli("read " + (dir_ / "x.pgm"));
  EXPECT_EQ(read.status, 3) << read.err;
  EXPECT_NE(read.err.find("did not identify itself completely"), std::string::npos) << read.err;
  EXPECT_FALSE(std::ifstream(dir_ / "x.pgm").good()) << "nothing saved";
  ::kill(sim_, SIGTERM);
  ::waitpid(sim_, nullptr, 0);
  // Stopped here, so TearDown must not signal this pid again.
  sim_ = -1;
  ::unlink((dir_ / "tty").c_str());
  read = Cli("read " + (dir_ / "x.pgm"));
  EXPECT_EQ(read.status, 2) << read.err;
  EXPECT_NE(read.err.find(dir_ / "tty"), std::string::npos) << "names the device: " << read.err;
}

// No answer, a port held by another program, a port this user may not
// open: each failure says which it is.
TEST_F(CliTest, ConnectionFailuresSayWhichOne) {
  ASSERT_NO_FATAL_FAILURE(StartSim({"--silent"}));
  // Port messages name the port and its device path, such as "COM1 (<dir>/tty)".
  const std::string port = "COM1 (" + (dir_ / "tty") + ")";
  Outcome read = Cli("read " + (dir_ / "x.pgm"));
  EXPECT_EQ(read.status, 2) << read.err;
  EXPECT_NE(read.err.find("No answer from the radio"), std::string::npos) << read.err;
  EXPECT_NE(read.err.find(port), std::string::npos) << read.err;

  // An exclusive flock on the same device makes the CLI see the port as taken by another program.
  const int holder = ::open((dir_ / "tty").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  read = Cli("read " + (dir_ / "x.pgm"));
  ::close(holder);
  EXPECT_EQ(read.status, 2) << read.err;
  EXPECT_NE(read.err.find("Another program holds the radio's port"), std::string::npos) << read.err;
  EXPECT_NE(read.err.find("Port: " + port), std::string::npos) << read.err;
  EXPECT_EQ(read.err.find("No answer"), std::string::npos) << read.err;

  // Root may open the device whatever its mode, so the permission case is skipped when running as
  // root.
  if (::geteuid() != 0) {  // root opens anything
    // The link resolves to the real pseudo-terminal, and its mode, not the link's, decides whether
    // it can be opened.
    const std::string pty = std::filesystem::canonical(dir_ / "tty");
    ASSERT_EQ(::chmod(pty.c_str(), 0), 0);
    read = Cli("read " + (dir_ / "x.pgm"));
    ::chmod(pty.c_str(), 0620);
    EXPECT_EQ(read.status, 2) << read.err;
    EXPECT_NE(read.err.find("You may not open the radio's port"), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("Port: " + port), std::string::npos) << read.err;
  }
}

// The cable doctor on a fake system whose /dev/ttyUSB0 is the simulator's
// link and whose sysfs says a Prolific cable is behind it.
TEST_F(CliTest, PortsShowsTheCableAndItsProblems) {
  // An empty fake root with no devices, on which ports is expected to report none usable and exit
  // 6.
  test::FakeSystem system;
  Outcome none = Cli("ports --root " + system.root());
  EXPECT_EQ(none.status, 6) << none.out << none.err;
  EXPECT_NE(none.out.find("No usable port"), std::string::npos) << none.out;

  std::filesystem::create_directories(system / "/dev");
  // The simulator's link is placed at /dev/ttyUSB0 inside the fake root.
  sims_.push_back(Spawn({"--link", system / "/dev/ttyUSB0", "--memory", dir_ / "mem.bin"}, system / "/dev/ttyUSB0"));
  system.ProlificCable();
  system.Process(640, "ModemManager");
  Outcome ports = Cli("ports --root " + system.root());
  EXPECT_EQ(ports.status, 0) << ports.out << ports.err;
  // The user line is the user running the test.
  std::string out = ports.out;
  const std::size_t user = out.find("\nUser: ");
  ASSERT_NE(user, std::string::npos) << out;
  // The "User: " line is replaced by "User: ..." so the golden file does not depend on who runs
  // the test. The length is from the character after the newline up to the next newline.
  out.replace(user + 1, out.find('\n', user + 1) - user - 1, "User: ...");
  ExpectGolden(out, "ports_sim.txt", dir_);

  // Extra arguments, and --bundle without a path, are usage errors.
  EXPECT_EQ(Cli("ports extra").status, 64);
  EXPECT_EQ(Cli("ports --bundle").status, 64);
}

// The support bundle: the report, the last transfer's trace, the version
// and setting.ini, as tar lists them; nothing else.
TEST_F(CliTest, PortsBundleHoldsWhatABugReportNeeds) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  // A successful read leaves a trace for the bundle to include.
  ASSERT_EQ(Cli("read " + (dir_ / "back.pgm")).status, 0);
  const std::string trace = ReadFile(dir_ / "state/tq940/last-transfer.log");
  // rfind with position 0 only matches at the start, so this checks that the trace begins with the
  // command line.
  EXPECT_EQ(trace.rfind("# tq940-cli read " + (dir_ / "back.pgm"), 0), 0u) << trace;
  // The trace logs bytes sent to the radio in hex after "> ".
  EXPECT_NE(trace.find("> 50 52 4F 47 52 41 4D\n"), std::string::npos) << "the wake-up";
  // Writes stopped before the radio is reached leave it as it is.
  EXPECT_EQ(Cli("write " + (dir_ / "back.pgm") + " --no-backup --backup X.pgm").status, 64);
  EXPECT_EQ(Cli("write " + (dir_ / "missing.pgm")).status, 5);
  // Neither stopped write above replaced the trace, so the bundle below must still hold the read's
  // trace.
  EXPECT_EQ(ReadFile(dir_ / "state/tq940/last-transfer.log"), trace);

  test::FakeSystem system;
  Outcome ports = Cli("ports --root " + system.root() + " --bundle " + (dir_ / "bundle.tar.gz"));
  // The report finds no usable port, which gives status 6, yet the bundle is still written and its
  // path shown on stderr.
  EXPECT_EQ(ports.status, 6) << "no usable port in the empty tree";
  EXPECT_NE(ports.err.find(dir_ / "bundle.tar.gz"), std::string::npos) << ports.err;
  // tar lists the four files in this exact order and nothing else.
  Outcome list = Shell("tar tzf " + (dir_ / "bundle.tar.gz"), dir_);
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "tq940-diagnostics/report.txt\ntq940-diagnostics/last-transfer.log\ntq940-diagnostics/version.txt\n"
            "tq940-diagnostics/setting.ini\n");
  // Extracted into the test folder, where the single tq940-diagnostics folder is created.
  ASSERT_EQ(Shell("cd " + dir_.path() + " && tar xzf bundle.tar.gz", dir_).status, 0);
  // report.txt is expected to equal what ports printed on stdout.
  EXPECT_EQ(ReadFile(dir_ / "tq940-diagnostics/report.txt"), ports.out);
  EXPECT_EQ(ReadFile(dir_ / "tq940-diagnostics/last-transfer.log"), trace);
  EXPECT_EQ(ReadFile(dir_ / "tq940-diagnostics/setting.ini"), ReadFile(dir_ / "setting.ini"));
  EXPECT_EQ(ReadFile(dir_ / "tq940-diagnostics/version.txt"), "tq940 1.0\nlanguage file: english.lang\n");

  // A bundle path in a folder that does not exist gives status 5.
  EXPECT_EQ(Cli("ports --root " + system.root() + " --bundle " + (dir_ / "no/folder/b.tar.gz")).status, 5);
}

// A file's whole content, used where that content is the radio's memory.
std::string MemoryOf(const std::string& path) { return ReadFile(path); }

TEST_F(CliTest, WriteKeepsTheRadiosMemoryInTheBackupFolder) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  const std::string sample = SampleFile("sample.pgm");
  // The simulator's memory before the write, which the backup must hold.
  const std::string before = MemoryOf(dir_ / "mem.bin");
  Outcome write = Cli("write " + sample);
  ASSERT_EQ(write.status, 0) << write.err;
  ASSERT_EQ(Backups().size(), 1u);
  const std::string backup = Backups()[0];
  // Named "backup-...-COM1.pgm", after the port the radio was on.
  EXPECT_NE(backup.find("/backup-"), std::string::npos);
  EXPECT_NE(backup.find("-COM1.pgm"), std::string::npos) << backup;
  // After the 48-byte header, the backup holds exactly what the radio had before the write.
  EXPECT_EQ(FirstDifference(ReadFile(backup).substr(48), before), -1) << "the backup is the radio's former memory";
  EXPECT_NE(write.err.find("kept in the backup file:\n" + backup), std::string::npos) << write.err;
  EXPECT_NE(write.err.find("The data was written to the radio."), std::string::npos) << write.err;

  // --no-backup, and the setting turned off, keep nothing more.
  EXPECT_EQ(Cli("write " + sample + " --no-backup").status, 0);
  ASSERT_TRUE(StoreChoice(dir_ / "setting.ini", "setup", "backup", "0"));
  EXPECT_EQ(Cli("write " + sample).status, 0);
  EXPECT_EQ(Backups().size(), 1u);
  // The last write still stores the file's first 0xFE0 bytes on the radio.
  EXPECT_EQ(FirstDifference(MemoryOf(dir_ / "mem.bin").substr(0, 0xFE0), ReadFile(sample).substr(48, 0xFE0)), -1);
}

TEST_F(CliTest, AFailedBackupReadWritesNothing) {
  // The simulator cuts its answer short, so the read taken for the backup fails before anything is
  // written.
  ASSERT_NO_FATAL_FAILURE(StartSim({"--short", "9"}));
  const std::string before = MemoryOf(dir_ / "mem.bin");
  Outcome write = Cli("write " + SampleFile("sample.pgm"));
  // Status 4, memory unchanged and no backup file.
  EXPECT_EQ(write.status, 4) << write.err;
  EXPECT_NE(write.err.find("could not be read completely for the backup"), std::string::npos) << write.err;
  EXPECT_EQ(FirstDifference(MemoryOf(dir_ / "mem.bin"), before), -1);
  EXPECT_TRUE(Backups().empty());
}

TEST_F(CliTest, ReadBackFindsABlockStoredWrongly) {
  // The simulator stores block 13 wrongly, and a read-back check must find it.
  ASSERT_NO_FATAL_FAILURE(StartSim({"--corrupt-write", "13"}));
  const std::string sample = SampleFile("sample.pgm");
  struct Row {
    const char* options;
    const char* verifySetting;
    int status;
  } rows[] = {
      {"--verify", "0", 4},
      {"", "1", 4},
      {"--no-verify", "1", 0},
      {"", "0", 0},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(StoreChoice(dir_ / "setting.ini", "setup", "verify", r.verifySetting));
    Outcome write = Cli("write " + sample + " --no-backup " + r.options);
    EXPECT_EQ(write.status, r.status) << r.options << " verify=" << r.verifySetting << "\n" << write.err;
    if (r.status == 4) {
      // Block 13 starts at 13 * 16 = 208, which is 0x0D0.
      EXPECT_NE(write.err.find("First differing block: 13 (0x0D0)"), std::string::npos) << write.err;
    }
  }
}

TEST_F(CliTest, WarningsStopTheWriteWithoutYes) {
  // A file without channels: stopped before the radio is touched.
  ASSERT_NO_FATAL_FAILURE(StartSim({"--log", dir_ / "sim.log"}));
  // A new file with no channels triggers the warning.
  ASSERT_EQ(Cli("new " + (dir_ / "empty.pgm")).status, 0);
  const std::string before = MemoryOf(dir_ / "mem.bin");
  Outcome write = Cli("write " + (dir_ / "empty.pgm"));
  EXPECT_EQ(write.status, 1) << write.err;
  EXPECT_NE(write.err.find("The file has no channels"), std::string::npos) << write.err;
  EXPECT_NE(write.err.find("--yes"), std::string::npos) << write.err;
  // An empty simulator log shows the CLI stopped before contacting the radio.
  EXPECT_EQ(ReadFile(dir_ / "sim.log"), "") << "the radio was not contacted";
  EXPECT_TRUE(Backups().empty());
  // --yes goes on past the warning while still printing it, and this write makes the first backup.
  write = Cli("write " + (dir_ / "empty.pgm") + " --yes");
  EXPECT_EQ(write.status, 0) << write.err;
  EXPECT_NE(write.err.find("The file has no channels"), std::string::npos) << "still told";

  // A radio on another frequency range: found by the backup read.
  const std::string sample = SampleFile("sample.pgm");
  ::kill(sim_, SIGTERM);  // it saves its memory as it stops
  ::waitpid(sim_, nullptr, 0);
  // Stopped here so the memory file can be replaced, and so TearDown does not signal it.
  sim_ = -1;
  // Built from the memory saved before any write, with one byte changed; the radio is expected to
  // report a different frequency range from the file.
  std::string uhf = before;
  uhf[0x0D56] = static_cast<char>(0xF1);
  WriteFile(dir_ / "mem.bin", uhf);
  ASSERT_NO_FATAL_FAILURE(StartSim());
  write = Cli("write " + sample);
  // The range mismatch is found by the backup read, and the write stops with status 1.
  EXPECT_EQ(write.status, 1) << write.err;
  EXPECT_NE(write.err.find("another frequency range than the file (radio, file): 400-470MHz, 136-174MHz"),
            std::string::npos)
      << write.err;
  EXPECT_EQ(FirstDifference(MemoryOf(dir_ / "mem.bin"), uhf), -1) << "nothing written";
  // One backup from the earlier --yes write and one from this stopped write.
  EXPECT_EQ(Backups().size(), 2u) << "the backup read completed and is kept";
  // --yes goes on past the range warning too.
  EXPECT_EQ(Cli("write " + sample + " --yes").status, 0);
}

// The rows of the summary table: port, device, result, seconds, backup.
std::vector<std::vector<std::string>> TableRows(const std::string& out) {
  // One entry per line of output, including the header line.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Cells are split only where two or more blanks meet, so single blanks inside a cell, as in
    // "no connection" or "port in use", stay in the cell.
    while (start < line.size()) {  // cells are parted by two blanks or more
      std::size_t gap = line.find("  ", start);
      cells.push_back(line.substr(start, gap == std::string::npos ? std::string::npos : gap - start));
      // The last cell runs to the end of the line.
      if (gap == std::string::npos) break;
      // If the line ends in blanks this gives npos, which fails the loop test and ends the row.
      start = line.find_first_not_of(' ', gap);
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(CliTest, OneFileToSeveralRadios) {
  // Every port maps into the test folder, so --all or a search never touches a real device.
  ASSERT_NO_FATAL_FAILURE(MapEveryPort());
  StartSimOn(1);
  StartSimOn(2);
  // COM3 never answers, and COM4 is locked below.
  StartSimOn(3, {"--silent"});
  StartSimOn(4);  // held by another program
  const int holder = ::open((dir_ / "com4").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_TRUE(holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0);
  const std::string sample = SampleFile("sample.pgm");
  // Four ports and verification. Because some ports fail, the overall status is 2.
  Outcome write = Cli("write " + sample + " --ports 1,2,3,4 --verify");
  ::close(holder);
  EXPECT_EQ(write.status, 2) << write.err;
  const std::string written = ReadFile(sample).substr(48, 0xFE0);
  // The two radios that answered now hold the same memory, matching the file's first 0xFE0 bytes.
  EXPECT_EQ(FirstDifference(MemoryOf(dir_ / "mem1"), MemoryOf(dir_ / "mem2")), -1);
  EXPECT_EQ(FirstDifference(MemoryOf(dir_ / "mem1").substr(0, 0xFE0), written), -1);
  auto rows = TableRows(write.out);
  // A header row plus one row per named port.
  ASSERT_EQ(rows.size(), 5u) << write.out;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"port", "device", "result", "seconds", "backup"}));
  // One backup for each radio that answered, named after its port.
  std::vector<std::string> backups = Backups();
  ASSERT_EQ(backups.size(), 2u);
  // Sorted by the part after the last '-', such as "-COM1.pgm" before "-COM2.pgm", so the order is
  // by port whatever the earlier parts of the names are.
  std::sort(backups.begin(), backups.end(), [](const std::string& a, const std::string& b) {
    return a.substr(a.rfind('-')) < b.substr(b.rfind('-'));
  });
  EXPECT_NE(backups[0].find("-COM1.pgm"), std::string::npos);
  struct Expected {
    const char* port;
    const char* result;
    std::string backup;
  } expected[] = {{"COM1", "ok", backups[0]},
                  {"COM2", "ok", backups[1]},
                  {"COM3", "no connection", "-"},
                  {"COM4", "port in use", "-"}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(rows[i + 1].size(), 5u) << write.out;
    EXPECT_EQ(rows[i + 1][0], expected[i].port);
    EXPECT_EQ(rows[i + 1][1], dir_ / ("com" + std::to_string(i + 1)));
    EXPECT_EQ(rows[i + 1][2], expected[i].result);
    // Every port gets a positive time, including the ones that failed.
    EXPECT_GT(std::stod(rows[i + 1][3]), 0.0);
    EXPECT_EQ(rows[i + 1][4], expected[i].backup);
  }
  // The failed ports' errors go to stderr with the port in front, not into the table.
  EXPECT_NE(write.err.find("COM3: Error: No answer from the radio."), std::string::npos) << write.err;
  EXPECT_NE(write.err.find("COM4: Error: Another program holds the radio's port"), std::string::npos) << write.err;

  // Every radio that answers: the silent one is passed over, not failed.
  write = Cli("write " + sample + " --all --no-backup");
  // With --all, a port that does not answer is "skipped" instead of failing, so the status is 0.
  EXPECT_EQ(write.status, 0) << write.err;
  rows = TableRows(write.out);
  // Still five rows: ports that have no device behind them are not listed.
  ASSERT_EQ(rows.size(), 5u) << write.out;
  EXPECT_EQ(rows[1][2], "ok");
  EXPECT_EQ(rows[2][2], "ok");
  EXPECT_EQ(rows[3][0], "COM3");
  EXPECT_EQ(rows[3][2], "skipped");
  EXPECT_EQ(rows[4][0], "COM4");
  // COM4 is free again now that the lock was released, so the write there succeeds.
  EXPECT_EQ(rows[4][2], "ok");
}

}  // namespace
}  // namespace tq940
