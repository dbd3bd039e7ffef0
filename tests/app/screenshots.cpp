// Screenshots of the main window and of every dialog of the shell, in
// English and in Chinese, to build/screenshots/. Each window is checked for
// captions that do not fit their controls.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "app/about_dialog.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/port_dialog.h"
#include "app/safe_writes_dialog.h"
#include "app/several_radios_dialog.h"
#include "editors/qt_message_service.h"
#include "app/transfer_dialog.h"
#include "app_support.h"
#include "cut_off.h"
#include "editors/report_dialog.h"
#include "fake_system.h"
#include "editors/channel_page.h"
#include "editors/compare_dialog.h"
#include "editors/write_preview_dialog.h"
#include "grid/grid_ctrl.h"
#include "rules/channel_rows.h"
#include "rules/clipboard_text.h"
#include "rules/compare.h"
#include "rules/write_warnings.h"
#include "lang/text_keys.h"
#include "sim_process.h"
#include "sim_radios.h"
#include "view/cadrel_view.h"

using namespace tq940;
using namespace tq940::test;

// Each test slot starts an app in a throwaway folder and opens its windows one after another. Shot
// saves each window as a PNG named after the window and language_, then fails if CutOffTexts finds
// any clipped caption. language_ must be set before the first Shot, because every file name uses
// it.
class Screenshots : public QObject {
  Q_OBJECT
 private slots:
  // This runs once before any slot. mkpath also makes missing parent folders and returns true when
  // the folder is already there, so a second run still passes.
  void initTestCase() {
    IsolateUserSettings();
    QVERIFY(QDir().mkpath(QStringLiteral(TQ940_SCREENSHOT_DIR)));
  }

