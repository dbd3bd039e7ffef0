#include "link/port_info.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "link/port_map.h"

namespace tq940 {
namespace {

namespace fs = std::filesystem;

// A path of the system as found under root.
fs::path Rooted(const std::string& root, const fs::path& path) { return UnderRoot(root, path.string()); }

// Follows the links of an absolute system path inside root; the path the
// last link leads to, in system terms (see ResolveDevice).
fs::path Resolve(const std::string& root, fs::path path) {
  path = path.lexically_normal();
  for (int hop = 0; hop < 16; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(Rooted(root, path), ec)) break;
    const fs::path target = fs::read_symlink(Rooted(root, path), ec);
    if (ec) break;
    const fs::path next = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
    // A link that leads nowhere in the tree stands for its device itself:
    // in a test tree, the link to a simulator's pseudo-terminal.
    if (!fs::exists(fs::symlink_status(Rooted(root, next), ec))) break;
    path = next;
  }
  return path;
}

fs::path SystemPath(const std::string& device) {
  const fs::path p(device);
  return p.is_absolute() || device.empty() ? p : fs::absolute(p);
}

// The first name by which a link in `folder` leads to `target`.
std::string AliasIn(const std::string& root, const fs::path& folder, const fs::path& target) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(Rooted(root, folder), ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (Resolve(root, folder / name) == target) return name;
  return {};
}

// The whitespace-separated words of a file; the first word of each line
// with `firstOnly`.
std::set<std::string> Words(const fs::path& file, bool firstOnly) {
  std::set<std::string> words;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    for (std::string word; s >> word;) {
      words.insert(word);
      if (firstOnly) break;
    }
  }
  return words;
}

}  // namespace

std::string FirstLine(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string UnderRoot(const std::string& root, const std::string& path) {
  if (root.empty() || root == "/") return path;
  return root + path;
}

std::string ResolveDevice(const std::string& device, const std::string& root) {
  if (device.empty()) return {};
  return Resolve(root, SystemPath(device)).string();
}

PortAliases PortAliasesOf(const std::string& device, const std::string& root) {
  if (device.empty()) return {};
  const fs::path target = Resolve(root, SystemPath(device));
  return {AliasIn(root, "/dev/serial/by-path", target), AliasIn(root, "/dev/serial/by-id", target)};
}

std::string PortDescription(const std::string& device, const std::string& root) {
  const PortAliases aliases = PortAliasesOf(device, root);
  std::string names = aliases.byPath;
  if (!aliases.byId.empty()) names += (names.empty() ? "" : ", ") + aliases.byId;
  return names.empty() ? device : device + " (" + names + ")";
}

ProbeExclusion ProbeExclusionOf(const std::string& device, const std::string& root) {
  if (device.empty()) return ProbeExclusion::Absent;
  const fs::path path = Resolve(root, SystemPath(device));
  std::error_code ec;
  if (!fs::exists(Rooted(root, path), ec)) return ProbeExclusion::Absent;
  // Consoles are named as below /dev: "ttyS0", "hvc0".
  const std::string name = path.lexically_relative("/dev").generic_string();
  if (Words(Rooted(root, "/proc/consoles"), true).count(name) ||
      Words(Rooted(root, "/sys/class/tty/console/active"), false).count(name))
    return ProbeExclusion::Console;
  if (name.rfind("ttyS", 0) == 0 && FirstLine(Rooted(root, "/sys/class/tty/" + name + "/type")) == "0")
    return ProbeExclusion::NoUart;
  return ProbeExclusion::None;
}

std::vector<int> ProbePorts(const std::string& settingsPath, const std::string& root) {
  std::vector<int> ports;
  std::set<fs::path> devices;
  for (int n = 1; n <= kMaxPortNumber; ++n) {
    const std::string device = PortDevice(n, settingsPath);
    if (ProbeExclusionOf(device, root) != ProbeExclusion::None) continue;
    if (devices.insert(Resolve(root, SystemPath(device))).second) ports.push_back(n);
  }
  return ports;
}

}  // namespace tq940
