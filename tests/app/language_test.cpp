// Changing the language (NextLanguage, the language dialog) and applying
// [Resource] captions to the dialogs by control id.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/about_dialog.h"
#include "editors/ctrl_ids.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/port_dialog.h"
#include "app_support.h"
#include "lang/text_keys.h"
#include "view/cadrel_view.h"
#include "app/commands.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;

namespace {

// The menu, window title and first tab all derive from title, so each shows which file is in use;
// face is put before the [String] section.
std::string LangFile(const std::string& face, const std::string& title) {
  return face + "[String]\nMenu_File=" + title + "\nIDS_WINDOWNAME=" + title +
         "\nIDS_CHANNEL=ch " + title + "\n";
}

}  // namespace

// Each test builds its own AppFolder and RunningApp, so no state carries over between tests.
class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void nextLanguageWalksTheFilesInListingOrder() {
    AppFolder folder;
    // Only a.lang, b.lang and c.lang remain, so the order walked is theirs alone.
    folder.Remove("english.lang");
    folder.Remove("chinese.lang");
    for (const char* n : {"a", "b", "c"}) folder.Write(std::string(n) + ".lang", LangFile("", n));
    folder.Write("setting.ini", "[setup]\nlanguage=b\n");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    gui::CMainFrame* frame = app->MainFrame();
    QCOMPARE(frame->TopMenu(0)->title(), QStringLiteral("b"));

