/*
 * Reads and replaces whole files with POSIX calls. ReadFileBytes refuses a file that is too large
 * before reading it and again if it grows while being read. ReplaceFile writes a synced temporary
 * file beside the target, renames it over the target, then syncs the folder.
 */
#include "lang/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tq940 {

FileBytes ReadFileBytes(const std::string& path, std::size_t limit) {
  FileBytes file;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {FileRead::Unreadable, {}};
  struct stat st {};
  // Only regular files are read; folders and devices count as Unreadable.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {FileRead::Unreadable, {}};
  }
  if (static_cast<std::size_t>(st.st_size) > limit) {
    ::close(fd);
    return {FileRead::TooLarge, {}};
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) file.result = FileRead::Unreadable;
    if (n <= 0) break;
    file.bytes.append(buf, static_cast<std::size_t>(n));
    if (file.bytes.size() > limit) {  // grew while being read
      file.result = FileRead::TooLarge;
      break;
    }
  }
  ::close(fd);
  // Partial bytes are dropped, so bytes is filled only when the result is Ok.
  if (file.result != FileRead::Ok) file.bytes.clear();
  return file;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  // Replace the file a link points to, not the link.
  std::string target = path;
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed) {
    if (!S_ISREG(st.st_mode)) return false;
    // realpath resolves links so that the rename replaces the linked file and leaves the link
    // itself in place; if realpath fails, the path is used as given.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  std::string tmp = target + ".XXXXXX";
  // mkstemp replaces the XXXXXX and creates the file with 0600, which is why fchmod sets the mode
  // afterwards.
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  mode_t mode = 0644;
  if (existed) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is restored at once; for example, a mask of
    // 022 gives 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // close runs even after a failed write so that the descriptor is not leaked.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  std::size_t slash = target.find_last_of('/');
  // For example, "/x" gives "/" and "x" gives ".".
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder makes the rename durable; a failure here is ignored because the file has
  // already been replaced.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace tq940
