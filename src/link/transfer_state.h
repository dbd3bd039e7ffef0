// What a running transfer publishes and what its owner may ask of it.
// Every field is atomic: the worker writes status, progress, foundPort,
// skippedBlocks and the permission fields; the owner writes only cancel.
// The owner keeps the state in a shared_ptr shared with the worker, so a
// worker that outlives a cancelled dialog writes into live memory.
#pragma once

#include <atomic>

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
  // A port that exists refused access for lack of permission while
  // connecting (last such port in permissionPort).
  std::atomic<bool> permissionDenied{false};
  std::atomic<int> permissionPort{0};

  // Ready for a new start: idle, not cancelled, no found port, no counts.
  // Progress keeps its value until the worker sets it.
  void Reset() {
    status = TransferStatus::StatusIdle;
    cancel = false;
    foundPort = -1;
    skippedBlocks = 0;
    permissionDenied = false;
    permissionPort = 0;
  }
};

}  // namespace tq940
