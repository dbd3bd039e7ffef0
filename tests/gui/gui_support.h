// Fixtures of the GUI tests: an application folder with its own setting.ini
// and language files, the application started in it with its messages
// recorded and answered, and user settings kept out of the user's home.
#pragma once

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <memory>
#include <string>

#include "app/cadrel_app.h"
#include "lang/ini_file.h"
#include "test_support.h"

namespace tq940::test {

// QSettings (the recent-file list) goes to a folder of its own for the run.
inline void IsolateUserSettings() {
  static TempDir home;
  QStandardPaths::setTestModeEnabled(true);
  const QString dir = QString::fromStdString(home.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

// Forgets the recent files of earlier tests (call after IsolateUserSettings).
inline void ClearUserSettings() { QSettings(gui::kSettingsKey, gui::kSettingsKey).clear(); }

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

// The application started in a folder; `messages` answers its questions.
struct RunningApp {
  FakeMessages messages;
  std::unique_ptr<gui::CCadrelApp> app;

  bool Start(const std::string& dir, const QStringList& arguments = {}) {
    IsolateUserSettings();
    ClearUserSettings();
    app = std::make_unique<gui::CCadrelApp>(dir, &messages);
    app->openHelp = [this](const QString& path) { helpRequests << path; };
    app->askOpenPath = [] { return QString(); };
    app->askSavePath = [this](const QString& proposed) {
      proposedNames << proposed;
      return savePath;
    };
    return app->InitInstance(arguments);
  }
  gui::CCadrelApp* operator->() const { return app.get(); }

  QStringList helpRequests;
  QStringList proposedNames;
  QString savePath;  // what the Save As dialog answers
};

}  // namespace tq940::test
