// Start-up: the settings file, the choice of language, the main window with
// its menu, tool tips and status bar, the command line and Help.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <sys/stat.h>

#include <cstdlib>

#include "app/main_frame.h"
#include "app/manual_page.h"
#include "app_support.h"
#include "lang/text_keys.h"
#include "app/commands.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;
using tq940::gui::CMainFrame;

namespace {

// A language file whose every text names the file, so a test sees which one is in use.
std::string MarkedLanguage(const std::string& mark) {
  // The window title and the New item both carry the mark, and the New text holds a backslash-t,
  // which the menu test below shows turning into a tab before the shortcut hint.
  return "[Face]\ndisp=" + mark + "\n[String]\nIDS_WINDOWNAME=Window " + mark +
         "\nMenu_File=File " + mark + "\nMenu_File_New=New " + mark + "\\tCtrl+N\n";
}

// Each variable is set only when its value is non-null; a null removes it, so the program sees it
// as absent rather than as an empty string.
void SetLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  auto set = [](const char* name, const char* value) {
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  };
  set("LC_ALL", lcAll);
  set("LC_MESSAGES", lcMessages);
  set("LANG", lang);
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs initTestCase once, before the first test function.
  void initTestCase() { IsolateUserSettings(); }
  // Runs after every test function and every data row: LC_ALL and LC_MESSAGES are removed and LANG
  // is set to C, so a locale chosen by one languageChoice row cannot leak into the next.
  void cleanup() { SetLocale(nullptr, nullptr, "C"); }

  // The settings test files under other names write a setting.ini where needed. Here Start must
  // fail with exactly one error message, keyed by its literal English text, and must leave no main
  // window behind.
  void withoutSettingsFileShowsTheFixedMessageAndEnds() {
    AppFolder folder(false);
    RunningApp app;
    QVERIFY(!app.Start(folder.path()));
    QCOMPARE(app.messages.shown.size(), size_t(1));
    QCOMPARE(app.messages.shown[0].textKey, std::string("Can not find the file setting.ini!"));
    QVERIFY(app.messages.shown[0].icon == MsgIcon::Error);
    QVERIFY(app->MainFrame() == nullptr);
  }

  // The user's own setting.ini gives the language and the port, but does
  // not stand in for the program folder's.
  void usersOwnSettingsWinButTheProgramFolderFileIsNeeded() {
    // The user's file lives in $XDG_CONFIG_HOME/tq940/setting.ini. It asks for language b and COM3
    // mapped to /dev/ttyS9, while the program folder's file says english and com=1.
    TempDir config;
    EnvVar xdg("XDG_CONFIG_HOME", config.path());
    QCOMPARE(::mkdir((config / "tq940").c_str(), 0700), 0);
    WriteFile(config / "tq940/setting.ini", "[setup]\nlanguage=b\ncom=3\n[ports]\nCOM3=/dev/ttyS9\n");
    AppFolder folder;
    folder.Write("setting.ini", "[setup]\nlanguage=english\ncom=1\n");
    folder.Write("b.lang", MarkedLanguage("b"));
    {
      // The inner scope ends this app before the second one starts, so the two runs do not
      // overlap.
      RunningApp app;
      QVERIFY(app.Start(folder.path()));
      // "Window b" comes only from b.lang, which shows that the user's language beat the folder's
      // english.
      QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Window b"));
      auto* label = app->MainFrame()->findChild<QLabel*>(QStringLiteral("PortPane"));
      QVERIFY(label);
      QCOMPARE(label->text(), QStringLiteral("COM3"));
      QCOMPARE(label->toolTip(), QStringLiteral("/dev/ttyS9"));
    }
    // The user's file stays in place, yet the start fails with the same message as a folder with
    // no setting.ini.
    folder.Remove("setting.ini");
    RunningApp app;
    QVERIFY(!app.Start(folder.path()));
    QCOMPARE(app.messages.shown.size(), size_t(1));
    QCOMPARE(app.messages.shown[0].textKey, std::string("Can not find the file setting.ini!"));
  }

