// File > Import channels... and File > Export channels... on the main
// window: the preview's Cancel changes nothing, its OK is one undoable step
// with the placement chosen in it, a file that is no channel list is
// refused with its message, and export writes the channels in use. Also
// writes build/screenshots/import-{english,chinese}.png of the preview with
// a list as owners swap them, and fails when a caption is cut off.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app_support.h"
#include "channel_lists.h"
#include "cut_off.h"
#include "editors/channel_page.h"
#include "editors/ctrl_ids.h"
#include "editors/frequency_cell_edit.h"
#include "editors/function_page.h"
#include "editors/import_dialog.h"
#include "grid/grid_ctrl.h"
#include "lang/text_keys.h"
#include "rules/channel_csv.h"
#include "rules/channel_rows.h"
#include "rules/history.h"
#include "view/cadrel_view.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;
using gui::ImportDialog;

// Registers Placement::Kind with Qt's meta-type system so okIsOneUndoStep_data can use it as a
// QTest data column.
Q_DECLARE_METATYPE(tq940::Placement::Kind)

namespace {

// A list as a dealer exports it from the open-source programmer: repeaters
// with tones, simplex channels, and what this radio cannot hold.
constexpr char kDealerList[] =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
    "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
    "0,CALL,146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,National simplex,,,,\r\n"
    "1,W1AW RPT,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,5.00,,Club repeater,,,,\r\n"
    "2,MTN,147.195000,+,0.600000,TSQL,88.5,123.0,023,NN,FM,5.00,,,,,,\r\n"
    "3,DCS RPT,145.230000,-,0.600000,DTCS,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n"
    "4,AIRPORT,121.500000,,0.000000,,88.5,88.5,023,NN,AM,25.00,,Air band,,,,\r\n"
    "5,WX1,162.550000,off,0.000000,,88.5,88.5,023,NN,FM,25.00,,Weather,,,,\r\n"
    "6,ODD,146.513000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n"
    "7,MARINE16,156.800000,,0.000000,Tone,67.5,88.5,023,NN,FM,25.00,,,,,,\r\n"
    "8,UHF RPT,442.100000,+,5.000000,Tone,100.0,88.5,023,NN,FM,5.00,,,,,,\r\n"
    "9,FRS1,462.562500,,0.000000,,88.5,88.5,023,NN,NFM,12.50,,,,,,\r\n"
    "10,TONE?,147.330000,+,0.600000,Tone,100.5,88.5,023,NN,FM,5.00,,,,,,\r\n"
    "11,SSB,144.200000,,0.000000,,88.5,88.5,023,NN,USB,5.00,,,,,,\r\n"
    "12,SIMPLEX 2,146.550000,,0.000000,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n";

// Receive frequency of channel n as shown text; the test data compares an empty channel against
// "".
QString Rx(const CCadrelDoc& doc, int n) { return QString::fromStdString(doc.GetFrequencyText(n, FreqKind::Receive)); }

}  // namespace

