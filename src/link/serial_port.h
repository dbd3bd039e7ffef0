// The byte transport to the radio: one COM port, raw 8N1 without flow
// control, DTR and RTS raised, short writes and reads with millisecond
// time-outs. It knows nothing of the protocol.
//
// Reads never spin: they wait in poll() for at most the remaining time.
// Close() may be called from another thread while Read, ReadByte or Write
// runs there: the waiting call is woken at once through an eventfd in its
// poll set and returns as on a closed port; the descriptor is closed only
// after every call that uses it has left, so no closed or reused descriptor
// is ever touched. A hung-up line (cable unplugged, simulator gone) counts
// as closed until the next Open.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "link/line_trace.h"

namespace tq940 {

// Why the last Open failed.
enum class OpenError {
  None,          // the last Open succeeded (or none was made)
  NoDevice,      // the port number names no device, or the device is absent
  Permission,    // the device exists but this user may not open it
  Busy,          // another program holds the port
  Other,         // any other failure of open()
};

class SerialPort {
 public:
  // settingsPath: the setting.ini whose [ports] entries map port numbers to
  // devices (see port_map.h); empty for the fixed rule only.
  explicit SerialPort(std::string settingsPath = {});
  ~SerialPort();  // closes the port
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens port number `port` at `baud` (its device below SystemRoot()) and
  // configures the line. Call only while closed. False when the device cannot be opened exclusively; then
  // LastOpenError and LastDevice tell why and which device.
  bool Open(int port, int baud);
  // As Open, for a device path.
  bool OpenDevice(const std::string& device, int baud);
  // Closes the port, waking any call in progress on another thread.
  // Harmless when closed.
  void Close();
  // True from a successful Open until Close, even when the line hung up.
  bool IsOpen() const;
  // True when the line hung up since the last Open.
  bool IsHungUp() const;
  // Changes only the baud rate of the open port; nothing when closed.
  void SetBaudRate(int baud);

  // Waits `delayMs`, then writes `count` bytes in one go, or with `perByte`
  // waits the delay before each byte and stops at the first byte not
  // written. Returns the number of bytes written (0 on a closed port).
  int Write(const std::uint8_t* bytes, int count, int delayMs, bool perByte = false);
  // Write of the single byte `value`.
  int WriteByte(std::uint8_t value, int delayMs);
  // Collects up to `count` bytes until all have arrived or `timeoutMs` has
  // run out; at least one attempt is made even with 0. Returns the number
  // received, 0..count; at once with what it has on a closed port.
  int Read(std::uint8_t* buffer, int count, int timeoutMs);
  // The first byte received within `timeoutMs` as 0..255, or -1. With 0
  // exactly one attempt is made.
  int ReadByte(int timeoutMs);
  // Drops stale input: ReadByte(0) until it returns -1 (bounded).
  void DrainInput();

  OpenError LastOpenError() const;
  std::string LastDevice() const;  // the device the last Open tried

  // Sees every byte written and read from now on; an empty trace stops it.
  // Set it while no other thread uses the port.
  void SetTrace(LineTrace trace);
  const std::string& SettingsPath() const { return settingsPath_; }

  // Where the system's files are: Open finds a port's device there, and a
  // walk over the ports asks /dev, /proc and /sys there what it may open
  // (port_info.h). "/" but in tests, which give a fake tree.
  void SetSystemRoot(std::string root) { systemRoot_ = std::move(root); }
  const std::string& SystemRoot() const { return systemRoot_; }

 private:
  class Use;  // keeps the descriptor alive for the length of one call

  enum class Wait { Ready, HungUp, Woken, TimedOut };
  // Waits until fd is ready for `events` or `ns` nanoseconds have passed.
  Wait WaitFor(int fd, int wakeFd, short events, long long ns);
  // Sleeps `ms`, cut short by Close. False when woken by Close.
  bool Pause(int wakeFd, int ms);
  int WriteAll(const Use& use, const std::uint8_t* bytes, int count);
  void MarkHungUp();

  std::string settingsPath_;
  std::string systemRoot_ = "/";
  LineTrace trace_;

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  int fd_ = -1;
  int wakeFd_ = -1;      // eventfd: readable once Close has begun
  int users_ = 0;        // calls running on fd_
  bool closing_ = false;
  bool hungUp_ = false;
  OpenError lastError_ = OpenError::None;
  std::string lastDevice_;
};

}  // namespace tq940
