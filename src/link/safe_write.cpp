/*
 * Runs a write as up to three phases, backup, write and verify, with an optional gate between
 * backup and write. Each phase opens and closes the port itself. Progress runs across phases
 * through a running done count against SafeWriteBlocks. Every outcome is published into the shared
 * TransferState, and SafeWriteResult later turns that status, plus the phase, backup path or
 * differing block left there, into a message. OwnerApproval supplies a gate that polls flags the
 * owner sets.
 */
#include "link/safe_write.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "codeplug/backups.h"
#include "lang/text_keys.h"
#include "link/connect.h"
#include "link/port_map.h"
#include "link/transfer.h"

namespace tq940 {
namespace {

// The comparison covers exactly the written range, not the whole of a read.
constexpr int kCompareBlocks = kWriteBlocks;  // 0x0000..0x0FDF, what a write sends

// Sets the shared status and hands it back, so a caller can publish and return in one statement.
TransferStatus Publish(TransferState& state, TransferStatus status) {
  state.status = status;
  return status;
}

// Opens and connects for one phase; false with the failure published (or
// cancelled), the port then closed.
bool ConnectPhase(SerialPort& port, const std::string& settingsPath, const SafeWritePlan& plan,
                  TransferState& state) {
  const ConnectResult result =
      plan.port > 0 ? ConnectToPort(port, plan.port, state) : ConnectToRadio(port, settingsPath, state);
  // Other results publish nothing here, so the status already in state stands.
  if (result == ConnectResult::IncompleteId) Publish(state, TransferStatus::StatusTypeError);
  if (result == ConnectResult::NoConnection) Publish(state, TransferStatus::StatusPortError);
  // A cancel noticed right after connecting still counts as failure, so the port is closed before
  // anything is sent.
  if (result == ConnectResult::Connected && !state.cancel) return true;
  port.Close();
  return false;
}

// Keeps the backup where the plan says; the path kept, or on failure the
// file or folder that could not be written, goes to state.BackupFile().
bool KeepRadioMemory(const Image& radio, const SafeWritePlan& plan, TransferState& state) {
  // A named file is replaced; otherwise KeepBackup makes a new file in backupFolder from the
  // port's COM name and the current time.
  if (!plan.backupFile.empty()) {
    const Status written = WriteBackupFile(plan.backupFile, radio);
    state.SetBackupFile(written ? plan.backupFile : written.detail);
    return written.ok;
  }
  // With port 0, the number is whichever port the connect phase ended up on.
  const int number = plan.port > 0 ? plan.port : state.connectedPort.load();
  const KeptBackup kept =
      KeepBackup(plan.backupFolder, PortName(number), radio, std::time(nullptr));
  state.SetBackupFile(kept.status ? kept.path : kept.status.detail);
  return kept.status.ok;
}

// The first block of 0..253 in which `back` differs from `sent`, -1 if none.
int FirstDifferingBlock(const Image& sent, const Image& back) {
  // Blocks are checked in order, so the lowest differing one is reported: if blocks 5 and 9
  // differ, 5 is returned.
  for (int k = 0; k < kCompareBlocks; ++k) {
    const auto from = static_cast<std::size_t>(k * kBlockSize);
    if (!std::equal(sent.begin() + from, sent.begin() + from + kBlockSize, back.begin() + from)) return k;
  }
  return -1;
}

}  // namespace

int SafeWriteBlocks(const SafeWritePlan& plan) {
  return (plan.backup ? kReadBlocks : 0) + kWriteBlocks + (plan.verify ? kReadBlocks : 0);
}

TransferStatus RunSafeWrite(SerialPort& port, const std::string& settingsPath, const Image& image,
                            const SafeWritePlan& plan, const WriteGate& gate, TransferState& state) {
  // Closes the port on every return path, including early returns after a failed read or write.
  struct Closer {
    SerialPort& port;
    ~Closer() { port.Close(); }
  } closer{port};
  const int total = SafeWriteBlocks(plan);
  int done = 0;

  if (plan.backup) {
    state.phase = WritePhase::Backup;
    if (!ConnectPhase(port, settingsPath, plan, state)) return state.status;
    Image radio{};
    // Comparing the counts before and after isolates skips made by this read from any counted
    // earlier in state.
    const int skippedBefore = state.skippedBlocks;
    const BlocksResult read = ReadBlocks(port, radio, state, {done, total});
    port.Close();
    if (read != BlocksResult::Done) return state.status;
    // A skipped block would hold zeros, not what the radio held.
    if (state.skippedBlocks != skippedBefore) return Publish(state, TransferStatus::StatusReadFailed);
    if (!KeepRadioMemory(radio, plan, state)) return Publish(state, TransferStatus::StatusBackupFailed);
    // Stored only once the backup is kept, so the owner's preview always has a saved copy behind
    // it.
    state.SetRadioMemory(radio);
    done += kReadBlocks;
    if (gate) {
      state.phase = WritePhase::Approval;
      const bool go = gate(radio);
      // A cancel during the wait returns the status as it was left, not StatusNotApproved.
      if (state.cancel) return state.status;
      if (!go) return Publish(state, TransferStatus::StatusNotApproved);
    }
  }

  state.phase = WritePhase::Write;
  if (!ConnectPhase(port, settingsPath, plan, state)) return state.status;
  // On failure the status published by WriteBlocks is returned, and Closer closes the port.
  if (WriteBlocks(port, image, state, {done, total}) != BlocksResult::Done) return state.status;
  port.Close();
  done += kWriteBlocks;

  if (plan.verify) {
    state.phase = WritePhase::Verify;
    if (!ConnectPhase(port, settingsPath, plan, state)) return state.status;
    // Every byte unlike what was sent: a block the radio would not send
    // back (skipped) counts as differing.
    Image back;
    // Prefilling with the complement makes every byte of a skipped block differ: a sent 0x00 stays
    // 0xFF unless the radio sends it back.
    for (std::size_t i = 0; i < back.size(); ++i) back[i] = static_cast<std::uint8_t>(~image[i]);
    if (ReadBlocks(port, back, state, {done, total}) != BlocksResult::Done) return state.status;
    port.Close();
    const int differing = FirstDifferingBlock(image, back);
    if (differing >= 0) {
      // Recorded for SafeWriteResult, which turns it into the message detail.
      state.differingBlock = differing;
      return Publish(state, TransferStatus::StatusVerifyFailed);
    }
  }
  return Publish(state, TransferStatus::StatusWriteDone);
}

WriteGate OwnerApproval(TransferState& state) {
  return [&state](const Image&) {
    while (!state.approved && !state.cancel) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // When both flags are set, cancel wins and the gate answers false.
    return state.approved && !state.cancel;
  };
}

Status SafeWriteResult(const TransferState& state, const std::string& settingsPath) {
  switch (state.status.load()) {
    case TransferStatus::StatusReadFailed:
      // The same status covers a failed backup read and a failed read-back; the phase still
      // recorded in state tells which.
      return Status::Fail(std::string(state.phase == WritePhase::Backup ? key::kErrorBackupRead
                                                                        : key::kPromptReadFail));
    case TransferStatus::StatusBackupFailed:
      return Status::Fail(std::string(key::kErrorFileSave), state.BackupFile());
    case TransferStatus::StatusVerifyFailed: {
      const int block = state.differingBlock;
      char detail[32];
      // The detail is the block number and its start address, block * kBlockSize, in at least
      // three hex digits.
      std::snprintf(detail, sizeof detail, "%d (0x%03X)", block, block * kBlockSize);
      return Status::Fail(std::string(key::kErrorVerify), detail);
    }
    case TransferStatus::StatusNotApproved: return Status::Fail("");
    // Port, type and write failures, and the status left by a cancelled run, are turned into
    // messages by TransferResult.
    default: return TransferResult(state, settingsPath);
  }
}

std::string_view PhaseTextKey(WritePhase phase) {
  switch (phase) {
    case WritePhase::Backup: return key::kPromptBackup;
    case WritePhase::Write: return key::kPromptWrite;
    case WritePhase::Verify: return key::kPromptVerify;
    // None and Approval have no progress text.
    default: return {};
  }
}

}  // namespace tq940
