/*
 * Diagnoses the serial ports of a settings file against a filesystem tree rooted at system.root,
 * and renders the findings as text. Diagnose first reads accounts, processes, brltty traces and
 * USB adapters from the tree. It then resolves, stats, permission-checks and lock-probes the
 * device of every port number from 1 to kMaxPortNumber. AddProblems reads only the finished
 * DoctorReport, so it must run after every port and adapter is filled in. DoctorReportText turns
 * the report into a table, adapter and user lines, numbered problems with copyable fix commands,
 * and the list of usable ports.
 */
#include "link/cable_doctor.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lang/app_settings.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "lang/text_table.h"
#include "link/port_map.h"

namespace tq940 {
namespace {

namespace fs = std::filesystem;

// Uses the error_code overload, so a missing or unreadable path answers false instead of throwing.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Returns an empty path on any error, including a dangling link; callers test empty() rather than
// catching.
fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  return ec ? fs::path() : c;
}

// The name a link leads to, "pl2303" for .../drivers/pl2303; empty without one.
std::string LinkName(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string() : target.filename().string();
}

// Sorted, so reports list devices in the same order whatever order the directory gives; an
// unreadable folder yields an empty list.
std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// ---------------------------------------------------------------------------
// Users and groups, from the tree's /etc/group and /etc/passwd.

struct Accounts {
  // The key is the gid. emplace keeps the first name read for a duplicate gid, while members below
  // keeps the last line read for a duplicate name.
  std::map<unsigned, std::string> groupNames;
  std::map<std::string, std::vector<std::string>> members;  // group name -> its listed users
  std::map<unsigned, std::string> userNames;