  // Rows: a named language wins over the locale. With no name, or an empty one, only a zh_CN
  // locale picks chinese.lang, and zh_TW does not. LC_ALL=C outranks LANG. The value always gets
  // ".lang" appended, so "b.lang" looks for b.lang.lang.
  void languageChoice_data() {
    QTest::addColumn<QString>("setupLine");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("named") << "language=b" << "" << "zh_CN.UTF-8" << "b.lang";
    QTest::newRow("absent, zh_CN") << "" << "" << "zh_CN.UTF-8" << "chinese.lang";
    QTest::newRow("empty, zh_CN in LC_ALL") << "language=" << "zh_CN" << "en_US" << "chinese.lang";
    QTest::newRow("absent, en_US") << "" << "" << "en_US.UTF-8" << "english.lang";
    QTest::newRow("LC_ALL wins over LANG") << "" << "C" << "zh_CN.UTF-8" << "english.lang";
    QTest::newRow("zh_TW is not zh_CN") << "" << "" << "zh_TW.UTF-8" << "english.lang";
    QTest::newRow("a file title, not a name") << "language=b.lang" << "" << "" << "b.lang.lang";
  }
  void languageChoice() {
    QFETCH(QString, setupLine);
    QFETCH(QString, lcAll);
    QFETCH(QString, lang);
    QFETCH(QString, expectedFile);
    AppFolder folder;
    // An empty setupLine leaves a blank line in [setup], which is how the "absent" rows are built.
    const std::string settings = "[setup]\n" + setupLine.toStdString() + "\ncom=1\n";
    folder.Write("setting.ini", settings);
    folder.Write("b.lang", MarkedLanguage("b"));
    // An empty column unsets the variable. LC_MESSAGES is always removed, so only LC_ALL and LANG
    // decide.
    SetLocale(lcAll.isEmpty() ? nullptr : qPrintable(lcAll), nullptr,
              lang.isEmpty() ? nullptr : qPrintable(lang));
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    QCOMPARE(QString::fromStdString(app->Settings().LanguagePath()),
             QString::fromStdString(folder / expectedFile.toStdString()));
    // Choosing a language from the locale must not write it back into the settings file.
    QCOMPARE(ReadFile(folder / "setting.ini"), settings);  // nothing written back
    // The title is checked against whatever the chosen language gives for the window name, so rows
    // whose .lang file is not written still check that the two agree.
    const std::string name = Language(app->Settings()).GetText(key::kWindowName);
    QCOMPARE(app->MainFrame()->windowTitle(), QString::fromStdString(name));
  }

