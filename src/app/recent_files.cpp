/*
 * Keeps up to kMax recent paths per user in QSettings under the keys File1..File4. Load reads
 * them, skipping empty and repeated entries. Add and Remove each rewrite the whole list through
 * Store.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace tq940::gui {
namespace {

constexpr char kGroup[] = "Recent File List";


void Store(const QStringList& files) {
  QSettings s(kSettingsKey, kSettingsKey);
  s.beginGroup(kGroup);
  for (int i = 0; i < RecentFiles::kMax; ++i) {
    const QString key = QStringLiteral("File%1").arg(i + 1);
    // Keys past the list's end are removed, so a shorter list leaves no stale entries behind.
    if (i < files.size())
      s.setValue(key, files[i]);
    else
      s.remove(key);
  }
}

}  // namespace

QStringList RecentFiles::Load() const {
  QSettings s(kSettingsKey, kSettingsKey);
  s.beginGroup(kGroup);
  QStringList files;
  for (int i = 0; i < kMax; ++i) {
    const QString path = s.value(QStringLiteral("File%1").arg(i + 1)).toString();
    if (!path.isEmpty() && !files.contains(path)) files << path;
  }
  return files;
}

void RecentFiles::Add(const QString& path) {
  // Paths are made absolute, so one file reached by different relative paths becomes one entry.
  const QString full = QFileInfo(path).absoluteFilePath();
  QStringList files = Load();
  files.removeAll(full);
  files.prepend(full);
  // The newest path is first; trimming to kMax drops the oldest.
  Store(files.mid(0, kMax));
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Load();
  // Removing a path that is not listed writes the same list back.
  files.removeAll(QFileInfo(path).absoluteFilePath());
  Store(files);
}

}  // namespace tq940::gui
