// What assistive technology and the mouse find on the main window in both
// languages: the toolbar named in the language, its buttons by a clean text
// (no tab, no mnemonic mark), menu items without a stray tab, and no context menu on the
// toolbar or the window.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app_support.h"

using namespace tq940;
using namespace tq940::test;

class AccessibilityTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }
  void init() {
    folder_ = std::make_unique<AppFolder>();
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
  }
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  void languages_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << QStringLiteral("english");
    QTest::newRow("chinese") << QStringLiteral("chinese");
  }

  void toolbarButtonsHaveCleanNames_data() { languages_data(); }
  void toolbarButtonsHaveCleanNames() {
    QFETCH(QString, language);
    UseLanguage(language);
    // A mnemonic in brackets, as the Chinese texts carry them: "新建(N)".
    static const QRegularExpression bracketedMnemonic(QStringLiteral("\\(\\w\\)"));
    QStringList faults;
    int buttons = 0;
    for (QAction* action : ToolBar()->actions()) {
      if (action->isSeparator()) continue;
      QWidget* button = ToolBar()->widgetForAction(action);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
      QVERIFY(a != nullptr);
      const QString name = a->text(QAccessible::Name);
      ++buttons;
      if (name.isEmpty() || name.contains(u'\t') || name.contains(u'&') || name.endsWith(QStringLiteral("...")) ||
          name.contains(bracketedMnemonic) || name != name.trimmed())
        faults << QStringLiteral("\"%1\"").arg(name);
    }
    // The toolbar itself is named in the language too.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(ToolBar());
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->text(QAccessible::Name),
             QString::fromStdString(app_->app->Lang().GetText("IDS_TOOLBAR")));
    const std::vector<int> layout = gui::ToolbarLayout();
    QCOMPARE(buttons, int(std::count_if(layout.begin(), layout.end(), [](int id) { return id != 0; })));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u' ')));
  }

  // A tab at the end keeps Qt from showing a shortcut the language file
  // does not show; anywhere else it is a stray.
  void menuItemsEndInATabOnlyToHideAShortcut_data() { languages_data(); }
  void menuItemsEndInATabOnlyToHideAShortcut() {
    QFETCH(QString, language);
    UseLanguage(language);
    QStringList faults;
    for (int m = 0; Frame().TopMenu(m) != nullptr; ++m) {
      QMenu* menu = Frame().TopMenu(m);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
      QVERIFY(a != nullptr);
      for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QString text = action->text();
        const bool hidesShortcut = text.endsWith(u'\t') && text.count(u'\t') == 1 && !action->shortcut().isEmpty();
        if (text.endsWith(u'\t') && !hidesShortcut) faults << QStringLiteral("\"%1\"").arg(text);
        if (text.trimmed().isEmpty()) faults << QStringLiteral("an empty item");
      }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u' ')));
  }

  void noContextMenu_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("toolbar") << QStringLiteral("toolbar");
    QTest::newRow("main window") << QStringLiteral("window");
    QTest::newRow("status bar") << QStringLiteral("status");
  }
  void noContextMenu() {
    QFETCH(QString, where);
    QWidget* target = where == QLatin1String("toolbar") ? static_cast<QWidget*>(ToolBar())
                      : where == QLatin1String("window") ? static_cast<QWidget*>(&Frame())
                                                         : Frame().findChild<QWidget*>(QStringLiteral("PortPane"));
    QVERIFY(target != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    // A context menu runs its own loop: note it and close it from inside.
    QString offered;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions()) offered += a->text() + u'|';
        menu->close();
      }
    });
    watch.start(10);
    const QPoint pos(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    QTest::qWait(50);
    QVERIFY2(offered.isEmpty(), qPrintable(offered));
    QVERIFY(QApplication::activePopupWidget() == nullptr);
  }

 private:
  gui::CMainFrame& Frame() { return *app_->app->MainFrame(); }
  QToolBar* ToolBar() { return Frame().findChild<QToolBar*>(); }
  void UseLanguage(const QString& language) {
    app_->app->Settings().SetLanguagePath(*folder_ / (language.toStdString() + ".lang"));
    app_->app->ApplyLanguage();
  }

  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
