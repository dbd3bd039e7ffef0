// Waking the radio, the port search and the identification, against tq940-sim.
#include "link/connect.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "lang/app_settings.h"
#include "lang/ini_file.h"
#include "link/frames.h"
#include "link/transfer.h"
#include "link_fixture.h"
#include "test_support.h"

namespace tq940 {
namespace {

using namespace std::chrono_literals;
using testing::LinkTest;

class ConnectTest : public LinkTest {};

TEST_F(ConnectTest, WakeUpAndIdentificationRows) {
  struct Row {
    const char* name;
    std::vector<std::string> sim;
    ConnectResult result;
    TransferStatus transferStatus;  // what a transfer publishes for it
  } rows[] = {
      {"answers the first wake-up", {}, ConnectResult::Connected, TransferStatus::StatusReadDone},
      {"answers the sixth wake-up", {"--wake-on", "6"}, ConnectResult::Connected,
       TransferStatus::StatusReadDone},
      {"answers only an eleventh", {"--wake-on", "11"}, ConnectResult::NoConnection,
       TransferStatus::StatusPortError},
      {"silent", {"--silent"}, ConnectResult::NoConnection, TransferStatus::StatusPortError},
      {"identification of 0 bytes", {"--id-bytes", "0"}, ConnectResult::NoConnection,
       TransferStatus::StatusPortError},
      {"identification of 5 bytes", {"--id-bytes", "5"}, ConnectResult::IncompleteId,
       TransferStatus::StatusTypeError},
      {"identification of 9 bytes", {"--id-bytes", "9"}, ConnectResult::Connected,
       TransferStatus::StatusReadDone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartSim(1, row.sim);
    SerialPort port(settings_);
    TransferState state;
    EXPECT_EQ(ConnectToRadio(port, settings_, state), row.result);
    EXPECT_EQ(state.foundPort, -1) << "search off: no other port opened";
    EXPECT_EQ(state.status, TransferStatus::StatusIdle);
    EXPECT_EQ(StoredCom(), "1");
    port.Close();
    if (row.result != ConnectResult::Connected) {
      // The same outcome through a whole transfer (a connected one is read in full elsewhere).
      StartSim(1, row.sim);  // a fresh radio: the wake-ups start counting again
      Image buffer{};
      EXPECT_EQ(RunTransfer(port, settings_, Direction::Read, buffer, state), row.transferStatus);
      port.Close();
    }
    sims_.clear();
  }
}

TEST_F(ConnectTest, SixthWakeUpConnectsWithoutSearching) {
  WriteSettings(1, true);
  StartSim(1, {"--wake-on", "6"});
  SerialPort port(settings_);
  TransferState state;
  ASSERT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::Connected);
  EXPECT_EQ(state.status, TransferStatus::StatusIdle);
  auto log = ReadLog(1);
  EXPECT_GE(std::count(log.begin(), log.end(), "PROGRAM"), 6);  // more if the radio was slow once
  EXPECT_EQ(std::count(log.begin(), log.end(), "ID"), 1);
}

// Configured COM3 silent, COM1 absent, COM2 answering: 3 is tried, 1 is
// passed over without a wake-up, 2 answers and is stored.
TEST_F(ConnectTest, SearchFindsPortTwoAndStoresIt) {
  WriteSettings(3, true);
  StartSim(3, {"--silent"});
  StartSim(2);
  SerialPort port(settings_);
  TransferState state;
  struct WakeUp {
    std::string device;
    int foundPort, progress;
    TransferStatus status;
  };
  std::vector<WakeUp> wakeUps;
  port.SetTrace([&](LineDirection dir, const std::uint8_t* bytes, std::size_t n) {
    if (dir == LineDirection::ToRadio && n == 7 && bytes[0] == 'P') {
      wakeUps.push_back({port.LastDevice(), state.foundPort, state.progress, state.status});
    }
  });
  ASSERT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::Connected);
  // Ten on COM3, then COM2 (once, or more if the radio was slow to answer).
  ASSERT_GE(wakeUps.size(), 11u);
  for (std::size_t i = 0; i < wakeUps.size(); ++i) {
    const bool configured = i < 10;
    EXPECT_EQ(wakeUps[i].device, LinkPath(configured ? 3 : 2)) << i;
    EXPECT_EQ(wakeUps[i].foundPort, configured ? -1 : 2) << i;
    if (!configured) {
      EXPECT_EQ(wakeUps[i].progress, 2) << i;
      EXPECT_EQ(wakeUps[i].status, TransferStatus::StatusSearching) << i;
    }
  }
  EXPECT_EQ(StoredCom(), "2");
  EXPECT_EQ(state.foundPort, -1) << "reset once stored";
  EXPECT_TRUE(port.IsOpen());
}

// The user's own setting.ini: its com and searchcom win over the program
// folder's, and the port the search finds reaches both files (the program
// folder's is writable, and the user's com would hide it otherwise).
TEST_F(ConnectTest, UsersSettingsChooseThePortAndFollowTheFoundOne) {
  WriteSettings(1, false);
  test::EnvVar xdg("XDG_CONFIG_HOME", dir_ + "/config");
  const std::string user = UserSettingsPath();
  std::filesystem::create_directories(dir_ + "/config/tq940");
  std::ofstream(user) << "[setup]\ncom=3\nsearchcom=1\n";
  ini::ClearCache();
  StartSim(2);
  SerialPort port(settings_);
  TransferState state;
  ASSERT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::Connected);
  EXPECT_EQ(state.connectedPort, 2);
  EXPECT_EQ(StoredCom(), "2");
  EXPECT_EQ(ini::ReadString(user, "setup", "com", "", 16), "2");
  EXPECT_EQ(SetupCom(settings_), 2);
}

