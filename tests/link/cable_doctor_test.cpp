// The cable doctor over fake system trees: /dev entries as plain files and
// fifos with their modes, sysfs with USB adapters and driver links, /proc
// with processes and their open files, /etc/group; the user is given.
#include "link/cable_doctor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "lang/app_settings.h"
#include "lang/ini_file.h"
#include "lang/language.h"
#include "fake_system.h"

namespace tq940 {
namespace {

namespace fs = std::filesystem;
using test::FakeSystem;
using test::kProlificId;

// Alice, who is not the owner of the tree's files, in her own group only.
Identity Alice() { return {::geteuid() + 4242, "alice", {FakeSystem::DeviceGid() + 4242}}; }
// The same uid as Alice, with the fake tree's device group added to her groups in force.
Identity AliceInHerGroups() {
  return {::geteuid() + 4242, "alice", {FakeSystem::DeviceGid() + 4242, FakeSystem::DeviceGid()}};
}

// Reduces a report to its problem kinds in order, so a table row can compare the whole list at
// once.
std::vector<ProblemKind> Kinds(const DoctorReport& r) {
  std::vector<ProblemKind> kinds;
  for (const Problem& p : r.problems) kinds.push_back(p.kind);
  return kinds;
}

// Finds port n in the report. A missing port fails the test but still returns a static empty
// diagnosis, so the caller's field reads stay valid.
const PortDiagnosis& Port(const DoctorReport& r, int n) {
  for (const PortDiagnosis& d : r.ports)
    if (d.port == n) return d;
  static const PortDiagnosis none;
  ADD_FAILURE() << "no COM" << n << " in the report";
  return none;
}

// A child that holds flock on a file until it is killed.
class LockHolder {
 public:
  // The pipe makes the constructor wait until the child reports, by one byte, that it holds the
  // lock.
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    // If fork fails, pid_ stays negative and the destructor has nothing to kill.
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
      // O_NONBLOCK lets the open return at once even when the path is a fifo with no writer. The
      // byte is written only after flock succeeds.
      if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) (void)!::write(ready[1], "x", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    // ok_ is true only when the child's byte arrived.
    ok_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  // Kills and reaps the child; its descriptor, and with it the lock, go away with the process.
  ~LockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

// Each row builds a fresh fake tree, diagnoses it with com=1 configured, and compares the usable
// ports and problem kinds. A row's own check runs only when the kinds matched, so it may index
// problems[0] freely.
TEST(CableDoctor, DiagnosisOfTrees) {
  struct Row {
    const char* name;
    std::function<void(FakeSystem&)> build;
    Identity user;
    std::vector<int> usable;
    std::vector<ProblemKind> problems;
    std::function<void(const DoctorReport&, const FakeSystem&)> check;
  } rows[] = {
      {"adapter with its tty",
       [](FakeSystem& t) {
         t.ProlificCable();
         // The device group line of the fake /etc/group, here with no members listed.
         t.Groups("dialout", "");
       },
       AliceInHerGroups(),
       {1},
       {},
       [](const DoctorReport& r, const FakeSystem&) {
         const PortDiagnosis& d = Port(r, 1);
         EXPECT_EQ(d.device, "/dev/ttyUSB0");
         EXPECT_TRUE(d.exists);
         EXPECT_EQ(d.aliases.byId, kProlificId);
         EXPECT_EQ(d.aliases.byPath, "pci-0000:00:14.0-usb-0:2:1.0-port0");
         EXPECT_EQ(d.usb.Text(), "067b:2303 Prolific Technology Inc. USB-Serial Controller");
         EXPECT_EQ(d.driver, "pl2303");
         EXPECT_EQ(d.group, "dialout");
         EXPECT_EQ(d.mode, "-rw-rw----");
         EXPECT_EQ(d.access, Access::Allowed);
         EXPECT_FALSE(d.held);
         ASSERT_EQ(r.adapters.size(), 1u);
         EXPECT_EQ(r.adapters[0].ttys, std::vector<std::string>{"ttyUSB0"});
         EXPECT_FALSE(Port(r, 2).exists);
       }},
      {"modem-class cable on ttyACM0",
       [](FakeSystem& t) {
         // The configured COM1 has no device, while ttyACM0 is reached as COM17, so the cable is
         // reported elsewhere and the fix sets com=17.
         t.Adapter("1-3", "1fc9", "0083", "NXP", "Programming Cable", "cdc_acm", "ttyACM0");
         t.Groups("dialout", "");
       },
       AliceInHerGroups(),
       {17},
       {ProblemKind::CableElsewhere},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"[setup] com=17"});
         EXPECT_EQ(Port(r, 17).driver, "cdc_acm");
         EXPECT_EQ(Port(r, 17).usb.vendorId, "1fc9");
       }},
      {"adapter without tty, brltty installed",
       [](FakeSystem& t) {
         // The adapter is bound to usbfs and has an empty tty name, so no serial device exists for
         // it.
         t.Adapter("1-2", "1a86", "7523", "QinHeng Electronics", "CH340 serial converter", "usbfs", "");
         t.File("/usr/bin/brltty", "", 0755);
       },
       Alice(),
       {},
       {ProblemKind::Brltty},
       [](const DoctorReport& r, const FakeSystem&) {
         // brltty is only installed (the /usr/bin file), with no process, unlike the next row.
         EXPECT_TRUE(r.brlttyInstalled);
         EXPECT_FALSE(r.brlttyRunning);
         ASSERT_EQ(r.adapters.size(), 1u);
         EXPECT_EQ(r.adapters[0].driver, "usbfs");
         EXPECT_TRUE(r.adapters[0].ttys.empty());
         EXPECT_EQ(r.problems[0].args[0], "1a86:7523 QinHeng Electronics CH340 serial converter");
         EXPECT_EQ(r.problems[0].fixes,
                   (std::vector<std::string>{"sudo apt remove brltty", "sudo systemctl mask brltty-udev.service"}));
       }},
      {"adapter without tty, brltty running",
       [](FakeSystem& t) {
         t.Adapter("1-2", "10c4", "ea60", "Silicon Labs", "CP2102 USB to UART Bridge Controller", "usbfs", "");
         t.Process(812, "brltty");
       },
       Alice(),
       {},
       {ProblemKind::Brltty},
       [](const DoctorReport& r, const FakeSystem&) { EXPECT_TRUE(r.brlttyRunning); }},
      {"adapter without tty, no brltty",
       [](FakeSystem& t) { t.Adapter("1-2", "1a86", "7523", "QinHeng Electronics", "CH340", "", ""); },
       Alice(),
       {},
       {ProblemKind::AdapterWithoutTty},
       [](const DoctorReport& r, const FakeSystem&) {
         // With no brltty, the fix loads a driver module chosen for this adapter.
         EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"sudo modprobe ch341"});
       }},
      {"permission denied, not in the group",
       [](FakeSystem& t) {
         t.ProlificCable();
         // Alice is neither listed in the group nor holding it, so access is NotInGroup, and the
         // args give port, device and group.
         t.Groups("dialout", "bob");
       },
       Alice(),
       {},
       {ProblemKind::NotInGroup},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(Port(r, 1).access, Access::NotInGroup);
         EXPECT_EQ(r.problems[0].args, (std::vector<std::string>{"COM1", "/dev/ttyUSB0", "dialout"}));
         EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"sudo usermod -aG dialout alice"});
       }},
      {"the device's own group decides (uucp)",
       [](FakeSystem& t) {
         t.ProlificCable();
         // The group in the fix comes from the device itself, here uucp, not from a fixed name.
         t.Groups("uucp", "");
       },
       Alice(),
       {},
       {ProblemKind::NotInGroup},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"sudo usermod -aG uucp alice"});
       }},
      {"permission denied, in the group file but not yet in this login",
       [](FakeSystem& t) {
         t.ProlificCable();
         // Alice is listed in /etc/group but her login's groups lack dialout, so the group is not
         // yet in force.
         t.Groups("dialout", "bob,alice");
       },
       Alice(),
       {},
       {ProblemKind::GroupNotInForce},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(Port(r, 1).access, Access::GroupNotInForce);
         EXPECT_EQ(r.problems[0].args, std::vector<std::string>{"dialout"});
       }},
      {"group not yet in force, no device plugged in",
       [](FakeSystem& t) { t.Groups("dialout", "alice"); },
       Alice(),
       {},
       {ProblemKind::GroupNotInForce},
       nullptr},
      {"only the owner may open it",
       [](FakeSystem& t) {
         t.ProlificCable();
         ::chmod((t / "/dev/ttyUSB0").c_str(), 0600);
         t.Groups("dialout", "alice");
       },
       AliceInHerGroups(),
       {},
       {ProblemKind::OwnerOnly},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(Port(r, 1).access, Access::OwnerOnly);
         EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"sudo chmod a+rw /dev/ttyUSB0"});
       }},
      {"open to everyone by its mode",
       [](FakeSystem& t) {
         // Mode 0666 lets anyone open it, so Alice needs no group.
         t.ProlificCable();
         ::chmod((t / "/dev/ttyUSB0").c_str(), 0666);
       },
       Alice(),
       {1},
       {},
       nullptr},
      {"ModemManager running, with the port open",
       [](FakeSystem& t) {
         t.ProlificCable();
         t.Groups("dialout", "");
         // The port stays usable while ModemManager holds it open, but the problem is still
         // reported with the holder's pid and command.
         t.Process(640, "ModemManager", {"/dev/ttyUSB0", "/dev/null"});
       },
       AliceInHerGroups(),
       {1},
       {ProblemKind::ModemManager},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_TRUE(r.modemManagerRunning);
         ASSERT_EQ(Port(r, 1).holders.size(), 1u);
         EXPECT_EQ(Port(r, 1).holders[0].pid, 640);
         EXPECT_EQ(Port(r, 1).holders[0].command, "ModemManager");
         EXPECT_EQ(r.problems[0].fixes,
                   (std::vector<std::string>{"sudo systemctl stop ModemManager", "sudo systemctl disable ModemManager"}));
       }},
      {"console and a ttyS port without a UART are skipped",
       [](FakeSystem& t) {
         // ttySn maps to COM(33+n), as the checks below show: ttyS0 is the console (COM33),
         // ttyS1's type 4 leaves COM34 probed, and ttyS2's type 0 makes COM35 skipped as NoUart.
         for (const char* tty : {"ttyS0", "ttyS1", "ttyS2"}) t.File(std::string("/dev/") + tty, "", 0660);
         t.File("/proc/consoles", "ttyS0                -W- (EC  p a)    4:64\n");
         t.File("/sys/class/tty/ttyS1/type", "4\n");
         t.File("/sys/class/tty/ttyS2/type", "0\n");
         t.Groups("dialout", "");
       },
       AliceInHerGroups(),
       {34},
       {},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(Port(r, 33).skipped, ProbeExclusion::Console);
         // A skipped console is never checked, so its access stays Unknown.
         EXPECT_EQ(Port(r, 33).access, Access::Unknown);
         EXPECT_EQ(Port(r, 35).skipped, ProbeExclusion::NoUart);
         EXPECT_EQ(Port(r, 34).skipped, ProbeExclusion::None);
       }},
      {"the cable is on another port than the configured one",
       [](FakeSystem& t) {
         // The cable is ttyUSB1, which is COM2, while com=1 points at the absent ttyUSB0, so the
         // args name both ports.
         t.Adapter("1-2", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", "pl2303", "ttyUSB1");
         t.Groups("dialout", "");
       },
       AliceInHerGroups(),
       {2},
       {ProblemKind::CableElsewhere},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(r.problems[0].args, (std::vector<std::string>{"COM1", "/dev/ttyUSB0", "COM2", "/dev/ttyUSB1"}));
         EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"[setup] com=2"});
       }},
      {"a cable no port number reaches",
       [](FakeSystem& t) {
         t.Adapter("1-2", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", "pl2303", "ttyUSB20");
         // The by-id link is the only way to reach ttyUSB20, so the fix points COM1 through it.
         t.Link(std::string("/dev/serial/by-id/") + kProlificId, "../../ttyUSB20");
       },
       Alice(),
       {},
       {ProblemKind::Unreached},
       [](const DoctorReport& r, const FakeSystem&) {
         EXPECT_EQ(r.problems[0].fixes,
                   std::vector<std::string>{std::string("[ports] COM1=/dev/serial/by-id/") + kProlificId});
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeSystem t;
    row.build(t);
    // Settings writes the settings text into the tree and returns the path that Diagnose reads.
    const std::string settings = t.Settings("[setup]\ncom=1\n");
    const DoctorReport r = Diagnose(settings, {t.root(), row.user, 0});
    EXPECT_EQ(r.UsablePorts(), row.usable);
    EXPECT_EQ(Kinds(r), row.problems);
    // Without the kinds match, an empty or shorter problems list would make problems[0] out of
    // range.
    if (row.check && Kinds(r) == row.problems) row.check(r, t);
  }
}

// COM5 is mapped through the by-id link to ttyUSB0, so both COM1, by default, and COM5 reach the
// same device.
TEST(CableDoctor, PortsSectionLeadsThroughLinks) {
  FakeSystem t;
  t.ProlificCable();
  t.Groups("dialout", "");
  const std::string settings =
      t.Settings(std::string("[setup]\ncom=5\n[ports]\nCOM5=/dev/serial/by-id/") + kProlificId + "\n");
  const DoctorReport r = Diagnose(settings, {t.root(), AliceInHerGroups(), 0});
  const PortDiagnosis& d = Port(r, 5);
  EXPECT_EQ(d.target, "/dev/ttyUSB0");
  EXPECT_EQ(d.driver, "pl2303");
  EXPECT_EQ(r.UsablePorts(), (std::vector<int>{1, 5}));
}

TEST(CableDoctor, PortLockedByAnotherProcess) {
  FakeSystem t;
  t.ProlificCable();
  t.Groups("dialout", "");
  const std::string settings = t.Settings("[setup]\ncom=1\n");
  // The lock lasts as long as holder, that is, to the end of this test.
  LockHolder holder(t / "/dev/ttyUSB0");
  ASSERT_TRUE(holder.ok());
  DoctorReport r = Diagnose(settings, {t.root(), AliceInHerGroups(), 0});
  EXPECT_TRUE(Port(r, 1).held);
  // A port another process has locked is not counted as usable.
  EXPECT_TRUE(r.UsablePorts().empty());
  ASSERT_EQ(Kinds(r), std::vector<ProblemKind>{ProblemKind::Held});
  EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"sudo fuser -v /dev/ttyUSB0"});
  // Where the holder can be seen, it is named and the fix ends it.
  t.Process(4711, "minicom", {"/dev/ttyUSB0"});
  r = Diagnose(settings, {t.root(), AliceInHerGroups(), 0});
  ASSERT_EQ(Kinds(r), std::vector<ProblemKind>{ProblemKind::HeldBy});
  EXPECT_EQ(r.problems[0].args[2], "minicom (4711)");
  EXPECT_EQ(r.problems[0].fixes, std::vector<std::string>{"kill 4711"});
}