  // Falls back to the number as text, e.g. an unlisted gid 20 gives "20", and UserName does the
  // same for uids.
  std::string GroupName(unsigned gid) const {
    auto it = groupNames.find(gid);
    return it == groupNames.end() ? std::to_string(gid) : it->second;
  }
  std::string UserName(unsigned uid) const {
    auto it = userNames.find(uid);
    return it == userNames.end() ? std::to_string(uid) : it->second;
  }
  bool Lists(const std::string& group, const std::string& user) const {
    auto it = members.find(group);
    return it != members.end() && std::find(it->second.begin(), it->second.end(), user) != it->second.end();
  }
  // Searches the whole map in ascending gid order, so the lowest gid carrying that name wins;
  // found reports whether any did.
  unsigned GroupId(const std::string& name, bool& found) const {
    for (const auto& [gid, n] : groupNames)
      if (n == name) return found = true, gid;
    return found = false, 0;
  }
};

// getline drops a trailing empty field, so it is added back: "dialout:x:20:" splits into four
// fields ending in "" instead of three. An empty line gives no fields.
std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// Missing files leave the maps empty, so names fall back to numbers and no user counts as listed
// in any group.
Accounts ReadAccounts(const std::string& root) {
  Accounts a;
  std::ifstream groups(UnderRoot(root, "/etc/group"));
  for (std::string line; std::getline(groups, line);) {
    const std::vector<std::string> f = Fields(line, ':');
    if (f.size() < 3 || f[0].empty()) continue;
    // A non-numeric gid field parses as 0.
    const unsigned gid = static_cast<unsigned>(std::strtoul(f[2].c_str(), nullptr, 10));
    a.groupNames.emplace(gid, f[0]);
    // The fourth field is the comma-separated member list, e.g. "a,b" gives two members; an empty
    // or absent field gives none.
    a.members[f[0]] = f.size() > 3 && !f[3].empty() ? Fields(f[3], ',') : std::vector<std::string>{};
  }
  std::ifstream users(UnderRoot(root, "/etc/passwd"));
  for (std::string line; std::getline(users, line);) {
    const std::vector<std::string> f = Fields(line, ':');
    if (f.size() >= 3 && !f[0].empty())
      a.userNames.emplace(static_cast<unsigned>(std::strtoul(f[2].c_str(), nullptr, 10)), f[0]);
  }
  return a;
}

// ---------------------------------------------------------------------------
// May the user read and write the device: owner, group and other bits, or
// the POSIX access ACL where the device has one.

struct AclEntry {
  std::uint16_t tag = 0, perm = 0;
  std::uint32_t id = 0;
};
// These tag values are the ones used by the "system.posix_acl_access" attribute format that
// ReadAcl decodes.
enum AclTag : std::uint16_t { kUserObj = 1, kUser = 2, kGroupObj = 4, kGroup = 8, kMask = 16, kOther = 32 };

// The entries of the "system.posix_acl_access" attribute (version 2, then
// tag, permissions and id per entry, little-endian); none without an ACL.
std::vector<AclEntry> ReadAcl(const std::string& path) {
  // A 4-byte header plus 8 bytes per entry, so the buffer holds up to 127 entries. A getxattr
  // failure gives n = -1, which the n < 4 test treats as no ACL.
  unsigned char buffer[1024];
  const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", buffer, sizeof buffer);
  std::vector<AclEntry> acl;
  if (n < 4 || buffer[0] != 2) return acl;
  for (ssize_t at = 4; at + 8 <= n; at += 8) {
    AclEntry e;
    e.tag = static_cast<std::uint16_t>(buffer[at] | buffer[at + 1] << 8);
    e.perm = static_cast<std::uint16_t>(buffer[at + 2] | buffer[at + 3] << 8);
    // The top byte is widened to 32 bits before shifting by 24, so a value of 128 or more cannot
    // overflow the promoted int.
    e.id = static_cast<std::uint32_t>(buffer[at + 4] | buffer[at + 5] << 8 | buffer[at + 6] << 16 |
                                      static_cast<std::uint32_t>(buffer[at + 7]) << 24);
    acl.push_back(e);
  }
  return acl;
}

// Needs both the read (4) and write (2) bits: 6 and 7 pass, while 4 or 2 alone fail.
bool ReadWrite(unsigned bits) { return (bits & 6) == 6; }

// Checks owner, then named users, then groups, then other, in that order; the first class that
// matches decides, as POSIX permission checks do. Only uid 0 bypasses all of it.
Access AccessOf(const struct stat& st, const std::vector<AclEntry>& acl, const Identity& user,
                const Accounts& accounts) {
  if (user.uid == 0) return Access::Allowed;
  auto inGroup = [&](unsigned gid) { return std::find(user.groups.begin(), user.groups.end(), gid) != user.groups.end(); };
  // Starts from the mode's group bits; with an ACL these are replaced by the group-owner entry
  // limited by the mask, and the final advice below uses that value.
  const unsigned mode = st.st_mode & 0777;
  unsigned groupBits = (mode >> 3) & 7;
  if (acl.empty()) {
    // A matching owner is decided by the owner bits alone, even when the group or other bits would
    // allow access.
    if (st.st_uid == user.uid) return ReadWrite(mode >> 6) ? Access::Allowed : Access::OwnerOnly;
    if (inGroup(st.st_gid)) return ReadWrite(groupBits) ? Access::Allowed : Access::OwnerOnly;
    if (ReadWrite(mode)) return Access::Allowed;
  } else {
    // A minimal ACL has no mask entry, so 7 leaves every permission as it is.
    unsigned mask = 7;
    for (const AclEntry& e : acl)
      if (e.tag == kMask) mask = e.perm;
    for (const AclEntry& e : acl)
      if (e.tag == kGroupObj) groupBits = e.perm & mask;
    if (st.st_uid == user.uid) {
      // The owner entry is not limited by the mask.
      for (const AclEntry& e : acl)
        if (e.tag == kUserObj) return ReadWrite(e.perm) ? Access::Allowed : Access::OwnerOnly;
    }
    for (const AclEntry& e : acl)
      if (e.tag == kUser && e.id == user.uid) return ReadWrite(e.perm & mask) ? Access::Allowed : Access::OwnerOnly;
    // Any matching group entry that grants read and write allows access. If groups matched but
    // none granted it, the other entry is never consulted.
    bool matched = false;
    for (const AclEntry& e : acl) {
      const bool group = (e.tag == kGroupObj && inGroup(st.st_gid)) || (e.tag == kGroup && inGroup(e.id));
      if (!group) continue;
      matched = true;
      if (ReadWrite(e.perm & mask)) return Access::Allowed;
    }
    if (matched) return Access::OwnerOnly;
    for (const AclEntry& e : acl)
      if (e.tag == kOther && ReadWrite(e.perm)) return Access::Allowed;
  }
  // Refused: would the device's group let the user in? Never advise to
  // join root's group.
  if (ReadWrite(groupBits) && st.st_gid != 0 && !inGroup(st.st_gid))
    return accounts.Lists(accounts.GroupName(st.st_gid), user.name) ? Access::GroupNotInForce : Access::NotInGroup;
  return Access::OwnerOnly;
}

// Example: a character device of mode 0660 gives "crw-rw----". Only the nine permission bits are
// shown, not setuid, setgid or sticky.
std::string ModeText(mode_t m) {
  std::string s = S_ISCHR(m) ? "c" : S_ISBLK(m) ? "b" : S_ISFIFO(m) ? "p" : S_ISDIR(m) ? "d" : "-";
  const char* rwx = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i) s += (m & (0400 >> i)) ? rwx[i] : '-';
  return s;
}

