// Qt fixtures shared by the widget tests: an application folder with its own
// setting.ini and language files, and user settings kept out of the user's
// home.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <string>

#include "lang/ini_file.h"
#include "test_support.h"

namespace tq940::test {

// The organisation and application name the per-user settings are kept under.
inline constexpr char kUserSettingsKey[] = "TQ940 radio program software";

// QSettings (the recent-file list) and the last transfer's trace go to a
// folder of their own for the run.
inline void IsolateUserSettings() {
  static TempDir home;
  QStandardPaths::setTestModeEnabled(true);
  const QString dir = QString::fromStdString(home.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
  // The last transfer's trace too.
  qputenv("XDG_STATE_HOME", (home.path() + "/state").c_str());
}

// Forgets the recent files of earlier tests (call after IsolateUserSettings).
inline void ClearUserSettings() { QSettings(kUserSettingsKey, kUserSettingsKey).clear(); }

inline std::string ShippedFile(const std::string& name) {
  return ReadFile(std::string(TQ940_RESOURCES_DIR) + "/" + name);
}

// A folder standing in for the program's own: the shipped setting.ini and
// language files unless a test writes others.
class AppFolder {
 public:
  explicit AppFolder(bool withSettings = true) {
    if (withSettings) WriteFile(dir_ / "setting.ini", ShippedFile("setting.ini"));
    WriteFile(dir_ / "english.lang", ShippedFile("english.lang"));
    WriteFile(dir_ / "chinese.lang", ShippedFile("chinese.lang"));
    ini::ClearCache();
  }
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }
  void Write(const std::string& name, const std::string& text) const {
    WriteFile(dir_ / name, text);
    ini::ClearCache();
  }
  void Remove(const std::string& name) const {
    QFile::remove(QString::fromStdString(dir_ / name));
    ini::ClearCache();
  }

 private:
  TempDir dir_;
};

// A [ports] section that maps every port number to a file absent from
// `dir`, so that no test touches a real serial device; `mapped` overrides
// single ports.
inline std::string PortsSection(const std::string& dir, const std::map<int, std::string>& mapped = {}) {
  std::string s = "[ports]\n";
  for (int n = 1; n <= 255; ++n) {
    auto it = mapped.find(n);
    s += "COM" + std::to_string(n) + "=" +
         (it != mapped.end() ? it->second : dir + "/absent-com" + std::to_string(n)) + "\n";
  }
  return s;
}

}  // namespace tq940::test