// The doctor opens a device only for its lock probe, and never one that a
// walk leaves alone; inotify sees every open.
TEST(CableDoctor, NeverOpensTheConsoleOrAPortWithoutUart) {
  FakeSystem t;
  for (const char* tty : {"ttyS0", "ttyS1", "ttyS2"}) t.File(std::string("/dev/") + tty, "", 0660);
  t.File("/proc/consoles", "ttyS0                -W- (EC  p a)    4:64\n");
  t.File("/sys/class/tty/ttyS1/type", "4\n");
  t.File("/sys/class/tty/ttyS2/type", "0\n");
  t.Groups("dialout", "");
  const std::string settings = t.Settings("[setup]\ncom=33\n");
  // A non-blocking queue makes the read loop end once all queued events are drained.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  std::map<int, std::string> watched;
  for (const char* tty : {"ttyS0", "ttyS1", "ttyS2"})
    watched[::inotify_add_watch(watch, (t / (std::string("/dev/") + tty)).c_str(), IN_OPEN)] = tty;
  const DoctorReport r = Diagnose(settings, {t.root(), AliceInHerGroups(), 0});
  std::set<std::string> opened;
  // Aligned so that the casts to inotify_event below are valid.
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
    // Each event is a fixed header followed by len bytes of name; the step skips both.
    for (char* e = events; e < events + n; e += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(e)->len)
      opened.insert(watched[reinterpret_cast<inotify_event*>(e)->wd]);
  }
  ::close(watch);
  // ttyS0 (console) and ttyS2 (no UART) must show no open at all.
  EXPECT_EQ(opened, std::set<std::string>{"ttyS1"}) << "only the port with a UART is probed";
  EXPECT_EQ(r.UsablePorts(), std::vector<int>{34});
}

