/*
 * Wakes the radio on a serial port, optionally searches other ports for it, then reads its
 * identification and acknowledges it. Connect does the work: ConnectToRadio feeds it the
 * configured port and search flag from the settings, and ConnectToPort feeds it one port with the
 * search off. Every step shares one TransferState: `cancel` is polled between steps, `refusedPort`
 * and `refusal` keep the first port that refused, and `foundPort`, `progress` and `status` publish
 * the search. ConnectStatus later turns the result and that kept refusal into a message key.
 */
#include "link/connect.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "lang/app_settings.h"
#include "link/frames.h"
#include "link/port_info.h"
#include "link/port_map.h"

namespace tq940 {
namespace {

constexpr int kWakeUpAttempts = 10;
constexpr int kWakeUpAnswerMs = 50;
constexpr int kSettleMs = 100;
constexpr int kIdentityMs = 500;
constexpr int kAckAnswerMs = 50;

bool OpenPort(SerialPort& port, int number, TransferState& state) {
  if (port.Open(number, kLineBaud)) return true;
  const OpenError why = port.LastOpenError();
  // Only the first Permission or Busy refusal is kept, so later ports of a search cannot overwrite
  // it. Other open errors are not recorded, so ConnectStatus falls back to "IDS_ERROR_PORTCONN".
  if ((why == OpenError::Permission || why == OpenError::Busy) && state.refusedPort == 0) {
    state.refusal = why;
    state.refusedPort = number;
  }
  return false;
}

// Whether the search may try port `number`: the system console would take
// the wake-up for a login, a ttyS port without a UART only hangs.
bool SearchMayOpen(const SerialPort& port, int number) {
  return ProbeExclusionOf(PortDevice(number, port.SettingsPath()), port.SystemRoot()) == ProbeExclusion::None;
}

// Up to ten wake-ups on the open port; true when one was answered 0x06.
bool WakeRadio(SerialPort& port, const TransferState& state) {
  for (int attempt = 0; attempt < kWakeUpAttempts; ++attempt) {
    if (state.cancel) return false;
    // Leftover input is dropped before each wake-up, so only a byte arriving after this wake-up is
    // compared with 0x06.
    port.DrainInput();
    port.Write(frame::kWakeUp, frame::kWakeUpSize, 1);
    // Each attempt waits up to 50 ms, so a silent port costs about ten times that, plus the write
    // time.
    if (port.ReadByte(kWakeUpAnswerMs) == frame::kAck) return true;
  }
  return false;
}

ConnectResult Cancelled(SerialPort& port) {
  port.Close();
  return ConnectResult::Cancelled;
}

}  // namespace

// Sleeps in slices of at most 10 ms, so a cancel is seen within about 10 ms. For example, ms = 100
// gives about ten slices and then true. Cancel is checked before the clock, so this returns false
// even for ms = 0 when it is already set.
bool PauseUnlessCancelled(const TransferState& state, int ms) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!state.cancel) {
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero()) return true;
    std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(10)));
  }
  return false;
}