  // Each row runs the slot once with that language, so every picture is made in both languages;
  // severalRadios_data reuses these rows.
  void windows_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("chinese") << "chinese";
  }
  void windows() {
    QFETCH(QString, language);
    language_ = language;
    AppFolder folder;
    const std::string radio = folder / "radio-link";
    // setting.ini is written before Start, so the app comes up in the row's language, with both
    // frequency ranges known and COM1 pointed at the radio-link path.
    folder.Write("setting.ini", "[setup]\nlanguage=" + language.toStdString() +
                                    "\ncom=1\nsearchcom=0\n[ModelInfo]\nFreq0=136-174MHz\ndata0=136174\n"
                                    "Freq1=400-470MHz\ndata1=400470\n" +
                                    PortsSection(folder.path(), {{1, radio}}));
    // app is declared after folder, so it is destroyed first and never outlives the folder it runs
    // in.
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    gui::CMainFrame* frame = app->MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    Shot(frame, "main");

    QMenu* file = frame->TopMenu(0);
    // Each menu is popped up, waited on until exposed (a grab taken earlier may be blank) and
    // hidden before the next one opens.
    file->popup(frame->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    Shot(file, "menu-file");
    file->hide();
    // Channels to act on, a block of them selected: the Edit menu knows
    // what it can do and the last step's name.
    for (int n = 1; n <= 8; ++n)
      app->Editor().Change(CellStepName(n, 1), [n](CCadrelDoc& d) {
        // The amounts go up by 25000 per channel: 14525000 for channel 1 through 14700000 for
        // channel 8.
        CommitFrequency(d, n, 1, FormatAmount(14500000 + n * 25000));
        d.SetName(n, "CH" + std::to_string(n));
      });
    gui::ChannelPage* channels = frame->View()->ChannelPage();
    channels->Grid()->MoveFocusTo(3, 5);
    channels->Grid()->SetSelectedRows({3, 4, 5, 6});
    Shot(frame, "main-rows");
    QMenu* edit = frame->TopMenu(1);
    edit->popup(frame->mapToGlobal(QPoint(40, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    Shot(edit, "menu-edit");
    edit->hide();
    QMenu* program = frame->TopMenu(2);
    program->popup(frame->mapToGlobal(QPoint(80, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(program));
    Shot(program, "menu-program");
    program->hide();

    gui::AboutDialog about(app->Lang(), frame);
    ShowAndShoot(&about, "about");
    gui::LanguageDialog languageDialog(*app.app, frame);
    ShowAndShoot(&languageDialog, "language");

    // The slow baud keeps the read running long enough for the mid-read shot. Block 200 cut short
    // three times then makes it end in failure for the last shot.
    SimProcess sim(radio, {QStringLiteral("--baud"), QStringLiteral("9600"),
                           QStringLiteral("--short"), QStringLiteral("200:3")});
    QVERIFY(sim.ready());
    gui::PortDialog port(*app.app, frame);
    ShowAndShoot(&port, "port");
    ShootDiagnosis(app, folder, port);

    gui::TransferDialog transfer(*app.app, true, frame);
    ShowAndShoot(&transfer, "transfer-ready");
    transfer.accept();
    // accept starts the job. The first wait catches the bar part way, and the second waits until
    // OK is enabled again once the job has stopped.
    QTRY_VERIFY_WITH_TIMEOUT(transfer.ProgressBar()->value() > 300, 30000);
    Shot(&transfer, "transfer-reading");
    QTRY_VERIFY_WITH_TIMEOUT(transfer.OkButton()->isEnabled(), 30000);
    Shot(&transfer, "transfer-failed");
    transfer.reject();

    gui::SafeWritesDialog safeWrites(*app.app, frame);
    ShowAndShoot(&safeWrites, "safe-writes");

    // What the document changes against a file: the file as it was before
    // two channels were edited and one added.
    CCadrelDoc saved(app->Settings(), app.messages);
    saved.ReplaceImage(app->Document().image());
    app->Editor().Change(CellStepName(3, 1), [](CCadrelDoc& d) {
      CommitFrequency(d, 3, 1, "146.52000");
      d.SetName(3, "CALL");
    });
    app->Editor().Change(CellStepName(5, 1), [](CCadrelDoc& d) { d.SetRxTone(5, 12); });
    app->Editor().Change(CellStepName(9, 1), [](CCadrelDoc& d) {
      CommitFrequency(d, 9, 1, "145.80000");
      d.SetName(9, "SAT");
    });
    gui::CompareDialog compare(app->Lang(), gui::CompareSource::File, QStringLiteral("/home/user/radios/club.pgm"),
                               CompareDocuments(saved, app->Document(), app->Lang()), frame);
    ShowAndShoot(&compare, "compare");
    // An empty list of differences gives the picture with nothing to show.
    gui::CompareDialog same(app->Lang(), gui::CompareSource::Radio, QString(), {}, frame);
    ShowAndShoot(&same, "compare-none");

    // The preview of a write over a radio that holds the file, but set for
    // the other frequency range.
    CCadrelDoc radioDoc(app->Settings(), app.messages);
    radioDoc.ReplaceImage(saved.image());
    // LoadBandLimits comes after SetRangeIndex, so the limits follow range 1 and WriteWarnings
    // reports the range mismatch against the document.
    radioDoc.SetRangeIndex(1);
    radioDoc.LoadBandLimits();
    std::vector<std::string> warnings;
    // The preview takes plain strings, so each warning is turned into text in the app's language
    // first.
    for (const WriteWarning& w : WriteWarnings(app->Document(), &radioDoc, false))
      warnings.push_back(WarningText(w, app->Lang()));
    gui::WritePreviewDialog preview(app->Lang(), CompareDocuments(radioDoc, app->Document(), app->Lang()), warnings,
                                    QStringLiteral("/home/user/.local/share/tq940/backups/"
                                                   "backup-2026-12-13_081530-COM1.pgm"),
                                    frame);
    ShowAndShoot(&preview, "write-preview");

    // This service shows real modal boxes, unlike app.messages, and needs the language set before
    // its first Show.
    gui::QtMessageService messages;
    messages.SetLanguage(&app->Lang());
    ShootMessage(messages, {"IDS_WARN_CLEAR", "", "IDS_PROMPT", MsgIcon::Warning, MsgButtons::OkCancel},
                 "message-question");
    ShootMessage(messages, {"IDS_ERROR_PORTCONN", "", "IDS_ERROR", MsgIcon::Error, MsgButtons::OkDiagnose},
                 "message-error");
    ShootMessage(messages, {"IDS_ERROR_PORTPERM", "COM1 (/dev/ttyUSB0)", "IDS_ERROR", MsgIcon::Error,
                            MsgButtons::OkDiagnose},
                 "message-permission");
    ShootMessage(messages, {"IDS_ERROR_PORTBUSY", "COM1 (/dev/ttyUSB0)", "IDS_ERROR", MsgIcon::Error,
                            MsgButtons::OkDiagnose},
                 "message-busy");
    ShootMessage(messages, {std::string(key::kWarnModified), "/home/user/radio.pgm", "IDS_PROMPT",
                            MsgIcon::Warning, MsgButtons::YesNoCancel},
                 "message-save");
    // The report after a paste from a spreadsheet with cells the radio
    // cannot take.
    const std::vector<PasteProblem> problems = {{5, 2, "88.4", std::string(key::kPasteNotTone)},
                                                {6, 5, "5W", std::string(key::kPasteNotValue)},
                                                {7, 1, "abc", std::string(key::kPasteNotFreq)}};
    // The report is taken to begin with the kPasteSkipped heading. Cutting heading.size()
    // characters leaves only the list of problems, because the message's own key already supplies
    // that heading.
    const std::string report = PasteProblemsText(problems, app->Lang());
    const std::string heading = app->Lang().GetText(key::kPasteSkipped);
    ShootMessage(messages, {std::string(key::kPasteSkipped), report.substr(heading.size()), "IDS_PROMPT",
                            MsgIcon::Warning, MsgButtons::Ok},
                 "message-paste");
  }

  // Write to several radios, finished: two radios written, one silent.
  void severalRadios_data() { windows_data(); }
  // The three sims use port 1 to 3, with the third one silent. One channel is changed so there is
  // something to write, and the wait allows 60 seconds for all three to finish.
  void severalRadios() {
    QFETCH(QString, language);
    language_ = language;
    SimRadios radios("language=" + language.toStdString() + "\ncom=1\nsearchcom=0\n", {1, 2, 3});
    Image memory = RadioMemory();
    memory[0x0D56] = 0xF0;  // the document's frequency range
    QVERIFY(radios.Start(1, memory));
    QVERIFY(radios.Start(2, memory));
    QVERIFY(radios.Start(3, memory, {QStringLiteral("--silent")}));
    RunningApp app;
    QVERIFY(app.Start(radios.folder().path()));
    app->Editor().Change(CellStepName(1, 1), [](CCadrelDoc& d) { CommitFrequency(d, 1, 1, "145.00000"); });
    gui::SeveralRadiosDialog dialog(*app.app, app->MainFrame());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Shot(&dialog, "several-radios-ready");
    for (int port : {1, 2, 3}) dialog.SetChecked(port, true);
    dialog.accept();
    // A run has finished when the dialog is no longer running and Write is enabled again.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running() && dialog.WriteButton()->isEnabled(), 60000);
    Shot(&dialog, "several-radios");
  }

 private:
  // The port dialog's Diagnose on a machine with the usual troubles: a
  // Prolific cable the user may not open, a CH340 cable that brltty took,
  // ModemManager running, the console on COM33.
  void ShootDiagnosis(RunningApp& app, AppFolder& folder, gui::PortDialog& port) {
    // The fake system root describes the cables, files, process and groups that Diagnose inspects.
    // The port is pointed at it only for the click and set back to "/" afterwards.
    FakeSystem system;
    system.ProlificCable();
    system.Adapter("1-3", "1a86", "7523", "QinHeng Electronics", "CH340 serial converter", "usbfs", "");
    system.File("/usr/bin/brltty", "", 0755);
    system.File("/dev/ttyS0", "", 0660);
    system.File("/proc/consoles", "ttyS0                -W- (EC  p a)    4:64\n");
    system.Process(612, "ModemManager");
    system.Groups("dialout", "");
    // The full settings text is kept and written back afterwards, so the rest of windows() sees
    // its ports section again.
    const std::string settings = ReadFile(folder / "setting.ini");
    folder.Write("setting.ini", "[setup]\nlanguage=" + language_.toStdString() + "\ncom=1\nsearchcom=0\n");
    app->Port().SetSystemRoot(system.root());
    app->doctorUser = {1000, "alice", {1000}};
    // The report is shot from inside the hook, so the hook must be set before the click and is
    // cleared right after it.
    app->showReport = [this](gui::ReportDialog& report) { ShowAndShoot(&report, "port-diagnosis"); };
    port.DiagnoseButton()->click();
    app->showReport = nullptr;
    app->Port().SetSystemRoot("/");
    folder.Write("setting.ini", settings);
  }

  void Shot(QWidget* w, const char* name) {
    // For example, "about" in the english row is saved as about-english.png in the screenshot
    // folder.
    const QString file = QStringLiteral(TQ940_SCREENSHOT_DIR "/%1-%2.png").arg(name, language_);
    QVERIFY(w->grab().save(file));
    const QStringList cut = CutOffTexts(w);
    // Every clipped caption is joined with " | " into one failure message that names the file.
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1: cut off: %2").arg(file, cut.join(" | "))));
  }
  void ShowAndShoot(QDialog* dialog, const char* name) {
    // The dialog is hidden again but stays alive; its owner decides when it goes.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    Shot(dialog, name);
    dialog->hide();
  }
  // The message box is modal: it is taken and closed from a timer.
  void ShootMessage(gui::QtMessageService& messages, const Message& m, const char* name) {
    // Show blocks in the box's modal event loop, so the zero-delay timer is queued first. It runs
    // inside that loop, shoots the active modal widget and closes it, which lets Show return.
    QTimer::singleShot(0, this, [this, name] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      QVERIFY(QTest::qWaitForWindowExposed(box));
      Shot(box, name);
      box->close();
    });
    messages.Show(m);
  }

  // Set by each slot from its language row before its first Shot.
  QString language_;
};

QTEST_MAIN(Screenshots)
#include "screenshots.moc"
