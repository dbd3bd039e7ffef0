// Pictures of the channel page (English and Chinese, 128 channels, an
// editor open), of its in-place lists dropped down, and of the FM radio
// dialog with its in-place list open, in build/screenshots; and checks that
// no title, cell text or list entry is cut off.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "codeplug/tones.h"
#include "editors/channel_page.h"
#include "editors/document_editor.h"
#include "editors/fm_radio_dialog.h"
#include "editors/ctrl_ids.h"
#include "editors/frequency_cell_edit.h"
#include "editors/function_page.h"
#include "grid/cell_editors.h"
#include "grid/grid_ctrl.h"
#include "codeplug/document.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "qt_support.h"

using namespace tq940;

namespace {

void FillChannels(CCadrelDoc& doc) {
  for (int n = 1; n <= kChannelCount; ++n) {
    CommitFrequency(doc, n, 1, FormatAmount(14400000 + n * 31250));
    if (n % 4 == 1) CommitFrequency(doc, n, 3, FormatAmount(14460000 + n * 31250));
    if (n % 7 == 3) CommitFrequency(doc, n, 3, "");
    doc.SetRxTone(n, (n * 37) % kToneCount);
    if (!doc.IsReceiveOnly(n)) doc.SetTxTone(n, (n * 11) % kToneCount);
    doc.SetHighPower(n, n % 3 != 0);
    doc.SetTxStop(n, n % 5 == 0);
    doc.SetName(n, n % 2 ? "RPT" + std::to_string(n % 100) : "");
  }
  for (int n : {9, 10, 40}) CommitFrequency(doc, n, 1, "");
}

// Every text of the grid fits its cell with the grid's margins.
QStringList CutOff(const grid::CGridCtrl& g) {
  QStringList cut;
  for (int r = 0; r < g.TotalRows(); ++r)
    for (int c = 0; c < g.TotalColumns(); ++c) {
      const QString text = g.CellText(r, c);
      if (text.isEmpty()) continue;
      const QFontMetrics fm(g.GridFont());
      const int width = g.ColumnWidth(c) - 2 * g.Margin() - 2;
      const int height = g.RowHeight(r) - 3;
      const bool wraps = !(g.CellFormat(r, c) & grid::DT_SINGLELINE);
      const QRect need = wraps ? fm.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, text)
                               : QRect(0, 0, fm.horizontalAdvance(text), fm.height());
      if (need.width() > width || need.height() > height)
        cut << QStringLiteral("(%1,%2) \"%3\" needs %4x%5 in %6x%7")
                   .arg(r)
                   .arg(c)
                   .arg(text)
                   .arg(need.width())
                   .arg(need.height())
                   .arg(width)
                   .arg(height);
    }
  return cut;
}