// ---------------------------------------------------------------------------
// The lock probe: whether another program holds the device. Opens it
// read-only and non-blocking (no carrier wait, no controlling terminal),
// tries the lock every program of ours takes, and lets go at once.

enum class Probe { Free, Busy, Refused, Gone };

// Free means the lock was taken and released at once. A flock failure other than EWOULDBLOCK also
// counts as Free.
Probe LockProbe(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    switch (errno) {
      case EBUSY: return Probe::Busy;  // held exclusively (TIOCEXCL)
      case ENOENT: case ENXIO: case ENODEV: return Probe::Gone;  // a node without its device
      default: return Probe::Refused;
    }
  }
  Probe result = Probe::Free;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) result = Probe::Busy;
  } else {
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return result;
}

// ---------------------------------------------------------------------------
// Processes: their names and the devices their open files lead to.

struct Processes {
  // commands holds the comm name of every process read, including this one, so ReadProcesses can
  // report brltty or ModemManager running.
  std::set<std::string> commands;
  std::map<std::string, std::vector<Holder>> openDevices;  // "/dev/ttyUSB0" -> holders
};

// Only all-digit /proc entries are processes, and entries whose comm cannot be read are skipped.
// The caller's own pid is skipped for holders, so its open files never mark a port as held.
Processes ReadProcesses(const std::string& root, int self) {
  Processes p;
  for (const fs::path& entry : Entries(UnderRoot(root, "/proc"))) {
    const std::string name = entry.filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    const int pid = std::atoi(name.c_str());
    const std::string command = FirstLine(entry / "comm");
    if (command.empty()) continue;
    p.commands.insert(command);
    if (pid == self) continue;
    // Only the processes this user may look into; the lock probe covers the rest.
    std::set<std::string> seen;
    for (const fs::path& fd : Entries(entry / "fd")) {
      std::error_code ec;
      const std::string target = fs::read_symlink(fd, ec).string();
      // rfind with position 0 is a prefix test, so only links into /dev/ count.
      if (ec || target.rfind("/dev/", 0) != 0 || !seen.insert(target).second) continue;
      p.openDevices[target].push_back({pid, command});
    }
  }
  return p;
}

// ---------------------------------------------------------------------------
// USB: what sysfs tells of the device above a tty, and the adapters.

struct KnownChip {
  // Ids are compared as exact strings against the sysfs idVendor and idProduct text, so they are
  // kept in lowercase hex.
  const char* vendor;
  const char* product;
  const char* driver;
};
// The chips of programming cables, and the kernel driver each one needs.
constexpr KnownChip kChips[] = {
    {"067b", "2303", "pl2303"},   {"067b", "23a3", "pl2303"},   {"067b", "23c3", "pl2303"},
    {"067b", "23d3", "pl2303"},   {"0403", "6001", "ftdi_sio"}, {"0403", "6010", "ftdi_sio"},
    {"0403", "6011", "ftdi_sio"}, {"0403", "6014", "ftdi_sio"}, {"0403", "6015", "ftdi_sio"},
    {"1a86", "7523", "ch341"},    {"1a86", "7522", "ch341"},    {"1a86", "5523", "ch341"},
    {"10c4", "ea60", "cp210x"},   {"10c4", "ea70", "cp210x"},   {"10c4", "ea71", "cp210x"},
};
// Kernel drivers of USB-serial devices.
constexpr const char* kSerialDrivers[] = {"pl2303", "ftdi_sio", "ch341", "cp210x", "cdc_acm", "usb_serial_simple"};

// Empty for a chip not in kChips; the caller then keeps the adapter only if a serial driver is
// bound to it.
std::string ChipDriver(const UsbInfo& usb) {
  for (const KnownChip& c : kChips)
    if (usb.vendorId == c.vendor && usb.productId == c.product) return c.driver;
  return {};
}

UsbInfo UsbInfoOf(const fs::path& dir) {
  return {FirstLine(dir / "idVendor"), FirstLine(dir / "idProduct"), FirstLine(dir / "manufacturer"),
          FirstLine(dir / "product")};
}

// The USB device a sysfs device lies below: the first folder up from `dir`
// with an idVendor, not above `top`; empty when there is none.
fs::path UsbDeviceAbove(fs::path dir, const fs::path& top) {
  // Stops at top, and at the filesystem root, so the search never climbs out of the tree's /sys.
  for (; !dir.empty() && dir != top && dir != dir.root_path(); dir = dir.parent_path())
    if (Exists(dir / "idVendor")) return dir;
  return {};
}

