// SerialPort against a bare pseudo-terminal whose other end the test holds,
// and the port-number-to-device map.
#include "link/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "lang/ini_file.h"
#include "link/port_map.h"

namespace tq940 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(SerialPortMap, FixedRuleAndSettingsEntries) {
  char templ[] = "/tmp/tq940-map-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string settings = std::string(templ) + "/setting.ini";
  std::ofstream(settings) << "[ports]\nCOM2=/dev/radio\nCOM255=/tmp/far\nCOM5=\n";
  // Cleared after the file is written, so that the lookups below read this content rather than
  // anything cached earlier.
  ini::ClearCache();
  struct Row {
    int port;
    const char* device;
  } rows[] = {
      {1, "/dev/ttyUSB0"},  {16, "/dev/ttyUSB15"}, {17, "/dev/ttyACM0"}, {32, "/dev/ttyACM15"},
      {33, "/dev/ttyS0"},   {64, "/dev/ttyS31"},   {65, ""},             {0, ""},
      {-1, ""},             {2, "/dev/radio"},     {255, "/tmp/far"},    {5, "/dev/ttyUSB4"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PortDevice(row.port, settings), row.device) << "COM" << row.port;
  }
  // An empty settings path leaves only the fixed rule, so COM2 gives /dev/ttyUSB1 rather than
  // /dev/radio.
  EXPECT_EQ(PortDevice(2, ""), "/dev/ttyUSB1");
  // The file goes first because rmdir only removes an empty directory.
  std::remove(settings.c_str());
  rmdir(templ);
}

// A pseudo-terminal: the test plays the radio on the master; COM1 of the
// temporary setting.ini names the slave.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the master from becoming the test process's controlling terminal; grantpt and
    // unlockpt must both succeed before the slave named by ptsname can be opened.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = ptsname(master_);
    char templ[] = "/tmp/tq940-serial-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    settings_ = dir_ + "/setting.ini";
    // COM2 names a path in the temporary folder that is never created; OpenFailuresSayWhy relies
    // on it to get NoDevice.
    std::ofstream(settings_) << "[ports]\nCOM1=" << slave_ << "\nCOM2=" << dir_ << "/absent\n";
    ini::ClearCache();
    port_ = std::make_unique<SerialPort>(settings_);
    ASSERT_TRUE(port_->Open(1, 9600));
  }
  void TearDown() override {
    // The port is destroyed before the master is closed, so the port never sees the hang-up while
    // it is still open.
    port_.reset();
    // HungUpLineCountsAsClosedWithoutWaiting has already closed the master and set it to -1.
    if (master_ >= 0) close(master_);
    std::remove(settings_.c_str());
    rmdir(dir_.c_str());
  }
  void RadioSends(std::initializer_list<std::uint8_t> bytes) {
    std::vector<std::uint8_t> v(bytes);
    ASSERT_EQ(write(master_, v.data(), v.size()), static_cast<ssize_t>(v.size()));
  }
  // What reached the radio, waiting up to 5 s (a hang guard) for `count` bytes.
  std::vector<std::uint8_t> RadioReceives(std::size_t count) {
    std::vector<std::uint8_t> got;
    pollfd fd{master_, POLLIN, 0};
    // Stops once `count` bytes have arrived, when poll times out after 5 s with nothing new (0),
    // or when poll fails.
    while (got.size() < count && poll(&fd, 1, 5000) > 0) {
      std::uint8_t chunk[512];
      // The read is capped at the bytes still missing, so bytes beyond `count` stay queued for the
      // next call.
      ssize_t n = read(master_, chunk, std::min(sizeof chunk, count - got.size()));
      // 0 or -1 means end of file or an error on the master, for example once the slave side has
      // been closed.
      if (n <= 0) break;
      got.insert(got.end(), chunk, chunk + n);
    }
    return got;
  }

  int master_ = -1;
  std::string slave_, dir_, settings_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(SerialPortTest, EveryByteValueCrossesUnchangedBothWays) {
  // A line left in cooked mode would turn CR into LF, eat XON/XOFF and ^C,
  // or echo: the radio's frames are raw 8-bit.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(port_->Write(all.data(), 256, 1), 256);
  EXPECT_EQ(RadioReceives(256), all);

  // Bytes the radio sends go through the master and must reach the port's Read unchanged.
  ASSERT_EQ(write(master_, all.data(), all.size()), 256);
  std::vector<std::uint8_t> got(256);
  ASSERT_EQ(port_->Read(got.data(), 256, 5000), 256);
  EXPECT_EQ(got, all);
  EXPECT_EQ(port_->ReadByte(0), -1) << "nothing echoed back";
}

