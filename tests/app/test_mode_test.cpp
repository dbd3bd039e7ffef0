// The test mode against tq940-sim: the access code, the calibration read
// with its messages, the scroll bars that wrap and commit only when
// scrolling ends, the selected row, debug mode with its calibration frames,
// write all, Cancel and Enter. The simulator's frame log shows what was sent.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include "app/access_code_dialog.h"
#include "app/calibration_dialog.h"
#include "app/main_frame.h"
#include "app_support.h"
#include "lang/ini_file.h"
#include "sim_process.h"
#include "app/commands.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;
using gui::AccessCodeDialog;
using gui::CalibrationDialog;

namespace {

// Used for every QTRY wait on the simulator's frame log or memory file.
constexpr int kTimeout = 30000;  // generous: the machine may stall
// Offset of the 16-byte calibration block in the image; the simulator logs its read and its send
// as "R 0FF0" and "g 0FF0". Byte 6 of the block is the row last committed, so a commit on row 3
// turns GetCalibration(6) into 3.
constexpr int kBlock = 0xFF0;
// The radio's calibration block: six values, the last row, further bytes.
constexpr std::uint8_t kRadioBlock[16] = {10, 20, 30, 0, 250, 255, 2, 0x71, 0x72, 0x73,
                                          0x74, 0x75, 0x76, 0x77, 0x78, 0x79};

// The default image with kRadioBlock at kBlock, so a calibration read shows 10, 20, 30, 0, 250,
// 255.
Image RadioMemory() {
  Image m = DefaultImage();
  std::copy(std::begin(kRadioBlock), std::end(kRadioBlock), m.begin() + kBlock);
  return m;
}

// A short file leaves the rest of the image zero; bytes beyond the image size are ignored.
Image ReadImage(const std::string& path) {
  const std::string bytes = ReadFile(path);
  Image image{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  return image;
}

// The event is built by hand so that a press or a release can be sent alone and can be flagged as
// an auto-repeat. sendEvent delivers it before returning.
void SendKey(QWidget* target, QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(target, &event);
}

// Where a part of a horizontal scroll bar is drawn.
QRect BarPart(QScrollBar* bar, QStyle::SubControl part) {
  // The option copies the bar's range, position and steps, so the style computes the same
  // rectangles it paints. Clicks aimed at the centre of a part then land on the arrow, page area
  // or thumb.
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.subControls = QStyle::SC_All;
  opt.orientation = Qt::Horizontal;
  opt.state |= QStyle::State_Horizontal;
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

}  // namespace

class TestModeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  // Runs before every test function: a fresh folder whose COM1 maps to radio-link, searchcom=0, a
  // memory.bin holding RadioMemory, and a running app. The simulator starts only when a test calls
  // StartSim.
  void init() {
    folder_ = std::make_unique<AppFolder>();
    folder_->Write("setting.ini", "[setup]\nlanguage=english\ncom=1\nsearchcom=0\n"
                                  "[ModelInfo]\ndata0=136174\ndata1=400470\n" +
                                      PortsSection(folder_->path(), {{1, *folder_ / "radio-link"}}));
    const Image radio = RadioMemory();
    WriteFile(*folder_ / "memory.bin", std::string(radio.begin(), radio.end()));
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
  }
  // The calibration dialog was built on the app, so it goes first. The simulator and the folder
  // holding its files go last.
  void cleanup() {
    calibration_.reset();
    app_.reset();
    sim_.reset();
    folder_.reset();
  }

  // Program > Test mode (Ctrl+T) opens the access-code dialog, modal.
  void testModeCommandOpensTheAccessCodeDialog() {
    gui::CMainFrame& frame = *app_->app->MainFrame();
    QAction* action = frame.Action(cmd::kTestMode);
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    QString opened;
    // The zero-delay timer fires inside the modal loop that trigger starts. It reads the title and
    // rejects the dialog so that trigger returns; if no modal dialog is found, opened stays empty
    // and the compare fails.
    QTimer::singleShot(0, this, [&] {
      if (auto* dialog = qobject_cast<AccessCodeDialog*>(QApplication::activeModalWidget())) {
        opened = dialog->windowTitle();
        dialog->reject();
      }
    });
    action->trigger();
    QCOMPARE(opened, QStringLiteral("Test Mode"));
  }

  void wrongCodeShowsItsMessage_data() {
    // Only the exact "MW386" is accepted; case, a trailing blank and a missing character each
    // fail.
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QString();
    QTest::newRow("lower case") << QStringLiteral("mw386");
    QTest::newRow("trailing blank") << QStringLiteral("MW386 ");
    QTest::newRow("short") << QStringLiteral("MW38");
  }
  void wrongCodeShowsItsMessage() {
    QFETCH(QString, code);
    StartSim({});
    AccessCodeDialog dialog(*app_->app, app_->app->MainFrame());
    int calibrations = 0;
    // The hook stands in for running the calibration dialog and only counts the calls.
    dialog.runCalibration = [&](CalibrationDialog&) { ++calibrations; };
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Test Mode"));
    QCOMPARE(dialog.CodeEdit()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.CodeEdit(), code);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_ERROR_PASSWORD"});
    QVERIFY(app_->messages.shown[0].icon == MsgIcon::Error);
    QVERIFY(dialog.isVisible());
    QCOMPARE(calibrations, 0);
    // A wrong code is checked before any radio traffic: no frame is logged and the port is never
    // opened.
    QVERIFY(Log().isEmpty());
    QVERIFY(!Port().IsOpen());
  }

  void failedReadShowsItsMessageAndTheDialogStaysOpen_data() {
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("message");
    // Each simulator fault maps to its own message key: no answer to IDS_ERROR_PORTCONN, a 5-byte
    // identification to IDS_ERROR_TYPE, and a short block to IDS_PROMPT_READFAIL.
    QTest::newRow("silent radio") << QStringList{QStringLiteral("--silent")} << "IDS_ERROR_PORTCONN";
    QTest::newRow("identification of 5 bytes")
        << QStringList{QStringLiteral("--id-bytes"), QStringLiteral("5")} << "IDS_ERROR_TYPE";
    QTest::newRow("short calibration block")
        << QStringList{QStringLiteral("--short"), QStringLiteral("255")} << "IDS_PROMPT_READFAIL";
  }
  void failedReadShowsItsMessageAndTheDialogStaysOpen() {
    QFETCH(QStringList, simArgs);
    QFETCH(QString, message);
    StartSim(simArgs);
    const Image before = Doc().image();
    AccessCodeDialog dialog(*app_->app, app_->app->MainFrame());
    int calibrations = 0;
    dialog.runCalibration = [&](CalibrationDialog&) { ++calibrations; };
    dialog.show();
    QTest::keyClicks(dialog.CodeEdit(), QStringLiteral("MW386"));
    // Return in the code field acts as OK.
    QTest::keyClick(dialog.CodeEdit(), Qt::Key_Return);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(app_->messages.shown[0].captionKey, std::string("IDS_ERROR"));
    QVERIFY(app_->messages.shown[0].icon == MsgIcon::Error);
    // Only a failed connection offers the cable doctor.
    QCOMPARE(app_->messages.shown[0].buttons == MsgButtons::OkDiagnose, message == "IDS_ERROR_PORTCONN");
    QCOMPARE(calibrations, 0);
    QVERIFY(dialog.isVisible());
    // A failed read closes the port again and leaves the document's image untouched.
    QVERIFY(!Port().IsOpen());
    QVERIFY(Doc().image() == before);
  }

  void rightCodeOpensTheCalibrationDialogWithTheRadiosValues() {
    StartSim({});
    AccessCodeDialog dialog(*app_->app, app_->app->MainFrame());
    QList<int> bars, readouts;
    int selected = -1;
    dialog.runCalibration = [&](CalibrationDialog& calibration) {
      calibration.show();
      // Values are collected while the dialog is open, since the hook returns only after reject.
      for (int r = 0; r < CalibrationDialog::kRows; ++r) {
        bars << calibration.Bar(r)->value();
        readouts << calibration.Readout(r)->text().toInt();
      }
      selected = calibration.SelectedRow();
      QCOMPARE(calibration.windowTitle(), QStringLiteral("Test Mode: Power Calibration"));
      QVERIFY(!calibration.OkButton()->isVisible());
      QVERIFY(!calibration.DebugMode());
      calibration.reject();
    };
    dialog.show();
    QTest::keyClicks(dialog.CodeEdit(), QStringLiteral("MW386"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QVERIFY(app_->messages.shown.empty());
    const QList<int> expected{10, 20, 30, 0, 250, 255};
    QCOMPARE(bars, expected);
    QCOMPARE(readouts, expected);
    // The selection starts at row 0 although the block's byte 6 holds 2.
    QCOMPARE(selected, 0);
    QVERIFY(std::equal(std::begin(kRadioBlock), std::end(kRadioBlock), Doc().image().begin() + kBlock));
    QVERIFY(!Doc().IsModified());
    // Unlike the failed reads, the port stays open for the later debug mode.
    QVERIFY(Port().IsOpen());  // Cancel without debug mode leaves it open
    QVERIFY(dialog.isVisible());
    // The block read, "R 0FF0", is the last frame. No "b" is sent, because no debug mode was
    // started.
    QCOMPARE(Log().value(Log().size() - 1), QStringLiteral("R 0FF0"));
    QVERIFY(!Log().contains(QStringLiteral("b")));
  }

  void upAndDownWrapAndColourTheSelectedLabel_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");
    // Selection wraps: Up from row 0 gives 5, and Down from 5 gives 0.
    QTest::newRow("up from row 0") << QList<int>{Qt::Key_Up} << 5;
    QTest::newRow("down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
    QTest::newRow("down from row 5") << QList<int>{Qt::Key_Up, Qt::Key_Down} << 0;
  }
  void upAndDownWrapAndColourTheSelectedLabel() {
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    // No simulator is needed: the dialog takes its values from the document.
    SetCalibration({10, 20, 30, 0, 250, 255});
    CalibrationDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    for (int key : keys) QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(dialog.SelectedRow(), row);
    for (int r = 0; r < CalibrationDialog::kRows; ++r) {
      const QColor colour = dialog.RowLabel(r)->palette().color(QPalette::WindowText);
      // Only the selected row's label is pure red.
      QCOMPARE(colour == QColor(255, 0, 0), r == row);
    }
    QVERIFY(!Doc().IsModified());
  }

  // Row 3 at 0, Left pressed and released in debug mode: 255, committed
  // and sent once, on the release.
  void leftWrapsAndTheReleaseCommitsAndSendsOnce() {
    StartSim({});
    CalibrationDialog& dialog = OpenCalibration();
    QTest::mouseClick(dialog.StartDebugButton(), Qt::LeftButton);
    QVERIFY(dialog.DebugMode());
    QVERIFY(app_->messages.shown.empty());
    // Starting debug mode sends the block once, as the first "g" frame.
    QTRY_COMPARE_WITH_TIMEOUT(Frames("g"), 1, kTimeout);  // the block sent on starting
    // The flag is cleared so that IsModified below reflects the commit on release, not the start.
    Doc().SetModifiedFlag(false);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&dialog, Qt::Key_Down);

    // Row 3 holds 0, so Left wraps the bar to 255 while the document keeps 0 until the key is
    // released.
    SendKey(&dialog, QEvent::KeyPress, Qt::Key_Left);
    QCOMPARE(dialog.Bar(3)->value(), 255);
    QCOMPARE(dialog.Readout(3)->text(), QStringLiteral("255"));
    QCOMPARE(Doc().GetCalibration(3), 0);
    QVERIFY(!Doc().IsModified());
    // 200 ms gives any early send time to appear in the log.
    QTest::qWait(200);
    QCOMPARE(Frames("g"), 1);

    SendKey(&dialog, QEvent::KeyRelease, Qt::Key_Left);
    // QTRY because the commit can come a short while after the release, not within the event.
    QTRY_COMPARE(Doc().GetCalibration(3), 255);
    QCOMPARE(Doc().GetCalibration(6), 3);
    QVERIFY(Doc().IsModified());
    QTRY_COMPARE_WITH_TIMEOUT(Frames("g"), 2, kTimeout);
    QTest::qWait(200);
    QCOMPARE(Frames("g"), 2);
    // The sent frame must reach the radio: its memory file gets 255 at row 3.
    QTRY_COMPARE_WITH_TIMEOUT(ReadImage(*folder_ / "memory.bin")[kBlock + 3], std::uint8_t(255), kTimeout);
  }

  // A held key sends repeated presses, and under X repeated releases too,
  // flagged as repeats or not: every press steps, only the real release
  // commits.
  void heldRightStepsAndCommitsOnlyOnRelease_data() {
    QTest::addColumn<bool>("flagged");
    QTest::newRow("repeats flagged") << true;
    QTest::newRow("repeats as plain pairs") << false;
  }
  // Row 5 starts at 254. One press plus three release-press pairs is four steps: 255, 0, 1, 2.
  // Even after waiting twice kReleaseSettleMs, a release followed at once by a press commits
  // nothing; only the final lone release does.
  void heldRightStepsAndCommitsOnlyOnRelease() {
    QFETCH(bool, flagged);
    SetCalibration({10, 20, 30, 0, 250, 254});
    CalibrationDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Up);  // row 5
    SendKey(&dialog, QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < 3; ++i) {
      SendKey(&dialog, QEvent::KeyRelease, Qt::Key_Right, flagged);
      SendKey(&dialog, QEvent::KeyPress, Qt::Key_Right, flagged);
      QTest::qWait(2 * CalibrationDialog::kReleaseSettleMs);
    }
    QCOMPARE(dialog.Bar(5)->value(), 2);  // 254, 255, 0, 1, 2
    QCOMPARE(Doc().GetCalibration(5), 254);
    QVERIFY(!Doc().IsModified());
    SendKey(&dialog, QEvent::KeyRelease, Qt::Key_Right);
    QTRY_COMPARE(Doc().GetCalibration(5), 2);
    QCOMPARE(Doc().GetCalibration(6), 5);
    QVERIFY(Doc().IsModified());
  }

  // In debug mode against the radio: two holds, the first of Right on row
  // 0 with its repeats as X delivers them (release and press at once, then
  // the next pair a repeat interval later), the second of Left on row 1.
  // One calibration frame per hold, carrying the values reached.
  void heldKeySendsOneFramePerRealRelease() {
    StartSim({});
    CalibrationDialog& dialog = OpenCalibration();
    QTest::mouseClick(dialog.StartDebugButton(), Qt::LeftButton);
    QVERIFY(dialog.DebugMode());
    QTRY_COMPARE_WITH_TIMEOUT(Frames("g"), 1, kTimeout);
    // Each hold is one press, then `repeats` release-press pairs 30 ms apart, then the final
    // release.
    auto hold = [&](Qt::Key key, int repeats) {
      SendKey(&dialog, QEvent::KeyPress, key);
      for (int i = 0; i < repeats; ++i) {
        QTest::qWait(30);
        SendKey(&dialog, QEvent::KeyRelease, key);
        SendKey(&dialog, QEvent::KeyPress, key);
      }
      QTest::qWait(30);
      SendKey(&dialog, QEvent::KeyRelease, key);
    };
    // Six repeats make seven presses: 10 + 7 = 17.
    hold(Qt::Key_Right, 6);  // 10 -> 17
    QTRY_COMPARE_WITH_TIMEOUT(Frames("g"), 2, kTimeout);
    QTest::keyClick(&dialog, Qt::Key_Down);
    // Twenty-five presses from 20 reach 0 after 20 steps and wrap for 5 more, to 251.
    hold(Qt::Key_Left, 24);  // 25 steps: 20 -> 251 through 0
    QTRY_COMPARE_WITH_TIMEOUT(Frames("g"), 3, kTimeout);
    // The wait shows that no late frame follows the two holds.
    QTest::qWait(300);
    QCOMPARE(Frames("g"), 3);
    QCOMPARE(Doc().GetCalibration(0), 17);
    QCOMPARE(Doc().GetCalibration(1), 251);
    // Row 1 was the last to commit, so byte 6 holds 1.
    QCOMPARE(Doc().GetCalibration(6), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ReadImage(*folder_ / "memory.bin")[kBlock + 1], std::uint8_t(251), kTimeout);
    QCOMPARE(ReadImage(*folder_ / "memory.bin")[kBlock], std::uint8_t(17));
  }

  // The mouse acts on the bar it is over, not on the selected row.
  void mouseOnAnotherRowsBarCommitsThatRow() {
    SetCalibration({10, 20, 30, 0, 255, 7});
    CalibrationDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    // The window must be exposed before BarPart, so the rectangles match the bar's real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Down);  // row 1
    QScrollBar* bar = dialog.Bar(4);
    // The click on row 4's bar commits at once to that row and to byte 6, and leaves the keyboard
    // selection on row 1.
    QTest::mouseClick(bar, Qt::LeftButton, {}, BarPart(bar, QStyle::SC_ScrollBarAddLine).center());
    QCOMPARE(bar->value(), 0);  // 255 + 1 wraps
    QCOMPARE(Doc().GetCalibration(4), 0);
    QCOMPARE(Doc().GetCalibration(6), 4);
    QCOMPARE(dialog.SelectedRow(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, BarPart(bar, QStyle::SC_ScrollBarSubLine).center());
    QCOMPARE(Doc().GetCalibration(4), 255);

    // A page step moves nothing; its release still commits the value shown.
    Doc().SetCalibration(6, 0);
    QScrollBar* row5 = dialog.Bar(5);
    QTest::mouseClick(row5, Qt::LeftButton, {}, BarPart(row5, QStyle::SC_ScrollBarAddPage).center());
    QCOMPARE(row5->value(), 7);
    QCOMPARE(Doc().GetCalibration(6), 5);
  }

  void draggingTheThumbShowsTheValueAndCommitsOnRelease() {
    SetCalibration({10, 20, 30, 0, 250, 255});
    CalibrationDialog dialog(*app_->app, app_->app->MainFrame());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QScrollBar* bar = dialog.Bar(2);
    // The drag is 60 px from the thumb's centre; the value reached depends on the style, so only
    // its direction is checked.
    const QPoint start = BarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QTest::mouseMove(bar, start + QPoint(60, 0));
    QVERIFY(bar->value() > 30);
    QCOMPARE(dialog.Readout(2)->text(), QString::number(bar->value()));
    QCOMPARE(Doc().GetCalibration(2), 30);
    QVERIFY(!Doc().IsModified());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(60, 0));
    // The release commits the value the bar shows and records row 2 in byte 6.
    QCOMPARE(Doc().GetCalibration(2), bar->value());
    QCOMPARE(Doc().GetCalibration(6), 2);
    QVERIFY(Doc().IsModified());
  }

  // Starting debug mode reads the block again; the values the bars show
  // stay in the image and are what the radio gets.
  void startingDebugModeSendsTheValuesShown() {
    StartSim({});
    CalibrationDialog& dialog = OpenCalibration();
    // Outside debug mode the release commits 11 to the document but sends no frame.
    SendKey(&dialog, QEvent::KeyPress, Qt::Key_Right);
    SendKey(&dialog, QEvent::KeyRelease, Qt::Key_Right);  // row 0: 11, not sent
    QCOMPARE(Frames("g"), 0);
    QTest::mouseClick(dialog.StartDebugButton(), Qt::LeftButton);
    // The block is read again on starting, yet the bar keeps 11 instead of the radio's 10, and it
    // is 11 that is sent.
    QCOMPARE(dialog.Bar(0)->value(), 11);
    QCOMPARE(Doc().GetCalibration(0), 11);
    QCOMPARE(Doc().GetCalibration(6), 0);
    QCOMPARE(Log().mid(Log().size() - 2), (QStringList{QStringLiteral("R 0FF0"), QStringLiteral("g 0FF0")}));
    QTRY_COMPARE_WITH_TIMEOUT(ReadImage(*folder_ / "memory.bin")[kBlock], std::uint8_t(11), kTimeout);
  }

  void writeAllInDebugModeSendsBThenEveryBlock() {
    StartSim({});
    CalibrationDialog& dialog = OpenCalibration();
    QTest::mouseClick(dialog.StartDebugButton(), Qt::LeftButton);
    QVERIFY(dialog.DebugMode());
    // Only frames logged after this point belong to Write all.
    const int before = Log().size();
    // One attempt of 50 ms per block: a stalled machine may fail a block,
    // so the user's retry is allowed.
    for (int attempt = 0; attempt < 5; ++attempt) {
      app_->messages.shown.clear();
      QTest::mouseClick(dialog.WriteAllButton(), Qt::LeftButton);
      if (app_->messages.Keys() != std::vector<std::string>{"IDS_PROMPT_WRITEFAIL"}) break;
    }
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_PROMPT_WRITESUCC"});
    QCOMPARE(app_->messages.shown[0].captionKey, std::string("IDS_PROMPT"));
    QVERIFY(app_->messages.shown[0].icon == MsgIcon::None);
    // Success ends debug mode and closes the port, but the dialog stays open.
    QVERIFY(!dialog.DebugMode());
    QVERIFY(!Port().IsOpen());
    QVERIFY(dialog.isVisible());

    const QStringList log = Log().mid(before);
    // Write all first sends a single "b", then PROGRAM.
    QCOMPARE(log.value(0), QStringLiteral("b"));
    QCOMPARE(log.count(QStringLiteral("b")), 1);
    QCOMPARE(log.value(1), QStringLiteral("PROGRAM"));
    // The last ID is used so that frames from failed attempts are skipped; +2 passes the ID and
    // its ACK.
    const int lastId = log.lastIndexOf(QStringLiteral("ID"));
    QStringList expected;
    // One W per 16-byte block, its address as four upper-case hex digits: W 0000, W 0010, and so
    // on up to the image's end.
    for (int a = 0; a < kImageSize; a += 16) expected << QStringLiteral("W %1").arg(a, 4, 16, QChar(u'0')).toUpper();
    QCOMPARE(log.mid(lastId + 2), expected);  // after ID and ACK
    // The simulator is stopped before its memory file is compared with the document, as
    // SimRadios::Memory does.
    sim_->Stop();
    QVERIFY(ReadImage(*folder_ / "memory.bin") == Doc().image());
  }

  // A block left unacknowledged stops the write with a plain report; the
  // port stays open.
  void writeAllFailureHasNoIcon() {
    // Write all runs here without debug mode. The failure message has the prompt caption and no
    // icon.
    StartSim({QStringLiteral("--no-ack"), QStringLiteral("3")});
    CalibrationDialog& dialog = OpenCalibration();
    QTest::mouseClick(dialog.WriteAllButton(), Qt::LeftButton);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_PROMPT_WRITEFAIL"});
    QCOMPARE(app_->messages.shown[0].captionKey, std::string("IDS_PROMPT"));
    QVERIFY(app_->messages.shown[0].icon == MsgIcon::None);
    QVERIFY(Port().IsOpen());
    // W 0040 would come after the block left unacknowledged, so its absence shows that writing
    // stopped there.
    QVERIFY(!Log().contains(QStringLiteral("W 0040")));  // nothing after the block
  }

  void cancelEndsDebugModeOnlyWhenItIsOn_data() {
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug mode") << true;
    QTest::newRow("no debug mode") << false;
  }
  void cancelEndsDebugModeOnlyWhenItIsOn() {
    QFETCH(bool, debug);
    StartSim({});
    CalibrationDialog& dialog = OpenCalibration();
    if (debug) QTest::mouseClick(dialog.StartDebugButton(), Qt::LeftButton);
    const int before = Log().size();
    // Cancel rejects and closes in both cases. In debug mode it sends one "b" and closes the port;
    // otherwise it sends nothing and the port stays open.
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Port().IsOpen(), !debug);
    if (debug) QTRY_COMPARE_WITH_TIMEOUT(Log().mid(before), QStringList{QStringLiteral("b")}, kTimeout);
    // The wait shows that nothing follows the expected frames.
    QTest::qWait(200);
    QCOMPARE(Log().mid(before), debug ? QStringList{QStringLiteral("b")} : QStringList());
  }

