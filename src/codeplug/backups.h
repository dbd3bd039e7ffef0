// Backups of what a radio held before it was written: ".pgm" files in the
// user's data folder, one per write, the newest 100 kept.
//
//   $XDG_DATA_HOME/tq940/backups/          (default ~/.local/share/tq940/backups)
//     backup-2026-12-13_081530-COM1.pgm    local date and time, then the port
//     backup-2026-12-13_081530-COM1-2.pgm  a second one in the same second
//
// Pruning deletes only files named like these; anything else in the folder
// is left alone.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "codeplug/field_map.h"
#include "lang/status.h"

namespace tq940 {

inline constexpr int kBackupsKept = 100;

// The backup folder named by the environment: $XDG_DATA_HOME/tq940/backups
// when XDG_DATA_HOME is an absolute path, else ~/.local/share/tq940/backups
// (lang/user_folders.h); empty when the user has no home. Not created here.
std::string BackupFolder();

// Writes `image` behind a new file header to `path` (replacing a file there)
// through the safe-file routine of WritePgmFile.
Status WriteBackupFile(const std::string& path, const Image& image);

struct KeptBackup {
  Status status;     // "IDS_ERROR_FILESAVE" with the path (or folder) on failure
  std::string path;  // the new file; empty on failure
};

// Keeps `image` as a new backup in `folder` (created as needed), named after
// the local time `when` and `portLabel` ("COM3"; characters other than
// letters, digits and '_' become '_'); never replaces an earlier backup.
// Then deletes the oldest backups beyond the newest `keep`.
KeptBackup KeepBackup(const std::string& folder, const std::string& portLabel, const Image& image,
                      std::time_t when, int keep = kBackupsKept);

// The backup files in `folder` (names only), oldest first.
std::vector<std::string> BackupFiles(const std::string& folder);

}  // namespace tq940