namespace {

// Port `number` first (opened unless `port` is open); with `search`, then
// ports 1..255 in turn. `settingsPath` receives a port found by the search.
ConnectResult Connect(SerialPort& port, const std::string& settingsPath, TransferState& state, int number,
                      bool search) {
  // A failed open is not returned here: the port stays closed, the settle pause still runs, and
  // the loop either searches or returns NoConnection.
  if (!port.IsOpen()) OpenPort(port, number, state);
  if (!PauseUnlessCancelled(state, kSettleMs)) return Cancelled(port);

  // The configured port first; with the search on, then 1, 2, ... 255 (the
  // configured one again when its turn comes).
  int candidate = 1;
  // The first pass tries the port already open. Each later pass closes it and opens the next
  // permitted candidate. Example: configured port 3, no answer, search on: ports 1, 2, 3, 4 and so
  // on are tried, and 3 is tried again in its turn.
  for (;;) {
    if (port.IsOpen() && WakeRadio(port, state)) break;
    if (state.cancel) return Cancelled(port);
    if (!search) return ConnectResult::NoConnection;
    port.Close();
    // Ports excluded by SearchMayOpen are never opened, and OpenPort records any refusal. The scan
    // stops at the first port that opens.
    while (candidate <= kMaxPortNumber && !(SearchMayOpen(port, candidate) && OpenPort(port, candidate, state))) {
      if (state.cancel) return Cancelled(port);
      ++candidate;
    }
    if (candidate > kMaxPortNumber) return ConnectResult::NoConnection;
    if (!PauseUnlessCancelled(state, kSettleMs)) return Cancelled(port);
    // Set for every candidate opened, but stored in the settings only once that port has answered
    // with a full identification.
    state.foundPort = candidate;
    state.progress = candidate;
    state.status = TransferStatus::StatusSearching;
    number = candidate;
    ++candidate;
  }

  std::uint8_t identity[frame::kIdentitySize];
  port.DrainInput();
  port.WriteByte(frame::kIdentify, 1);
  const int got = port.Read(identity, frame::kIdentitySize, kIdentityMs);
  // 0 bytes gives NoConnection; 1 to 7 bytes gives IncompleteId.
  if (got == 0) return ConnectResult::NoConnection;
  if (got < frame::kIdentitySize) return ConnectResult::IncompleteId;
  Acknowledge(port);

  if (state.cancel) return Cancelled(port);
  const int found = state.foundPort;
  // found is above 0 only when a search set it. An answer from the configured port on the first
  // try stores nothing.
  if (found > 0) {
    StoreChoice(settingsPath, "setup", "com", std::to_string(found));
    state.foundPort = -1;
  }
  // This is the configured port, or else the last candidate the search opened.
  state.connectedPort = number;
  return ConnectResult::Connected;
}

}  // namespace

ConnectResult ConnectToRadio(SerialPort& port, const std::string& settingsPath, TransferState& state) {
  return Connect(port, settingsPath, state, SetupCom(settingsPath), SetupSearchCom(settingsPath));
}

ConnectResult ConnectToPort(SerialPort& port, int number, TransferState& state) {
  // With the search off, the loop never sets foundPort, so the empty settings path is never
  // written.
  return Connect(port, {}, state, number, false);
}

bool RadioAnswers(SerialPort& port, int number, TransferState& state) {
  // A permission refusal counts as an answer, so the caller goes on and the connection then
  // reports the refusal. A busy or absent port counts as no radio.
  if (!OpenPort(port, number, state)) return port.LastOpenError() == OpenError::Permission;
  const bool answered = PauseUnlessCancelled(state, kSettleMs) && WakeRadio(port, state);
  port.Close();
  return answered;
}

void Acknowledge(SerialPort& port) {
  port.DrainInput();
  port.WriteByte(frame::kAck, 1);
  port.ReadByte(kAckAnswerMs);  // the radio's answer, whatever it is
}

Status RefusedPortStatus(OpenError why, int port, const std::string& settingsPath) {
  return Status::Fail(why == OpenError::Permission ? "IDS_ERROR_PORTPERM" : "IDS_ERROR_PORTBUSY",
                      PortLabel(port, settingsPath));
}

Status ConnectStatus(ConnectResult result, const TransferState& state,
                     const std::string& settingsPath) {
  switch (result) {
    case ConnectResult::Connected: return Status::Ok();
    case ConnectResult::IncompleteId: return Status::Fail("IDS_ERROR_TYPE");
    default:
      // The first refused port decides the message. Example: port 2 busy, no answer anywhere else:
      // "IDS_ERROR_PORTBUSY" with port 2's label.
      if (state.refusedPort > 0) return RefusedPortStatus(state.refusal, state.refusedPort, settingsPath);
      return Status::Fail("IDS_ERROR_PORTCONN");
  }
}

bool IsConnectionFailure(const Status& status) {
  return !status.ok && (status.messageKey == "IDS_ERROR_PORTCONN" || status.messageKey == "IDS_ERROR_PORTPERM" ||
                        status.messageKey == "IDS_ERROR_PORTBUSY");
}

}  // namespace tq940
