#include "link/support_bundle.h"

#include <ctime>
#include <vector>

#include "lang/app_settings.h"
#include "lang/safe_file.h"
#include "link/archive.h"

namespace tq940 {
namespace {

constexpr char kFolder[] = "tq940-diagnostics/";
// Larger files are no settings file or trace of ours: only their start goes in.
constexpr std::size_t kLimit = 4 << 20;

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

std::string ProgramVersion() { return TQ940_VERSION; }

Status WriteSupportBundle(const std::string& path, const std::string& report, const AppSettings& settings,
                          const std::string& tracePath) {
  std::vector<ArchiveFile> files;
  files.push_back({std::string(kFolder) + "report.txt", report});
  std::string trace;
  if (!tracePath.empty() && ReadFileBytes(tracePath, trace, kLimit))
    files.push_back({std::string(kFolder) + "last-transfer.log", trace});
  files.push_back({std::string(kFolder) + "version.txt",
                   "tq940 " + ProgramVersion() + "\nlanguage file: " + FileName(settings.LanguagePath()) + "\n"});
  std::string ini;
  if (ReadFileBytes(settings.SettingsPath(), ini, kLimit)) files.push_back({std::string(kFolder) + "setting.ini", ini});
  // The user's own choices win over the program folder's, so they belong
  // beside it: a [ports] entry there is as often the cause as one here.
  std::string userIni;
  const std::string userPath = UserSettingsPath();
  if (!userPath.empty() && ReadFileBytes(userPath, userIni, kLimit))
    files.push_back({std::string(kFolder) + "user-setting.ini", userIni});
  const std::string archive = TarGz(files, std::time(nullptr));
  if (archive.empty() || !ReplaceFile(path, archive)) return Status::Fail("IDS_ERROR_FILESAVE", path);
  return Status::Ok();
}

}  // namespace tq940