bool Below(const fs::path& path, const fs::path& folder) {
  // The added slash keeps ".../1-1" from matching a device below ".../1-10".
  const std::string p = path.string(), f = folder.string() + "/";
  return p.rfind(f, 0) == 0;
}

// Every tty with a device in sysfs: its name and its device folder.
std::vector<std::pair<std::string, fs::path>> TtyDevices(const std::string& root) {
  std::vector<std::pair<std::string, fs::path>> ttys;
  for (const fs::path& entry : Entries(UnderRoot(root, "/sys/class/tty"))) {
    const fs::path device = Canonical(entry / "device");
    if (!device.empty()) ttys.emplace_back(entry.filename().string(), device);
  }
  return ttys;
}

// Keeps USB devices that are either known cable chips or bound to a serial driver. Each kept
// device is given the ttys whose sysfs device folder lies below its own.
std::vector<UsbAdapter> Adapters(const std::string& root, const std::vector<std::pair<std::string, fs::path>>& ttys) {
  std::vector<UsbAdapter> adapters;
  for (const fs::path& entry : Entries(UnderRoot(root, "/sys/bus/usb/devices"))) {
    const fs::path dir = Canonical(entry);
    if (dir.empty() || !Exists(dir / "idVendor")) continue;
    UsbAdapter a;
    a.usb = UsbInfoOf(dir);
    a.expectedDriver = ChipDriver(a.usb);
    for (const fs::path& sub : Entries(dir)) {
      // Only interface folders have bInterfaceNumber. The first bound driver in sorted folder
      // order becomes the adapter's driver.
      if (!Exists(sub / "bInterfaceNumber")) continue;
      const std::string driver = LinkName(sub / "driver");
      if (!driver.empty() && a.driver.empty()) a.driver = driver;
    }
    const bool serialDriver = std::find_if(std::begin(kSerialDrivers), std::end(kSerialDrivers), [&](const char* d) {
                                return a.driver == d;
                              }) != std::end(kSerialDrivers);
    if (a.expectedDriver.empty() && !serialDriver) continue;
    for (const auto& [name, device] : ttys)
      if (Below(device, dir)) a.ttys.push_back(name);
    adapters.push_back(std::move(a));
  }
  return adapters;
}

// Counts brltty as installed if its program exists in one of these places, or if any udev rules
// file has "brltty" in its name.
bool BrlttyInstalled(const std::string& root) {
  for (const char* program : {"/usr/bin/brltty", "/bin/brltty", "/usr/sbin/brltty"})
    if (Exists(UnderRoot(root, program))) return true;
  for (const char* rules : {"/usr/lib/udev/rules.d", "/lib/udev/rules.d"})
    for (const fs::path& file : Entries(UnderRoot(root, rules)))
      if (file.filename().string().find("brltty") != std::string::npos) return true;
  return false;
}

// Example: two holders give "cu (812), minicom (907)".
std::string HoldersText(const std::vector<Holder>& holders) {
  std::string text;
  for (const Holder& h : holders) text += (text.empty() ? "" : ", ") + h.command + " (" + std::to_string(h.pid) + ")";
  return text;
}

// ---------------------------------------------------------------------------
// The problems and their fixes.

