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

// What to tell the user about a transfer that ended with state.status:
// ok for StatusReadDone and StatusWriteDone (a read that skipped blocks is
// still ok: see SkipWarning), otherwise the message key
// ("IDS_ERROR_PORTCONN", "IDS_ERROR_TYPE", "IDS_PROMPT_READFAIL",
// "IDS_PROMPT_WRITEFAIL"). Also a failure, with an empty key, while the
// transfer has not ended (idle, searching, reading, writing: cancelled).
Status TransferResult(const TransferState& state, const std::string& settingsPath);

// The warning after a read that skipped blocks: "IDS_WARN_SKIPBLOCK" with
// the count as detail; ok when none was skipped.
Status SkipWarning(const TransferState& state);

}  // namespace tq940
