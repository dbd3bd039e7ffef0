// Whole reads and writes against tq940-sim, with the faults it can inject,
// and the worker that runs them for the GUI.
#include "link/transfer.h"

#include <chrono>
#include <set>
#include <thread>

#include "link/connect.h"
#include "link/transfer_worker.h"
#include "link_fixture.h"

namespace tq940 {
namespace {

using namespace std::chrono_literals;
using testing::LinkTest;
using testing::Pattern;

// Any block a read does not store still holds 0xAA.
constexpr std::uint8_t kOld = 0xAA;  // what the buffer held before a read

class TransferTest : public LinkTest {
 protected:
  // Each test starts with the radio's memory for port 1 set to Pattern(3), which radio_ keeps for
  // comparisons.
  void SetUp() override {
    LinkTest::SetUp();
    radio_ = Pattern(3);
    WriteMemory(1, radio_);
  }
  TransferStatus Run(Direction direction, Image& buffer) {
    // A fresh SerialPort for each run. The check below requires that RunTransfer's return value
    // and the status it leaves in state_ agree.
    SerialPort port(settings_);
    const TransferStatus status = RunTransfer(port, settings_, direction, buffer, state_);
    EXPECT_EQ(state_.status, status);
    return status;
  }
  // Blocks of `buffer` that differ from the radio's memory.
  std::vector<int> BlocksDifferingFromRadio(const Image& buffer) const {
    std::vector<int> blocks;
    // Block k covers bytes k*16..k*16+15; block 9, for example, is 0x090..0x09F.
    for (int k = 0; k < kReadBlocks; ++k) {
      if (!std::equal(buffer.begin() + k * 16, buffer.begin() + k * 16 + 16, radio_.begin() + k * 16)) {
        blocks.push_back(k);
      }
    }
    return blocks;
  }

