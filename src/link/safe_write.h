// A write that keeps what it replaces and checks what it left:
//
//   backup    connect, read 0x0000..0x0FFF, keep it as a .pgm   phase Backup
//   gate      the owner sees the radio's former memory: go on?  phase Approval
//   write     connect, write 0x0000..0x0FDF                     phase Write
//   verify    connect, read back, compare 0x0000..0x0FDF        phase Verify
//
// Each phase opens the port, wakes the radio up and takes its identification
// afresh, and closes the port when done: the protocol has no closing
// command, and a radio that has just stored a write (the 1000 ms pause)
// is only known to answer a new wake-up. The gate may wait as long as it
// likes with the port closed.
//
// Like RunTransfer, the routine runs on the caller's thread and knows
// nothing of threads or windows: tq940-cli calls it directly, the window
// through TransferWorker::StartSafeWrite, a write to several radios through
// FleetWrite. The statuses stay those of a write (StatusReading during the
// reads, never StatusReadDone), so a plain write's dialog is not misled.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "codeplug/field_map.h"
#include "lang/status.h"
#include "link/serial_port.h"
#include "link/transfer_state.h"

namespace tq940 {

struct SafeWritePlan {
  bool backup = true;        // read the radio first and keep what it held
  bool verify = false;       // read the radio back after the write and compare
  std::string backupFile;    // the backup's path (replaced); empty: a new file in backupFolder
  std::string backupFolder;  // where new backups go and are pruned (BackupFolder())
  int port = 0;              // 0: [setup] "com" with the search; n: port n only
};

// Asked after the backup has been kept, on the transfer's thread, with the
// radio's former memory; false stops before a single block is written
// (StatusNotApproved). Not asked without a backup.
using WriteGate = std::function<bool(const Image& radio)>;

// Runs the plan for `image` (0x0000..0x0FDF are written; the caller has
// refreshed the derived fields), publishing status, phase, progress (of the
// phase) and overall (over every block of every phase) in `state`. Returns
// the last status published:
//   StatusWriteDone                    written (and read back equal)
//   StatusPortError, StatusTypeError   a phase could not connect
//   StatusReadFailed                   the backup read failed or skipped a block
//                                      (nothing written, no file), or the
//                                      read-back failed
//   StatusBackupFailed                 the backup file could not be written
//                                      (nothing written; state.BackupFile()
//                                      names the file or folder)
//   StatusNotApproved                  the gate said no (nothing written)
//   StatusWriteFailed                  a block was not acknowledged
//   StatusVerifyFailed                 the read-back differs (state.differingBlock)
// On cancel the status is left as it was. The port is closed on return.
TransferStatus RunSafeWrite(SerialPort& port, const std::string& settingsPath, const Image& image,
                            const SafeWritePlan& plan, const WriteGate& gate, TransferState& state);

// A gate that leaves the answer to the owner: it waits until the owner sets
// state.approved (go on) or state.cancel (stop). The owner sees phase
// Approval and takes state.RadioMemory() for its preview. `state` must
// outlive the gate.
WriteGate OwnerApproval(TransferState& state);

// What to tell the user about a safe write that ended with state.status:
// ok for StatusWriteDone; else the message key with its detail:
// "IDS_ERROR_PORTCONN" / "IDS_ERROR_TYPE" (as TransferResult),
// "IDS_ERROR_BACKUPREAD" (the backup read), "IDS_PROMPT_READFAIL" (the
// read-back), "IDS_PROMPT_WRITEFAIL", "IDS_ERROR_FILESAVE" + the path,
// "IDS_ERROR_VERIFY" + "13 (0x0D0)". A failure with an empty key for
// StatusNotApproved and for a write that has not ended (cancelled).
Status SafeWriteResult(const TransferState& state, const std::string& settingsPath);

// The [String] key of the text that tells what the phase is doing
// ("IDS_PROMPT_BACKUP", "IDS_PROMPT_WRITE", "IDS_PROMPT_VERIFY"; the
// progress follows it as " 45%"); empty for None and Approval.
std::string_view PhaseTextKey(WritePhase phase);

// The block count of every phase of `plan`: the denominator of overall.
int SafeWriteBlocks(const SafeWritePlan& plan);

}  // namespace tq940
