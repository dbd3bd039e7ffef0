#include "link/transfer_worker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "link/transfer.h"

namespace tq940 {

struct TransferWorker::Ending {
  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  bool ended = false;
};

std::shared_ptr<TransferWorker> TransferWorker::Start(std::shared_ptr<SerialPort> port,
                                                      std::string settingsPath, Direction direction,
                                                      std::shared_ptr<Image> buffer,
                                                      std::shared_ptr<TransferState> state) {
  std::shared_ptr<TransferWorker> worker(new TransferWorker);
  worker->state_ = state;
  worker->buffer_ = buffer;
  worker->ending_ = std::make_shared<Ending>();
  std::thread([port = std::move(port), settingsPath = std::move(settingsPath), direction,
               buffer = std::move(buffer), state = std::move(state), ending = worker->ending_]() mutable {
    RunTransfer(*port, settingsPath, direction, *buffer, *state);
    // Let go of everything before telling that we ended.
    port.reset();
    buffer.reset();
    state.reset();
    std::lock_guard<std::mutex> lock(ending->mutex);
    ending->ended = true;
    ending->cv.notify_all();
  }).detach();
  return worker;
}

bool TransferWorker::Running() const {
  std::lock_guard<std::mutex> lock(ending_->mutex);
  return !ending_->ended;
}

bool TransferWorker::Wait(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(ending_->mutex);
  return ending_->cv.wait_for(lock, limit, [this] { return ending_->ended; });
}

RadioLink::RadioLink(std::string settingsPath)
    : port_(std::make_shared<SerialPort>(settingsPath)), settingsPath_(std::move(settingsPath)) {}

RadioLink::~RadioLink() { Shutdown(); }

bool RadioLink::WaitUntilIdle(std::chrono::milliseconds limit) {
  if (last_ && !last_->Wait(limit)) return false;
  last_.reset();
  return true;
}

std::shared_ptr<TransferWorker> RadioLink::StartTransfer(Direction direction,
                                                         std::shared_ptr<Image> buffer,
                                                         std::shared_ptr<TransferState> state,
                                                         std::chrono::milliseconds limit) {
  if (!WaitUntilIdle(limit)) return nullptr;
  state->Reset();
  last_ = TransferWorker::Start(port_, settingsPath_, direction, std::move(buffer), std::move(state));
  return last_;
}

bool RadioLink::Shutdown(std::chrono::milliseconds limit) {
  if (last_ && last_->Running()) last_->Cancel();
  port_->Close();  // wakes the worker out of any wait on the line
  const bool ended = WaitUntilIdle(limit);
  port_->Close();  // in case the worker opened a port before it saw the cancel
  return ended;
}

}  // namespace tq940