  // build/screenshots/test_mode_{access,calibration}_<language>.png; every
  // caption fits its control.
  void screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << QStringLiteral("english");
    QTest::newRow("chinese") << QStringLiteral("chinese");
  }
  void screenshots() {
    QFETCH(QString, language);
    // The language is set before the dialogs are built, so their captions come from that
    // language's file.
    app_->app->Settings().SetLanguagePath(*folder_ / (language.toStdString() + ".lang"));
    SetCalibration({10, 20, 30, 0, 250, 255});
    QVERIFY(QDir().mkpath(QStringLiteral(TQ940_SCREENSHOT_DIR)));
    AccessCodeDialog access(*app_->app, app_->app->MainFrame());
    CalibrationDialog calibration(*app_->app, app_->app->MainFrame());
    // A selected row makes one label red in the calibration shot.
    QTest::keyClick(&calibration, Qt::Key_Down);
    for (auto [dialog, name] : {std::pair<QDialog*, const char*>{&access, "access"}, {&calibration, "calibration"}}) {
      dialog->show();
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      QVERIFY(dialog->grab().save(QStringLiteral(TQ940_SCREENSHOT_DIR "/test_mode_%1_%2.png").arg(name, language)));
      QStringList cut;
      // A visible label narrower than its minimum size hint, or a button narrower than its size
      // hint, counts as cut. The failure message joins their captions with "|".
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible() && label->width() < label->minimumSizeHint().width()) cut << label->text();
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible() && button->width() < button->sizeHint().width()) cut << button->text();
      QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
    }
  }

  void enterClosesWithoutSendingEvenInDebugMode() {
    StartSim({});
    CalibrationDialog& dialog = OpenCalibration();
    QTest::mouseClick(dialog.StartDebugButton(), Qt::LeftButton);
    const int before = Log().size();
    dialog.WriteAllButton()->setFocus();
    // Return goes to the focused widget, or to the dialog when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // Enter accepts the dialog instead of pressing the focused Write all. Unlike Cancel, it sends
    // no "b" and leaves the port open even in debug mode.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QTest::qWait(200);
    QCOMPARE(Log().size(), before);
    QVERIFY(Port().IsOpen());
  }

 private:
  CCadrelDoc& Doc() { return app_->app->Document(); }
  SerialPort& Port() { return app_->app->Port(); }

  // Values go to rows 0, 1, 2 and onward in order. The flag is then cleared, so a test's checks
  // see only its own changes.
  void SetCalibration(std::initializer_list<int> values) {
    int i = 0;
    for (int v : values) Doc().SetCalibration(i++, v);
    Doc().SetModifiedFlag(false);
  }

  // The calibration dialog after a successful calibration read, as the
  // access-code dialog opens it.
  CalibrationDialog& OpenCalibration() {
    // Accepting with the right code performs the calibration read, as OK does. The hook is empty,
    // so no nested dialog opens. In these tests it is called only after StartSim.
    AccessCodeDialog access(*app_->app, app_->app->MainFrame());
    access.runCalibration = [](CalibrationDialog&) {};
    access.CodeEdit()->setText(QStringLiteral("MW386"));
    access.accept();
    // The dialog belongs to the fixture, so the returned reference stays valid until cleanup.
    calibration_ = std::make_unique<CalibrationDialog>(*app_->app, app_->app->MainFrame());
    calibration_->show();
    return *calibration_;
  }

  void StartSim(const QStringList& args) {
    // The simulator serves radio-link from memory.bin and logs every frame to frames.log; each
    // test adds its own fault flags.
    sim_ = std::make_unique<SimProcess>(
        *folder_ / "radio-link",
        QStringList{QStringLiteral("--memory"), QString::fromStdString(*folder_ / "memory.bin"),
                    QStringLiteral("--log"), QString::fromStdString(*folder_ / "frames.log")} +
            args);
    QVERIFY(sim_->ready());
  }
  // A missing log reads as no frames; each non-empty line is one frame.
  QStringList Log() const {
    QFile file(QString::fromStdString(*folder_ / "frames.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // Counts the frames whose first word is `command`, so "g" counts every "g 0FF0".
  int Frames(const char* command) const {
    int n = 0;
    for (const QString& line : Log())
      if (line.section(u' ', 0, 0) == QLatin1String(command)) ++n;
    return n;
  }

  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<CalibrationDialog> calibration_;
};

// QTEST_MAIN creates the QApplication and runs every private slot as a test function.
QTEST_MAIN(TestModeTest)
#include "test_mode_test.moc"
