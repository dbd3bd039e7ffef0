// Program > Write to several radios against three tq940-sim radios: the
// ports offered with their devices, two radios written alike while the
// third stays silent, the summary, a radio set for another frequency range
// left alone, a port another program holds, and Cancel All.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/several_radios_dialog.h"
#include "app_support.h"
#include "lang/text_keys.h"
#include "link/port_info.h"
#include "rules/channel_rules.h"
#include "sim_radios.h"

using namespace tq940;
using namespace tq940::test;
using gui::SeveralRadiosDialog;
using Col = gui::SeveralRadiosDialog::Column;

namespace {

constexpr int kTimeout = 60000;  // three radios on two cores

// A radio memory in frequency range 0, as the document's.
Image SameRangeMemory() {
  Image m = RadioMemory();
  // RadioMemory() on its own is in range 1, which the dialog does not write over (see port 2 in
  // the test below).
  m[0x0D56] = 0xF0;
  return m;
}

}  // namespace

// Each test has three sim ports available but starts only the radios it needs. init puts one
// channel in the document, so a write has something to change. sent_ is the refreshed image that
// WrittenOver combines with a radio's old memory to give the memory expected after a write.
class SeveralRadiosTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void init() {
    // The app runs in the radios' settings folder, so it sees their port links and backup folder.
    radios_ = std::make_unique<SimRadios>("com=1\nsearchcom=0\n", std::vector<int>{1, 2, 3});
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(radios_->folder().path()));
    app_->app->Editor().Change({"IDS_STEP_CELL", {}}, [](CCadrelDoc& d) {
      CommitFrequency(d, 1, 1, "145.00000");
      d.SetName(1, "CALL");
    });
    // This is computed after the channel change, so the image includes it.
    sent_ = Refreshed(app_->app->Settings(), Doc().image());
  }
  void cleanup() {
    // The app started in radios_' folder, so it is reset first.
    app_.reset();
    radios_.reset();
  }

  void portsAreOfferedWithTheirDevices() {
    // Port 2 is never started, so its device is absent and it gets no row.
    QVERIFY(radios_->Start(1, SameRangeMemory()));
    QVERIFY(radios_->Start(3, SameRangeMemory()));
    SeveralRadiosDialog dialog(*app_->app, app_->app->MainFrame());
    // Only ports whose device is there: the two radios' links.
    QCOMPARE(dialog.Table()->rowCount(), 2);
    QCOMPARE(dialog.RowOf(2), -1);
    for (int port : {1, 3}) {
      const int row = dialog.RowOf(port);
      QVERIFY(row >= 0);
      QCOMPARE(dialog.Table()->item(row, Col::kPort)->text(), QStringLiteral("COM%1").arg(port));
      // Every port starts unticked. Write is enabled once one port is ticked, and Cancel All stays
      // disabled until a run starts.
      QCOMPARE(dialog.Table()->item(row, Col::kPort)->checkState(), Qt::Unchecked);
      QCOMPARE(dialog.Table()->item(row, Col::kDevice)->text(),
               QString::fromStdString(PortDescription(radios_->Link(port))));
    }
    QVERIFY(!dialog.WriteButton()->isEnabled());  // nothing ticked yet
    dialog.SetChecked(3, true);
    QVERIFY(dialog.WriteButton()->isEnabled());
    QVERIFY(!dialog.CancelAllButton()->isEnabled());
  }

  void twoRadiosWrittenAlikeTheSilentOneReportsNoConnection() {
    QVERIFY(radios_->Start(1, SameRangeMemory()));
    QVERIFY(radios_->Start(2, RadioMemory() /* range 1: not written */));
    QVERIFY(radios_->Start(3, SameRangeMemory(), {QStringLiteral("--silent")}));
    // Port 1 is already open in the app before the run; it is closed after the run.
    app_->app->Port().Open(1, 9600);  // the application's own port is let go first
    SeveralRadiosDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    for (int port : {1, 2, 3}) dialog.SetChecked(port, true);
    QTest::mouseClick(dialog.WriteButton(), Qt::LeftButton);
    QVERIFY(dialog.Running());
    QVERIFY(dialog.CancelAllButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running() && dialog.WriteButton()->isEnabled(), kTimeout);
    QVERIFY(!app_->app->Port().IsOpen());

    QCOMPARE(Cell(dialog, 1, Col::kResult), Text("IDS_RESULT_OK"));
    QCOMPARE(Cell(dialog, 2, Col::kResult), Text("IDS_RESULT_WARNINGS"));
    QCOMPARE(Tip(dialog, 2, Col::kResult), Text("IDS_WARN_RANGE") + "400-470MHz, 136-174MHz");
    QCOMPARE(Cell(dialog, 3, Col::kResult), Text("IDS_RESULT_NOCONNECTION"));
    QVERIFY(Tip(dialog, 3, Col::kResult).startsWith(Text("IDS_ERROR_PORTCONN")));
    QCOMPARE(Bar(dialog, 1), 100);
    // The seconds column is filled for every port, the silent one included.
    for (int port : {1, 2, 3}) QVERIFY(Cell(dialog, port, Col::kSeconds).toDouble() > 0);
    // Each radio that was read has its backup; the silent one none.
    const QStringList backups = {Cell(dialog, 1, Col::kBackup), Cell(dialog, 2, Col::kBackup)};
    // mid(7, 17) takes the 17 characters after "backup-", so this passes only for that prefix,
    // exactly 17 characters and the "-COM1.pgm" ending.
    QCOMPARE(backups[0], QStringLiteral("backup-") + backups[0].mid(7, 17) + "-COM1.pgm");
    QVERIFY(backups[1].endsWith(QStringLiteral("-COM2.pgm")));
    QCOMPARE(Cell(dialog, 3, Col::kBackup), QStringLiteral("-"));
    // The backup tool tip holds the file's full path, and each file equals what that radio held
    // before the write.
    QVERIFY(ImageOfPgm(Tip(dialog, 1, Col::kBackup).toStdString()) == SameRangeMemory());
    QVERIFY(ImageOfPgm(Tip(dialog, 2, Col::kBackup).toStdString()) == RadioMemory());

    QVERIFY(radios_->Memory(1) == WrittenOver(sent_, SameRangeMemory()));
    QVERIFY(radios_->Memory(2) == RadioMemory());
    QVERIFY(radios_->Memory(3) == SameRangeMemory());
    QVERIFY(app_->messages.shown.empty());
  }

  // A port another program holds is said in a word of its own, the whole
  // advice in the tool tip; the radio is left as it was.
  void aHeldPortReportsPortInUse() {
    QVERIFY(radios_->Start(1, SameRangeMemory()));
    // O_NONBLOCK keeps the open from waiting on the link. The non-blocking exclusive flock fails
    // at once rather than waiting if the port is already held, and it stays held until close after
    // the run.
    const int holder = ::open(radios_->Link(1).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0);
    SeveralRadiosDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    dialog.SetChecked(1, true);
    dialog.accept();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running() && dialog.WriteButton()->isEnabled(), kTimeout);
    ::close(holder);
    QCOMPARE(Cell(dialog, 1, Col::kResult), Text("IDS_RESULT_PORTBUSY"));
    QVERIFY(Tip(dialog, 1, Col::kResult).startsWith(Text("IDS_ERROR_PORTBUSY")));
    QVERIFY(radios_->Memory(1) == SameRangeMemory());
  }

  // The second radio differs from the first at two bytes. After both writes, only the first
  // kWriteEnd bytes are compared, since the rest is not written.
  void twoRadiosEndWithTheSameMemory() {
    QVERIFY(radios_->Start(1, SameRangeMemory()));
    Image other = SameRangeMemory();
    other[0x0FF2] = 0x42;  // its own calibration, which is never written
    other[0x0123] = 0x00;
    QVERIFY(radios_->Start(2, other));
    SeveralRadiosDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    dialog.SetChecked(1, true);
    dialog.SetChecked(2, true);
    dialog.accept();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running() && dialog.WriteButton()->isEnabled(), kTimeout);
    for (int port : {1, 2}) QCOMPARE(Cell(dialog, port, Col::kResult), Text("IDS_RESULT_OK"));
    const Image one = radios_->Memory(1);
    const Image two = radios_->Memory(2);
    QVERIFY(std::equal(one.begin(), one.begin() + layout::kWriteEnd, two.begin()));
    QVERIFY(one == WrittenOver(sent_, SameRangeMemory()));
  }

  void cancelAllStopsEveryRadio() {
    for (int port : {1, 2})
      QVERIFY(radios_->Start(port, SameRangeMemory(), {QStringLiteral("--baud"), QStringLiteral("9600")}));
    SeveralRadiosDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    dialog.SetChecked(1, true);
    dialog.SetChecked(2, true);
    dialog.accept();
    // Both bars must have moved before cancelling, so each radio was really running.
    QTRY_VERIFY_WITH_TIMEOUT(Bar(dialog, 1) > 2 && Bar(dialog, 2) > 2, kTimeout);
    QTest::mouseClick(dialog.CancelAllButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.WriteButton()->isEnabled(), 5000);
    for (int port : {1, 2}) {
      QCOMPARE(Cell(dialog, port, Col::kResult), Text("IDS_RESULT_CANCELLED"));
      QCOMPARE(Cell(dialog, port, Col::kBackup), QStringLiteral("-"));  // stopped in the backup read
      QVERIFY(radios_->Memory(port) == SameRangeMemory());
    }
    // Stopping in the backup read leaves no backup file on either port.
    QVERIFY(radios_->Backups().empty());
  }

  void commandOpensTheDialogWithTheSettingsFolder() {
    QVERIFY(radios_->Start(1, SameRangeMemory()));
    QString folder;
    int rows = -1;
    // NextModal handles the next modal SeveralRadiosDialog. The callback counts the rows, finds
    // the backup folder label and rejects, so RunCommand returns.
    NextModal<SeveralRadiosDialog> take([&](SeveralRadiosDialog& dialog) {
      rows = dialog.Table()->rowCount();
      for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().startsWith(Text("IDS_BACKUPFOLDER"))) folder = label->text();
      dialog.reject();
    });
    app_->app->RunCommand(gui::cmd::kWriteSeveral);
    QCOMPARE(rows, 1);
    QCOMPARE(folder, Text("IDS_BACKUPFOLDER") + QString::fromStdString(radios_->BackupDir()));
  }

 private:
  CCadrelDoc& Doc() { return app_->app->Document(); }
  QString Text(const char* key) { return app_->app->Text(key); }
  // The helpers below find a row from its port through RowOf, so tests address cells by port
  // rather than by row order.
  static QString Cell(SeveralRadiosDialog& d, int port, int column) {
    return d.Table()->item(d.RowOf(port), column)->text();
  }
  static QString Tip(SeveralRadiosDialog& d, int port, int column) {
    return d.Table()->item(d.RowOf(port), column)->toolTip();
  }
  static int Bar(SeveralRadiosDialog& d, int port) {
    // The progress column holds a QProgressBar set as the cell's widget rather than an item, so it
    // is read through cellWidget.
    return static_cast<QProgressBar*>(d.Table()->cellWidget(d.RowOf(port), Col::kProgress))->value();
  }

  std::unique_ptr<SimRadios> radios_;
  std::unique_ptr<RunningApp> app_;
  Image sent_{};
};

QTEST_MAIN(SeveralRadiosTest)
#include "several_radios_test.moc"
