/*
 * Runs one detached thread per port; each thread optionally probes its port and then runs
 * RunSafeWrite on its own SerialPort and TransferState. The owner watches each radio through the
 * FleetRadio objects in radios_. Ending counts the running threads under a mutex, and the last
 * thread to finish wakes Wait. Each thread captures shared pointers to its radio, the image and
 * Ending, so it does not depend on the FleetWrite object staying alive.
 */
#include "link/fleet.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "link/connect.h"
#include "link/port_map.h"

namespace tq940 {

struct FleetWrite::Ending {
  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  std::size_t running = 0;
};

namespace {

long long SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<FleetWrite> FleetWrite::Start(const std::string& settingsPath, const std::vector<int>& ports,
                                              const Image& image, const SafeWritePlan& plan, Gate gate,
                                              bool probe) {
  std::shared_ptr<FleetWrite> fleet(new FleetWrite);
  fleet->ending_ = std::make_shared<Ending>();
  // The count is set before any thread starts, so Running and Wait never see zero while threads
  // are still to start.
  fleet->ending_->running = ports.size();
  // The image is copied once and shared read-only by every thread.
  const auto shared = std::make_shared<const Image>(image);
  for (int number : ports) {
    auto radio = std::make_shared<FleetRadio>();
    radio->port = number;
    radio->device = PortDevice(number, settingsPath);
    radio->state = std::make_shared<TransferState>();
    radio->serial = std::make_shared<SerialPort>(settingsPath);
    fleet->radios_.push_back(radio);

    SafeWritePlan own = plan;
    own.port = number;
    // Each radio gets its own copy of the plan holding its port, with backupFile emptied.
    own.backupFile.clear();
    WriteGate ownGate;
    // The gate is wrapped to pass this radio's port. An empty gate leaves ownGate empty.
    if (gate) ownGate = [gate, number](const Image& memory) { return gate(number, memory); };
    std::thread([radio, settingsPath, shared, own = std::move(own), ownGate = std::move(ownGate), probe,
                 ending = fleet->ending_] {
      const long long start = SteadyMs();
      if (probe && !RadioAnswers(*radio->serial, radio->port, *radio->state)) {
        radio->skipped_ = true;
      } else {
        RunSafeWrite(*radio->serial, settingsPath, *shared, own, ownGate, *radio->state);
      }
      // The time and `ended_` are set before the count drops, so once Wait returns true every
      // radio's Ended and Seconds are final.
      radio->serial->Close();
      radio->milliseconds_ = SteadyMs() - start;
      radio->ended_ = true;
      std::lock_guard<std::mutex> lock(ending->mutex);
      // The decrement happens under the mutex that Wait's predicate reads, so a notification
      // cannot be missed.
      if (--ending->running == 0) ending->cv.notify_all();
    }).detach();
  }
  return fleet;
}

bool FleetWrite::Running() const {
  std::lock_guard<std::mutex> lock(ending_->mutex);
  return ending_->running > 0;
}

bool FleetWrite::Wait(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(ending_->mutex);
  return ending_->cv.wait_for(lock, limit, [this] { return ending_->running == 0; });
}

void FleetWrite::CancelAll() {
  for (const auto& radio : radios_) {
    radio->state->cancel = true;
    radio->serial->Close();  // wakes a thread out of any wait on the line
  }
}

}  // namespace tq940
