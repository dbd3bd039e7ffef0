/*
 * Runs transfer jobs on detached threads whose lifetime rests on shared ownership rather than
 * joins. Launch moves the port, buffer and state into the thread and signals completion through a
 * shared Ending block that outlives both sides. RadioLink keeps the last worker and routes each
 * exchange through BeginExchange. BeginExchange waits for that worker to end before setting a new
 * trace on the port and starting anything else. Shutdown cancels the worker, closes the port to
 * wake it, and waits.
 */
#include "link/transfer_worker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "lang/app_settings.h"
#include "link/line_trace.h"
#include "link/safe_write.h"
#include "link/transfer.h"

namespace tq940 {

// A completion flag guarded by its mutex. Both the thread and the TransferWorker hold it by
// shared_ptr, so either may outlive the other.
struct TransferWorker::Ending {
  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  bool ended = false;
};

std::shared_ptr<TransferWorker> TransferWorker::Launch(std::shared_ptr<SerialPort> port, std::shared_ptr<Image> buffer,
                                                       std::shared_ptr<TransferState> state, Job job) {
  // The constructor is private, so make_shared cannot reach it and plain new is used.
  std::shared_ptr<TransferWorker> worker(new TransferWorker);
  worker->state_ = state;
  worker->buffer_ = buffer;
  worker->ending_ = std::make_shared<Ending>();
  // Everything is moved in by value, so the thread needs no join: it holds its own references for
  // as long as it runs.
  std::thread([port = std::move(port), buffer = std::move(buffer), state = std::move(state), job = std::move(job),
               ending = worker->ending_]() mutable {
    job(*port, *buffer, *state);
    // Let go of everything before telling that we ended.
    job = nullptr;
    port.reset();
    buffer.reset();
    state.reset();
    // Setting the flag under the mutex keeps a Wait that has just checked it, and is about to
    // sleep, from missing this notification.
    std::lock_guard<std::mutex> lock(ending->mutex);
    ending->ended = true;
    ending->cv.notify_all();
  }).detach();
  return worker;
}

std::shared_ptr<TransferWorker> TransferWorker::Start(std::shared_ptr<SerialPort> port,
                                                      std::string settingsPath, Direction direction,
                                                      std::shared_ptr<Image> buffer,
                                                      std::shared_ptr<TransferState> state) {
  return Launch(std::move(port), std::move(buffer), std::move(state),
                [settingsPath = std::move(settingsPath), direction](SerialPort& p, Image& b, TransferState& s) {
                  // The returned status is dropped; the owner reads it from the state.
                  RunTransfer(p, settingsPath, direction, b, s);
                });
}

std::shared_ptr<TransferWorker> TransferWorker::StartSafeWrite(std::shared_ptr<SerialPort> port,
                                                               std::string settingsPath,
                                                               std::shared_ptr<Image> buffer, SafeWritePlan plan,
                                                               bool approval, std::shared_ptr<TransferState> state) {
  return Launch(std::move(port), std::move(buffer), std::move(state),
                [settingsPath = std::move(settingsPath), plan = std::move(plan), approval](
                    SerialPort& p, Image& b, TransferState& s) {
                  // With approval, the gate is OwnerApproval over this same state, so the worker's
                  // Approve and Cancel reach it. Otherwise a default WriteGate is used.
                  RunSafeWrite(p, settingsPath, b, plan, approval ? OwnerApproval(s) : WriteGate(), s);
                });
}

bool TransferWorker::Running() const {
  std::lock_guard<std::mutex> lock(ending_->mutex);
  return !ending_->ended;
}

bool TransferWorker::Wait(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(ending_->mutex);
  // The predicate form rechecks ended on every wake-up and returns its value at timeout, so a
  // spurious wake-up never yields true.
  return ending_->cv.wait_for(lock, limit, [this] { return ending_->ended; });
}

// port_ is declared before settingsPath_, so it is built from the parameter before the parameter
// is moved away. Reordering the members would hand SerialPort an emptied string.
RadioLink::RadioLink(std::string settingsPath)
    : port_(std::make_shared<SerialPort>(settingsPath)), settingsPath_(std::move(settingsPath)) {}

RadioLink::~RadioLink() { Shutdown(); }

bool RadioLink::WaitUntilIdle(std::chrono::milliseconds limit) {
  // On timeout last_ is kept, so the next call waits on the same worker again.
  if (last_ && !last_->Wait(limit)) return false;
  last_.reset();
  return true;
}

bool RadioLink::BeginExchange(const std::string& title, std::chrono::milliseconds limit) {
  if (!WaitUntilIdle(limit)) return false;
  // No other thread uses the port now.
  port_->SetTrace(tracePath_.empty() ? LineTrace() : TraceToNewFile(tracePath_, title));
  return true;
}

namespace {

// What a transfer that could not start tells: the port is busy (with the
// worker of a cancelled transfer).
std::shared_ptr<TransferWorker> NotStarted(TransferState& state, const std::string& settingsPath) {
  // Reset comes first so the refusal fields set after it survive. TransferResult then maps
  // StatusPortError through ConnectStatus with this refusal.
  state.Reset();
  state.refusal = OpenError::Busy;
  state.refusedPort = SetupCom(settingsPath);
  state.status = TransferStatus::StatusPortError;
  return nullptr;
}

}  // namespace

std::shared_ptr<TransferWorker> RadioLink::StartTransfer(Direction direction,
                                                         std::shared_ptr<Image> buffer,
                                                         std::shared_ptr<TransferState> state,
                                                         std::chrono::milliseconds limit) {
  // Returning null leaves last_ on the old worker, so a later start waits for it again.
  if (!BeginExchange(direction == Direction::Read ? "read from the radio" : "write to the radio", limit))
    return NotStarted(*state, settingsPath_);
  // Reset runs only after the earlier worker has ended, so that worker cannot write into a shared
  // state while it is cleared.
  state->Reset();
  last_ = TransferWorker::Start(port_, settingsPath_, direction, std::move(buffer), std::move(state));
  return last_;
}

std::shared_ptr<TransferWorker> RadioLink::StartSafeWrite(std::shared_ptr<Image> buffer, SafeWritePlan plan,
                                                          bool approval, std::shared_ptr<TransferState> state,
                                                          std::chrono::milliseconds limit) {
  if (!BeginExchange("write to the radio (backup, write, read-back)", limit)) return NotStarted(*state, settingsPath_);
  state->Reset();
  last_ = TransferWorker::StartSafeWrite(port_, settingsPath_, std::move(buffer), std::move(plan), approval,
                                         std::move(state));
  return last_;
}

bool RadioLink::Shutdown(std::chrono::milliseconds limit) {
  // Cancel is sent only to a worker that has not yet ended.
  if (last_ && last_->Running()) last_->Cancel();
  port_->Close();  // wakes the worker out of any wait on the line
  // False leaves last_ set, and the second Close below still runs.
  const bool ended = WaitUntilIdle(limit);
  port_->Close();  // in case the worker opened a port before it saw the cancel
  return ended;
}

}  // namespace tq940
