// The TQ940 programming application.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdlib>

#include "app/cadrel_app.h"
#include "app/main_frame.h"

namespace {

// TQ940_QUIT_AFTER_PAINT=1 ends the program once the main window has been
// painted, for the start-up benchmark.
class QuitAfterPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tq940"));
  QApplication::setDesktopFileName(QStringLiteral("tq940"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tq940-48.png")));

  // Qt's own dialogs (file dialogs, standard buttons) in the desktop's language.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  tq940::gui::CCadrelApp app(tq940::AppSettings::RunningExeDirectory());
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;

  QuitAfterPaint quitAfterPaint;
  if (const char* v = std::getenv("TQ940_QUIT_AFTER_PAINT"); v && *v == '1')
    app.MainFrame()->installEventFilter(&quitAfterPaint);
  return QApplication::exec();
}
