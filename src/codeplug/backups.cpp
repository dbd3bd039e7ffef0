/*
 * Keeps timestamped backup copies of a radio image in a per-user data folder. KeepBackup reserves
 * a unique name of the form backup-STAMP-LABEL[-N].pgm with an exclusive create, then writes the
 * image there through WriteBackupFile. It then prunes the oldest earlier backups through
 * BackupFiles. BackupFiles lists only names that BackupOrder recognises, sorted oldest first by
 * stamp and then by number within that second.
 */
#include "codeplug/backups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "codeplug/document.h"
#include "lang/user_folders.h"

namespace tq940 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "backup-";
constexpr std::string_view kExtension = ".pgm";
constexpr std::size_t kStampLength = 17;  // 2026-12-13_081530

std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  // The format gives exactly kStampLength characters, which BackupOrder reads back by position.
  std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &local);
  return text;
}

// Any character other than a letter, digit or '_' becomes '_', so the label holds no '-' for
// BackupOrder to mistake. An empty label becomes "radio".
std::string SafeLabel(const std::string& label) {
  std::string out = label.empty() ? "radio" : label;
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  return out;
}

// Where a backup name sorts among the others: its stamp, then its number in
// that second (1 without a suffix). False for a name we did not make.
bool BackupOrder(const std::string& name, std::string& stamp, int& number) {
  // The name must be longer than prefix, stamp, '-' and extension together, leaving at least one
  // label character.
  if (name.size() <= kPrefix.size() + kStampLength + 1 + kExtension.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) return false;
  stamp = name.substr(kPrefix.size(), kStampLength);
  for (std::size_t i = 0; i < kStampLength; ++i) {
    // Positions 4 and 7 must be '-', position 10 '_', and every other position a digit.
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? '_' : '0';
    const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
    if (expected == '0' ? !digit : stamp[i] != expected) return false;
  }
  if (name[kPrefix.size() + kStampLength] != '-') return false;
  // The label has no '-': a last "-N" is the number within the second.
  const std::string rest = name.substr(kPrefix.size() + kStampLength + 1,
                                       name.size() - kPrefix.size() - kStampLength - 1 - kExtension.size());
  number = 1;
  const std::size_t dash = rest.rfind('-');
  if (dash != std::string::npos) {
    const std::string digits = rest.substr(dash + 1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); }))
      return false;
    number = std::atoi(digits.c_str());
  }
  // A rest starting with '-' has an empty label and is refused. Example: a rest of "radio-3" gives
  // number 3, and "radio" gives 1.
  return !rest.empty() && dash != 0;
}

}  // namespace

std::string BackupFolder() {
  const std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
  return data.empty() ? std::string() : data + "/tq940/backups";
}

Status WriteBackupFile(const std::string& path, const Image& image) {
  CCadrelDoc::Header header{};
  std::memcpy(header.data(), kHeaderText, sizeof kHeaderText - 1);
  return WritePgmFile(path, header, image);
}

KeptBackup KeepBackup(const std::string& folder, const std::string& portLabel, const Image& image,
                      std::time_t when, int keep) {
  if (folder.empty()) return {Status::Fail("IDS_ERROR_FILESAVE", "(no backup folder: the user has no home)"), {}};
  if (!MakeUserFolder(folder)) return {Status::Fail("IDS_ERROR_FILESAVE", folder), {}};

  // The name is taken with O_EXCL, so that two writes in one second (or two
  // programs) never share it; the backup then replaces the empty file.
  const std::string base = folder + "/" + std::string(kPrefix) + Stamp(when) + "-" + SafeLabel(portLabel);
  std::string path;
  // Tries base, base-2, up to base-999 and keeps the first name it creates. EEXIST moves on to the
  // next name; any other error fails at once.
  for (int n = 1; n < 1000 && path.empty(); ++n) {
    std::string candidate = base;
    if (n > 1) candidate.append("-").append(std::to_string(n));
    candidate.append(kExtension);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      path = candidate;
    } else if (errno != EEXIST) {
      return {Status::Fail("IDS_ERROR_FILESAVE", candidate), {}};
    }
  }
  if (path.empty()) return {Status::Fail("IDS_ERROR_FILESAVE", base + std::string(kExtension)), {}};
  Status written = WriteBackupFile(path, image);
  if (!written) {
    ::unlink(path.c_str());
    return {written, {}};
  }

  // The new one stays even when a clock set back makes it the oldest.
  std::vector<std::string> others = BackupFiles(folder);
  std::erase(others, path.substr(folder.size() + 1));
  std::error_code ec;
  // keep below 1 counts as 1. The loop removes the oldest entries until keep-1 earlier backups
  // remain beside the new one. Example: keep 3 with 5 others removes 3 of them. Removal errors are
  // ignored.
  for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 1)) <= others.size(); ++i)
    fs::remove(folder + "/" + others[i], ec);
  return {Status::Ok(), path};
}

std::vector<std::string> BackupFiles(const std::string& folder) {
  struct Entry {
    std::string stamp;
    int number;
    std::string name;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  // A folder that cannot be read yields an empty list, because the error goes into ec.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    Entry entry{{}, 0, e.path().filename().string()};
    if (e.is_regular_file(ec) && BackupOrder(entry.name, entry.stamp, entry.number)) entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // The name as the last key orders backups whose stamp and number are equal.
    return std::tie(a.stamp, a.number, a.name) < std::tie(b.stamp, b.number, b.name);
  });
  std::vector<std::string> names;
  for (Entry& e : entries) names.push_back(std::move(e.name));
  return names;
}

}  // namespace tq940
