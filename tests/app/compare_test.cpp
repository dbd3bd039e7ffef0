// File > Compare with file and Program > Compare with radio: what the
// document changes against the other side, "no differences", the list
// copied as text, and that neither the document nor the radio is changed.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/transfer_dialog.h"
#include "app_support.h"
#include "editors/compare_dialog.h"
#include "editors/differences_view.h"
#include "lang/text_keys.h"
#include "rules/channel_rules.h"
#include "sim_radios.h"

using namespace tq940;
using namespace tq940::test;
using gui::CompareDialog;
using gui::DifferencesView;
namespace cmd = tq940::gui::cmd;

namespace {

// Milliseconds the QTRY checks wait for the compare dialog after a radio read.
constexpr int kTimeout = 30000;

// What the compare dialog showed, taken when it opened.
struct Shown {
  bool shown = false;
  QString title;
  QStringList headings;
  QList<QStringList> rows;
  bool noneVisible = false;
  QString none;
  QString text;
  QString clipboard;
};

// Answers the next compare dialog: records it, presses Copy, closes it.
struct TakeNextCompare : NextModal<CompareDialog> {
  // Runs from NextModal's timer while the dialog's exec loop is still running.
  explicit TakeNextCompare(Shown& shown) : NextModal<CompareDialog>([&shown](CompareDialog& dialog) {
    shown.shown = true;
    shown.title = dialog.windowTitle();
    DifferencesView* view = dialog.Differences();
    QTreeWidgetItem* header = view->List()->headerItem();
    for (int c = 0; c < header->columnCount(); ++c) shown.headings << header->text(c);
    for (int r = 0; r < view->List()->topLevelItemCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < DifferencesView::kColumns; ++c) cells << view->List()->topLevelItem(r)->text(c);
      shown.rows << cells;
    }
    // True only when the no-differences label is visible within the dialog and the list is not.
    shown.noneVisible = view->NoneLabel()->isVisibleTo(&dialog) && !view->List()->isVisibleTo(&dialog);
    shown.none = view->NoneLabel()->text();
    shown.text = view->Text();
    // Cleared first, so the recorded text can only come from the Copy press.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(view->CopyButton(), Qt::LeftButton);
    shown.clipboard = QGuiApplication::clipboard()->text();
    // OK closes the dialog, which lets exec and the command return to the test.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  }) {}
};

}  // namespace

class CompareTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void init() {
    radios_ = std::make_unique<SimRadios>("com=1\nsearchcom=0\n");
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(radios_->folder().path()));
    // A saved file with two channels, then the document changes one and adds one.
    Edit(1, "145.00000");
    Edit(2, "145.50000");
    file_ = radios_->folder() / "saved.pgm";
    app_->savePath = QString::fromStdString(file_);
    app_->app->RunCommand(cmd::kFileSaveAs);
    // Save As clears the modified flag, so the IsModified check later shows that only the edits
    // after it count.
    QVERIFY(!Doc().IsModified());
    Edit(2, "146.00000");
    Edit(3, "146.52000");
    // Compare with file opens the saved file through this open-dialog answer.
    app_->app->askOpenPath = [this] { return QString::fromStdString(file_); };
  }
  void cleanup() {
    app_.reset();
    radios_.reset();
  }

  // Two differences are expected: channel 2's changed frequency and the added channel 3. The
  // copied text has one line ending in a newline for each difference.
  void fileShowsWhatTheDocumentChanges() {
    const Image before = Doc().image();
    Shown shown;
    TakeNextCompare take(shown);
    app_->app->RunCommand(cmd::kFileCompare);
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, QStringLiteral("Compare with File"));
    QCOMPARE(shown.headings, (QStringList{"Setting", "In the file", "In this document"}));
    // file -> document, in channel order
    QCOMPARE(shown.rows.size(), 2);
    QCOMPARE(shown.rows[0], (QStringList{"Channel 2: RX frequency", "145.50000", "146.00000"}));
    QCOMPARE(shown.rows[1].mid(0, 2), (QStringList{"Channel 3", "(empty)"}));
    // Only the start of channel 3's cell is checked; the frequency begins it.
    QVERIFY(shown.rows[1][2].startsWith(QStringLiteral("146.52000")));
    QVERIFY(!shown.noneVisible);
    QCOMPARE(shown.clipboard, shown.text);
    QVERIFY(shown.text.startsWith(QStringLiteral("Channel 2: RX frequency 145.50000 \u2192 146.00000\nChannel 3: added (")));
    QCOMPARE(shown.text.count(u'\n'), 2);
    // Only shown: the document and its file are as they were.
    QVERIFY(Doc().image() == before);
    QVERIFY(Doc().IsModified());
    QCOMPARE(Doc().PathName(), file_);
    QVERIFY(app_->messages.shown.empty());
  }

  void fileWithoutDifferencesSaysSo() {
    // Saving makes the file equal to the document, so the comparison finds nothing.
    app_->app->RunCommand(cmd::kFileSave);
    Shown shown;
    TakeNextCompare take(shown);
    app_->app->RunCommand(cmd::kFileCompare);
    QVERIFY(shown.shown);
    QVERIFY(shown.noneVisible);
    QCOMPARE(shown.none, QStringLiteral("No differences."));
    QCOMPARE(shown.clipboard, QStringLiteral("No differences.\n"));
  }

  void fileThatCannotBeReadIsReportedAndNothingShown() {
    radios_->folder().Write("other.pgm", "not a data file at all, though long enough to have a header");
    app_->app->askOpenPath = [this] { return QString::fromStdString(radios_->folder() / "other.pgm"); };
    Shown shown;
    TakeNextCompare take(shown);
    app_->app->RunCommand(cmd::kFileCompare);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_LOAD"});
    // The short wait gives the answering timer a chance to fire if a compare dialog had opened.
    QTest::qWait(50);
    QVERIFY(!shown.shown);
    // A file that fails to load leaves the document's path unchanged.
    QCOMPARE(Doc().PathName(), file_);
  }

  void radioIsReadAndNothingIsWritten() {
    QVERIFY(radios_->Start(1, RadioMemory()));
    // The step count before the read; it must not grow.
    const std::size_t steps = Steps();
    // OK on the transfer dialog starts the read; the compare dialog is answered afterwards by
    // take.
    NextModal<gui::TransferDialog> start([](gui::TransferDialog& read) {
      QCOMPARE(read.windowTitle(), QStringLiteral("Compare with Radio"));
      QTest::mouseClick(read.OkButton(), Qt::LeftButton);
    });
    Shown shown;
    TakeNextCompare take(shown);
    app_->app->RunCommand(cmd::kCompareRadio);
    // Polls while the event loop runs, since the read comes before the compare dialog opens.
    QTRY_VERIFY_WITH_TIMEOUT(shown.shown, kTimeout);
    QCOMPARE(shown.title, QStringLiteral("Compare with Radio"));
    QCOMPARE(shown.headings, (QStringList{"Setting", "In the radio", "In this document"}));
    // radio -> document, as the preview of a write shows it
    QCOMPARE(shown.rows.value(0), (QStringList{"Frequency range", "400-470MHz", "136-174MHz"}));
    QCOMPARE(shown.clipboard, shown.text);
    // The document keeps its channels and gains no step; the radio is untouched.
    QCOMPARE(Doc().GetFrequencyText(3, FreqKind::Receive), std::string("146.52000"));
    QCOMPARE(Steps(), steps);
    // The radio's memory after the compare equals what it was started with.
    QVERIFY(radios_->Memory(1) == RadioMemory());
    QVERIFY(app_->messages.shown.empty());
  }

  void radioWithoutDifferencesSaysSo() {
    // The radio starts with the image Refreshed makes from the document, so nothing differs.
    QVERIFY(radios_->Start(1, Refreshed(app_->app->Settings(), Doc().image())));
    NextModal<gui::TransferDialog> start([](gui::TransferDialog& read) { read.accept(); });
    Shown shown;
    TakeNextCompare take(shown);
    app_->app->RunCommand(cmd::kCompareRadio);
    QTRY_VERIFY_WITH_TIMEOUT(shown.shown, kTimeout);
    QVERIFY(shown.noneVisible);
    QCOMPARE(shown.text, QStringLiteral("No differences.\n"));
  }

  void radioThatDoesNotAnswerShowsNoComparison() {
    QVERIFY(radios_->Start(1, RadioMemory(), {QStringLiteral("--silent")}));
    NextModal<gui::TransferDialog> start([](gui::TransferDialog& read) { read.accept(); });
    Shown shown;
    TakeNextCompare take(shown);
    app_->app->RunCommand(cmd::kCompareRadio);
    // Only the port-connection message is shown, and no comparison follows.
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_ERROR_PORTCONN"});
    QTest::qWait(50);
    QVERIFY(!shown.shown);
  }

 private:
  CCadrelDoc& Doc() { return app_->app->Document(); }
  std::size_t Steps() const { return app_->app->Editor().Steps().Size(); }
  // Each edit goes through the editor's Change, so it counts as one step and leaves the document
  // modified.
  void Edit(int channel, const std::string& rx) {
    app_->app->Editor().Change({"IDS_STEP_CELL", {}},
                               [&](CCadrelDoc& d) { CommitFrequency(d, channel, 1, rx); });
  }

  std::unique_ptr<SimRadios> radios_;
  std::unique_ptr<RunningApp> app_;
  std::string file_;
};

QTEST_MAIN(CompareTest)
#include "compare_test.moc"
