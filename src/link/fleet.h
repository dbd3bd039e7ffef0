// One image written to several radios at once: one thread and one port
// each, every radio through RunSafeWrite on its own port number only (no
// search, so no thread strays onto another's port). One failing radio never
// stops the others.
//
//   fleet = FleetWrite::Start(settingsPath, {1, 3, 4}, image, plan, gate, false)
//   every 20 ms:  for each r in fleet->radios(): r->state->status, phase, overall
//   Cancel:       fleet->CancelAll()
//   at the end:   fleet->Wait(...); r->Skipped(), r->Seconds(), SafeWriteResult(*r->state, ...)
//
// With `probe` (every radio on every port, ProbePorts) each thread first
// opens its port and sends the wake-up; a port where no radio answers (or
// that cannot be opened, unless permission was refused) is skipped, not
// failed, and nothing more is done there.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/safe_write.h"

namespace tq940 {

// One port of a fleet write. The owner reads `state` while it runs and the
// rest once Ended().
struct FleetRadio {
  int port = 0;
  std::string device;                     // the port's device, as mapped
  std::shared_ptr<TransferState> state;   // what RunSafeWrite publishes
  std::shared_ptr<SerialPort> serial;     // closed by CancelAll

  bool Ended() const { return ended_; }
  // Probing found no radio: nothing was written, not a failure.
  bool Skipped() const { return skipped_; }
  // From the start of its thread to its end.
  double Seconds() const { return milliseconds_ / 1000.0; }

  std::atomic<bool> ended_{false};
  std::atomic<bool> skipped_{false};
  std::atomic<long long> milliseconds_{0};
};

class FleetWrite {
 public:
  // Asked on a radio's thread after its backup, as WriteGate.
  using Gate = std::function<bool(int port, const Image& radio)>;

  // Starts one detached thread per port in `ports`. plan.port and
  // plan.backupFile are not used: each radio's backup is a new file in
  // plan.backupFolder named after its port. The threads keep what they use
  // alive, so the owner may drop the fleet while they run.
  static std::shared_ptr<FleetWrite> Start(const std::string& settingsPath, const std::vector<int>& ports,
                                           const Image& image, const SafeWritePlan& plan, Gate gate,
                                           bool probe);

  const std::vector<std::shared_ptr<FleetRadio>>& radios() const { return radios_; }
  // True until every thread has ended.
  bool Running() const;
  // Waits up to `limit` for every thread; true when all have ended.
  bool Wait(std::chrono::milliseconds limit) const;
  // Cancels every radio (each stops after its current block, leaving its
  // status as it was) and closes every port.
  void CancelAll();

  struct Ending;  // shared with the threads

 private:
  FleetWrite() = default;
  std::vector<std::shared_ptr<FleetRadio>> radios_;
  std::shared_ptr<Ending> ending_;
};

}  // namespace tq940
