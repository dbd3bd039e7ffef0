// Reading and writing the codeplug image, block by block, on the calling
// thread. Knows nothing of threads or windows: the GUI runs it on a worker
// (transfer_worker.h), the CLI and the tests call it directly.
//
//   read   256 blocks, 0x0000..0x0FFF:  ReadRequest -> DataFrame, then 0x06
//   write  254 blocks, 0x0000..0x0FDF:  DataFrame -> 0x06
//          (0x0FE0..0x0FFF, the calibration, is only written by the test mode)
#pragma once

#include <string>

#include "codeplug/field_map.h"
#include "lang/status.h"
#include "link/serial_port.h"
#include "link/transfer_state.h"

namespace tq940 {

inline constexpr int kReadBlocks = kImageSize / kBlockSize;       // 256
inline constexpr int kWriteBlocks = layout::kWriteEnd / kBlockSize;  // 254

// Connects (ConnectToRadio) and reads the whole image into `buffer` or
// writes 0x0000..0x0FDF of it, publishing status and progress in `state`.
// A read stores each good block as it comes; a skipped block keeps the
// bytes `buffer` held. Returns the last status published. On cancel the
// status is left as it was and the port is closed. The port stays open
// otherwise; the caller closes it. Blocks until done.
TransferStatus RunTransfer(SerialPort& port, const std::string& settingsPath, Direction direction,
                           Image& buffer, TransferState& state);

// Where the blocks of one loop lie in a figure over several loops (a safe
// write): `done` blocks came before, of `total`. state.overall is then the
// percent of `total` after each block.
struct ProgressSpan {
  int done = 0;
  int total = 0;
};

enum class BlocksResult { Done, Failed, Cancelled };

// The block loops of RunTransfer, on a port connected to the radio. They
// publish StatusReading / StatusWriting with progress after each block and
// StatusReadFailed / StatusWriteFailed on failure, never the Done statuses.
// Cancelled: the status was left as it was and the port closed. The write
// includes the final 1000 ms pause.
BlocksResult ReadBlocks(SerialPort& port, Image& buffer, TransferState& state, ProgressSpan span);
BlocksResult WriteBlocks(SerialPort& port, const Image& buffer, TransferState& state, ProgressSpan span);

// What to tell the user about a transfer that ended with state.status:
// ok for StatusReadDone and StatusWriteDone (a read that skipped blocks is
// still ok: see SkipWarning), otherwise the message key
// (StatusPortError and StatusTypeError as ConnectStatus says:
// "IDS_ERROR_PORTCONN", "IDS_ERROR_PORTPERM", "IDS_ERROR_PORTBUSY",
// "IDS_ERROR_TYPE"; "IDS_PROMPT_READFAIL", "IDS_PROMPT_WRITEFAIL"). Also a failure, with an empty key, while the
// transfer has not ended (idle, searching, reading, writing: cancelled).
Status TransferResult(const TransferState& state, const std::string& settingsPath);

// The warning after a read that skipped blocks: "IDS_WARN_SKIPBLOCK" with
// the count as detail; ok when none was skipped.
Status SkipWarning(const TransferState& state);

}  // namespace tq940
