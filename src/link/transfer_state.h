// What a running transfer publishes and what its owner may ask of it.
// Every field is atomic (the backup file name has a lock of its own): the
// worker writes status, progress, foundPort, skippedBlocks, the refusal
// fields and those of a safe write; the owner writes only cancel and approved.
// The owner keeps the state in a shared_ptr shared with the worker, so a
// worker that outlives a cancelled dialog writes into live memory.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "codeplug/field_map.h"
#include "link/serial_port.h"

namespace tq940 {

enum class TransferStatus {
  StatusIdle,         // set by the owner at start
  StatusSearching,    // the search opened another port; progress = its number
  StatusPortError,    // no radio answered, or no identification bytes
  StatusTypeError,    // identification shorter than 8 bytes
  StatusReading,      // a block was read; progress = percent
  StatusReadFailed,   // a block was not received after three attempts
  StatusReadDone,     // every block processed; the buffer may be taken
  StatusWriting,      // a block was written and acknowledged; progress = percent
  StatusWriteFailed,  // a block was not acknowledged
  StatusWriteDone,    // every block written and the final pause over
                      // (a safe write: and its read-back compared equal)
  // Only a safe write (safe_write.h) ends with these:
  StatusBackupFailed,  // the backup read completed, but its file could not be written
  StatusNotApproved,   // the approval gate said no: nothing was written
  StatusVerifyFailed,  // the read-back differs from what was written (differingBlock)
};

// The steps of a safe write, in order; None for a plain read or write.
enum class WritePhase {
  None,
  Backup,    // reading the radio's memory for a backup
  Approval,  // waiting at the gate with the radio's former memory
  Write,     // writing
  Verify,    // reading back and comparing
};

enum class Direction { Read, Write };

struct TransferState {
  std::atomic<TransferStatus> status{TransferStatus::StatusIdle};
  // Percent 0..100 while transferring; the port being tried while searching.
  std::atomic<int> progress{0};
  // Set by the owner; the worker stops at its next check (between wake-up
  // attempts, between ports, after each block) and leaves status as it was.
  std::atomic<bool> cancel{false};
  // -1, or the port the search opened last, until it has been stored.
  std::atomic<int> foundPort{-1};
  // Blocks of a read answered three times with a wrong first byte or
  // address: skipped, so they keep the buffer's bytes.
  std::atomic<int> skippedBlocks{0};
  // The first port that exists but could not be opened while connecting,
  // and why: OpenError::Permission (this user may not open it) or
  // OpenError::Busy (another program holds it); 0 and None when none.
  std::atomic<int> refusedPort{0};
  std::atomic<OpenError> refusal{OpenError::None};
  // The port number the last connection reached the radio on; 0 before.
  std::atomic<int> connectedPort{0};

  // A safe write: its phase, one percent figure over all its phases, the
  // owner's answer at the approval gate, and the first block (0..253) whose
  // read-back differed, -1 when none did.
  std::atomic<WritePhase> phase{WritePhase::None};
  std::atomic<int> overall{0};
  std::atomic<bool> approved{false};
  std::atomic<int> differingBlock{-1};

  // The backup file a safe write kept, set before its next phase begins;
  // with StatusBackupFailed the file or folder that could not be written.
  // Empty when none.
  std::string BackupFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return backupFile_;
  }
  // The backup file kept; empty while there is none.
  std::string KeptBackupFile() const {
    return status == TransferStatus::StatusBackupFailed ? std::string() : BackupFile();
  }
  void SetBackupFile(std::string path) {
    std::lock_guard<std::mutex> lock(mutex_);
    backupFile_ = std::move(path);
  }
  // What the radio held before a safe write, as its backup read found it:
  // set before the Approval phase is published, all zero until then.
  Image RadioMemory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return radioMemory_;
  }
  void SetRadioMemory(const Image& memory) {
    std::lock_guard<std::mutex> lock(mutex_);
    radioMemory_ = memory;
  }

  // Ready for a new start: idle, not cancelled, no found port, no counts,
  // no phase. Progress keeps its value until the worker sets it.
  void Reset() {
    status = TransferStatus::StatusIdle;
    cancel = false;
    foundPort = -1;
    skippedBlocks = 0;
    refusedPort = 0;
    refusal = OpenError::None;
    connectedPort = 0;
    phase = WritePhase::None;
    overall = 0;
    approved = false;
    differingBlock = -1;
    SetBackupFile({});
    SetRadioMemory({});
  }

 private:
  mutable std::mutex mutex_;
  std::string backupFile_;
  Image radioMemory_{};
};

}  // namespace tq940