void AddProblems(DoctorReport& r, const Accounts& accounts, const std::string& root) {
  // The literal "$USER" stands in when the name is unknown, so the usermod command still works
  // when pasted into a shell.
  const std::string user = r.user.name.empty() ? "$USER" : r.user.name;
  std::set<std::string> groupsTold, devicesTold;
  auto add = [&r](ProblemKind kind, std::vector<std::string> args, std::vector<std::string> fixes = {}) {
    r.problems.push_back({kind, std::move(args), std::move(fixes)});
  };
  // Ports are named by the resolved device when resolution changed the path, so two aliases of one
  // device are treated as one.
  auto deviceOf = [](const PortDiagnosis& d) { return d.target.empty() ? d.device : d.target; };

  for (const PortDiagnosis& d : r.ports) {
    if (!d.exists || d.skipped != ProbeExclusion::None) continue;
    const std::string device = deviceOf(d);
    switch (d.access) {
      case Access::NotInGroup:
        if (groupsTold.insert(d.group).second)
          add(ProblemKind::NotInGroup, {PortName(d.port), device, d.group}, {"sudo usermod -aG " + d.group + " " + user});
        break;
      case Access::GroupNotInForce:
        if (groupsTold.insert(d.group).second) add(ProblemKind::GroupNotInForce, {d.group});
        break;
      case Access::OwnerOnly:
        if (devicesTold.insert(device).second)
          add(ProblemKind::OwnerOnly, {PortName(d.port), device, d.owner}, {"sudo chmod a+rw " + device});
        break;
      case Access::Refused:
        if (devicesTold.insert(device).second) add(ProblemKind::Refused, {PortName(d.port), device});
        break;
      default: break;
    }
  }
  // A group the group file gives the user that this login has not yet,
  // whether or not a device needs it now.
  std::set<std::string> serialGroups = {"dialout", "uucp"};
  for (const PortDiagnosis& d : r.ports)
    if (d.exists && !d.group.empty()) serialGroups.insert(d.group);
  for (const std::string& group : serialGroups) {
    bool found = false;
    const unsigned gid = accounts.GroupId(group, found);
    if (!found || gid == 0 || groupsTold.count(group) || !accounts.Lists(group, r.user.name)) continue;
    if (std::find(r.user.groups.begin(), r.user.groups.end(), gid) != r.user.groups.end()) continue;
    groupsTold.insert(group);
    add(ProblemKind::GroupNotInForce, {group});
  }

  std::set<std::string> heldTold;
  for (const PortDiagnosis& d : r.ports) {
    if (!d.held || !heldTold.insert(deviceOf(d)).second) continue;
    // With no holder visible, only fuser is suggested; otherwise each holding process gets a kill
    // command.
    if (d.holders.empty()) {
      add(ProblemKind::Held, {PortName(d.port), deviceOf(d)}, {"sudo fuser -v " + deviceOf(d)});
    } else {
      std::vector<std::string> fixes;
      for (const Holder& h : d.holders) fixes.push_back("kill " + std::to_string(h.pid));
      add(ProblemKind::HeldBy, {PortName(d.port), deviceOf(d), HoldersText(d.holders)}, fixes);
    }
  }

  for (const UsbAdapter& a : r.adapters) {
    // An adapter with a tty needs nothing. One without a tty is reported only if its chip is known
    // or its interface is bound to "usbfs".
    if (!a.ttys.empty() || (a.expectedDriver.empty() && a.driver != "usbfs")) continue;
    if (r.brlttyInstalled || r.brlttyRunning) {
      add(ProblemKind::Brltty, {a.usb.Text()},
          {"sudo apt remove brltty", "sudo systemctl mask brltty-udev.service"});
    } else {
      std::vector<std::string> fixes;
      if (!a.expectedDriver.empty()) fixes.push_back("sudo modprobe " + a.expectedDriver);
      add(ProblemKind::AdapterWithoutTty, {a.usb.Text()}, fixes);
    }
  }
  if (r.modemManagerRunning)
    add(ProblemKind::ModemManager, {}, {"sudo systemctl stop ModemManager", "sudo systemctl disable ModemManager"});

  // The configured port leads nowhere, but a cable is plugged in elsewhere.
  auto find = [&r](int port) {
    return std::find_if(r.ports.begin(), r.ports.end(), [port](const PortDiagnosis& d) { return d.port == port; });
  };
  const auto configured = find(r.configuredPort);
  const bool configuredExists = configured != r.ports.end() && configured->exists;
  if (!configuredExists) {
    for (const PortDiagnosis& d : r.ports) {
      // Suggests the first existing, probed, USB-backed port as the new com= value; the break
      // keeps it to one suggestion.
      if (d.port == r.configuredPort || !d.exists || d.skipped != ProbeExclusion::None || d.usb.vendorId.empty()) continue;
      add(ProblemKind::CableElsewhere,
          {PortName(r.configuredPort), configured == r.ports.end() ? "-" : configured->device, PortName(d.port),
           deviceOf(d)},
          {"[setup] com=" + std::to_string(d.port)});
      break;
    }
  }
  // An adapter's tty that no port number reaches.
  std::set<std::string> reached;
  for (const PortDiagnosis& d : r.ports)
    if (d.exists) reached.insert(deviceOf(d));
  for (const UsbAdapter& a : r.adapters) {
    for (const std::string& tty : a.ttys) {
      const std::string device = "/dev/" + tty;
      if (reached.count(device)) continue;
      // The number to add is the configured port when that is missing, else the lowest port with
      // no device or a missing one. Example: COM1 to COM3 exist and are configured, COM4 is not,
      // so free = 4.
      int free = configuredExists ? 0 : r.configuredPort;
      for (int n = 1; free == 0 && n <= kMaxPortNumber; ++n) {
        const auto it = find(n);
        if (it == r.ports.end() || !it->exists) free = n;
      }
      // By its by-id name where it has one: that stays when it moves to another socket.
      const PortAliases names = PortAliasesOf(device, root);
      // Prefers by-id, then by-path, then the plain device name.
      const std::string name = !names.byId.empty()     ? "/dev/serial/by-id/" + names.byId
                               : !names.byPath.empty() ? "/dev/serial/by-path/" + names.byPath
                                                       : device;
      add(ProblemKind::Unreached, {device}, {"[ports] " + PortName(free) + "=" + name});
    }
  }
}

}  // namespace

