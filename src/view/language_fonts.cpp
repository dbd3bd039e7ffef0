#include "view/language_fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QVariant>

#include "lang/language.h"

namespace tq940::gui {
namespace {

// The application keeps the desktop's font as it found it, so that another
// language can start again from it.
constexpr char kDesktopFontProperty[] = "tq940DesktopFont";

}  // namespace

QFont WithFallbackFace(const QFont& font, const QString& face) {
  if (face.isEmpty()) return font;
  QStringList families = font.families();
  // A family the system only knows as an alias ("Sans Serif") or does not
  // have ("Times New Roman") would leave the face to draw everything.
  const QString resolved = QFontInfo(font).family();
  if (!families.contains(resolved)) families << resolved;
  if (!families.contains(face)) families << face;
  QFont withFace = font;
  withFace.setFamilies(families);
  return withFace;
}

void ApplyLanguageFont(const Language& language) {
  QVariant desktop = qApp->property(kDesktopFontProperty);
  if (!desktop.isValid()) {
    desktop = QApplication::font();
    qApp->setProperty(kDesktopFontProperty, desktop);
  }
  const QFont wanted = WithFallbackFace(desktop.value<QFont>(), QString::fromStdString(language.ScreenFace()));
  if (QApplication::font() == wanted) return;
  QApplication::setFont(wanted);
  // The widgets learn of it by posted events; the views refreshed next are
  // to measure their texts in the new font already.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
}

}  // namespace tq940::gui
