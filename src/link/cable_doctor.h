// The cable doctor: why the radio does not answer, as far as the system can
// tell without sending it a byte.
//
// For every port number that maps to a device it looks at
//   the device node        exists? where its links lead, its udev names
//                          (/dev/serial/by-id, by-path), owner, group, mode, ACL
//   sysfs                  /sys/class/tty/NAME/device -> up to the USB device:
//                          idVendor, idProduct, manufacturer, product; the
//                          kernel driver (the device's "driver" link)
//   this user              may open it? if not, why, and the exact command
//   other programs         a lock probe (open read-only and non-blocking,
//                          flock, let go: never a byte written), and the
//                          processes whose open files lead to it
// and at the machine: USB-serial adapters plugged in without a tty (brltty
// takes them), ModemManager running, a group the group file gives the user
// that this login does not have yet.
//
// Devices a walk over ports leaves alone (the system console, a ttyS port
// without a UART: ProbeExclusionOf) are listed as skipped and never opened.
//
// Everything is read below a root ("/" normally, a fake tree in tests):
// root/dev, root/sys, root/proc, root/etc/group, root/etc/passwd and the
// places brltty is installed to. The user is given, not asked for, so that
// tests can be anyone.
#pragma once

#include <string>
#include <vector>

#include "link/port_info.h"

namespace tq940 {

class Language;

// Who the diagnosis is for.
struct Identity {
  unsigned uid = 0;
  std::string name;              // login name, used in the commands it proposes
  std::vector<unsigned> groups;  // the groups in force for this login (primary and supplementary)
};

struct DoctorSystem {
  std::string root = "/";
  Identity user;
  int self = 0;  // this program's process, never counted as another holder; 0: none
};

// The running program's user and process, on the real system.
DoctorSystem CurrentSystem();

enum class Access {
  Unknown,          // absent or skipped: not looked at
  Allowed,
  NotInGroup,       // the device's group may open it; the user is not in that group
  GroupNotInForce,  // the group file lists the user in that group, this login has it not yet
  OwnerOnly,        // no group of the user may open it (mode, ACL): only its owner or root
  Refused,          // allowed by owner, group, mode and ACL, but open() said no
};

struct Holder {
  int pid = 0;
  std::string command;  // /proc/PID/comm
};

// What sysfs tells of the USB device behind a tty or of an adapter.
struct UsbInfo {
  std::string vendorId, productId;  // "067b", "2303"
  std::string manufacturer, product;
  // "067b:2303 Prolific Technology Inc. USB-Serial Controller"; empty when
  // no USB device is behind it.
  std::string Text() const;
};

struct PortDiagnosis {
  int port = 0;
  std::string device;  // as the port map names it
  std::string target;  // where its links lead; empty when the device is no link
  PortAliases aliases;
  bool exists = false;
  ProbeExclusion skipped = ProbeExclusion::None;  // Console or NoUart: never opened
  UsbInfo usb;
  std::string driver;  // kernel driver of the device ("pl2303", "cdc_acm", "serial8250")
  std::string owner, group;
  std::string mode;    // as ls shows it: "crw-rw----"
  Access access = Access::Unknown;
  bool held = false;   // the lock probe found it taken, or open() said busy
  std::vector<Holder> holders;  // processes whose open files lead to it (those this user may see)

  // Exists, not skipped, this user may open it and no other program holds it.
  bool Usable() const;
};

// A USB-serial adapter plugged in, by the chips such cables carry or by
// the driver bound to it.
struct UsbAdapter {
  UsbInfo usb;
  std::string driver;             // bound to its interface now ("usbfs": a program took it)
  std::string expectedDriver;     // the kernel's driver for the chip; empty when unknown
  std::vector<std::string> ttys;  // its tty devices ("ttyUSB0"); empty when it has none
};

enum class ProblemKind {
  NotInGroup,       // args: port, device, group            fix: usermod
  GroupNotInForce,  // args: group                          fix: log in again / newgrp
  OwnerOnly,        // args: port, device, owner            fix: chmod
  Refused,          // args: port, device
  HeldBy,           // args: port, device, holders          fix: kill
  Held,             // args: port, device                   fix: fuser
  Brltty,           // args: adapter                        fix: remove or mask brltty
  AdapterWithoutTty,  // args: adapter                      fix: modprobe
  ModemManager,     //                                      fix: systemctl
  CableElsewhere,   // args: port, device, other port, its device   fix: [setup] com=
  Unreached,        // args: device                          fix: [ports] COMn=
};

struct Problem {
  ProblemKind kind;
  std::vector<std::string> args;   // %1, %2, ... of its text
  std::vector<std::string> fixes;  // commands or settings lines, as typed
};

struct DoctorReport {
  int configuredPort = 1;
  std::vector<PortDiagnosis> ports;  // every port 1..255 that maps to a device, ascending
  std::vector<UsbAdapter> adapters;
  bool brlttyInstalled = false, brlttyRunning = false, modemManagerRunning = false;
  Identity user;
  std::vector<std::string> userGroups;  // names of user.groups
  std::vector<Problem> problems;

  // The ports Usable() says yes to, ascending.
  std::vector<int> UsablePorts() const;
};

// The diagnosis of every port of the settings file at `settingsPath`
// ([setup] "com" and [ports] entries) on `system`.
DoctorReport Diagnose(const std::string& settingsPath, const DoctorSystem& system);

// The report as the user reads it, in the language's words: the table of
// ports (with their names, the USB adapter's, skipped devices and holders
// below each row),
// the ports without a device, the adapters, the user, then the problems
// with their fixes and the usable ports.
std::string DoctorReportText(const DoctorReport& report, const Language& lang);

}  // namespace tq940
