// Waking the radio up, finding its port and taking its identification:
// the first step of every transfer and of the test mode.
#pragma once

#include <string>

#include "lang/status.h"
#include "link/serial_port.h"
#include "link/transfer_state.h"

namespace tq940 {

enum class ConnectResult {
  Connected,     // woken and identified; the port is open
  NoConnection,  // no port answered, or the identification stayed silent
  IncompleteId,  // 1 to 7 identification bytes
  Cancelled,     // state.cancel was set; the port is closed, nothing stored
};

inline constexpr int kLineBaud = 9600;

// Opens the configured port ([setup] "com") unless `port` is already open,
// waits 100 ms, and sends "PROGRAM" up to 10 times until the radio answers
// 0x06. With [setup] "searchcom" not starting with '0', ports 1..255 are
// tried next in turn, save those a walk leaves alone (the system console, a
// ttyS port without a UART: ProbeExclusionOf under port.SystemRoot()); each
// one opened publishes StatusSearching, progress and foundPort = its number. A port found by the search is stored as
// [setup] "com" after a complete 8-byte identification. Honours
// state.cancel between wake-up attempts and between ports.
// On success state.connectedPort is the port number the radio answered on.
ConnectResult ConnectToRadio(SerialPort& port, const std::string& settingsPath, TransferState& state);

// As ConnectToRadio on port `number` only (opened unless `port` is open):
// no search, nothing stored. For a write to several radios, where each
// thread keeps to its own port.
ConnectResult ConnectToPort(SerialPort& port, int number, TransferState& state);

// Whether a radio is on port `number`: opens it, waits 100 ms, sends up to
// ten wake-ups and closes it again; true when one was answered 0x06. Also
// true when the port exists but refused this user (a connection then
// reports the refusal). Nothing else is sent; honours state.cancel.
bool RadioAnswers(SerialPort& port, int number, TransferState& state);

// Sends the acknowledgement 0x06 (after stale input is dropped) and waits up
// to 50 ms for the radio's one-byte answer, which is discarded.
void Acknowledge(SerialPort& port);

// Sleeps `ms` in short steps; false as soon as state.cancel is seen.
bool PauseUnlessCancelled(const TransferState& state, int ms);

// The status to report for a failed connection; ok for Connected. Three
// failures stay apart, each with its own message and advice:
//   "IDS_ERROR_PORTPERM"  a port exists but this user may not open it
//   "IDS_ERROR_PORTBUSY"  a port exists but another program holds it
//   "IDS_ERROR_PORTCONN"  no radio answered (or the identification stayed silent)
// The first two name the port that refused as detail, "COM1 (/dev/ttyUSB0)";
// the first port that refused decides. "IDS_ERROR_TYPE" for IncompleteId.
Status ConnectStatus(ConnectResult result, const TransferState& state,
                     const std::string& settingsPath);

// "IDS_ERROR_PORTPERM" or "IDS_ERROR_PORTBUSY" for `port` refused with
// `why` (OpenError::Permission or Busy), its label as detail.
Status RefusedPortStatus(OpenError why, int port, const std::string& settingsPath);

// True for the message keys of a failed connection above, where the cable
// doctor has something to say.
bool IsConnectionFailure(const Status& status);

}  // namespace tq940
