// Pictures of the channel page (English and Chinese, 128 channels, an
// editor open) and of the FM radio dialog with its in-place list open, in
// build/screenshots; and a check that no title or cell text is cut off.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTest>
#include <memory>

#include "codeplug/tones.h"
#include "editors/channel_page.h"
#include "editors/fm_radio_dialog.h"
#include "editors/frequency_cell_edit.h"
#include "grid/cell_editors.h"
#include "grid/grid_ctrl.h"
#include "codeplug/document.h"
#include "editors/document_editor.h"
#include "lang/app_settings.h"
#include "lang/language.h"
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

}  // namespace

class GridScreenshots : public QObject {
  Q_OBJECT

 private:
  QString dir = QStringLiteral(TQ940_SCREENSHOT_DIR);

  void Save(QWidget* w, const QString& name) {
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(dir + u'/' + name));
  }

 private slots:
  void channelPage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("chinese") << "chinese";
  }
  void channelPage() {
    QFETCH(QString, language);
    test::AppFolder folder;
    AppSettings settings(folder.path());
    settings.SetLanguagePath(folder / (language.toStdString() + ".lang"));
    Language lang(settings);
    test::FakeMessages messages;
    CCadrelDoc doc(settings, messages);
    settings.silentNew = true;
    QVERIFY(doc.OnNewDocument());
    FillChannels(doc);
    gui::DocumentEditor edits(doc);
    gui::ChannelPage page(edits, lang, messages, nullptr);
    page.Refresh();
    page.resize(1000, 620);
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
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

  void fmRadio() {
    test::AppFolder folder;
    AppSettings settings(folder.path());
    settings.SetLanguagePath(folder / "english.lang");
    Language lang(settings);
    test::FakeMessages messages;
    CCadrelDoc doc(settings, messages);
    settings.silentNew = true;
    QVERIFY(doc.OnNewDocument());
    for (int n = 1; n <= 8; ++n) doc.SetFmPreset(n, 115 + 23 * n);
    gui::DocumentEditor editor(doc);
    gui::FmRadioDialog dialog(editor, lang, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QStringList cut = CutOff(*dialog.PresetGrid());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    grid::CGridCtrl* g = dialog.PresetGrid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRectangle(3, 1).center());
    QTRY_VERIFY(dialog.CellList()->isVisible());
    Save(&dialog, QStringLiteral("fm_radio.png"));
  }
};

QTEST_MAIN(GridScreenshots)
#include "grid_screenshots.moc"