    // From b the walk goes to c, wraps to a, then comes back to b.
    const char* expected[] = {"c", "a", "b"};
    for (const char* n : expected) {
      frame->Action(cmd::kNextLanguage)->trigger();
      QCOMPARE(QString::fromStdString(app->Settings().LanguagePath()),
               QString::fromStdString(folder / (std::string(n) + ".lang")));
      // Every step is also written into setting.ini as the new language.
      QCOMPARE(QString::fromStdString(ini::ReadString(folder / "setting.ini", "setup", "language", "", 260)),
               QString::fromUtf8(n));
      QCOMPARE(frame->TopMenu(0)->title(), QString::fromUtf8(n));
      QCOMPARE(frame->windowTitle(), QString::fromUtf8(n));
      // The tab caption is the channel text padded with five blanks on each side.
      QCOMPARE(frame->View()->TabCtrl()->tabText(0), QStringLiteral("     ch %1     ").arg(n));
    }
  }

  void nextLanguageFromAFileNotInTheFolderTakesTheFirst() {
    AppFolder folder;
    folder.Write("setting.ini", "[setup]\nlanguage=gone\n");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    // With the named file absent, lookups show "Not Found".
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Not Found"));
    // The current file is not among the folder's files, so the walk starts over at the first,
    // chinese.lang.
    app->OnNextLanguage();
    QCOMPARE(app->Settings().LanguagePath(), folder / "chinese.lang");
  }

  void languageDialogListsTheDisplayNames() {
    AppFolder folder;
    folder.Remove("english.lang");
    folder.Remove("chinese.lang");
    folder.Write("a.lang", LangFile("[Face]\ndisp=Alpha\n", "a"));
    // b.lang has no [Face] section at all.
    folder.Write("b.lang", LangFile("", "b"));                      // listed as -----
    folder.Write("c.lang", LangFile("[Face]\ndisp=\n", "c"));        // not listed
    folder.Write("d.lang", LangFile("[Face]\ndisp=Alpha\n", "d"));  // same name as a
    folder.Write("e.lang", LangFile("[Face]\ndisp=beta\n", "e"));
    folder.Write("setting.ini", "[setup]\nlanguage=e\n");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));

    gui::LanguageDialog dialog(*app.app, app->MainFrame());
    QComboBox* list = dialog.List();
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    // A missing display name shows as "-----", an empty one leaves the file out, and two files
    // with the same name are both listed.
    QCOMPARE(entries, (QStringList{"-----", "Alpha", "Alpha", "beta"}));
    QCOMPARE(list->currentText(), QStringLiteral("beta"));

    list->setCurrentIndex(2);  // the second "Alpha" still means the first file
    dialog.accept();
    QCOMPARE(app->Settings().LanguagePath(), folder / "a.lang");
    QCOMPARE(app->MainFrame()->TopMenu(0)->title(), QStringLiteral("a"));

    gui::LanguageDialog again(*app.app, app->MainFrame());
    // Reopening shows the first "Alpha" current, since a.lang is now in use.
    QCOMPARE(again.List()->currentIndex(), 1);
    // Entry 0, "-----", stands for b.lang, which has no display name.
    again.List()->setCurrentIndex(0);
    again.accept();
    QCOMPARE(app->Settings().LanguagePath(), folder / "b.lang");
  }

  void languageDialogCancelChangesNothing() {
    AppFolder folder;
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    const std::string settings = ReadFile(folder / "setting.ini");
    gui::LanguageDialog dialog(*app.app, app->MainFrame());
    QCOMPARE(dialog.List()->currentText(), QStringLiteral("English"));
    dialog.List()->setCurrentText(QStringLiteral("中文"));
    // Rejecting after a change must leave both the language in use and setting.ini byte for byte
    // as they were.
    dialog.reject();
    QCOMPARE(app->Settings().LanguagePath(), folder / "english.lang");
    QCOMPARE(ReadFile(folder / "setting.ini"), settings);
  }

  // Captions by dialog number and control id; every static text without an
  // id of its own takes [Resource] "65535".
  void resourceCaptions() {
    AppFolder folder;
    folder.Write("setting.ini", "[setup]\nlanguage=r\n" + PortsSection(folder.path()));
    // 100, 130 and 131 are the dialog numbers; the other keys are control ids within them.
    folder.Write("r.lang",
                 "[Resource]\n100=About caption\n1015=First line\n65535=Shared static\n"
                 "130=Port caption\n1011=Ports\n1003=Third\n1012=Search\n1=Yes do it\n"
                 "131=Language caption\n1013=Pick one\n");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));

    gui::AboutDialog about(app->Lang(), app->MainFrame());
    QCOMPARE(about.windowTitle(), QStringLiteral("About caption"));
    QCOMPARE(qobject_cast<QLabel*>(gui::FindCtrl(&about, rid::about::kTitleLine))->text(),
             QStringLiteral("First line"));
    QCOMPARE(qobject_cast<QLabel*>(gui::FindCtrl(&about, gui::kStaticId))->text(),
             QStringLiteral("Shared static"));

    gui::PortDialog port(*app.app, app->MainFrame());
    QCOMPARE(port.windowTitle(), QStringLiteral("Port caption"));
    QCOMPARE(qobject_cast<QGroupBox*>(gui::FindCtrl(&port, rid::port::kGroup))->title(),
             QStringLiteral("Ports"));
    QCOMPARE(port.PortButton(3)->text(), QStringLiteral("Third"));
    // Port 4 has no key, so it keeps the caption it was built with.
    QCOMPARE(port.PortButton(4)->text(), QStringLiteral("COM4"));  // no key: built-in
    QCOMPARE(qobject_cast<QPushButton*>(gui::FindCtrl(&port, rid::kOk))->text(),
             QStringLiteral("Yes do it"));
    // r.lang gives kCancel no key, so this caption does not come from this file.
    QCOMPARE(qobject_cast<QPushButton*>(gui::FindCtrl(&port, rid::kCancel))->text(),
             QStringLiteral("取消"));

    gui::LanguageDialog language(*app.app, app->MainFrame());
    QCOMPARE(language.windowTitle(), QStringLiteral("Language caption"));
    QCOMPARE(qobject_cast<QLabel*>(gui::FindCtrl(&language, rid::language::kLabel))->text(),
             QStringLiteral("Pick one"));
  }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
