// The port dialog with COM numbers mapped to pseudo-terminals and to absent
// devices.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "app/main_frame.h"
#include "app/port_dialog.h"
#include "app_support.h"

using namespace tq940;
using namespace tq940::test;
using gui::PortDialog;

namespace {

// A pseudo-terminal whose slave side stands in for a serial device.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~Pty() {
    if (master_ >= 0) close(master_);
  }
  const std::string& slave() const { return slave_; }

 private:
  int master_ = -1;
  std::string slave_;
};

}  // namespace

class PortTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void init() {
    folder_ = std::make_unique<AppFolder>();
    QVERIFY(!pty1_.slave().empty() && !pty4_.slave().empty());
  }
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  void buttonsFollowThePortsThatOpen_data() {
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("selected");  // 0: none
    QTest::newRow("present port") << 4 << 4;
    QTest::newRow("absent port stays selected") << 3 << 3;
    QTest::newRow("port above 8") << 12 << 0;
  }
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

  void okStoresAChangedPortAndShowsIt() {
    Start(3, "1");
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.PortButton(4)->click();
    dialog.accept();
    QCOMPARE(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 0), 4);
    QCOMPARE(app_->app->MainFrame()->PortText(), QStringLiteral("COM4"));
  }

  void okWithTheStoredPortWritesNothing() {
    Start(4, "1");
    const std::string before = ReadFile(*folder_ / "setting.ini");
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    QVERIFY(app_->app->Port().Open(4, 9600));  // stays open: OK does not close it
    dialog.accept();
    QVERIFY(app_->app->Port().IsOpen());
    QCOMPARE(ReadFile(*folder_ / "setting.ini"), before);
  }

  void okWithoutASelectionKeepsAPortAbove8() {
    Start(12, "1");
    PortDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.accept();
    QCOMPARE(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 0), 12);
    QCOMPARE(app_->app->MainFrame()->PortText(), QStringLiteral("COM12"));
  }

  void searchBoxIsStoredAtOnceEvenOnCancel_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2 is on") << "2" << true;
  }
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

 private:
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
