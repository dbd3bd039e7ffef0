// A fake system tree for the cable doctor and the port search: /dev, /sys,
// /proc and /etc below a temporary folder, laid out as the kernel and udev
// lay out the real one, so that no test looks at the machine it runs on.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lang/ini_file.h"
#include "test_support.h"

namespace tq940::test {

inline constexpr char kUsb[] = "/sys/devices/pci0000:00/0000:00:14.0/usb1";
inline constexpr char kProlificId[] = "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";

// Files belong to whoever runs the test, in DeviceGid's group; the group
// file names that group as each test needs it.
class FakeSystem {
 public:
  FakeSystem() { File("/etc/passwd", "root:x:0:0::/root:/bin/sh\n"); }
  const std::string& root() const { return dir_.path(); }
  std::string operator/(const std::string& path) const { return root() + path; }

  // A file (a device node stands in as a plain file) with its mode, in
  // DeviceGid's group.
  void File(const std::string& path, const std::string& text = "", mode_t mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(*this / path).parent_path());
    std::ofstream(*this / path) << text;
    ::chmod((*this / path).c_str(), mode);
    (void)!::chown((*this / path).c_str(), static_cast<uid_t>(-1), DeviceGid());
  }
  void Link(const std::string& path, const std::string& target) {
    std::filesystem::create_directories(std::filesystem::path(*this / path).parent_path());
    std::filesystem::create_symlink(target, *this / path);
  }
  // The group file: the files' group under `name`, listing `members`.
  void Groups(const std::string& name, const std::string& members) {
    File("/etc/group", "root:x:0:\n" + name + ":x:" + std::to_string(DeviceGid()) + ":" + members + "\n");
  }
  // The group of the tree's files: the test's own, or one that is not
  // root's when the test runs as root (which may give its files away).
  static gid_t DeviceGid() { return ::getegid() != 0 ? ::getegid() : 4300; }
  // A USB device at bus path `bus` ("1-2") with one interface bound to
  // `driver` and, unless `tty` is empty, a tty below it.
  void Adapter(const std::string& bus, const std::string& vendor, const std::string& product,
               const std::string& maker, const std::string& name, const std::string& driver,
               const std::string& tty) {
    const std::string dev = std::string(kUsb) + "/" + bus;
    File(dev + "/idVendor", vendor + "\n");
    File(dev + "/idProduct", product + "\n");
    File(dev + "/manufacturer", maker + "\n");
    File(dev + "/product", name + "\n");
    const std::string intf = dev + "/" + bus + ":1.0";
    File(intf + "/bInterfaceNumber", "00\n");
    if (!driver.empty()) Link(intf + "/driver", "../../../../../../bus/usb/drivers/" + driver);
    Link("/sys/bus/usb/devices/" + bus, "../../../devices/pci0000:00/0000:00:14.0/usb1/" + bus);
    if (tty.empty()) return;
    const bool acm = tty.rfind("ttyACM", 0) == 0;
    // ttyUSB: the port's own folder below the interface; ttyACM: the interface.
    const std::string device = acm ? intf : intf + "/" + tty;
    if (!acm) Link(device + "/driver", "../../../../../../../bus/usb-serial/drivers/" + driver);
    const std::string ttyDir = device + "/tty/" + tty;
    std::filesystem::create_directories(*this / ttyDir);
    Link(ttyDir + "/device", "../..");
    Link("/sys/class/tty/" + tty, "../.." + ttyDir.substr(4));
    // The device node, unless the test has put something there (a simulator's link).
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(*this / ("/dev/" + tty), ec))) File("/dev/" + tty, "", 0660);
  }
  // A process with its name and the devices its open files lead to.
  void Process(int pid, const std::string& comm, const std::vector<std::string>& open = {}) {
    File("/proc/" + std::to_string(pid) + "/comm", comm + "\n");
    int fd = 3;
    for (const std::string& device : open) Link("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd++), device);
  }
  std::string Settings(const std::string& text) {
    File("/app/setting.ini", text);
    ini::ClearCache();
    return *this / "/app/setting.ini";
  }

  // A Prolific cable on ttyN (default ttyUSB0) with its udev names.
  void ProlificCable(const std::string& tty = "ttyUSB0") {
    Adapter("1-2", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", "pl2303", tty);
    Link(std::string("/dev/serial/by-id/") + kProlificId, "../../" + tty);
    Link("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", "../../" + tty);
  }

 private:
  TempDir dir_;
};

}  // namespace tq940::test
