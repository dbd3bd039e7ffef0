// Printing: the page layout as plain arithmetic, and the printed pages of
// the running application as a PDF read back with pdftotext: the page
// count, the date line, the 24 settings items on page 1 and exactly the
// channels of each page's range. The pages are also rendered to PNG
// (build/screenshots/print_*.png) with pdftoppm.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "app/main_frame.h"
#include "editors/channel_page.h"
#include "editors/function_page.h"
#include "grid/grid_ctrl.h"
#include "lang/text_keys.h"
#include "app_support.h"
#include "view/print_commands.h"
#include "view/print_job.h"
#include "view/print_layout.h"
#include "app/commands.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;
using gui::PrintJob;

namespace {

constexpr char kDate[] = "2024-03-05 Tuesday 14:07";

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_wday = 2;
  return t;
}

// The channel name that marks grid row `row` in the printout.
QString Marker(int row) { return QStringLiteral("N%1").arg(row, 3, 10, QChar(u'0')); }

// The text of each page of a PDF (pdftotext separates pages by form feeds).
QStringList PdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                        QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  // NFKC: the typographic ligatures of the serif font ("ﬀ") read as letters.
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  QStringList pages = text.split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The markers printed on a page, in order.
QList<int> MarkedRows(const QString& page) {
  QList<int> rows;
  static const QRegularExpression marker(QStringLiteral("\\bN(\\d{3})\\b"));
  for (auto it = marker.globalMatch(page); it.hasNext();) rows << it.next().captured(1).toInt();
  return rows;
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    IsolateUserSettings();
    QDir().mkpath(QStringLiteral(TQ940_SCREENSHOT_DIR));
  }
  void init() {
    folder_ = std::make_unique<AppFolder>();
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
    // The two pages as the main view shows them, on the application's
    // document and language.
    host_ = std::make_unique<QWidget>();
    channels_ = new gui::ChannelPage(app_->app->Editor(), app_->app->Lang(), app_->messages, host_.get());
    functions_ = new gui::FunctionPage(app_->app->Editor(), app_->app->Lang(), host_.get());
    Refresh();
  }
  void cleanup() {
    host_.reset();
    app_.reset();
    folder_.reset();
  }

  // --- the layout, without a printer ----------------------------------------

  void pageCount_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("pages");
    for (auto [n, pages] : {std::pair{0, 1}, {20, 1}, {21, 2}, {50, 2}, {51, 3}, {80, 3},
                            {81, 4}, {110, 4}, {111, 5}, {128, 5}})
      QTest::addRow("%d channels", n) << n << pages;
  }
  void pageCount() {
    QFETCH(int, channels);
    QFETCH(int, pages);
    QCOMPARE(print::PageCount(channels), pages);
  }

  void pageRanges_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("page 1") << 1 << 1 << 20;
    QTest::newRow("page 2") << 2 << 21 << 50;
    QTest::newRow("page 3") << 3 << 51 << 80;
    QTest::newRow("page 4") << 4 << 81 << 110;
    QTest::newRow("page 5") << 5 << 111 << 128;
  }
  void pageRanges() {
    QFETCH(int, page);
    QFETCH(int, first);
    QFETCH(int, last);
    // Channels numbered over used rows 2, 3, 5, 6, ... (every third row left empty).
    std::vector<int> used;
    for (int r = 1; used.size() < 128; ++r)
      if (r % 3 != 1) used.push_back(r);
    std::vector<int> expected(used.begin() + first - 1, used.begin() + last);
    QVERIFY(print::RowsOnPage(used, page) == expected);
    QVERIFY(print::RowsOnPage(std::vector<int>(used.begin(), used.begin() + first - 1), page).empty());
  }

  // With the column titles 28 high and rows of 21: the first row 29 below
  // the titles' top on pages 1 to 3, 49 on page 4, 28 on page 5.
  void rowTops_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("tops");
    QTest::newRow("page 1") << 1 << QList<int>{29, 50, 71};
    QTest::newRow("page 3") << 3 << QList<int>{29, 50, 71};
    QTest::newRow("page 4") << 4 << QList<int>{49, 70, 91};
    QTest::newRow("page 5") << 5 << QList<int>{28, 49, 70};
  }
  void rowTops() {
    QFETCH(int, page);
    QFETCH(QList<int>, tops);
    const std::vector<int> got = print::RowTops(page, 3, 28, 21);
    QCOMPARE(QList<int>(got.begin(), got.end()), tops);
  }

  void pageGeometry() {
    print::PageGeometry g;
    g.averageCharWidth = print::AverageCharWidth(5 * 52 + 51);  // 5, the remainder dropped
    g.printerWidth = 9600;
    g.printerHeight = 13200;
    g.gridWidth = 900;
    QCOMPARE(g.PageWidth(), 940);
    QCOMPARE(g.PageHeight(), 1293);  // 1292.5 rounded
    QCOMPARE(g.OriginX(), -20);
    g.printerHeight = 13199;
    QCOMPARE(g.PageHeight(), 1292);  // 1292.36
  }

  void dateLine() { QCOMPARE(print::DateLine(FixedTime()), std::string(kDate)); }

  // --- printed pages ----------------------------------------------------------

  // The page count and what each page holds, for used channels spread over
  // the grid with empty rows between them.
  void printedPages_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("pages");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("20") << 20 << 1;
    QTest::newRow("21") << 21 << 2;
    QTest::newRow("128") << 128 << 5;
  }
  void printedPages() {
    QFETCH(int, channels);
    QFETCH(int, pages);
    const std::vector<int> used = UseChannels(channels);
    PrintJob job = Job();
    QCOMPARE(job.Prepare(), pages);
    QVERIFY(job.UsedRows() == used);
    const QString pdf = PrintToPdf(job, QStringLiteral("channels-%1").arg(channels));
    const QStringList text = PdfPages(pdf);
    QCOMPARE(text.size(), pages);

    const std::vector<QString> items = job.SettingsItems();
    QCOMPARE(items.size(), std::size_t(24));
    const QString firstTitle = Grid().CellText(0, 1);
    for (int page = 1; page <= pages; ++page) {
      const QString& t = text[page - 1];
      QVERIFY2(t.startsWith(QLatin1String(kDate)), qPrintable(t.left(80)));
      QVERIFY2(t.contains(firstTitle), qPrintable(QStringLiteral("page %1: no column titles").arg(page)));
      // (pdftotext drops the blank of an empty value at the end of a line)
      for (const QString& item : items)
        QVERIFY2(t.contains(item.trimmed()) == (page == 1), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(item)));
      const std::vector<int> rows = print::RowsOnPage(used, page);
      QCOMPARE(MarkedRows(t), QList<int>(rows.begin(), rows.end()));
    }
    if (channels == 21) QCOMPARE(MarkedRows(text[1]), QList<int>{used.back()});
  }

  // The check boxes print the language's yes and no; the other items the
  // label and the value the function page shows.
  void settingsItemsReadTheFunctionPage() {
    CCadrelDoc& doc = Doc();
    doc.SetBeep(1);
    doc.SetPowerSave(0);
    doc.SetBacklight(1);
    doc.SetPriorityScan(0);
    doc.SetRogerTone(1);
    Refresh();
    PrintJob job = Job();
    job.Prepare();
    const std::vector<QString> items = job.SettingsItems();
    QCOMPARE(items[0], QStringLiteral("Priority channel scan : No"));
    QCOMPARE(items[18], QStringLiteral("Beep : Yes"));
    QCOMPARE(items[19], QStringLiteral("Power saving : No"));
    QCOMPARE(items[20], QStringLiteral("Roger tone : Yes"));
    QCOMPARE(items[23], QStringLiteral("Backlight : Yes"));
    const gui::FunctionPage& page = Functions();
    QCOMPARE(items[1], page.ControlText(1027) + QStringLiteral(" : ") + page.ControlText(1028));
    QCOMPARE(items[12], page.ControlText(1041) + QStringLiteral(" : ") + page.ControlText(1042));
    QVERIFY(!page.ControlText(1028).isEmpty());
  }

  // The print dialog: Cancel prints nothing; a page range prints those pages.
  void printCommandFollowsTheDialog() {
    UseChannels(60);
    gui::PrintCommands commands(*app_->app->MainFrame()->View(), app_->app->Lang(), app_->app->MainFrame());
    commands.findPages = [this] { return gui::PrintCommands::Pages{channels_, functions_}; };
    const QString pdf = QDir(QString::fromStdString(folder_->path())).filePath(QStringLiteral("range.pdf"));
    int asked = 0;
    commands.runPrintDialog = [&](QPrinter& printer, int pageCount) {
      ++asked;
      [&] { QCOMPARE(pageCount, 3); }();
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return false;
    };
    commands.OnFilePrint();
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(pdf));

    commands.runPrintDialog = [&](QPrinter& printer, int) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(2, 2);
      return true;
    };
    commands.OnFilePrint();
    const QStringList text = PdfPages(pdf);
    QCOMPARE(text.size(), 1);
    QCOMPARE(MarkedRows(text[0]).size(), 30);  // channels 21 to 50

    // Direct print uses the printer as the dialog left it, all pages.
    QFile::remove(pdf);
    commands.OnFilePrintDirect();
    QCOMPARE(PdfPages(pdf).size(), 3);
    QVERIFY(app_->messages.shown.empty());
  }

  // A print that cannot start (here a file in a folder that does not
  // exist) is reported with the file it was to go to; nothing is written.
  void printThatCannotStartIsReported_data() {
    QTest::addColumn<bool>("direct");
    QTest::newRow("print") << false;
    QTest::newRow("direct print") << true;
  }
  void printThatCannotStartIsReported() {
    QFETCH(bool, direct);
    gui::PrintCommands commands(*app_->app->MainFrame()->View(), app_->app->Lang(), app_->app->MainFrame());
    commands.findPages = [this] { return gui::PrintCommands::Pages{channels_, functions_}; };
    const QString pdf = QDir(QString::fromStdString(folder_->path())).filePath(QStringLiteral("missing/out.pdf"));
    commands.Printer().setOutputFormat(QPrinter::PdfFormat);
    commands.Printer().setOutputFileName(pdf);
    commands.runPrintDialog = [](QPrinter&, int) { return true; };
    if (direct)
      commands.OnFilePrintDirect();
    else
      commands.OnFilePrint();
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_ERROR_PRINT"});
    const Message& m = app_->messages.shown[0];
    QCOMPARE(QString::fromStdString(m.suffix), pdf);
    QCOMPARE(m.captionKey, std::string("IDS_ERROR"));
    QVERIFY(m.icon == MsgIcon::Error);
    QVERIFY(!QFile::exists(pdf));
  }

  // The preview draws every page of the job and shows one at a time.
  void previewShowsOnePageAtATime() {
    UseChannels(21);
    gui::PrintCommands commands(*app_->app->MainFrame()->View(), app_->app->Lang(), app_->app->MainFrame());
    commands.findPages = [this] { return gui::PrintCommands::Pages{channels_, functions_}; };
    int pages = -1;
    int mode = -1;
    // Runs inside the preview's own event loop, and always closes it.
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
        QElapsedTimer clock;
        clock.start();
        while (view->pageCount() == 0 && clock.elapsed() < 30000) QTest::qWait(20);
        pages = view->pageCount();
        mode = view->viewMode();
      }
      dialog->reject();
    });
    commands.OnFilePrintPreview();
    QCOMPARE(pages, 2);
    QCOMPARE(mode, int(QPrintPreviewWidget::SinglePageView));
  }

  // File > Print Preview goes to the main view's pages.
  void previewCommandPrintsTheMainViewsPages() {
    gui::CMainFrame& frame = *app_->app->MainFrame();
    for (int id : {cmd::kFilePrint, cmd::kFilePrintPreview, cmd::kFilePrintSetup})
      QVERIFY(frame.Action(id)->isEnabled());
    gui::PrintCommands& commands = *frame.Printing();
    int pages = -1;
    commands.runPreview = [&](QPrinter&, PrintJob& job) { pages = job.PageCount(); };
    // 25 used channels in the application's own document and view.
    CCadrelDoc& doc = Doc();
    const std::string frequency = QString::number(doc.LowerLimit() / 100000.0 + 1.0, 'f', 5).toStdString();
    for (int row = 1; row <= 25; ++row) doc.SetFrequencyText(row, FreqKind::Receive, frequency);
    app_->app->RefreshViews();
    frame.Action(cmd::kFilePrintPreview)->trigger();
    QCOMPARE(pages, 2);
  }

  // A look at the paper: pages 1 and 5 of a full table, in English and
  // Chinese. Chinese is printed in Simplified Chinese faces, never in the
  // Japanese ones the system's fallback would choose.
  void renderPages_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << QStringLiteral("english");
    QTest::newRow("chinese") << QStringLiteral("chinese");
  }
  void renderPages() {
    QFETCH(QString, language);
    app_->app->Settings().SetLanguagePath(*folder_ / (language.toStdString() + ".lang"));
    app_->app->ApplyLanguage();
    UseChannels(128);
    PrintJob job = Job();
    job.Prepare();
    const QString pdf = PrintToPdf(job, QStringLiteral("render"));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fonts.waitForFinished(60000));
    const QString embedded = QString::fromUtf8(fonts.readAllStandardOutput());
    // Noto CJK names its faces NotoSansCJKsc-Regular, NotoSerifCJKjp-Regular, ...
    QVERIFY2(!embedded.contains(QLatin1String("CJKjp"), Qt::CaseInsensitive), qPrintable(embedded));
    if (language == QLatin1String("chinese")) {
      QVERIFY2(embedded.contains(QLatin1String("NotoSerifCJKsc")), qPrintable(embedded));  // date line, settings
      QVERIFY2(embedded.contains(QLatin1String("NotoSansCJKsc")), qPrintable(embedded));   // the table's cells
    }
    const QString prefix = QStringLiteral(TQ940_SCREENSHOT_DIR "/print_%1").arg(language);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf, prefix});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(prefix + QStringLiteral("-1.png")));
    QVERIFY(QFile::exists(prefix + QStringLiteral("-5.png")));
  }

 private:
  CCadrelDoc& Doc() { return app_->app->Document(); }
  gui::FunctionPage& Functions() { return *functions_; }
  grid::CGridCtrl& Grid() { return *channels_->Grid(); }
  void Refresh() {
    channels_->Refresh();
    functions_->Refresh();
  }

  PrintJob Job() {
    PrintJob job(Grid(), Functions(), app_->app->Lang());
    job.fixedTime = FixedTime();
    return job;
  }

  // `n` used channels: all rows for 128, otherwise rows 2, 4, 6, ... so that
  // empty rows lie between them. Each is named after its row.
  std::vector<int> UseChannels(int n) {
    CCadrelDoc& doc = Doc();
    const double mhz = doc.LowerLimit() / 100000.0 + 1.0;
    const std::string frequency = QString::number(mhz, 'f', 5).toStdString();
    std::vector<int> used;
    for (int row = 1; row <= 128; ++row) doc.ClearRecord(row);
    for (int i = 0; i < n; ++i) {
      const int row = n == 128 ? i + 1 : 2 * (i + 1);
      doc.SetFrequencyText(row, FreqKind::Receive, frequency);
      doc.SetName(row, Marker(row).toStdString());
      used.push_back(row);
    }
    Refresh();
    return used;
  }

  QString PrintToPdf(PrintJob& job, const QString& name) {
    const QString pdf = QDir(QString::fromStdString(folder_->path())).filePath(name + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!job.Print(printer)) return {};
    return pdf;
  }

  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
  std::unique_ptr<QWidget> host_;
  gui::ChannelPage* channels_ = nullptr;
  gui::FunctionPage* functions_ = nullptr;
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"