// The window with a list's open drop-down painted over it where it stands
// on the screen (a popup is a window of its own).
QImage WithPopup(QWidget* window, QComboBox* list) {
  QWidget* popup = list->view()->window();
  const QRect popupRect(popup->geometry().topLeft() - window->geometry().topLeft(), popup->size());
  const QRect all = window->rect().united(popupRect);
  QImage image(all.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPixmap(-all.topLeft(), window->grab());
  painter.drawPixmap(popupRect.topLeft() - all.topLeft(), popup->grab());
  return image;
}

// What is wrong with an open drop-down list: an entry wider than the list,
// more than `maxRows` entries at once, the current entry out of sight.
QStringList PopupFaults(QComboBox* list, int maxRows) {
  QStringList faults;
  QAbstractItemView* view = list->view();
  const QFontMetrics fm(view->font());
  for (int i = 0; i < list->count(); ++i) {
    const int need = fm.horizontalAdvance(list->itemText(i));
    const QRect shown = view->visualRect(list->model()->index(i, 0));
    if (need > view->viewport()->width() - 4)
      faults << QStringLiteral("\"%1\" needs %2 in %3").arg(list->itemText(i)).arg(need).arg(view->viewport()->width());
    if (shown.width() > 0 && shown.width() < need) faults << QStringLiteral("\"%1\" cut").arg(list->itemText(i));
  }
  const int rowHeight = view->sizeHintForRow(0);
  if (rowHeight > 0 && view->viewport()->height() > (maxRows + 1) * rowHeight)
    faults << QStringLiteral("%1 high for rows of %2").arg(view->viewport()->height()).arg(rowHeight);
  if (list->count() > maxRows && !view->verticalScrollBar()->isVisible()) faults << QStringLiteral("no scroll bar");
  if (list->currentIndex() >= 0 &&
      !view->viewport()->rect().contains(view->visualRect(list->model()->index(list->currentIndex(), 0))))
    faults << QStringLiteral("current entry %1 not shown").arg(list->currentText());
  return faults;
}

// A new document in an application folder with the shipped files, in a
// language.
struct DocFixture {
  explicit DocFixture(const QString& language) {
    settings.SetLanguagePath(folder / (language.toStdString() + ".lang"));
    settings.silentNew = true;
    ready = doc.OnNewDocument();
  }
  test::AppFolder folder;
  AppSettings settings{folder.path()};
  Language lang{settings};
  test::FakeMessages messages;
  CCadrelDoc doc{settings, messages};
  gui::DocumentEditor edits{doc};
  bool ready = false;
};

bool ShowActive(QWidget* window) {
  window->show();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

// The channel page of 128 channels at the main window's size.
std::unique_ptr<gui::ChannelPage> FilledChannelPage(DocFixture& f) {
  FillChannels(f.doc);
  auto page = std::make_unique<gui::ChannelPage>(f.edits, f.lang, f.messages, nullptr);
  page->Refresh();
  page->resize(1000, 620);
  return page;
}

}  // namespace

class GridScreenshots : public QObject {
  Q_OBJECT

 private:
  QString dir = QStringLiteral(TQ940_SCREENSHOT_DIR);

  void Save(QWidget* w, const QString& name) {
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(dir + u'/' + name));
  }

  // Drops the list down over its window, saves the picture and checks the
  // drop-down: entries whole, about 20 at a time, the current one in view.
  void SaveOpen(QWidget* window, QComboBox* list, const QString& name) {
    // A page shown a moment ago may still be laying out its lists.
    QTest::qWait(50);
    list->showPopup();
    QWidget* popup = list->view()->window();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QDir().mkpath(dir);
    QVERIFY(WithPopup(window, list).save(dir + u'/' + name));

    const QStringList faults = PopupFaults(list, grid::kPopupRows + 2);
    list->hidePopup();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }

 private slots:
  void channelPage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("chinese") << "chinese";
  }
  void channelPage() {
    QFETCH(QString, language);
    DocFixture f(language);
    QVERIFY(f.ready);
    std::unique_ptr<gui::ChannelPage> shown = FilledChannelPage(f);
    gui::ChannelPage& page = *shown;
    QVERIFY(ShowActive(&page));
    const grid::CGridCtrl* g0 = page.Grid();
    const QStringList cut = CutOff(*g0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QString widths;
    for (int c = 0; c < g0->TotalColumns(); ++c) widths += QString::number(g0->ColumnWidth(c)) + u' ';
    // The main window is at most 1000 wide; its view, the tab's frame and
    // the page's margins take 30.
    QVERIFY2(g0->width() <= 1000 - 30, qPrintable(QStringLiteral("wider than the main window: ") + widths));

    grid::CGridCtrl* g = page.Grid();
    const int column = language == QStringLiteral("english") ? 3 : 5;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRectangle(4, column).center());
    QWidget* editor = column == 3 ? static_cast<QWidget*>(page.FrequencyEditor())
                                  : static_cast<QWidget*>(page.TwoValueEditor());
    QTRY_VERIFY(editor->isVisible());
    if (column == 3) QTest::keyClicks(page.FrequencyEditor(), "145.60");
    if (column == 3) QVERIFY(editor->width() > editor->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")));
    Save(&page, QStringLiteral("channel_page_%1.png").arg(language));
  }

  // The in-place lists dropped down over a narrow column and over the tone
  // column: each as wide as its longest entry, the tone list about 20
  // entries high with the current one in view.
  void openLists_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    for (const char* language : {"english", "chinese"}) {
      QTest::addRow("%s power", language) << language << 5 << "power";
      QTest::addRow("%s transmit", language) << language << 8 << "transmit";
      QTest::addRow("%s tone", language) << language << 2 << "tone";
    }
  }
  void openLists() {
    QFETCH(QString, language);
    QFETCH(int, column);
    QFETCH(QString, name);
    DocFixture f(language);
    QVERIFY(f.ready);
    std::unique_ptr<gui::ChannelPage> shown = FilledChannelPage(f);
    gui::ChannelPage& page = *shown;
    QVERIFY(ShowActive(&page));
    grid::CGridCtrl* g = page.Grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRectangle(6, column).center());
    QComboBox* list = column == 2 ? static_cast<QComboBox*>(page.RxToneEditor()) : page.TwoValueEditor();
    QTRY_VERIFY(list->isVisible());
    SaveOpen(&page, list, QStringLiteral("open_list_%1_%2.png").arg(name, language));
  }

  // The function page's lists: the tone list and a two-value list.
  void functionPageLists_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("chinese") << "chinese";
  }
  void functionPageLists() {
    QFETCH(QString, language);
    DocFixture f(language);
    QVERIFY(f.ready);
    f.doc.SetRxTone(0, 150);
    gui::FunctionPage page(f.edits, f.lang, nullptr);
    page.Refresh();
    page.resize(980, 576);
    QVERIFY(ShowActive(&page));
    namespace fp = rid::function_page;
    for (auto [id, name] : {std::pair{fp::kRxTone, "tone"}, {fp::kBandwidth, "bandwidth"}}) {
      auto* list = qobject_cast<QComboBox*>(gui::FindCtrl(&page, id));
      QVERIFY(list != nullptr);
      SaveOpen(&page, list, QStringLiteral("open_list_function_%1_%2.png").arg(QLatin1String(name), language));
    }
  }

  void fmRadio() {
    DocFixture f(QStringLiteral("english"));
    QVERIFY(f.ready);
    for (int n = 1; n <= 8; ++n) f.doc.SetFmPreset(n, 115 + 23 * n);
    gui::FmRadioDialog dialog(f.edits, f.lang, nullptr);
    QVERIFY(ShowActive(&dialog));
    const QStringList cut = CutOff(*dialog.PresetGrid());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    grid::CGridCtrl* g = dialog.PresetGrid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRectangle(3, 1).center());
    QTRY_VERIFY(dialog.CellList()->isVisible());
    Save(&dialog, QStringLiteral("fm_radio.png"));
    SaveOpen(&dialog, dialog.CellList(), QStringLiteral("fm_radio_cell_open.png"));
    dialog.CurrentList()->setCurrentIndex(200);
    SaveOpen(&dialog, dialog.CurrentList(), QStringLiteral("fm_radio_current_open.png"));
  }
};

QTEST_MAIN(GridScreenshots)
#include "grid_screenshots.moc"
