// The support bundle: what a user attaches to a bug report about the cable,
// in one gzip-compressed tar archive (archive.h):
//
//   tq940-diagnostics/report.txt         the cable doctor's report, in the user's language
//   tq940-diagnostics/last-transfer.log  the byte trace of the last transfer, when there is one
//   tq940-diagnostics/version.txt        the program's version and the language file's name
//   tq940-diagnostics/setting.ini        the program folder's settings file
//   tq940-diagnostics/user-setting.ini   the user's own settings file, when there is one
//
// Nothing else of the user's files goes in.
#pragma once

#include <string>

#include "lang/status.h"

namespace tq940 {

class AppSettings;

// The program's version, "1.0".
std::string ProgramVersion();

// Writes the bundle to `path` (replacing a file there): `report` is the
// doctor's report as text, `tracePath` the last transfer's trace
// (LastTransferTracePath(); left out when absent). Fails with
// "IDS_ERROR_FILESAVE" and the path when it cannot be written.
Status WriteSupportBundle(const std::string& path, const std::string& report, const AppSettings& settings,
                          const std::string& tracePath);

}  // namespace tq940