// Example: vendor "0403", product "6001" and no names give "0403:6001"; with no vendor id the text
// is empty.
std::string UsbInfo::Text() const {
  if (vendorId.empty()) return {};
  std::string text = vendorId + ":" + productId;
  if (!manufacturer.empty()) text += " " + manufacturer;
  if (!product.empty()) text += " " + product;
  return text;
}

// A port is usable only if it exists, was not skipped, grants access and is not held.
bool PortDiagnosis::Usable() const {
  return exists && skipped == ProbeExclusion::None && access == Access::Allowed && !held;
}

std::vector<int> DoctorReport::UsablePorts() const {
  std::vector<int> ports;
  for (const PortDiagnosis& d : this->ports)
    if (d.Usable()) ports.push_back(d.port);
  return ports;
}

// Uses the real uid and looks its name up in the password database. The groups list starts with
// the effective gid, followed by each supplementary group not yet listed. root stays empty.
DoctorSystem CurrentSystem() {
  DoctorSystem s;
  s.user.uid = ::getuid();
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(s.user.uid, &pw, buffer, sizeof buffer, &found) == 0 && found) s.user.name = pw.pw_name;
  // The first call only counts groups; a failing call gives -1, which max turns into an empty
  // list, and the second call may return fewer groups than counted.
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
  groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(static_cast<int>(groups.size()), groups.data()))));
  s.user.groups.push_back(::getegid());
  for (gid_t g : groups)
    if (std::find(s.user.groups.begin(), s.user.groups.end(), g) == s.user.groups.end()) s.user.groups.push_back(g);
  s.self = ::getpid();
  return s;
}

DoctorReport Diagnose(const std::string& settingsPath, const DoctorSystem& system) {
  const std::string& root = system.root;
  DoctorReport r;
  // Reads the configured port before the loop, because AddProblems and the text both compare every
  // port against it.
  r.configuredPort = SetupCom(settingsPath);
  r.user = system.user;
  const Accounts accounts = ReadAccounts(root);
  for (unsigned gid : r.user.groups) r.userGroups.push_back(accounts.GroupName(gid));
  const Processes processes = ReadProcesses(root, system.self);
  r.brlttyRunning = processes.commands.count("brltty") > 0;
  r.modemManagerRunning = processes.commands.count("ModemManager") > 0;
  r.brlttyInstalled = BrlttyInstalled(root);
  const auto ttys = TtyDevices(root);
  r.adapters = Adapters(root, ttys);
  const fs::path sysTop = UnderRoot(root, "/sys");

  for (int n = 1; n <= kMaxPortNumber; ++n) {
    PortDiagnosis d;
    d.port = n;
    d.device = PortDevice(n, settingsPath);
    if (d.device.empty()) continue;
    // target is set only when resolution changed the path, e.g. for a by-id link.
    const std::string resolved = ResolveDevice(d.device, root);
    if (resolved != d.device) d.target = resolved;
    const std::string onDisk = UnderRoot(root, resolved);
    struct stat st {};
    d.exists = ::stat(onDisk.c_str(), &st) == 0;
    // A missing device still gets a row, so AddProblems can see that the configured port leads
    // nowhere.
    if (!d.exists) {
      r.ports.push_back(std::move(d));
      continue;
    }
    const ProbeExclusion exclusion = ProbeExclusionOf(d.device, root);
    // Only the Console and NoUart exclusions are recorded; these ports get no access check and no
    // lock probe.
    if (exclusion == ProbeExclusion::Console || exclusion == ProbeExclusion::NoUart) d.skipped = exclusion;
    d.aliases = PortAliasesOf(d.device, root);
    // Takes only a single plain name such as "ttyUSB0"; names like "pts/3", "." or "../x" are
    // skipped, so the sysfs path stays inside /sys/class/tty.
    const std::string name = fs::path(resolved).lexically_relative("/dev").string();
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name.rfind("..", 0) != 0) {
      const fs::path device = Canonical(UnderRoot(root, "/sys/class/tty/" + name + "/device"));
      if (!device.empty()) {
        d.driver = LinkName(device / "driver");
        const fs::path usb = UsbDeviceAbove(device, sysTop);
        if (!usb.empty()) d.usb = UsbInfoOf(usb);
      }
    }
    d.owner = accounts.UserName(st.st_uid);
    d.group = accounts.GroupName(st.st_gid);
    d.mode = ModeText(st.st_mode);
    if (d.skipped == ProbeExclusion::None) {
      d.access = AccessOf(st, ReadAcl(onDisk), system.user, accounts);
      if (auto it = processes.openDevices.find(resolved); it != processes.openDevices.end()) d.holders = it->second;
      // The lock probe opens the device, so it runs only when access is allowed. A node that is
      // present but whose device has gone counts as not existing.
      if (d.access == Access::Allowed) {
        switch (LockProbe(onDisk)) {
          case Probe::Free: break;
          case Probe::Busy: d.held = true; break;
          case Probe::Refused: d.access = Access::Refused; break;
          case Probe::Gone: d.exists = false; break;
        }
      }
    }
    r.ports.push_back(std::move(d));
  }
  AddProblems(r, accounts, root);
  return r;
}