// init() gives each test function a fresh AppFolder and an English app; cleanup() drops both, and
// screenshots() restarts the app in its own language.
class ImportTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    IsolateUserSettings();
    // The folder is made once, before any test, so that the grab in screenshots() has somewhere to
    // be saved.
    QVERIFY(QDir().mkpath(QStringLiteral(TQ940_SCREENSHOT_DIR)));
  }

  void init() {
    // The folder must exist before Start, which writes setting.ini into it and starts the app from
    // its path.
    folder_ = std::make_unique<AppFolder>();
    Start("english");
  }
  void cleanup() {
    // The app is released before the folder it was started from.
    app_.reset();
    folder_.reset();
  }

  void cancelChangesNothing() {
    App().csvOpenPath = WriteList(kSmallList);
    const CCadrelDoc::Header header = Doc().header();
    const Image image = Doc().image();
    // Starts at -1 so the compare below fails if the callback never read the row count.
    int rows = -1;
    QVERIFY(Import([&](ImportDialog* dialog) {
      rows = dialog->Table()->model()->rowCount();
      // ReplaceAll is chosen before Cancel so that even the placement that would overwrite
      // channels 1..3 is shown to leave the document alone.
      QTest::mouseClick(dialog->PlacementButton(Placement::ReplaceAll), Qt::LeftButton);
      dialog->CancelButton()->click();
    }));
    QCOMPARE(rows, 5);
    QVERIFY(Doc().header() == header);
    QVERIFY(Doc().image() == image);
    // Start reset the steps, so any undo step here could only come from the cancelled import.
    QVERIFY(!App()->Editor().Steps().CanUndo());
    QVERIFY(!Doc().IsModified());
    QVERIFY(App().messages.shown.empty());
  }

  // The placement chosen in the preview; the channels afterwards (1..12;
  // "" for an empty one) and the step's name.
  void okIsOneUndoStep_data() {
    QTest::addColumn<Placement::Kind>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<QString>("stepName");
    // The frequency Start commits to channels 1..3, which therefore stay as they are unless
    // replaced.
    const QString used = QStringLiteral("146.00000");
    // Only two of the list's rows are imported, at channels 10 and 11; channels 4..9 stay empty.
    QTest::newRow("by location") << Placement::ByLocation << 0
                                 << QStringList{used, used, used, "", "", "", "", "", "", "145.50000", "146.52000", ""}
                                 << "Import 2 channels";
    // The four imported channels follow channel 3, the last one in use, filling 4..7.
    QTest::newRow("after the last channel in use")
        << Placement::AfterLast << 0
        << QStringList{used, used, used, "145.50000", "146.52000", "147.00000", "145.00000", "", "", "", "", ""}
        << "Import 4 channels";
    // Channels 1..3 are overwritten and everything after the four imported channels is empty.
    QTest::newRow("replace all") << Placement::ReplaceAll << 0
                                 << QStringList{"145.50000", "146.52000", "147.00000", "145.00000", "", "", "", "",
                                                "", "", "", ""}
                                 << "Import 4 channels";
    QTest::newRow("from channel 128") << Placement::From << 128
                                      << QStringList{used, used, used, "", "", "", "", "", "", "", "", ""}
                                      << "Import channel 128";
  }
  void okIsOneUndoStep() {
    QFETCH(Placement::Kind, kind);
    QFETCH(int, first);
    QFETCH(QStringList, channels);
    QFETCH(QString, stepName);
    App().csvOpenPath = WriteList(kSmallList);
    const CCadrelDoc::Header header = Doc().header();
    const Image image = Doc().image();
    Frame()->View()->TabCtrl()->setCurrentWidget(Frame()->View()->FunctionPage());
    QVERIFY(Import([&](ImportDialog* dialog) {
      QTest::mouseClick(dialog->PlacementButton(kind), Qt::LeftButton);
      if (kind == Placement::From) dialog->FirstChannel()->setValue(first);
      dialog->OkButton()->click();
    }));
    for (int n = 1; n <= channels.size(); ++n) QCOMPARE(Rx(Doc(), n), channels[n - 1]);
    if (kind == Placement::From) QCOMPARE(Rx(Doc(), 128), QStringLiteral("145.50000"));
    // A single step in the history, whatever the placement and however many channels it wrote.
    QCOMPARE(App()->Editor().Steps().Size(), std::size_t{1});
    // The stored step name is turned into text in the app's language before comparing with the
    // data column.
    QCOMPARE(QString::fromStdString(FormatStepName(App()->Editor().Steps().NextUndo()->name, App()->Lang())), stepName);
    QVERIFY(Doc().IsModified());
    QVERIFY(App().messages.shown.empty());
    // The grid shows the imported rows, the function page offers them as
    // priority channels.
    gui::ChannelPage* page = Frame()->View()->ChannelPage();
    QCOMPARE(Frame()->View()->TabCtrl()->currentWidget(), page);
    for (int n = 1; n <= channels.size(); ++n) QCOMPARE(page->Grid()->CellText(n, 1), channels[n - 1]);
    // The priority list tracks the document: its entries equal the numbers of the channels in use,
    // here and again after undo.
    QCOMPARE(PriorityEntries(), ChannelsInUse());

    // Undo goes through the same command the menu runs.
    App()->RunCommand(cmd::kEditUndo);
    QVERIFY(Doc().header() == header);
    QVERIFY(Doc().image() == image);
    // Start cleared the modified flag, so undoing the only step returns the document to
    // unmodified.
    QVERIFY(!Doc().IsModified());
    // Channels 1..3 were in use before the import; from channel 4 onward every grid cell must be
    // empty again.
    for (int n = 4; n <= channels.size(); ++n) QCOMPARE(page->Grid()->CellText(n, 1), QString());
    QCOMPARE(PriorityEntries(), ChannelsInUse());
  }

  // An open cell edit is stored before the list is read, so the preview and
  // the placement see it.
  void openEditIsStoredFirst() {
    App().csvOpenPath = WriteList(kSmallList);
    gui::ChannelPage* page = Frame()->View()->ChannelPage();
    page->Grid()->setFocus();
    // Row 4, column 1 is the frequency cell of channel 4, empty after Start.
    page->Grid()->MoveFocusTo(4, 1);
    QTest::keyClick(page->Grid(), Qt::Key_Return);
    // The editor takes focus only after the Return key has been handled, so the check waits for
    // it.
    QTRY_VERIFY(page->FrequencyEditor()->hasFocus());
    // The typed text is left uncommitted; only the import command can store it.
    QTest::keyClicks(page->FrequencyEditor(), "145");
    QStringList shown;
    QVERIFY(Import([&](ImportDialog* dialog) {
      shown << dialog->Table()->model()->index(0, ImportDialog::kChannelColumn).data().toString();
      dialog->CancelButton()->click();
    }));
    QCOMPARE(Rx(Doc(), 4), QStringLiteral("145.00000"));
    // The first preview row goes to channel 5, not 4, so the stored edit already counted channel 4
    // as in use when the preview was built.
    QCOMPARE(shown, QStringList{"5"});
  }

  void badFileIsRefused_data() {
    // Each row gives the file's bytes, the text key of the refusal and the suffix shown after that
    // text.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("suffix");
    // The length is passed explicitly because the bytes contain zeros, which would otherwise end
    // the literal early.
    QTest::newRow("binary junk") << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00\xff\xfe", 12) << "IDS_CSV_BINARY"
                                 << "";
    QTest::newRow("not a CSV") << QByteArray("Dear dealer,\nplease find the radios attached.\n")
                               << "IDS_CSV_NOFREQUENCY" << "";
    QTest::newRow("no Frequency column") << QByteArray("Location,Name,Freq\r\n1,CALL,146.52\r\n")
                                         << "IDS_CSV_NOFREQUENCY" << "";
    QTest::newRow("unterminated quote") << QByteArray("Frequency,Name\r\n146.52,CALL\r\n147.0,\"OPEN\r\n148,X\r\n")
                                        << "IDS_CSV_QUOTE" << "3";
    // Grows one row at a time until the size first exceeds 3 MiB (3,145,728 bytes).
    QByteArray large = "Frequency,Name\r\n";
    while (large.size() <= 3 * 1024 * 1024) large += "146.520000,CALL\r\n";
    QTest::newRow("several megabytes") << large << "IDS_CSV_TOOLARGE" << "";
    QTest::newRow("empty") << QByteArray() << "IDS_CSV_EMPTY" << "";
  }
  void badFileIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, suffix);
    // toStdString keeps the embedded zeros of the binary row because QByteArray carries its own
    // size.
    App().csvOpenPath = WriteList(bytes.toStdString());
    ExpectRefused(key, suffix);
  }

  void missingFileIsRefused() {
    // A path inside the test folder that was never written.
    App().csvOpenPath = QString::fromStdString(*folder_ / "gone.csv");
    // The refusal names the file: its suffix is the path itself.
    ExpectRefused(QString::fromLatin1(key::kErrorFileOpen.data()), App().csvOpenPath);
  }

  void noFileChosen() {
    // With csvOpenPath empty no preview opens, and the document stays untouched with nothing
    // reported.
    App().csvOpenPath.clear();
    const Image image = Doc().image();
    QVERIFY(!Import([](ImportDialog* dialog) { dialog->CancelButton()->click(); }));
    QVERIFY(Doc().image() == image);
    QVERIFY(App().messages.shown.empty());
  }

  void exportWritesTheChannelsInUse() {
    const QString path = QString::fromStdString(*folder_ / "out.csv");
    App().csvSavePath = path;
    Frame()->Action(cmd::kFileExport)->trigger();
    // An untitled document proposes the bare name "Item.csv".
    QCOMPARE(App().proposedCsvNames, QStringList{"Item.csv"});
    QVERIFY(App().messages.shown.empty());
    const std::string written = ReadFile(path.toStdString());
    QCOMPARE(written, ExportChannelList(Doc()));
    // Four lines: the header and channels 1..3; empty channels are not written.
    QCOMPARE(std::count(written.begin(), written.end(), '\n'), 4);  // the header and channels 1..3
    // Exporting is not an edit, so it adds no undo step.
    QVERIFY(!App()->Editor().Steps().CanUndo());

    // A document with a file proposes its name beside it.
    App().savePath = QString::fromStdString(*folder_ / "radio.pgm");
    // Save As gives the document a file, so the next export proposes radio.csv in the same folder.
    App()->RunCommand(cmd::kFileSaveAs);
    App()->RunCommand(cmd::kFileExport);
    QCOMPARE(App().proposedCsvNames.last(), QString::fromStdString(*folder_ / "radio.csv"));
  }

  void exportFailureIsShown() {
    // The folder does not exist, so writing the file fails.
    App().csvSavePath = QString::fromStdString(*folder_ / "no-such-folder/out.csv");
    App()->RunCommand(cmd::kFileExport);
    QCOMPARE(App().messages.shown.size(), std::size_t{1});
    const Message& m = App().messages.shown.front();
    QCOMPARE(m.textKey, std::string(key::kErrorFileSave));
    // The error names the path that could not be written.
    QCOMPARE(m.suffix, App().csvSavePath.toStdString());
    QCOMPARE(m.captionKey, std::string(key::kError));
    QCOMPARE(m.icon, MsgIcon::Error);
  }

  void screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("chinese") << "chinese";
  }
  void screenshots() {
    QFETCH(QString, language);
    // The app from init() is dropped first; Start then rewrites setting.ini in the same folder
    // with this row's language.
    app_.reset();
    Start(language.toStdString());
    App().csvOpenPath = WriteList(kDealerList);
    QVERIFY(Import([&](ImportDialog* dialog) {
      // The row with two changes, its whole line under the table.
      dialog->Table()->setCurrentIndex(dialog->Table()->model()->index(7, 0));
      const ImportPlan& plan = dialog->Plan();
      // All three counts must be positive so the picture shows taken, changed and left-out rows
      // together.
      QVERIFY(plan.taken > 0 && plan.changed > 0 && plan.leftOut > 0);
      const QString file = QStringLiteral(TQ940_SCREENSHOT_DIR "/import-%1.png").arg(language);
      QVERIFY(dialog->grab().save(file));
      // CutOffTexts reports texts that do not fit; the header titles are checked separately below
      // by comparing each section's width with the title's advance in the header font.
      QStringList cut = CutOffTexts(dialog);
      // The column titles fit their sections.
      QHeaderView* header = dialog->Table()->horizontalHeader();
      for (int c = 0; c < header->count(); ++c) {
        const QString title = dialog->Table()->model()->headerData(c, Qt::Horizontal).toString();
        if (header->sectionSize(c) < header->fontMetrics().horizontalAdvance(title)) cut << title;
      }
      // The failure names the picture and every cut-off text, joined by " | ".
      QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1: cut off: %2").arg(file, cut.join(" | "))));
      // Closing the preview lets Import return.
      dialog->CancelButton()->click();
    }));
  }

 private:
  void Start(const std::string& language) {
    // One port setting, port search off and a single model range of 136-174 MHz, plus the ports
    // section for this folder.
    folder_->Write("setting.ini", "[setup]\nlanguage=" + language +
                                      "\ncom=1\nsearchcom=0\n[ModelInfo]\nFreq0=136-174MHz\ndata0=136174\n" +
                                      PortsSection(folder_->path()));
    app_ = std::make_unique<RunningApp>();
    QVERIFY(App().Start(folder_->path()));
    // Channels 1..3 in use, no steps, nothing to save.
    for (int n = 1; n <= 3; ++n)
      App()->Editor().Change(CellStepName(n, 1), [n](CCadrelDoc& d) {
        CommitFrequency(d, n, 1, "146.00000");
        d.SetName(n, "CH" + std::to_string(n));
      });
    // Reset drops the three setup steps, so every test starts with nothing to undo.
    App()->Editor().Reset();
    // Cleared so tests can check that a cancelled or refused import leaves the document
    // unmodified.
    Doc().SetModifiedFlag(false);
    Frame()->show();
    // The frame is made the active window and waited for, so the key and mouse clicks reach its
    // widgets.
    QApplication::setActiveWindow(Frame());
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
  }

  RunningApp& App() { return *app_; }
  CCadrelDoc& Doc() { return App()->Document(); }
  gui::CMainFrame* Frame() { return App()->MainFrame(); }

  QString WriteList(const std::string& bytes) {
    // Every call writes the same list.csv, replacing what an earlier call wrote.
    const std::string path = *folder_ / "list.csv";
    WriteFile(path, bytes);
    return QString::fromStdString(path);
  }

  // Runs File > Import channels... from the menu; `answer` is given the
  // preview when it opens. True when the preview was shown.
  bool Import(const std::function<void(ImportDialog*)>& answer) {
    // The handler is armed before the trigger because the preview opens modally inside trigger().
    NextModal<ImportDialog> next([&](ImportDialog& dialog) { answer(&dialog); });
    Frame()->Action(cmd::kFileImport)->trigger();
    // False when no ImportDialog appeared, as for a refused or missing file or no file chosen.
    return next.answered();
  }

  // A refusal means exactly one error message with the given text key and suffix, no preview, and
  // a document whose header, image, modified flag and history are unchanged.
  void ExpectRefused(const QString& key, const QString& suffix) {
    const CCadrelDoc::Header header = Doc().header();
    const Image image = Doc().image();
    // The callback only runs if a preview wrongly opens; Import itself must return false.
    QVERIFY(!Import([](ImportDialog* dialog) { dialog->CancelButton()->click(); }));
    QCOMPARE(App().messages.shown.size(), std::size_t{1});
    const Message& m = App().messages.shown.front();
    QCOMPARE(QString::fromStdString(m.textKey), key);
    QCOMPARE(QString::fromStdString(m.suffix), suffix);
    QCOMPARE(m.captionKey, std::string(key::kError));
    QCOMPARE(m.icon, MsgIcon::Error);
    QVERIFY(Doc().header() == header);
    QVERIFY(Doc().image() == image);
    QVERIFY(!Doc().IsModified());
    QVERIFY(!App()->Editor().Steps().CanUndo());
  }

  QStringList PriorityEntries() {
    auto* list = qobject_cast<QComboBox*>(
        gui::FindCtrl(Frame()->View()->FunctionPage(), rid::function_page::kPriorityChannel));
    QStringList entries;
    for (int i = 0; list && i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }
  // Numbers of the non-empty channels from 1 to kChannelCount, as text in the same form as the
  // combo's entries.
  QStringList ChannelsInUse() {
    QStringList used;
    for (int n = 1; n <= kChannelCount; ++n)
      if (!Doc().IsChannelEmpty(n)) used << QString::number(n);
    return used;
  }

  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
};

QTEST_MAIN(ImportTest)
#include "import_test.moc"
