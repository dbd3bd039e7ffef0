// The port dialog with COM numbers mapped to pseudo-terminals and to absent
// devices.
#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/port_dialog.h"
#include "app_support.h"
#include "editors/report_dialog.h"
#include "fake_system.h"
#include "link/archive.h"
#include "link/line_trace.h"

using namespace tq940;
using namespace tq940::test;
using gui::PortDialog;

namespace {

// A pseudo-terminal whose slave side stands in for a serial device.
class Pty {
 public:
  // Opens the master side and looks up the slave's path only if granting and unlocking both
  // succeed. Otherwise `slave_` stays empty, and `init` fails every test on that.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  // Closing the master releases the pseudo-terminal, so each `Pty` must outlive every use of its
  // slave path.
  ~Pty() {
    if (master_ >= 0) close(master_);
  }
  const std::string& slave() const { return slave_; }

 private:
  // -1 means no master was opened, so the destructor has nothing to close.
  int master_ = -1;
  std::string slave_;
};

}  // namespace

// The two pseudo-terminals belong to the test object and live across all tests, so COM1 and COM4
// name the same devices in every test. The folder and the running application are made anew for
// each test.
class PortTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  // Runs before each test. `Start` maps COM1 and COM4 to the two slave paths, so nothing can pass
  // without them.
  void init() {
    folder_ = std::make_unique<AppFolder>();
    QVERIFY(!pty1_.slave().empty() && !pty4_.slave().empty());
  }
  // The application goes before the folder it was started in.
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  // `com` is the stored port and `selected` is the button expected to be checked. COM3 has no
  // device but stays checked. COM12 has no button among 1 to 8, so none is checked.
  void buttonsFollowThePortsThatOpen_data() {
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("selected");  // 0: none
    QTest::newRow("present port") << 4 << 4;
    QTest::newRow("absent port stays selected") << 3 << 3;
    QTest::newRow("port above 8") << 12 << 0;
  }
  // Only COM1 and COM4 map to live slaves, so only their buttons are enabled, whatever port is
  // stored. Opening COM1 first and then finding it closed shows that building the dialog closes
  // the port.
  void buttonsFollowThePortsThatOpen() {
    QFETCH(int, com);
    QFETCH(int, selected);
    Start(com, "1");
    app_->app->Port().Open(1, 9600);  // whatever left it open is closed
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    QVERIFY(!app_->app->Port().IsOpen());
    for (int n = 1; n <= 8; ++n) {
      QCOMPARE(dialog.PortButton(n)->isEnabled(), n == 1 || n == 4);
      QCOMPARE(dialog.PortButton(n)->isChecked(), n == selected);
    }
    QCOMPARE(dialog.PortButton(1)->toolTip(), QString::fromStdString(pty1_.slave()));
    QCOMPARE(dialog.PortButton(2)->toolTip(), QString::fromStdString(*folder_ / "absent-com2"));
    QVERIFY(!dialog.SearchBox()->isHidden());
  }

  // Clicking COM4 and pressing OK writes com=4 to setting.ini and shows COM4 in the main frame.
  void okStoresAChangedPortAndShowsIt() {
    Start(3, "1");
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.PortButton(4)->click();
    dialog.accept();
    QCOMPARE(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 0), 4);
    QCOMPARE(app_->app->MainFrame()->PortText(), QStringLiteral("COM4"));
  }

  // The file is compared byte for byte, so an unchanged selection must not rewrite it.
  void okWithTheStoredPortWritesNothing() {
    Start(4, "1");
    const std::string before = ReadFile(*folder_ / "setting.ini");
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    QVERIFY(app_->app->Port().Open(4, 9600));  // stays open: OK does not close it
    dialog.accept();
    QVERIFY(app_->app->Port().IsOpen());
    QCOMPARE(ReadFile(*folder_ / "setting.ini"), before);
  }

  // With com=12 no button is checked, and OK keeps 12 instead of storing 0 or the first button.
  void okWithoutASelectionKeepsAPortAbove8() {
    Start(12, "1");
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.accept();
    QCOMPARE(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 0), 12);
    QCOMPARE(app_->app->MainFrame()->PortText(), QStringLiteral("COM12"));
  }

  // A stored "2" reads as checked, the same as "1".
  void searchBoxIsStoredAtOnceEvenOnCancel_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2 is on") << "2" << true;
  }
  // Clicking flips the box and Cancel does not undo the write. For example, stored "2" starts
  // checked, the click unchecks it, and the file then holds "0". The stored port stays 1.
  void searchBoxIsStoredAtOnceEvenOnCancel() {
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    Start(1, stored.toStdString());
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    QCOMPARE(dialog.SearchBox()->isChecked(), checked);
    dialog.SearchBox()->click();
    dialog.reject();
    QCOMPARE(QString::fromStdString(ini::ReadString(*folder_ / "setting.ini", "setup", "searchcom", "", 8)),
             checked ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 0), 1);
  }

  // Diagnose shows the cable doctor's report on the system the port sees:
  // here a fake tree with a Prolific cable this user may not open on COM1
  // and the system console on COM2, which the dialog never opens.
  void diagnoseShowsTheReport() {
    FakeSystem system;
    system.ProlificCable();
    system.File("/dev/ttyS0", "", 0660);
    system.File("/proc/consoles", "ttyS0                -W- (EC  p a)    4:64\n");
    system.Groups("dialout", "");
    folder_->Write("setting.ini", "[setup]\nlanguage=english\ncom=1\nsearchcom=1\n[ports]\nCOM2=/dev/ttyS0\n");
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
    gui::CCadrelApp& app = *app_->app;
    app.Port().SetSystemRoot(system.root());
    // The doctor checks a user whose id differs from the one running the test, named "alice" as
    // the report's usermod line expects.
    app.doctorUser = {::geteuid() + 4242, "alice", {}};
    QString title, report;
    // This hook takes the place of showing the report. It keeps the title and text and presses
    // Copy, so the clipboard can be compared with the report afterwards.
    app.showReport = [&](gui::ReportDialog& dialog) {
      title = dialog.windowTitle();
      report = dialog.TextBox()->toPlainText();
      dialog.CopyButton()->click();
    };
    PortDialog dialog(app, app.MainFrame());
    QVERIFY(dialog.PortButton(1)->isEnabled());
    QVERIFY2(!dialog.PortButton(2)->isEnabled(), "the console is left alone");
    QVERIFY(!dialog.PortButton(3)->isEnabled());
    dialog.DiagnoseButton()->click();
    QCOMPARE(title, QStringLiteral("Cable doctor"));
    QVERIFY2(report.contains(QStringLiteral("COM1   /dev/ttyUSB0  Yes     no: not in group dialout")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("skipped: the system console, never opened")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("     sudo usermod -aG dialout alice\n")), qPrintable(report));
    QCOMPARE(QApplication::clipboard()->text(), report);
  }

  // Help > Save diagnostics: the bundle where the user says, and a message
  // naming it; nothing when the user cancels.
  void saveDiagnosticsWritesTheBundle() {
    FakeSystem system;
    system.ProlificCable();
    folder_->Write("setting.ini", "[setup]\nlanguage=english\ncom=1\nsearchcom=1\n");
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
    gui::CCadrelApp& app = *app_->app;
    app.Port().SetSystemRoot(system.root());
    std::remove(LastTransferTracePath().c_str());  // none in this run
    QString proposed, answer;
    // The hook records the proposed path and returns `answer`. On the first run `answer` is empty,
    // which counts as a cancel: no message is shown.
    app.askBundlePath = [&](const QString& p) {
      proposed = p;
      return answer;
    };
    app.RunCommand(gui::cmd::kSaveDiagnostics);
    QVERIFY2(proposed.contains(QStringLiteral("tq940-diagnostics-")) && proposed.endsWith(QStringLiteral(".tar.gz")),
             qPrintable(proposed));
    QVERIFY(app_->messages.shown.empty());

    // With a path given, the second run writes the bundle there. The single message carries that
    // path as its suffix.
    const std::string bundle = *folder_ / "diagnostics.tar.gz";
    answer = QString::fromStdString(bundle);
    app.RunCommand(gui::cmd::kSaveDiagnostics);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_DOCTOR_SAVED"});
    QCOMPARE(app_->messages.shown[0].suffix, bundle);
    const std::vector<ArchiveFile> files = ReadTarGz(ReadFile(bundle));
    QCOMPARE(files.size(), std::size_t{3});
    QCOMPARE(files[0].name, std::string("tq940-diagnostics/report.txt"));
    QVERIFY(files[0].contents.find("067b:2303 Prolific Technology Inc. USB-Serial Controller") != std::string::npos);
    QCOMPARE(files[1].name, std::string("tq940-diagnostics/version.txt"));
    QCOMPARE(files[2].name, std::string("tq940-diagnostics/setting.ini"));
    QCOMPARE(files[2].contents, ReadFile(*folder_ / "setting.ini"));
  }

 private:
  // Writes a setting.ini with the given port and search flag, plus a ports section for COM1 and
  // COM4, then starts a fresh application in the folder. The flag is a string so that values such
  // as "2" are stored exactly as given.
  void Start(int com, const std::string& search) {
    folder_->Write("setting.ini", "[setup]\nlanguage=english\ncom=" + std::to_string(com) +
                                      "\nsearchcom=" + search + "\n" +
                                      PortsSection(folder_->path(), {{1, pty1_.slave()}, {4, pty4_.slave()}}));
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
  }

  Pty pty1_, pty4_;
  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
};

QTEST_MAIN(PortTest)
#include "port_test.moc"