  Image radio_;
  TransferState state_;
};

TEST_F(TransferTest, ReadFillsTheWholeBufferAndReaches100) {
  StartSim(1);
  Image buffer;
  buffer.fill(kOld);
  EXPECT_EQ(Run(Direction::Read, buffer), TransferStatus::StatusReadDone);
  EXPECT_EQ(buffer, radio_);
  EXPECT_EQ(state_.progress, 100);
  EXPECT_EQ(state_.skippedBlocks, 0);
  EXPECT_TRUE(SkipWarning(state_).ok);
  EXPECT_TRUE(TransferResult(state_, settings_).ok);
}

TEST_F(TransferTest, ReadFaultRows) {
  struct Row {
    const char* name;
    std::vector<std::string> sim;
    TransferStatus status;
    int skipped;
    std::vector<int> oldBlocks;  // blocks that keep the buffer's old bytes
  } rows[] = {
      {"block 7 good only on the third attempt", {"--short", "7:2"}, TransferStatus::StatusReadDone, 0, {}},
      {"block 9 answered for another address", {"--wrong-address", "9"},
       TransferStatus::StatusReadDone, 1, {9}},
      {"last block answered for another address", {"--wrong-address", "255"},
       TransferStatus::StatusReadDone, 1, {255}},
      {"block 9 short three times", {"--short", "9"}, TransferStatus::StatusReadFailed, 0, {}},
      // The answer to block 4's acknowledgement comes after the 50 ms wait:
      // the next request realigns instead of every later block failing.
      {"late acknowledgement answer", {"--late-ack-answer", "4"}, TransferStatus::StatusReadDone, 0, {}},
      {"hang-up after block 100", {"--hangup-after", "100"}, TransferStatus::StatusReadFailed, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartSim(1, row.sim);
    Image buffer;
    buffer.fill(kOld);
    // state_ outlives the loop, so the skip count and status of one row must not carry into the
    // next.
    state_.Reset();
    ASSERT_EQ(Run(Direction::Read, buffer), row.status);
    EXPECT_EQ(state_.skippedBlocks, row.skipped);
    if (row.status == TransferStatus::StatusReadDone) {
      EXPECT_EQ(BlocksDifferingFromRadio(buffer), row.oldBlocks);
      // Byte k*16+5 lies inside block k (byte 149 for block 9), so a skipped block is shown to
      // keep the buffer's old contents.
      for (int k : row.oldBlocks) EXPECT_EQ(buffer[k * 16 + 5], kOld) << "block " << k;
      // SkipWarning is ok exactly when no block was skipped.
      EXPECT_EQ(SkipWarning(state_).ok, row.skipped == 0);
    } else {
      // The blocks before the failure were stored, the rest left alone.
      EXPECT_EQ(buffer[0], radio_[0]);
      EXPECT_EQ(buffer[kImageSize - 1], kOld);
      EXPECT_EQ(TransferResult(state_, settings_).messageKey, "IDS_PROMPT_READFAIL");
    }
  }
}

TEST_F(TransferTest, WriteCoversUpTo0FDFAndNever0FE0To0FFF) {
  StartSim(1);
  Image buffer = Pattern(90);
  EXPECT_EQ(Run(Direction::Write, buffer), TransferStatus::StatusWriteDone);
  EXPECT_EQ(state_.progress, 100);
  const Image after = ReadMemory(1);
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 0xFE0, buffer.begin()));
  EXPECT_TRUE(std::equal(after.begin() + 0xFE0, after.end(), radio_.begin() + 0xFE0));
  // Every block up to 0x0FD0 sent (a slow acknowledgement may repeat one), none beyond.
  std::set<int> written;
  for (const std::string& line : ReadLog(1)) {
    // Write log lines are "W " followed by the block's hex address.
    if (line[0] == 'W') written.insert(std::stoi(line.substr(2), nullptr, 16));
  }
  // Addresses 0x000..0xFD0 in steps of 16 give 254 blocks. The set counts a repeated block once,
  // so a repeat cannot raise the count.
  EXPECT_EQ(written.size(), 254u);
  EXPECT_EQ(*written.begin(), 0);
  EXPECT_EQ(*written.rbegin(), 0xFD0);
}

TEST_F(TransferTest, WriteFaultRows) {
  struct Row {
    const char* name;
    std::vector<std::string> sim;
    TransferStatus status;
  } rows[] = {
      // Not the third attempt: a stall of the radio past 100 ms would then fail it.
      {"block 20 acknowledged on the second attempt", {"--no-ack", "20:1"}, TransferStatus::StatusWriteDone},
      {"block 20 never acknowledged", {"--no-ack", "20"}, TransferStatus::StatusWriteFailed},
      {"hang-up after block 50", {"--hangup-after", "50"}, TransferStatus::StatusWriteFailed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartSim(1, row.sim);
    Image buffer = Pattern(90);
    // state_ is shared across rows, so it is reset before each run.
    state_.Reset();
    EXPECT_EQ(Run(Direction::Write, buffer), row.status);
    // Only failed writes are checked for their message key; a finished write has no key to check.
    if (row.status == TransferStatus::StatusWriteFailed) {
      EXPECT_EQ(TransferResult(state_, settings_).messageKey, "IDS_PROMPT_WRITEFAIL");
    }
  }
}

TEST_F(TransferTest, ResultKeysForEveryEnd) {
  struct Row {
    TransferStatus status;
    bool ok;
    const char* key;
  } rows[] = {
      {TransferStatus::StatusReadDone, true, ""},
      {TransferStatus::StatusWriteDone, true, ""},
      {TransferStatus::StatusPortError, false, "IDS_ERROR_PORTCONN"},
      {TransferStatus::StatusTypeError, false, "IDS_ERROR_TYPE"},
      {TransferStatus::StatusReadFailed, false, "IDS_PROMPT_READFAIL"},
      {TransferStatus::StatusWriteFailed, false, "IDS_PROMPT_WRITEFAIL"},
      {TransferStatus::StatusReading, false, ""},
  };
  for (const Row& row : rows) {
    state_.status = row.status;
    const Status result = TransferResult(state_, settings_);
    EXPECT_EQ(result.ok, row.ok) << static_cast<int>(row.status);
    EXPECT_EQ(result.messageKey, row.key) << static_cast<int>(row.status);
  }
  // A port that exists but refused: a message of its own for each reason,
  // naming the port and its device; no answer names none.
  state_.status = TransferStatus::StatusPortError;
  const struct {
    OpenError why;
    const char* key;
  } refusals[] = {{OpenError::Permission, "IDS_ERROR_PORTPERM"}, {OpenError::Busy, "IDS_ERROR_PORTBUSY"}};
  // Each refusal reason has its own key. The detail reads "COM1 (" plus the device path LinkPath
  // gives for port 1, plus ")".
  for (const auto& r : refusals) {
    state_.refusal = r.why;
    state_.refusedPort = 1;
    const Status result = TransferResult(state_, settings_);
    EXPECT_EQ(result.messageKey, r.key);
    EXPECT_EQ(result.detail, "COM1 (" + LinkPath(1) + ")");
    EXPECT_TRUE(IsConnectionFailure(result));
  }
  // With no refused port and no reason, the result is still a connection failure, but its detail
  // is empty.
  state_.refusedPort = 0;
  state_.refusal = OpenError::None;
  EXPECT_EQ(TransferResult(state_, settings_).detail, "");
  EXPECT_TRUE(IsConnectionFailure(TransferResult(state_, settings_)));
  state_.status = TransferStatus::StatusTypeError;
  // A wrong radio type is not counted as a connection failure.
  EXPECT_FALSE(IsConnectionFailure(TransferResult(state_, settings_)));
  // The skip warning's detail is the count as decimal text: 3 gives "3".
  state_.skippedBlocks = 3;
  EXPECT_EQ(SkipWarning(state_).messageKey, "IDS_WARN_SKIPBLOCK");
  EXPECT_EQ(SkipWarning(state_).detail, "3");
}

class TransferWorkerTest : public LinkTest {};

TEST_F(TransferWorkerTest, CancelDuringBlocksStopsAndLeavesTheStatus) {
  // A line as slow as the real one, so that the read is surely still running.
  StartSim(1, {"--baud", "9600"});
  RadioLink link(settings_);
  auto state = std::make_shared<TransferState>();
  auto buffer = std::make_shared<Image>();
  auto worker = link.StartTransfer(Direction::Read, buffer, state);
  ASSERT_TRUE(worker);
  // Polls every 5 ms, for at most 6000 × 5 ms = 30 s, until 5 % of the read is done.
  for (int i = 0; i < 6000 && state->progress < 5; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_GE(state->progress, 5);
  // As the dialog does: cancel, close the port, forget its copies.
  worker->Cancel();
  link.port().Close();
  // The worker keeps its own copies of the state and the buffer, which is why worker->state()
  // stays readable below.
  state.reset();
  buffer.reset();
  ASSERT_TRUE(worker->Wait(30s)) << "worker still running after cancel";
  // A cancelled read leaves the status at StatusReading; it is not set to done or to failed.
  EXPECT_EQ(worker->state()->status, TransferStatus::StatusReading);
  EXPECT_LT(worker->state()->progress, 100);
  EXPECT_FALSE(link.port().IsOpen());
}

TEST_F(TransferWorkerTest, NextTransferWaitsForTheCancelledWorker) {
  StartSim(1);
  Image radio = ReadMemory(1);
  RadioLink link(settings_);
  auto first = link.StartTransfer(Direction::Read, std::make_shared<Image>(),
                                  std::make_shared<TransferState>());
  // The first worker is never waited for here; StartTransfer itself must hold off the second until
  // the first has stopped.
  first->Cancel();  // the dialog's Cancel, without waiting
  auto state = std::make_shared<TransferState>();
  auto buffer = std::make_shared<Image>();
  auto second = link.StartTransfer(Direction::Read, buffer, state);
  ASSERT_TRUE(second);
  EXPECT_FALSE(first->Running()) << "second transfer started beside the first";
  ASSERT_TRUE(second->Wait(60s));
  EXPECT_EQ(state->status, TransferStatus::StatusReadDone);
  // The second read must still deliver the radio's whole memory, as read at the start of the test.
  EXPECT_EQ(*buffer, radio);
}

TEST_F(TransferWorkerTest, WorkerOutlivesItsDialog) {
  StartSim(1);
  RadioLink link(settings_);
  std::weak_ptr<TransferState> watch;
  {
    auto state = std::make_shared<TransferState>();
    watch = state;
    // The returned worker is discarded; the link still tracks it, so WaitUntilIdle below waits for
    // it.
    link.StartTransfer(Direction::Write, std::make_shared<Image>(Pattern(5)), state);
  }  // the dialog is gone; the worker still holds what it uses
  ASSERT_TRUE(link.WaitUntilIdle(60s));
  // Expiry shows that no copy of the state was left behind once the worker finished.
  EXPECT_TRUE(watch.expired()) << "the worker let go of the state when it ended";
  const Image after = ReadMemory(1);
  // Only bytes below 0xFE0 are compared, since a write never covers 0xFE0..0xFFF.
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 0xFE0, Pattern(5).begin()));
}

TEST_F(TransferWorkerTest, ShutdownCancelsARunningWorker) {
  StartSim(1, {"--baud", "9600"});
  auto state = std::make_shared<TransferState>();
  std::shared_ptr<TransferWorker> worker;
  {
    RadioLink link(settings_);
    worker = link.StartTransfer(Direction::Read, std::make_shared<Image>(), state);
    // Shutdown runs before the link is destroyed; afterwards the worker must have stopped, with
    // cancel set on its state and the read not finished.
    EXPECT_TRUE(link.Shutdown(30s));
  }
  EXPECT_FALSE(worker->Running());
  EXPECT_TRUE(state->cancel);
  EXPECT_NE(state->status, TransferStatus::StatusReadDone);
}

}  // namespace
}  // namespace tq940