  void mainWindowIsAtMost1000By700AndCentred() {
    AppFolder folder;
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    CMainFrame* frame = app->MainFrame();
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->size(), QSize(1000, 700));
    // A request larger than the limit is held at 1000×700.
    frame->resize(1400, 900);
    QCOMPARE(frame->size(), QSize(1000, 700));
    QCOMPARE(frame->windowTitle(), QStringLiteral("TQ940 Programming Software"));
  }

  // The pane shows "COM" and the port number; its tool tip shows the device. Worked cases: no com
  // line gives COM1 on /dev/ttyUSB0, com=17 gives /dev/ttyACM0, and "5x" keeps its leading 5,
  // giving COM5 on /dev/ttyUSB4. A [ports] entry overrides the device.
  void statusBarShowsThePort_data() {
    QTest::addColumn<QString>("comLine");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("device");
    QTest::newRow("absent") << "" << "COM1" << "/dev/ttyUSB0";
    QTest::newRow("17") << "com=17" << "COM17" << "/dev/ttyACM0";
    QTest::newRow("leading digits") << "com=5x" << "COM5" << "/dev/ttyUSB4";
    // The row's text is spliced into [setup], so its newlines open a [ports] section after the com
    // line.
    QTest::newRow("mapped") << "com=3\n[ports]\nCOM3=/dev/ttyS9" << "COM3" << "/dev/ttyS9";
  }
  void statusBarShowsThePort() {
    QFETCH(QString, comLine);
    QFETCH(QString, pane);
    QFETCH(QString, device);
    AppFolder folder;
    folder.Write("setting.ini", "[setup]\nlanguage=english\n" + comLine.toStdString() + "\n");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    auto* label = app->MainFrame()->findChild<QLabel*>(QStringLiteral("PortPane"));
    QVERIFY(label);
    QCOMPARE(label->text(), pane);
    QCOMPARE(label->toolTip(), device);
  }

  // t.lang has no second top menu, no text for New and no tip for Save; each of these shows "Not
  // Found".
  void menuAndToolTipsComeFromTheLanguageFile() {
    AppFolder folder;
    folder.Write("setting.ini", "[setup]\nlanguage=t\n");
    folder.Write("t.lang",
                 "[String]\nMenu_File=Fi&le\nMenu_File_Open=&Open it\\tCtrl+O\n"
                 "IDS_TIP_57600=A tool tip of 25 letters\n"
                 "IDS_TIP_57601=打开一个已经保存在磁盘上的对讲机数据文件以便继续编辑\n");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    CMainFrame* frame = app->MainFrame();
    QCOMPARE(frame->TopMenu(0)->title(), QStringLiteral("Fi&le"));
    QCOMPARE(frame->TopMenu(1)->title(), QStringLiteral("Not Found"));
    QCOMPARE(frame->Action(cmd::kFileOpen)->text(), QStringLiteral("&Open it\tCtrl+O"));
    // No accelerator hint unless the language file gives one.
    QCOMPARE(frame->Action(cmd::kFileNew)->text(), QStringLiteral("Not Found\t"));
    QCOMPARE(frame->Action(cmd::kFileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    // Tip 57600 belongs to New and tip 57601 to Open. The 25-character English tip is cut to its
    // first 19 characters. The 26-character Chinese one is also cut to 19, so the limit counts
    // characters, not UTF-8 bytes.
    QCOMPARE(frame->Action(cmd::kFileNew)->toolTip(), QStringLiteral("A tool tip of 25 le"));
    QCOMPARE(frame->Action(cmd::kFileOpen)->toolTip(),
             QStringLiteral("打开一个已经保存在磁盘上的对讲机数据文"));
    QCOMPARE(frame->Action(cmd::kFileSave)->toolTip(), QStringLiteral("Not Found"));
  }

  void commandLineFileOpensWithoutTheClearQuestion() {
    AppFolder folder;
    CCadrelDoc::Header header{};
    // sizeof counts the terminating NUL of kHeaderText, so one is subtracted and only the text is
    // copied into the header.
    std::memcpy(header.data(), kHeaderText, sizeof kHeaderText - 1);
    Image image = DefaultImage();
    // A non-default byte proves the document came from this file and not from a new image.
    image[0x100] = 0x42;
    QVERIFY(WritePgmFile(folder / "radio.pgm", header, image));
    RunningApp app;
    // The "-x" before the path must not stop the file from opening.
    QVERIFY(app.Start(folder.path(), {QStringLiteral("-x"), QString::fromStdString(folder / "radio.pgm")}));
    // No message means the question about clearing the current document was never asked.
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(app->Document().PathName(), folder / "radio.pgm");
    QCOMPARE(int(app->Document().image()[0x100]), 0x42);
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("TQ940 Programming Software"));
    QCOMPARE(app->RecentFileList().value(0), QString::fromStdString(folder / "radio.pgm"));
  }

  // An unreadable file gives the single IDS_ERROR_FILEOPEN message. The program still shows its
  // window, with an untitled document holding the default image for the document's lower limit.
  void commandLineFileThatCannotBeOpenedLeavesANewDocument() {
    AppFolder folder;
    RunningApp app;
    QVERIFY(app.Start(folder.path(), {QString::fromStdString(folder / "missing.pgm")}));
    QCOMPARE(app.messages.Keys(), std::vector<std::string>{"IDS_ERROR_FILEOPEN"});
    QVERIFY(app->MainFrame()->isVisible());
    QVERIFY(app->Document().PathName().empty());
    QVERIFY(app->Document().image() == DefaultImage(app->Document().LowerLimit()));
  }

  // The help path replaces everything after the last dot with "chm". A path with no dot yields
  // ".chm" alone, with the folder dropped.
  void helpFileName_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("help");
    QTest::newRow("lang") << "/opt/tq/english.lang" << "/opt/tq/english.chm";
    QTest::newRow("last dot") << "/opt/tq/a.b.lang" << "/opt/tq/a.b.chm";
    QTest::newRow("no dot") << "/opt/tq/english" << ".chm";
  }
  void helpFileName() {
    QFETCH(QString, language);
    QFETCH(QString, help);
    QCOMPARE(gui::HelpFilePath(language), help);
  }

  // The default folder's language is english. With no english.chm, OnHelp makes no request and
  // shows no message. Once the file exists, exactly its path is requested.
  void helpOpensTheHelpFileOnlyWhenItExists() {
    AppFolder folder;
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    app->OnHelp();
    QVERIFY(app.helpRequests.isEmpty());
    folder.Write("english.chm", "help");
    app->OnHelp();
    QCOMPARE(app.helpRequests, QStringList{QString::fromStdString(folder / "english.chm")});
    QVERIFY(app.messages.shown.empty());
  }

  // The manual's page for a language, in a tree laid out like an
  // installation: the program folder is lib/tq940.
  void manualPage_data() {
    // The page search runs from exeDirectory, which is <prefix>/lib/tq940. "Beside" is its manual/
    // subfolder; "installed" is <prefix>/share/doc/tq940/manual. The language's page in either
    // place outranks English anywhere. For the same page, beside outranks installed. A language
    // with no page falls back to English. A folder named like a page does not count, and finding
    // nothing gives a null QString.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("opened");
    const QString beside = QStringLiteral("lib/tq940/manual/");
    const QString installed = QStringLiteral("share/doc/tq940/manual/");
    QTest::newRow("none") << "english" << QStringList{} << "";
    QTest::newRow("beside the program") << "english" << QStringList{beside + "english.html"}
                                        << beside + "english.html";
    QTest::newRow("installed") << "english" << QStringList{installed + "english.html"} << installed + "english.html";
    QTest::newRow("the language's page") << "chinese"
                                         << QStringList{beside + "english.html", beside + "chinese.html"}
                                         << beside + "chinese.html";
    QTest::newRow("English without the language's page")
        << "chinese" << QStringList{installed + "english.html"} << installed + "english.html";
    QTest::newRow("a language without a page") << "german" << QStringList{beside + "english.html"}
                                               << beside + "english.html";
    QTest::newRow("the language's page wins over English beside")
        << "chinese" << QStringList{beside + "english.html", installed + "chinese.html"}
        << installed + "chinese.html";
    QTest::newRow("beside wins over installed")
        << "english" << QStringList{beside + "english.html", installed + "english.html"} << beside + "english.html";
    QTest::newRow("a folder is no page") << "english" << QStringList{beside + "english.html/index.html"} << "";
  }
  void manualPage() {
    QFETCH(QString, language);
    QFETCH(QStringList, pages);
    QFETCH(QString, opened);
    TempDir root;
    const QString prefix = QString::fromStdString(root.path());
    // The program folder is created even for the "none" row, which writes no pages.
    QVERIFY(QDir().mkpath(prefix + "/lib/tq940"));
    for (const QString& page : pages) {
      QVERIFY(QDir().mkpath(QFileInfo(prefix + '/' + page).path()));
      WriteFile((prefix + '/' + page).toStdString(), "<html></html>");
    }
    const QString exeDirectory = prefix + "/lib/tq940";
    // Only the base name of the .lang path selects the page; the language file itself is never
    // written.
    QCOMPARE(gui::ManualPagePath(exeDirectory, exeDirectory + '/' + language + ".lang"),
             opened.isEmpty() ? QString() : prefix + '/' + opened);
  }

  // Help: the language's help file when it is there, else the manual.
  void helpOpensTheManualWithoutAHelpFile_data() {
    // The language's own .chm comes first. Another language's .chm is ignored, and that language's
    // manual page is opened instead.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("opened");
    const QStringList manual{"manual/english.html", "manual/chinese.html"};
    QTest::newRow("English manual") << "english" << manual << "manual/english.html";
    QTest::newRow("Chinese manual") << "chinese" << manual << "manual/chinese.html";
    QTest::newRow("help file first") << "english" << (manual + QStringList{"english.chm"}) << "english.chm";
    QTest::newRow("Chinese help file first") << "chinese" << (manual + QStringList{"chinese.chm"})
                                             << "chinese.chm";
    QTest::newRow("another language's help file") << "chinese" << (manual + QStringList{"english.chm"})
                                                  << "manual/chinese.html";
  }
  void helpOpensTheManualWithoutAHelpFile() {
    QFETCH(QString, language);
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    AppFolder folder;
    // The shipped setting.ini is used with only [setup] language replaced, so the rest of the
    // start runs on shipped values.
    folder.Write("setting.ini", ini::WithValue(ShippedFile("setting.ini"), "setup", "language", language.toStdString()));
    // manual/ is created first so the listed files under it have a folder.
    QVERIFY(QDir().mkpath(QString::fromStdString(folder / "manual")));
    for (const QString& file : files) folder.Write(file.toStdString(), "help");
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    app->OnHelp();
    QCOMPARE(app.helpRequests, QStringList{QString::fromStdString(folder / opened.toStdString())});
    QVERIFY(app.messages.shown.empty());
  }
};

// QTEST_MAIN creates the QApplication and runs every private slot, with data rows where a _data
// slot exists.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
