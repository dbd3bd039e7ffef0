/*
 * Finds the manual page by trying the language file's title, then "english", each first in the
 * manual folder beside the program and then in the installed one, and returns the first page that
 * exists.
 */
#include "app/manual_page.h"

#include <QDir>
#include <QFileInfo>

#include "lang/app_settings.h"

namespace tq940::gui {

QString ManualPagePath(const QString& exeDirectory, const QString& languagePath) {
  // TQ940_INSTALLED_MANUAL: the installed manual relative to the program
  // folder, from the installation layout.
  const QString folders[] = {exeDirectory + QStringLiteral("/manual"),
                             exeDirectory + QStringLiteral("/" TQ940_INSTALLED_MANUAL)};
  // For example, a language path of .../german.lang gives the title whose page is german.html.
  const QString titles[] = {QString::fromStdString(FileTitle(languagePath.toStdString())),
                            QStringLiteral("english")};
  for (const QString& title : titles) {
    for (const QString& folder : folders) {
      const QString page = QDir::cleanPath(folder + u'/' + title + QStringLiteral(".html"));
      if (QFileInfo(page).isFile()) return page;
    }
  }
  return {};
}

}  // namespace tq940::gui
