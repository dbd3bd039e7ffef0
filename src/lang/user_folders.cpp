/*
 * Finds a user's folders from an XDG-style variable or the home folder, and creates a folder path
 * level by level. Home comes from HOME, or else from the password entry of the effective user.
 */
#include "lang/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tq940 {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no limit, hence the fixed fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::string XdgFolder(const char* variable, std::string_view underHome) {
  const char* named = std::getenv(variable);
  // A relative or empty value is ignored and the home fallback used.
  if (named && named[0] == '/') return named;
  std::string home = HomeFolder();
  if (home.empty()) return {};
  if (home.back() != '/') home += '/';
  return home.append(underHome);
}

bool MakeUserFolder(const std::string& folder) {
  if (folder.empty()) return false;
  // Searching from index 1 skips the root: "/a/b" tries "/a", then "/a/b". Missing levels get mode
  // 0700; existing ones stay as they are.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // EEXIST is tolerated in case another process made the level first; a file in the way passes
    // here but fails the final check.
    if (!IsFolder(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsFolder(folder);
}

}  // namespace tq940
