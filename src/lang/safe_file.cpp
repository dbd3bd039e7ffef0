#include "lang/safe_file.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace tq940 {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's ELOOP limit

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Appends the components of `path` to `pending` so that the first one is
// taken next (pending is used as a stack).
void PushComponents(std::string_view path, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > at) parts.emplace_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The folder is synced so that the rename itself survives a crash; a
// failure there is not reported, the new contents are in place already.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file beside `target`, created as open() creates files (so with the
// umask and the folder's default ACL applied).
int CreateTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    name = target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(now.tv_nsec % 100000) + ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Closes `fd` after `ok` steps; false with errno of the first failure.
bool CloseAfter(int fd, bool ok) {
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  errno = error;
  return ok;
}

bool WriteInPlace(const std::string& target, std::string_view bytes) {
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Overwrite first and cut after: the blocks the file has are reused, so
  // a full disk can only stop the part that grows it.
  return CloseAfter(fd, WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
                            ::fsync(fd) == 0);
}

}  // namespace

bool ReadAll(int fd, std::string& out, std::size_t limit) {
  out.clear();
  char buf[65536];
  while (out.size() < limit) {
    std::size_t want = std::min(sizeof buf, limit - out.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& out, std::size_t limit) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ok = false;
  }
  ok = ok && ReadAll(fd, out, limit);
  int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

ResolvedPath ResolveLinks(const std::string& path) {
  ResolvedPath r;
  std::string done;  // resolved so far; "" stands for the root
  if (path.empty() || path[0] != '/') {
    if (char* cwd = ::getcwd(nullptr, 0)) {
      done = cwd;
      std::free(cwd);
    }
    if (done == "/") done.clear();
  }
  std::vector<std::string> pending;
  PushComponents(path, pending);
  int links = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.back());
    pending.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      done.erase(std::min(done.size(), done.find_last_of('/')));
      continue;
    }
    std::string next = done + "/" + part;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      // Missing from here on: the rest names where it would be.
      r.folders.push_back(done.empty() ? "/" : done);
      r.target = next;
      while (!pending.empty()) {
        if (pending.back() != ".") r.target += "/" + pending.back();
        pending.pop_back();
      }
      return r;
    }
    if (S_ISLNK(st.st_mode) && ++links <= kMaxLinks) {
      std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
      ssize_t n = ::readlink(next.c_str(), to.data(), to.size());
      if (n >= 0 && static_cast<std::size_t>(n) < to.size()) {
        r.folders.push_back(done.empty() ? "/" : done);
        to.resize(static_cast<std::size_t>(n));
        if (!to.empty() && to[0] == '/') done.clear();
        PushComponents(to, pending);
        continue;
      }
    }
    done = std::move(next);
  }
  r.target = done.empty() ? "/" : done;
  r.folders.push_back(FolderOf(r.target));
  return r;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveLinks(path).target;
  struct stat st {};
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  std::string temporary;
  int fd = CreateTemporary(target, temporary);
  if (fd < 0) {
    // A folder that takes no new file: write the file itself if it may be.
    if (existed && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, bytes);
    return false;
  }
  bool ok = true;
  if (existed) {
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only root gives a file away; the group may still be one of ours.
      (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  }
  ok = CloseAfter(fd, ok && WriteAll(fd, bytes) && ::fsync(fd) == 0);
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

}  // namespace tq940
