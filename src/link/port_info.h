// What the system tells about a serial device: the stable names udev gives
// it, and whether a walk over many ports may open it at all.
//
//   /dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 -> ../../ttyUSB0
//        the USB socket the cable is plugged into: tells identical cables apart
//   /dev/serial/by-id/usb-Prolific_..._Controller-if00-port0 -> ../../ttyUSB0
//        maker, model and serial number: identical cheap cables share it
//
// `root` puts the whole tree elsewhere ("/" normally, a fake tree in tests):
// root + "/dev", root + "/proc/consoles", root + "/sys/class/tty".
#pragma once

#include <string>
#include <vector>

namespace tq940 {

// The first line of a file (of /sys or /proc) without its line end; empty
// when there is none.
std::string FirstLine(const std::string& file);

// The place of the system path `path` in the tree at `root`.
std::string UnderRoot(const std::string& root, const std::string& path);

// The device the links of `device` lead to, as a path of the system
// ("/dev/ttyUSB0" for a by-id name); `device` itself when it is no link. A
// link whose target is not in the tree ends the walk there.
std::string ResolveDevice(const std::string& device, const std::string& root = "/");

// The names of the links in /dev/serial/by-path and /dev/serial/by-id that
// lead to `device` (itself perhaps a link), the first by name of each; empty
// when there is none.
struct PortAliases {
  std::string byPath;
  std::string byId;
};
PortAliases PortAliasesOf(const std::string& device, const std::string& root = "/");

// "/dev/ttyUSB0 (pci-0000:00:14.0-usb-0:2:1.0-port0, usb-Prolific_...-port0)":
// the device with its by-path and by-id names, those it has.
std::string PortDescription(const std::string& device, const std::string& root = "/");

// Why a walk over ports (a write to every radio, a cable check) leaves a
// device alone. The system console (/proc/consoles, or
// /sys/class/tty/console/active) would take our bytes as a login; a ttyS
// port whose sysfs "type" is 0 has no UART and only hangs on open.
enum class ProbeExclusion {
  None,     // may be opened
  Absent,   // no such device
  Console,  // the system console
  NoUart,   // a ttyS device without a UART
};
ProbeExclusion ProbeExclusionOf(const std::string& device, const std::string& root = "/");

// The port numbers a walk over ports may open, ascending: every port with a
// device (1..64 by the fixed rule, any [ports] entry up to 255) whose device
// is not excluded, each device once (under its lowest number).
std::vector<int> ProbePorts(const std::string& settingsPath, const std::string& root = "/");

}  // namespace tq940