// ---------------------------------------------------------------------------
// The text.

namespace {

// The width problems are wrapped to, as a terminal shows them.
constexpr std::size_t kTextWidth = 78;

// "COM2–COM16, COM18": runs of consecutive ports.
std::string PortRanges(const std::vector<int>& ports) {
  std::string text;
  for (std::size_t i = 0; i < ports.size();) {
    std::size_t j = i;
    while (j + 1 < ports.size() && ports[j + 1] == ports[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + PortName(ports[i]);
    if (j > i) text += "\u2013" + PortName(ports[j]);
    i = j + 1;
  }
  return text;
}

// Maps each problem kind to the text key whose template takes that problem's args.
std::string_view ProblemKey(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::NotInGroup: return key::kDoctorNotInGroup;
    case ProblemKind::GroupNotInForce: return key::kDoctorRelogin;
    case ProblemKind::OwnerOnly: return key::kDoctorOwnerOnly;
    case ProblemKind::Refused: return key::kDoctorRefused;
    case ProblemKind::HeldBy: return key::kDoctorHeldBy;
    case ProblemKind::Held: return key::kDoctorHeld;
    case ProblemKind::Brltty: return key::kDoctorBrltty;
    case ProblemKind::AdapterWithoutTty: return key::kDoctorNoTtyProblem;
    case ProblemKind::ModemManager: return key::kDoctorModemManager;
    case ProblemKind::CableElsewhere: return key::kDoctorElsewhere;
    case ProblemKind::Unreached: return key::kDoctorUnreached;
  }
  return {};
}

}  // namespace

// Missing and NoUart ports other than the configured one are gathered into single summary lines
// instead of rows, so the configured port always gets a row.
std::string DoctorReportText(const DoctorReport& r, const Language& lang) {
  auto text = [&lang](std::string_view key) { return lang.GetText(key); };
  auto filled = [&lang](std::string_view key, const std::vector<std::string>& args) {
    return FormatText(key, args, lang);
  };

  std::vector<std::vector<std::string>> rows = {
      {text(key::kDoctorColPort), text(key::kDoctorColDevice), text(key::kDoctorColExists),
       text(key::kDoctorColAccess), text(key::kDoctorColInUse), text(key::kDoctorColDriver),
       text(key::kDoctorColUsb)}};
  // The empty first entry belongs to the header row, keeping below[i] aligned with rows[i].
  std::vector<std::vector<std::string>> below = {{}};  // lines under each row
  std::vector<int> absent, noUart;
  for (const PortDiagnosis& d : r.ports) {
    if (!d.exists && d.port != r.configuredPort) {
      absent.push_back(d.port);
      continue;
    }
    if (d.skipped == ProbeExclusion::NoUart && d.port != r.configuredPort) {
      noUart.push_back(d.port);
      continue;
    }
    std::string access = "-", inUse = "-";
    if (d.exists && d.skipped == ProbeExclusion::None) {
      switch (d.access) {
        case Access::Allowed: access = text(key::kYes); break;
        case Access::NotInGroup: access = filled(key::kDoctorAccessGroup, {d.group}); break;
        case Access::GroupNotInForce: access = filled(key::kDoctorAccessLogin, {d.group}); break;
        case Access::OwnerOnly: access = filled(key::kDoctorAccessMode, {d.mode + " " + d.owner + " " + d.group}); break;
        case Access::Refused: access = text(key::kDoctorAccessRefused); break;
        case Access::Unknown: break;
      }
      // Without access the lock probe cannot look: "-".
      if (d.access == Access::Allowed) inUse = text(d.held ? key::kYes : key::kNo);
    }
    rows.push_back({PortName(d.port), d.device, text(d.exists ? key::kYes : key::kNo), access, inUse,
                    d.driver.empty() ? "-" : d.driver,
                    d.usb.vendorId.empty() ? "-" : d.usb.vendorId + ":" + d.usb.productId});
    std::vector<std::string> lines;
    if (!d.target.empty()) lines.push_back("\u2192 " + d.target);
    const std::string names = d.usb.manufacturer + (d.usb.manufacturer.empty() || d.usb.product.empty() ? "" : " ") +
                              d.usb.product;
    if (!names.empty()) lines.push_back("USB: " + names);
    if (!d.aliases.byId.empty()) lines.push_back("by-id: " + d.aliases.byId);
    if (!d.aliases.byPath.empty()) lines.push_back("by-path: " + d.aliases.byPath);
    if (d.skipped == ProbeExclusion::Console) lines.push_back(text(key::kDoctorSkipConsole));
    if (d.skipped == ProbeExclusion::NoUart) lines.push_back(text(key::kDoctorSkipNoUart));
    if (!d.holders.empty()) lines.push_back(filled(key::kDoctorOpenIn, {HoldersText(d.holders)}));
    below.push_back(std::move(lines));
  }

  std::string out;
  std::size_t portWidth = 0;
  // Lines under a row are indented past the widest port cell plus two spaces.
  for (const auto& row : rows) portWidth = std::max(portWidth, DisplayWidth(row[0]));
  const std::string indent(portWidth + 2, ' ');
  std::istringstream table(FormatTable(rows));
  std::string line;
  // The i-th line FormatTable produces receives the extra lines gathered for the i-th row.
  for (std::size_t i = 0; std::getline(table, line); ++i) {
    out += line + "\n";
    if (i < below.size())
      for (const std::string& l : below[i]) out += indent + l + "\n";
  }
  out += "\n";
  if (!absent.empty()) out += filled(key::kDoctorAbsent, {PortRanges(absent)}) + "\n";
  if (!noUart.empty()) out += filled(key::kDoctorNoUarts, {PortRanges(noUart)}) + "\n";
  if (!absent.empty() || !noUart.empty()) out += "\n";

  if (r.adapters.empty()) {
    out += text(key::kDoctorNoAdapter) + "\n";
  } else {
    out += text(key::kDoctorAdapters) + "\n";
    for (const UsbAdapter& a : r.adapters) {
      std::string ttys;
      for (const std::string& t : a.ttys) ttys += (ttys.empty() ? "" : ", ") + t;
      out += "  " + a.usb.Text() + " (" + (a.driver.empty() ? "-" : a.driver) + "): " +
             (ttys.empty() ? text(key::kDoctorNoTty) : ttys) + "\n";
    }
  }
  out += "\n";
  std::string groups;
  for (const std::string& g : r.userGroups) groups += (groups.empty() ? "" : ", ") + g;
  out += filled(key::kDoctorUser, {r.user.name.empty() ? std::to_string(r.user.uid) : r.user.name,
                                   std::to_string(r.user.uid), groups.empty() ? "-" : groups}) +
         "\n\n";

  if (r.problems.empty()) {
    out += text(key::kDoctorNoProblem) + "\n";
  } else {
    out += text(key::kDoctorProblems) + "\n";
    int number = 0;
    for (const Problem& p : r.problems) {
      // The wrap width leaves room for the number mark: "1. " takes 3 columns and wraps at 75, and
      // continuation lines are indented by the mark's width.
      const std::string mark = std::to_string(++number) + ". ";
      const std::vector<std::string> lines = WrapText(filled(ProblemKey(p.kind), p.args), kTextWidth - mark.size());
      for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i == 0 ? mark : std::string(mark.size(), ' ')) + lines[i] + "\n";
      // Commands stand apart and whole, to be copied as they are.
      for (const std::string& fix : p.fixes) out += "     " + fix + "\n";
    }
  }
  // Usable ports are listed as ranges, or a no-usable-port text when there are none.
  const std::vector<int> usable = r.UsablePorts();
  out += "\n" + (usable.empty() ? text(key::kDoctorNoUsable) : filled(key::kDoctorUsable, {PortRanges(usable)})) + "\n";
  return out;
}

}  // namespace tq940