TEST_F(ConnectTest, FoundPortIsNotStoredWithoutCompleteIdentification) {
  WriteSettings(3, true);
  StartSim(2, {"--id-bytes", "5"});
  SerialPort port(settings_);
  TransferState state;
  EXPECT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::IncompleteId);
  EXPECT_EQ(StoredCom(), "3");
}

TEST_F(ConnectTest, SearchOverEveryPortWithoutAnswerFails) {
  WriteSettings(1, true);
  StartSim(1, {"--silent"});
  StartSim(200, {"--silent"});
  SerialPort port(settings_);
  TransferState state;
  EXPECT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::NoConnection);
  EXPECT_EQ(state.foundPort, 200) << "the last port opened";
  EXPECT_EQ(StoredCom(), "1");
  EXPECT_EQ(ConnectStatus(ConnectResult::NoConnection, state, settings_).messageKey,
            "IDS_ERROR_PORTCONN");
}

TEST_F(ConnectTest, CancelDuringSearchEndsAndStoresNothing) {
  WriteSettings(1, true);
  // Silent radios only, so that no stall of this machine lets the search succeed first.
  for (int com : {1, 2, 3, 4, 5}) StartSim(com, {"--silent"});
  SerialPort port(settings_);
  TransferState state;
  auto search = std::async(std::launch::async, [&] { return ConnectToRadio(port, settings_, state); });
  // Cancel once the search has moved on to COM2 (hang guards only).
  for (int i = 0; i < 3000 && state.status != TransferStatus::StatusSearching; ++i) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(state.status, TransferStatus::StatusSearching);
  state.cancel = true;
  ASSERT_EQ(search.wait_for(30s), std::future_status::ready) << "search ignores cancel";
  EXPECT_EQ(search.get(), ConnectResult::Cancelled);
  EXPECT_EQ(StoredCom(), "1");
  EXPECT_FALSE(port.IsOpen());
}

// The search never opens the system console or a ttyS port without a
// UART. In a fake system tree COM2 and COM3 lead to its /dev/ttyS0 (listed
// in /proc/consoles) and /dev/ttyS5 (sysfs type 0), COM4 to /dev/ttyUSB9;
// each of these is a radio's pseudo-terminal. Only COM4's radio hears the
// search.
TEST_F(ConnectTest, SearchLeavesTheConsoleAndPortsWithoutUartAlone) {
  WriteSettings(1, true);
  for (int com : {2, 3, 4}) StartSim(com);
  const std::string root = dir_ + "/system";
  auto make = [&root](const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
    return root + path;
  };
  const struct {
    int com;
    const char* device;
  } devices[] = {{2, "/dev/ttyS0"}, {3, "/dev/ttyS5"}, {4, "/dev/ttyUSB9"}};
  for (const auto& d : devices) {
    // Relative, as udev's links are, so that the tree's link leads into the tree.
    const std::string link = make(LinkPath(d.com));
    std::filesystem::create_symlink(
        std::filesystem::path(root + d.device).lexically_relative(std::filesystem::path(link).parent_path()), link);
    std::filesystem::create_symlink(std::filesystem::read_symlink(LinkPath(d.com)), make(d.device));
  }
  std::ofstream(make("/proc/consoles")) << "ttyS0                -W- (EC  p a)    4:64\n";
  std::ofstream(make("/sys/class/tty/ttyS5/type")) << "0\n";
  SerialPort port(settings_);
  port.SetSystemRoot(root);
  TransferState state;
  ASSERT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::Connected);
  EXPECT_EQ(state.connectedPort, 4);
  EXPECT_TRUE(ReadLog(2).empty()) << "the console heard the search";
  EXPECT_TRUE(ReadLog(3).empty()) << "a port without a UART was opened";
  EXPECT_FALSE(ReadLog(4).empty());
  EXPECT_EQ(StoredCom(), "4");
}

// A port another program holds is no "no answer": the failure names it.
TEST_F(ConnectTest, PortHeldByAnotherProgramIsReportedBusy) {
  StartSim(1);
  const int holder = ::open(LinkPath(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  SerialPort port(settings_);
  TransferState state;
  EXPECT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::NoConnection);
  const Status status = ConnectStatus(ConnectResult::NoConnection, state, settings_);
  EXPECT_EQ(status.messageKey, "IDS_ERROR_PORTBUSY");
  EXPECT_EQ(status.detail, "COM1 (" + LinkPath(1) + ")");
  ::close(holder);
  // Once it lets go, the radio answers.
  EXPECT_EQ(ConnectToRadio(port, settings_, state), ConnectResult::Connected);
}

}  // namespace
}  // namespace tq940
