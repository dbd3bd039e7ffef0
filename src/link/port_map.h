// Which device a COM port number stands for.
//
//   [ports] "COM%d" in setting.ini, when present, names the device of port n.
//   Otherwise:  COM1..COM16   /dev/ttyUSB0..15   (USB-serial cables)
//               COM17..COM32  /dev/ttyACM0..15   (USB modem-class cables)
//               COM33..COM64  /dev/ttyS0..31     (built-in serial ports)
//   Port numbers outside 1..64 have no device unless [ports] names one.
#pragma once

#include <string>

namespace tq940 {

// The highest port number the automatic search tries.
inline constexpr int kMaxPortNumber = 255;

// "COM1": the name of port number `port`, as [ports] keys and the user say it.
std::string PortName(int port);

// The device of `port` by the fixed rule above; empty when it has none.
std::string DefaultPortDevice(int port);

// The device of `port`: the [ports] "COM%d" entry of the settings file at
// `settingsPath` when it is present and not empty, else DefaultPortDevice.
// An empty settingsPath skips the lookup. Empty when the port has no device.
std::string PortDevice(int port, const std::string& settingsPath);

// "COM1 (/dev/ttyUSB0)": the port with its device, "-" when it has none.
std::string PortLabel(int port, const std::string& settingsPath);

}  // namespace tq940
