// The recent-file list of the File menu: up to four paths, newest first,
// kept per user with QSettings under the application's key.
#pragma once

#include <QStringList>

namespace tq940::gui {

class RecentFiles {
 public:
  static constexpr int kMax = 4;

  QStringList Load() const;
  // Puts the path first (moving it up when listed already).
  void Add(const QString& path);
  void Remove(const QString& path);
};

// The organisation and application name the per-user settings are kept under.
inline constexpr char kSettingsKey[] = "TQ940 radio program software";

}  // namespace tq940::gui
