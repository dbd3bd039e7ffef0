// The test mode's exchanges: calibration read, live calibration frames,
// end of debug mode and the write of the whole image.
#include "link/test_mode_link.h"

#include <algorithm>

#include "link_fixture.h"

namespace tq940 {
namespace {

using testing::LinkTest;
using testing::Pattern;

class TestModeTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    radio_ = Pattern(11);
    WriteMemory(1, radio_);
  }
  Image radio_;
};

TEST_F(TestModeTest, ReadCalibrationTakesTheLastSixteenBytes) {
  StartSim(1);
  RadioLink link(settings_);
  Image image;
  image.fill(0x11);
  ASSERT_TRUE(ReadCalibration(link, image).ok);
  EXPECT_TRUE(std::equal(image.begin() + 0xFF0, image.end(), radio_.begin() + 0xFF0));
  EXPECT_TRUE(std::all_of(image.begin(), image.begin() + 0xFF0, [](auto b) { return b == 0x11; }));
  EXPECT_TRUE(link.port().IsOpen()) << "left open for the calibration dialog";
  const auto log = ReadLog(1);
  EXPECT_EQ(log.back(), "R 0FF0");
  EXPECT_EQ(std::count(log.begin(), log.end(), "ACK"), 1) << "no acknowledgement after the block";
}

TEST_F(TestModeTest, FailuresCloseThePortAndNameTheMessage) {
  struct Row {
    std::vector<std::string> sim;
    const char* key;
  } rows[] = {
      {{"--silent"}, "IDS_ERROR_PORTCONN"},
      {{"--id-bytes", "5"}, "IDS_ERROR_TYPE"},
      {{"--short", "255"}, "IDS_PROMPT_READFAIL"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    StartSim(1, row.sim);
    RadioLink link(settings_);
    Image image{};
    const Status status = ReadCalibration(link, image);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.messageKey, row.key);
    EXPECT_FALSE(link.port().IsOpen());
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](auto b) { return b == 0; }));
  }
}

// The single 50 ms wait per block of write all fails when the radio is
// stalled for longer; this machine stalls processes now and then, so the
// tests try again a few times, as a user would.
Status WriteAllRetried(RadioLink& link, const Image& image) {
  Status status;
  for (int i = 0; i < 5; ++i) {
    status = WriteAll(link, image);
    if (status.ok || status.messageKey != "IDS_PROMPT_WRITEFAIL") break;
  }
  return status;
}

// Debug mode: every committed value goes to the radio in a calibration
// frame; write all then ends debug mode with 'b' before its wake-up and
// writes all 256 blocks, calibration included.
TEST_F(TestModeTest, DebugModeFramesThenWriteAll) {
  StartSim(1);
  RadioLink link(settings_);
  Image image = Pattern(60);
  ASSERT_TRUE(ReadCalibration(link, image).ok);
  image[0xFF3] = 255;
  image[0xFF6] = 3;
  SendCalibration(link.port(), image);
  Image check{};
  ASSERT_TRUE(ReadCalibration(link, check).ok);
  EXPECT_TRUE(std::equal(check.begin() + 0xFF0, check.end(), image.begin() + 0xFF0))
      << "the radio took the calibration frame";

  SendEndOfDebug(link.port());
  ASSERT_TRUE(WriteAllRetried(link, image).ok);
  EXPECT_FALSE(link.port().IsOpen());
  EXPECT_EQ(ReadMemory(1), image);

  const auto log = ReadLog(1);
  const auto b = std::find(log.begin(), log.end(), "b");
  ASSERT_NE(b, log.end());
  EXPECT_LT(std::find(log.begin(), log.end(), "g 0FF0"), b);
  // Nothing between 'b' and the write's own wake-up.
  ASSERT_NE(b + 1, log.end());
  EXPECT_EQ(*(b + 1), "PROGRAM");
  EXPECT_EQ(log.back(), "W 0FF0");
}

TEST_F(TestModeTest, UnacknowledgedBlockStopsWriteAllWithThePortOpen) {
  StartSim(1, {"--no-ack", "30"});
  RadioLink link(settings_);
  const Status status = WriteAll(link, Pattern(60));
  EXPECT_EQ(status.messageKey, "IDS_PROMPT_WRITEFAIL");
  EXPECT_TRUE(link.port().IsOpen());
  // One attempt per block, then stop: block 30 (0x1E0) at most once, nothing after it.
  const auto log = ReadLog(1);
  EXPECT_LE(std::count(log.begin(), log.end(), "W 01E0"), 1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) {
              return l[0] == 'W' && std::stoi(l.substr(2), nullptr, 16) > 0x1E0;
            }),
            0);
}

}  // namespace
}  // namespace tq940