TEST_F(SerialPortTest, PerByteWriteSendsEveryByteInOrder) {
  const std::uint8_t frame[] = {'R', 0x0F, 0xF0, 0x10};
  // The fourth argument asks Write to send the frame byte by byte; the count and the order must
  // still match a single write.
  EXPECT_EQ(port_->Write(frame, 4, 1, true), 4);
  EXPECT_EQ(RadioReceives(4), std::vector<std::uint8_t>(frame, frame + 4));
}

TEST_F(SerialPortTest, TraceShowsEveryByteInBothDirections) {
  char* text = nullptr;
  std::size_t size = 0;
  // open_memstream only makes `text` and `size` valid after a flush or close, so the check waits
  // until after the fclose below.
  std::FILE* out = open_memstream(&text, &size);
  port_->SetTrace(TraceToFile(out));
  const std::uint8_t request[] = {'R', 0x0F, 0xF0, 0x10};
  port_->Write(request, 4, 1);
  RadioReceives(4);
  RadioSends({0x06});
  EXPECT_EQ(port_->ReadByte(5000), 0x06);
  // The trace is removed before the stream is closed, so the port holds nothing that writes to a
  // closed FILE.
  port_->SetTrace({});
  std::fclose(out);
  // Each call gives one line: "> " for bytes written, "< " for bytes read, and uppercase two-digit
  // hex separated by spaces ('R' is 52).
  EXPECT_STREQ(text, "> 52 0F F0 10\n< 06\n");
  std::free(text);
}

TEST_F(SerialPortTest, ReadReturnsThePartThatArrivedAtTheTimeOut) {
  RadioSends({0x57, 0x00, 0x10});
  std::uint8_t buffer[20] = {};
  // Only 3 of the 20 requested bytes arrive, so Read returns 3 after its 100 ms rather than
  // failing.
  EXPECT_EQ(port_->Read(buffer, 20, 100), 3);
  EXPECT_EQ(buffer[0], 0x57);
  EXPECT_EQ(buffer[2], 0x10);
}

TEST_F(SerialPortTest, ZeroTimeOutMakesOneAttempt) {
  // With nothing queued and a time-out of 0, ReadByte returns -1 and Read returns 0 without
  // waiting.
  EXPECT_EQ(port_->ReadByte(0), -1);
  std::uint8_t buffer[4];
  EXPECT_EQ(port_->Read(buffer, 4, 0), 0);
  RadioSends({0x06, 0x07});
  // Queued bytes are taken even with a time-out of 0; let them reach the slave first.
  ASSERT_EQ(port_->ReadByte(5000), 0x06);
  EXPECT_EQ(port_->ReadByte(0), 0x07);
  EXPECT_EQ(port_->ReadByte(0), -1);
}

TEST_F(SerialPortTest, DrainDropsStaleInput) {
  RadioSends({1, 2, 3, 4, 5});
  // Reading byte 1 with a long wait ensures that bytes 2..5 have reached the slave before the
  // drain, so the drain is what removes them.
  ASSERT_EQ(port_->ReadByte(5000), 1);
  port_->DrainInput();
  EXPECT_EQ(port_->ReadByte(0), -1);
}