TEST(CableDoctor, AccessControlListGrantsAccess) {
  FakeSystem t;
  t.ProlificCable();
  t.Groups("dialout", "");
  const std::string device = t / "/dev/ttyUSB0";
  ::chmod(device.c_str(), 0600);
  const Identity alice = Alice();
  // version 2; user::rw-, user:alice:rw-, group::---, mask::rw-, other::---
  auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    std::string e(8, '\0');
    e[0] = static_cast<char>(tag);
    e[2] = static_cast<char>(perm);
    for (int i = 0; i < 4; ++i) e[4 + i] = static_cast<char>(id >> (8 * i));
    return e;
  };
  // A 4-byte header, then the five entries the comment above lists; 0xFFFFFFFF is the id of the
  // entries that name no one.
  const std::string acl = std::string("\x02\0\0\0", 4) + entry(1, 6, 0xFFFFFFFF) + entry(2, 6, alice.uid) +
                          entry(4, 0, 0xFFFFFFFF) + entry(16, 6, 0xFFFFFFFF) + entry(32, 0, 0xFFFFFFFF);
  // Some file systems refuse the attribute, and there the test is skipped rather than failed.
  if (::setxattr(device.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
  const std::string settings = t.Settings("[setup]\ncom=1\n");
  EXPECT_EQ(Port(Diagnose(settings, {t.root(), alice, 0}), 1).access, Access::Allowed);
  Identity bob = alice;
  bob.uid += 1;
  // Bob's uid, one higher, is not named in the ACL, and mode 0600 leaves only the owner, so he
  // gets OwnerOnly.
  EXPECT_EQ(Port(Diagnose(settings, {t.root(), bob, 0}), 1).access, Access::OwnerOnly);
}

// The report as a user reads it, in the shipped English.
TEST(CableDoctor, ReportText) {
  FakeSystem t;
  t.ProlificCable();
  t.Adapter("1-3", "1a86", "7523", "QinHeng Electronics", "CH340 serial converter", "usbfs", "");
  t.File("/usr/bin/brltty", "", 0755);
  t.File("/dev/ttyS0", "", 0660);
  t.File("/dev/ttyS1", "", 0660);
  t.File("/proc/consoles", "ttyS0                -W- (EC  p a)    4:64\n");
  t.File("/sys/class/tty/ttyS1/type", "0\n");
  t.Groups("dialout", "");
  const std::string settings = t.Settings("[setup]\ncom=1\n");
  const DoctorReport r = Diagnose(settings, {t.root(), Alice(), 0});
  // Settings over an /app folder inside the tree, with the shipped English language file set
  // explicitly.
  AppSettings app(t / "/app");
  app.SetLanguagePath(TQ940_RESOURCES_DIR "/english.lang");
  const Language lang(app);
  // UID and GID are placeholders because Alice's ids depend on the user running the tests.
  std::string expected = R"(Port   Device        Exists  Access                    In use  Driver  USB adapter
COM1   /dev/ttyUSB0  Yes     no: not in group dialout  -       pl2303  067b:2303
       USB: Prolific Technology Inc. USB-Serial Controller
       by-id: usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0
       by-path: pci-0000:00:14.0-usb-0:2:1.0-port0
COM33  /dev/ttyS0    Yes     -                         -       -       -
       skipped: the system console, never opened

No device: COM2–COM32, COM35–COM64
Skipped, no UART behind the port: COM34

USB-serial adapters plugged in:
  067b:2303 Prolific Technology Inc. USB-Serial Controller (pl2303): ttyUSB0
  1a86:7523 QinHeng Electronics CH340 serial converter (usbfs): no serial device

User: alice (uid UID); groups in force: GID

Problems and what fixes them:
1. COM1 (/dev/ttyUSB0) belongs to the group "dialout", and you are not a
   member, so you may not open it. Join the group, then log out and log in
   again:
     sudo usermod -aG dialout alice
2. A USB-serial adapter (1a86:7523 QinHeng Electronics CH340 serial converter)
   is plugged in but has no serial device: brltty, the braille display
   service, has taken it. Without a braille display remove brltty, otherwise
   keep it from taking such adapters; then unplug the cable and plug it in
   again:
     sudo apt remove brltty
     sudo systemctl mask brltty-udev.service

No usable port: fix a problem above or plug in the cable.
)";
  // Each placeholder is replaced once, at its first occurrence: the uid and Alice's only group id.
  expected.replace(expected.find("UID"), 3, std::to_string(Alice().uid));
  expected.replace(expected.find("GID"), 3, std::to_string(Alice().groups[0]));
  EXPECT_EQ(DoctorReportText(r, lang), expected);
}

}  // namespace
}  // namespace tq940
