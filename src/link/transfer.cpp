/*
 * Drives whole-image transfers over one port. RunTransfer connects, then hands off to ReadBlocks
 * or WriteBlocks. After each block, these publish status and progress into the shared
 * TransferState and poll its cancel flag. Each block gets up to three attempts. A cancel the loops
 * see closes the port and leaves the status as it was, while Done and Failed leave the port open
 * for the caller. TransferResult and SkipWarning turn the final state into user messages.
 */
#include "link/transfer.h"

#include <algorithm>

#include "link/connect.h"
#include "link/frames.h"

namespace tq940 {
namespace {

constexpr int kAttempts = 3;
constexpr int kAnswerMs = 500;
constexpr int kWriteAckMs = 100;
constexpr int kFinalPauseMs = 1000;

TransferStatus Publish(TransferState& state, TransferStatus status) {
  state.status = status;
  return status;
}

// One progress figure over all the blocks of a run, after block k of a loop.
void PublishOverall(TransferState& state, ProgressSpan span, int k) {
  // Skipped when total is zero. For example, span {0, 256} after k = 127 gives 128 * 100 / 256 =
  // 50, and a later loop with done = 256 carries on from there.
  if (span.total > 0) state.overall = (span.done + k + 1) * 100 / span.total;
}

}  // namespace

BlocksResult ReadBlocks(SerialPort& port, Image& buffer, TransferState& state, ProgressSpan span) {
  std::uint8_t answer[frame::kDataFrameSize];
  for (int k = 0; k < kReadBlocks; ++k) {
    const int address = k * kBlockSize;
    const auto request = frame::ReadRequest(address);
    int got = 0;
    bool good = false;
    for (int attempt = 0; attempt < kAttempts && !good; ++attempt) {
      // Stale input (a late answer to the last acknowledgement) would shift
      // every later frame: drop it before each request.
      port.DrainInput();
      port.Write(request.data(), frame::kRequestSize, 1);
      got = port.Read(answer, frame::kDataFrameSize, kAnswerMs);
      // A full-length frame that IsDataFrameFor rejects counts as not good, so it is retried like
      // a short one.
      good = got == frame::kDataFrameSize && frame::IsDataFrameFor(answer, address);
    }
    if (good) {
      std::copy(answer + frame::kHeaderSize, answer + frame::kDataFrameSize, buffer.begin() + address);
      Acknowledge(port);
      state.status = TransferStatus::StatusReading;
    } else if (state.cancel) {
      break;  // the owner closed the port under us: not a failure
    } else if (got < frame::kDataFrameSize) {
      // Only a short final answer fails the read; the blocks already copied stay in the buffer.
      Publish(state, TransferStatus::StatusReadFailed);
      return BlocksResult::Failed;
    } else {
      // Whole answers for the wrong block: skipped without an acknowledgement;
      // the radio may rely on this, so it stays, but it is counted.
      ++state.skippedBlocks;
    }
    // 1600 / 4096 equals 100 / 256, so the last block gives 100 percent. Integer division rounds
    // down, so k = 0 gives 0.
    state.progress = (k + 1) * 1600 / 4096;
    PublishOverall(state, span, k);
    if (state.cancel) break;
  }
  if (state.cancel) {
    port.Close();
    return BlocksResult::Cancelled;
  }
  return BlocksResult::Done;
}

BlocksResult WriteBlocks(SerialPort& port, const Image& buffer, TransferState& state, ProgressSpan span) {
  for (int k = 0; k < kWriteBlocks; ++k) {
    const int address = k * kBlockSize;
    const auto frame = frame::DataFrame(address, buffer.data() + address);
    bool accepted = false;
    for (int attempt = 0; attempt < kAttempts && !accepted; ++attempt) {
      port.DrainInput();
      port.Write(frame.data(), frame::kDataFrameSize, 1);
      accepted = port.ReadByte(kWriteAckMs) == frame::kAck;
    }
    if (!accepted) {
      // An unacknowledged block after a cancel is taken as the cancel, not as a write failure.
      if (state.cancel) break;
      Publish(state, TransferStatus::StatusWriteFailed);
      return BlocksResult::Failed;
    }
    state.status = TransferStatus::StatusWriting;
    // 4064 is 254 times 16, so after the last block (k = 253) this is 254 * 1600 / 4064 = 100.
    state.progress = (k + 1) * 1600 / 4064;
    PublishOverall(state, span, k);
    if (state.cancel) break;
  }
  // The final pause runs only when no cancel came. A false return from PauseUnlessCancelled is
  // handled exactly like a cancel.
  if (state.cancel || !PauseUnlessCancelled(state, kFinalPauseMs)) {
    port.Close();
    return BlocksResult::Cancelled;
  }
  return BlocksResult::Done;
}


TransferStatus RunTransfer(SerialPort& port, const std::string& settingsPath, Direction direction,
                           Image& buffer, TransferState& state) {
  switch (ConnectToRadio(port, settingsPath, state)) {
    case ConnectResult::Connected: break;
    // The status stays whatever the connection attempt last published.
    case ConnectResult::Cancelled: return state.status;
    case ConnectResult::IncompleteId: return Publish(state, TransferStatus::StatusTypeError);
    case ConnectResult::NoConnection: return Publish(state, TransferStatus::StatusPortError);
  }
  // A cancel seen just after connecting skips both block loops, so the port is closed here instead
  // of inside them.
  if (state.cancel) {
    port.Close();
    return state.status;
  }
  if (direction == Direction::Read) {
    // The Done statuses are published only here, never by the loops. On Failed or Cancelled, the
    // status the loop left is returned unchanged.
    return ReadBlocks(port, buffer, state, {0, kReadBlocks}) == BlocksResult::Done
               ? Publish(state, TransferStatus::StatusReadDone)
               : state.status.load();
  }
  return WriteBlocks(port, buffer, state, {0, kWriteBlocks}) == BlocksResult::Done
             ? Publish(state, TransferStatus::StatusWriteDone)
             : state.status.load();
}

Status TransferResult(const TransferState& state, const std::string& settingsPath) {
  switch (state.status.load()) {
    case TransferStatus::StatusReadDone:
    case TransferStatus::StatusWriteDone: return Status::Ok();
    case TransferStatus::StatusPortError:
      return ConnectStatus(ConnectResult::NoConnection, state, settingsPath);
    case TransferStatus::StatusTypeError:
      return ConnectStatus(ConnectResult::IncompleteId, state, settingsPath);
    case TransferStatus::StatusReadFailed: return Status::Fail("IDS_PROMPT_READFAIL");
    case TransferStatus::StatusWriteFailed: return Status::Fail("IDS_PROMPT_WRITEFAIL");
    // Every status not listed above, including the in-progress ones, maps to a failure with an
    // empty key.
    default: return Status::Fail("");
  }
}

Status SkipWarning(const TransferState& state) {
  // The count is read once into a local, so the zero test and the reported count agree.
  const int skipped = state.skippedBlocks;
  if (skipped == 0) return Status::Ok();
  return Status::Fail("IDS_WARN_SKIPBLOCK", std::to_string(skipped));
}

}  // namespace tq940
