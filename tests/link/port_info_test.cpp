// Port names and the devices a walk over ports leaves alone, on fake trees
// of /dev, /proc and /sys.
#include "link/port_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lang/ini_file.h"
#include "link/port_map.h"
#include "test_support.h"

namespace tq940 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A system tree under a temporary folder.
class FakeTree {
 public:
  const std::string& root() const { return dir_.path(); }
  void File(const std::string& path, const std::string& text = "") {
    fs::create_directories(fs::path(root() + path).parent_path());
    std::ofstream(root() + path) << text;
  }
  void Link(const std::string& path, const std::string& target) {
    fs::create_directories(fs::path(root() + path).parent_path());
    fs::create_symlink(target, root() + path);
  }

 private:
  TempDir dir_;
};

// Two identical cables (the same by-id name but for the port number) and a
// built-in port, as udev lays them out.
void TwoCables(FakeTree& t) {
  for (const char* dev : {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2"}) t.File(dev);
  t.Link("/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", "../../ttyUSB0");
  t.Link("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", "../../ttyUSB1");
  t.Link("/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "../../ttyUSB0");
  t.Link("/dev/radio", "serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0");  // a link to a link
  t.Link("/dev/absolute", "/dev/ttyUSB1");                                     // absolute, inside the tree
  t.File("/proc/consoles", "tty0                 -WU (EC p  )    4:1\nttyS0                -W- (EC  p a)    4:64\n");
  t.File("/sys/class/tty/console/active", "tty0 ttyS2\n");
  t.File("/sys/class/tty/ttyS1/type", "4\n");
  t.File("/sys/class/tty/ttyS3/type", "0\n");
  t.File("/dev/ttyS3");
}

TEST(PortInfo, AliasesAndDescriptions) {
  FakeTree t;
  TwoCables(t);
  struct Row {
    std::string device;
    std::string byPath, byId, description;
  } rows[] = {
      {"/dev/ttyUSB0", "pci-0000:00:14.0-usb-0:1:1.0-port0",
       "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
       "/dev/ttyUSB0 (pci-0000:00:14.0-usb-0:1:1.0-port0, "
       "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0)"},
      {"/dev/ttyUSB1", "pci-0000:00:14.0-usb-0:2:1.0-port0", "",
       "/dev/ttyUSB1 (pci-0000:00:14.0-usb-0:2:1.0-port0)"},
      {"/dev/radio", "pci-0000:00:14.0-usb-0:2:1.0-port0", "", "/dev/radio (pci-0000:00:14.0-usb-0:2:1.0-port0)"},
      {"/dev/absolute", "pci-0000:00:14.0-usb-0:2:1.0-port0", "",
       "/dev/absolute (pci-0000:00:14.0-usb-0:2:1.0-port0)"},
      {"/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
       "pci-0000:00:14.0-usb-0:1:1.0-port0", "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
       "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0 "
       "(pci-0000:00:14.0-usb-0:1:1.0-port0, usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0)"},
      {"/dev/ttyS1", "", "", "/dev/ttyS1"},
      {"/dev/ttyUSB9", "", "", "/dev/ttyUSB9"},
  };
  for (const Row& r : rows) {
    const PortAliases a = PortAliasesOf(r.device, t.root());
    EXPECT_EQ(a.byPath, r.byPath) << r.device;
    EXPECT_EQ(a.byId, r.byId) << r.device;
    EXPECT_EQ(PortDescription(r.device, t.root()), r.description);
  }
  FakeTree empty;  // no /dev/serial at all
  empty.File("/dev/ttyUSB0");
  EXPECT_EQ(PortDescription("/dev/ttyUSB0", empty.root()), "/dev/ttyUSB0");
}

TEST(PortInfo, WhatAWalkLeavesAlone) {
  FakeTree t;
  TwoCables(t);
  struct Row {
    const char* device;
    ProbeExclusion expected;
  } rows[] = {
      {"/dev/ttyUSB0", ProbeExclusion::None},
      {"/dev/radio", ProbeExclusion::None},
      {"/dev/ttyUSB7", ProbeExclusion::Absent},
      {"", ProbeExclusion::Absent},
      {"/dev/ttyS0", ProbeExclusion::Console},  // /proc/consoles
      {"/dev/ttyS2", ProbeExclusion::Console},  // console/active
      {"/dev/ttyS1", ProbeExclusion::None},     // a UART (type 4)
      {"/dev/ttyS3", ProbeExclusion::NoUart},   // type 0
  };
  for (const Row& r : rows) EXPECT_EQ(ProbeExclusionOf(r.device, t.root()), r.expected) << r.device;
}

TEST(PortInfo, PortsAWalkOpens) {
  FakeTree t;
  TwoCables(t);
  const std::string settings = t.root() + "/setting.ini";
  // COM2 and COM70 name the device COM1 has by default; COM65 is the console.
  std::ofstream(settings) << "[ports]\nCOM2=/dev/radio\nCOM3=/dev/ttyUSB0\nCOM65=/dev/ttyS0\nCOM70=/dev/ttyS1\n";
  ini::ClearCache();
  // COM1 /dev/ttyUSB0, COM2 /dev/radio (= ttyUSB1), COM3 again ttyUSB0,
  // COM34 /dev/ttyS1; COM33 and COM65 the console, COM35 console/active,
  // COM36 without a UART; COM70 ttyS1 again.
  EXPECT_EQ(ProbePorts(settings, t.root()), (std::vector<int>{1, 2, 34}));
}

// The user's own [ports] entries over the program folder's: an empty one
// gives the port back its fixed device, a new one adds a port to the walk.
TEST(PortInfo, TheUsersPortsOverlayTheProgramFolders) {
  FakeTree t;
  TwoCables(t);
  t.File("/dev/extra");
  const std::string settings = t.root() + "/setting.ini";
  std::ofstream(settings) << "[ports]\nCOM2=/dev/radio\nCOM5=/dev/ttyS1\n";
  test::EnvVar xdg("XDG_CONFIG_HOME", t.root() + "/config");
  t.File("/config/tq940/setting.ini", "[ports]\nCOM5=\nCOM70=/dev/extra\n");
  ini::ClearCache();
  EXPECT_EQ(PortDevice(2, settings), "/dev/radio");
  EXPECT_EQ(PortDevice(5, settings), "/dev/ttyUSB4");
  EXPECT_EQ(PortDevice(70, settings), "/dev/extra");
  // With the program folder's COM5 the walk would take ttyS1 as 5, not 34.
  EXPECT_EQ(ProbePorts(settings, t.root()), (std::vector<int>{1, 2, 34, 70}));
}

}  // namespace
}  // namespace tq940
