// The transfer dialog against tq940-sim: progress, a read replacing the
// image, the messages of a failed connection, a failed read that can be
// started again, Cancel, the search with its dots and the status-bar port.
// The writes here are plain ones (no backup); safe_write_test.cpp has the
// rest.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "app/main_frame.h"
#include "app/commands.h"
#include "app/transfer_dialog.h"
#include "editors/report_dialog.h"
#include "app_support.h"
#include "lang/text_keys.h"

namespace cmd = tq940::gui::cmd;
#include "sim_process.h"
#include "sim_radios.h"

using namespace tq940;
using namespace tq940::test;
using gui::TransferDialog;

namespace {

constexpr int kTimeout = 30000;  // generous: the machine may stall

// Collects every text the status line and the port pane show.
struct Watcher {
  Watcher(TransferDialog& dialog, gui::CMainFrame& frame) {
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      texts << dialog.StatusText()->text();
      ports << frame.PortText();
    });
    timer.start();
  }
  QTimer timer;
  QSet<QString> texts, ports;
};

}  // namespace

class TransferTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void init() {
    folder_ = std::make_unique<AppFolder>();
    simPort_ = 1;
    Configure(1, false);
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
    // A document that differs from the radio and has stale derived fields.
    Image image = Doc().image();
    for (int a = 0x800; a < 0x900; ++a) image[a] = 0xA5;
    Doc().ReplaceImage(image);
    before_ = image;
    beforeRefreshed_ = Refreshed(app_->app->Settings(), before_);
    WriteImage(*folder_ / "memory.bin", RadioMemory());
  }
  void cleanup() {
    app_.reset();
    sim_.reset();
    folder_.reset();
  }

  void readReplacesTheImageAndRefreshes() {
    StartSim({});
    TransferDialog dialog(*app_->app, true, app_->app->MainFrame());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Read from Radio"));
    QCOMPARE(dialog.ProgressBar()->maximum(), 1024);
    QVERIFY(dialog.StatusText()->text().isEmpty());
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QVERIFY(!dialog.OkButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(Doc().image() == RadioMemory());
    QCOMPARE(Doc().LowerLimit(), 40000000);  // band limits of the range read
    QVERIFY(app_->messages.shown.empty());
    // The read is one step: the document differs from its file until saved,
    // and Undo gives back exactly what it held before the read.
    QVERIFY(Doc().IsModified());
    const Step* next = app_->app->Editor().Steps().NextUndo();
    QVERIFY(next);
    QCOMPARE(next->name.key, std::string(key::kStepRead));
    app_->app->RunCommand(cmd::kEditUndo);
    QVERIFY(Doc().image() == beforeRefreshed_);
    QVERIFY(!Doc().IsModified());
    QCOMPARE(Doc().LowerLimit(), 13600000);
    app_->app->RunCommand(cmd::kEditRedo);
    QVERIFY(Doc().image() == RadioMemory());
  }

  void writeShowsProgressTo100() {
    StartSim({});
    TransferDialog dialog(*app_->app, false, app_->app->MainFrame());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Write to Radio"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    // The worker pauses for a second after the last block.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.StatusText()->text(),
                              QStringLiteral("Writing to the radio... 100%"), kTimeout);
    QCOMPARE(dialog.ProgressBar()->value(), 1024);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    // Without a preview the document's own warnings (this one has no
    // channels) were asked about first, and the answer was OK; no message
    // after the write.
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_BEFOREWRITE"});
    QVERIFY(Doc().image() == beforeRefreshed_);
    sim_->Stop();
    const Image radio = ReadImage(*folder_ / "memory.bin");
    QVERIFY(std::equal(radio.begin(), radio.begin() + 0xFE0, beforeRefreshed_.begin()));
    QVERIFY(std::equal(radio.begin() + 0xFE0, radio.end(), RadioMemory().begin() + 0xFE0));
  }

  void connectionErrorsShowTheirMessageAndClose_data() {
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<bool>("held");  // another program holds the port
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("diagnose");  // the message offers the cable doctor
    QTest::newRow("no radio") << QStringList{QStringLiteral("--silent")} << false << "IDS_ERROR_PORTCONN" << true;
    QTest::newRow("no port") << QStringList() << false << "IDS_ERROR_PORTCONN" << true;
    QTest::newRow("port busy") << QStringList{QStringLiteral("--silent")} << true << "IDS_ERROR_PORTBUSY" << true;
    QTest::newRow("identification of 5 bytes")
        << QStringList{QStringLiteral("--id-bytes"), QStringLiteral("5")} << false << "IDS_ERROR_TYPE" << false;
  }
  void connectionErrorsShowTheirMessageAndClose() {
    QFETCH(QStringList, simArgs);
    QFETCH(bool, held);
    QFETCH(QString, message);
    QFETCH(bool, diagnose);
    if (!simArgs.isEmpty()) StartSim(simArgs);
    int holder = -1;
    if (held) {
      holder = ::open((*folder_ / "radio-link").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0);
    }
    TransferDialog dialog(*app_->app, true, app_->app->MainFrame());
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    if (holder >= 0) ::close(holder);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(app_->messages.shown[0].captionKey, std::string("IDS_ERROR"));
    QVERIFY(app_->messages.shown[0].icon == MsgIcon::Error);
    QCOMPARE(app_->messages.shown[0].buttons == MsgButtons::OkDiagnose, diagnose);
    if (held) QCOMPARE(app_->messages.shown[0].suffix, "COM1 (" + (*folder_ / "radio-link") + ")");
    QVERIFY(Doc().image() == beforeRefreshed_);
    QVERIFY(!app_->app->Port().IsOpen());
  }

  // Diagnose in the "no answer" message shows the cable doctor's report.
  void noAnswerOffersTheCableDoctor() {
    StartSim({QStringLiteral("--silent")});
    app_->messages.answers = {MsgResult::Diagnose};
    QString title, report;
    app_->app->showReport = [&](gui::ReportDialog& dialog) {
      title = dialog.windowTitle();
      report = dialog.TextBox()->toPlainText();
    };
    TransferDialog dialog(*app_->app, true, app_->app->MainFrame());
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_ERROR_PORTCONN"});
    QCOMPARE(title, QStringLiteral("Cable doctor"));
    // The simulator's link is COM1: it exists, may be opened and is free.
    QVERIFY2(report.contains(QStringLiteral("Usable ports: COM1")), qPrintable(report));
  }

  void failedReadShowsItsTextAndCanStartAgain() {
    StartSim({QStringLiteral("--short"), QStringLiteral("10:3")});
    TransferDialog dialog(*app_->app, true, app_->app->MainFrame());
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.StatusText()->text(), Text("IDS_PROMPT_READFAIL"), kTimeout);
    QVERIFY(dialog.OkButton()->isEnabled());
    QVERIFY(dialog.isVisible());
    QVERIFY(app_->messages.shown.empty());
    QVERIFY(Doc().image() == beforeRefreshed_);

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QVERIFY(Doc().image() == RadioMemory());
  }

  void cancelLeavesTheImageApartFromDerivedFields() {
    StartSim({QStringLiteral("--baud"), QStringLiteral("9600")});
    TransferDialog dialog(*app_->app, true, app_->app->MainFrame());
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ProgressBar()->value() > 0, kTimeout);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!app_->app->Port().IsOpen());
    QVERIFY(app_->app->Link().WaitUntilIdle());
    QTest::qWait(100);  // nothing arrives late from the cancelled worker
    QVERIFY(Doc().image() == beforeRefreshed_);
    QVERIFY(Doc().image() != before_);
    QVERIFY(app_->messages.shown.empty());
  }

  void searchShowsItsDotsAndThePortInTheStatusBar() {
    Configure(3, true);  // COM3 silent, COM1 absent, the radio on COM2
    // The radio leaves its first wake-ups unanswered, so that the search
    // shows for a few hundred milliseconds rather than for one poll.
    StartSim({QStringLiteral("--wake-on"), QStringLiteral("8")}, 2);
    gui::CMainFrame& frame = *app_->app->MainFrame();
    TransferDialog dialog(*app_->app, true, &frame);
    dialog.show();
    Watcher watcher(dialog, frame);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QVERIFY2(watcher.texts.contains(QStringLiteral("Searching for the radio..")),
             qPrintable(QStringList(watcher.texts.values()).join(u'|')));
    QVERIFY(watcher.ports.contains(QStringLiteral("COM2")));
    QCOMPARE(frame.PortText(), QStringLiteral("COM2"));
    QCOMPARE(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 0), 2);
    QVERIFY(Doc().image() == RadioMemory());
  }

  void skippedBlocksAreReported() {
    StartSim({QStringLiteral("--wrong-address"), QStringLiteral("5,9")});
    TransferDialog dialog(*app_->app, true, app_->app->MainFrame());
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_SKIPBLOCK"});
    QCOMPARE(app_->messages.shown[0].suffix, std::string("2"));
    // The skipped blocks keep the document's bytes; the rest is the radio's.
    Image expected = RadioMemory();
    for (int block : {5, 9})
      std::copy_n(beforeRefreshed_.begin() + block * 16, 16, expected.begin() + block * 16);
    QVERIFY(Doc().image() == expected);
  }

 private:
  CCadrelDoc& Doc() { return app_->app->Document(); }
  QString Text(const char* key) { return app_->app->Text(key); }

  void Configure(int com, bool search) {
    folder_->Write("setting.ini",
                   "[setup]\nlanguage=english\nbackup=0\ncom=" + std::to_string(com) +
                       "\nsearchcom=" + (search ? "1" : "0") + "\n[ModelInfo]\ndata0=136174\ndata1=400470\n" +
                       PortsSection(folder_->path(), {{simPort_, *folder_ / "radio-link"}}));
  }
  void StartSim(const QStringList& args, int port = 1) {
    if (port != simPort_) {
      simPort_ = port;
      const bool search = ini::ReadString(*folder_ / "setting.ini", "setup", "searchcom", "1", 8) != "0";
      Configure(ini::ReadInt(*folder_ / "setting.ini", "setup", "com", 1), search);
    }
    sim_ = std::make_unique<SimProcess>(
        *folder_ / "radio-link",
        QStringList{QStringLiteral("--memory"), QString::fromStdString(*folder_ / "memory.bin")} + args);
    QVERIFY(sim_->ready());
  }

  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
  std::unique_ptr<SimProcess> sim_;
  int simPort_ = 1;
  Image before_{};
  Image beforeRefreshed_{};
};

QTEST_MAIN(TransferTest)
#include "transfer_test.moc"