TEST_F(SerialPortTest, ClosedPortDoesNothing) {
  port_->Close();
  EXPECT_FALSE(port_->IsOpen());
  // A second Close on a closed port is accepted without error.
  port_->Close();
  port_->SetBaudRate(9600);
  std::uint8_t byte = 0x50, buffer[4];
  EXPECT_EQ(port_->Write(&byte, 1, 1), 0);
  EXPECT_EQ(port_->Read(buffer, 4, 50), 0);
  EXPECT_EQ(port_->ReadByte(50), -1);
  // The lock went with the descriptor: the port opens again.
  EXPECT_TRUE(port_->Open(1, 9600));
}

TEST_F(SerialPortTest, OpenFailuresSayWhy) {
  SerialPort other(settings_);
  // COM2's device does not exist, so the error is NoDevice, and LastDevice still reports the path
  // that was tried.
  EXPECT_FALSE(other.Open(2, 9600));
  EXPECT_EQ(other.LastOpenError(), OpenError::NoDevice);
  EXPECT_EQ(other.LastDevice(), dir_ + "/absent");
  // Port 300 has no [ports] entry and lies outside the fixed range, so there is no device and the
  // error is again NoDevice.
  EXPECT_FALSE(other.Open(300, 9600));
  EXPECT_EQ(other.LastOpenError(), OpenError::NoDevice);
  EXPECT_FALSE(other.IsOpen());
}

TEST_F(SerialPortTest, PortHeldByAnotherProcessDoesNotOpen) {
  port_->Close();
  // `ready` carries the child's lock result to the parent; `release` keeps the child, and with it
  // the lock, alive until the parent writes.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {  // only system calls between fork and _exit
    int fd = open(slave_.c_str(), O_RDWR | O_NOCTTY);
    // 'y' only when the child both opened the slave and took the exclusive flock on it.
    char c = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  // Blocks until the child reports, so the Open below always runs while the lock is held.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(port_->Open(1, 9600));
  EXPECT_EQ(port_->LastOpenError(), OpenError::Busy);
  EXPECT_FALSE(port_->IsOpen());
  (void)!write(release[1], "x", 1);
  // The child's exit closes its descriptor, which releases the flock before the port is reopened.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(port_->Open(1, 9600)) << "free again once the other process let go";
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(SerialPortTest, CloseFromAnotherThreadWakesAWaitingRead) {
  const auto start = Clock::now();
  auto reader = std::async(std::launch::async, [&] {
    std::uint8_t buffer[20];
    return port_->Read(buffer, 20, 60000);
  });
  std::this_thread::sleep_for(50ms);  // let it reach its wait; the outcome does not depend on it
  port_->Close();
  ASSERT_EQ(reader.wait_for(30s), std::future_status::ready) << "Read still waiting after Close";
  // A Read woken by Close reports 0 bytes rather than an error code.
  EXPECT_EQ(reader.get(), 0);
  EXPECT_LT(Clock::now() - start, 30s);
  EXPECT_FALSE(port_->IsOpen());
}

TEST_F(SerialPortTest, HungUpLineCountsAsClosedWithoutWaiting) {
  auto reader = std::async(std::launch::async, [&] { return port_->ReadByte(60000); });
  std::this_thread::sleep_for(50ms);
  close(master_);  // the cable is pulled
  master_ = -1;
  ASSERT_EQ(reader.wait_for(30s), std::future_status::ready) << "ReadByte did not notice the hang-up";
  EXPECT_EQ(reader.get(), -1);
  EXPECT_TRUE(port_->IsHungUp());
  // Later calls return at once instead of waiting out their time-outs.
  auto later = std::async(std::launch::async, [&] {
    std::uint8_t buffer[20];
    // A hung-up port makes Read give 0 and ReadByte give -1, so the sum is -1.
    return port_->Read(buffer, 20, 60000) + port_->ReadByte(60000);
  });
  ASSERT_EQ(later.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(later.get(), -1);
  const std::uint8_t byte = 0x06;
  // Write on the hung-up line sends nothing and returns 0.
  EXPECT_EQ(port_->Write(&byte, 1, 1), 0);
}

}  // namespace
}  // namespace tq940
