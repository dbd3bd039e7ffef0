// Running a transfer on a thread of its own, for the GUI.
//
// The worker shares ownership of the port, the buffer and the state, so a
// worker still running after Cancel, or after its dialog has gone, writes
// only into live memory. RadioLink, owned by the application beside the
// one port, remembers the last worker: a new transfer or the test mode
// waits for a cancelled worker to end before it touches the port.
//
//   dialog OK:     buffer = copy of the image; state = make_shared
//                  worker = link.StartTransfer(dir, buffer, state)
//   every 20 ms:   read state->status, progress, foundPort
//   Cancel:        worker->Cancel(); link.port().Close()
//   quit:          link.Shutdown()
//
// A safe write (safe_write.h) runs the same way, with more to poll:
//   dialog OK:     worker = link.StartSafeWrite(buffer, plan, preview, state)
//   every 20 ms:   state->phase, overall (one bar over all phases), status
//   phase Approval (preview on): show state->RadioMemory() against the
//                  document; Write: worker->Approve(); Cancel: as above
//   StatusWriteDone: state->BackupFile() names the backup kept
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "codeplug/field_map.h"
#include "link/safe_write.h"
#include "link/serial_port.h"
#include "link/transfer_state.h"

namespace tq940 {

// How long a new transfer, the test mode or quitting waits for an earlier
// worker. A cancelled worker ends within about 100 ms once its port is closed.
inline constexpr std::chrono::milliseconds kWorkerWait{3000};

class TransferWorker {
 public:
  // Starts RunTransfer on a new detached thread. The thread keeps port,
  // buffer and state alive until it ends.
  static std::shared_ptr<TransferWorker> Start(std::shared_ptr<SerialPort> port,
                                               std::string settingsPath, Direction direction,
                                               std::shared_ptr<Image> buffer,
                                               std::shared_ptr<TransferState> state);

  // Starts RunSafeWrite of `buffer` on a new detached thread. With
  // `approval` the write waits after the backup until Approve or Cancel.
  static std::shared_ptr<TransferWorker> StartSafeWrite(std::shared_ptr<SerialPort> port, std::string settingsPath,
                                                        std::shared_ptr<Image> buffer, SafeWritePlan plan,
                                                        bool approval, std::shared_ptr<TransferState> state);

  // Asks the worker to stop at its next check; it leaves the status as it was.
  void Cancel() { state_->cancel = true; }
  // Lets a safe write waiting in phase Approval go on with the write.
  void Approve() { state_->approved = true; }
  // True until the worker's thread has finished its last action.
  bool Running() const;
  // Waits up to `limit` for the worker to end; true when it has.
  bool Wait(std::chrono::milliseconds limit) const;

  const std::shared_ptr<TransferState>& state() const { return state_; }
  // The worker's buffer: read it only after StatusReadDone or once ended.
  const std::shared_ptr<Image>& buffer() const { return buffer_; }

  struct Ending;  // shared with the thread

 private:
  using Job = std::function<void(SerialPort&, Image&, TransferState&)>;
  static std::shared_ptr<TransferWorker> Launch(std::shared_ptr<SerialPort> port, std::shared_ptr<Image> buffer,
                                                std::shared_ptr<TransferState> state, Job job);
  TransferWorker() = default;
  std::shared_ptr<TransferState> state_;
  std::shared_ptr<Image> buffer_;
  std::shared_ptr<Ending> ending_;
};

class RadioLink {
 public:
  // settingsPath: setting.ini, for the port map and the [setup] keys.
  explicit RadioLink(std::string settingsPath);
  ~RadioLink();  // Shutdown()
  RadioLink(const RadioLink&) = delete;
  RadioLink& operator=(const RadioLink&) = delete;

  // The application's one serial port.
  SerialPort& port() { return *port_; }
  const std::shared_ptr<SerialPort>& sharedPort() const { return port_; }
  const std::string& settingsPath() const { return settingsPath_; }

  // Waits up to `limit` for the worker of an earlier transfer to end.
  // True when no worker runs any more; call before the test mode.
  bool WaitUntilIdle(std::chrono::milliseconds limit = kWorkerWait);

  // Keeps the byte trace of each exchange with the radio in the file at
  // `path` (LastTransferTracePath() in the application), each exchange
  // replacing the file of the one before; empty (the default) keeps none.
  void KeepTraceIn(std::string path) { tracePath_ = std::move(path); }
  // WaitUntilIdle, then a new trace file for the exchange `title` ("read
  // from the radio"). False, with nothing begun, while an earlier worker
  // still holds the port. StartTransfer and StartSafeWrite call it; the
  // test mode calls it before each of its connections.
  bool BeginExchange(const std::string& title, std::chrono::milliseconds limit = kWorkerWait);

  // Resets `state` and starts a transfer worker once the earlier worker has
  // ended. Null (nothing started) when that worker still runs after `limit`;
  // `state` then tells StatusPortError with the configured port busy.
  std::shared_ptr<TransferWorker> StartTransfer(Direction direction, std::shared_ptr<Image> buffer,
                                                std::shared_ptr<TransferState> state,
                                                std::chrono::milliseconds limit = kWorkerWait);

  // As StartTransfer, for a safe write of `buffer` (the refreshed copy of
  // the document's image) by `plan`; `approval` stops after the backup until
  // the worker's Approve or Cancel.
  std::shared_ptr<TransferWorker> StartSafeWrite(std::shared_ptr<Image> buffer, SafeWritePlan plan, bool approval,
                                                 std::shared_ptr<TransferState> state,
                                                 std::chrono::milliseconds limit = kWorkerWait);

  // For quitting: cancels a running worker, closes the port and waits up to
  // `limit` for the worker. True when it has ended.
  bool Shutdown(std::chrono::milliseconds limit = kWorkerWait);

 private:
  std::shared_ptr<SerialPort> port_;
  std::string settingsPath_;
  std::string tracePath_;
  std::shared_ptr<TransferWorker> last_;
};

}  // namespace tq940
