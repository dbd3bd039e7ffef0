// A gzip-compressed tar archive of a few small files, the form of a support
// bundle: any "tar xzf" unpacks it, and bug trackers take it as it is.
//
//   ustar header (512 bytes) + contents padded to 512, per file;
//   two zero blocks at the end; all of it gzip-compressed (zlib).
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace tq940 {

struct ArchiveFile {
  std::string name;      // path inside the archive, below 100 bytes ("tq940-diagnostics/report.txt")
  std::string contents;
};

// The archive's bytes: each file a regular file of mode 0644 with the
// modification time `when`, owner and group 0.
std::string TarGz(const std::vector<ArchiveFile>& files, std::time_t when);

// The files of an archive made by TarGz (or any gzip-compressed ustar
// archive of regular files), in order; empty when `bytes` is none.
std::vector<ArchiveFile> ReadTarGz(const std::string& bytes);

}  // namespace tq940
