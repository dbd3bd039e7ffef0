// The channel page's flows, driven with the mouse and the keyboard as a user
// would: the grid asks for an editor, the user types, Enter or Esc ends it.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "editors/channel_page.h"
#include "editors/frequency_cell_edit.h"
#include "grid/cell_editors.h"
#include "grid/grid_ctrl.h"
#include "codeplug/document.h"
#include "editors/document_editor.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "qt_support.h"

using namespace tq940;
using gui::ChannelPage;
using grid::CELL_READ_ONLY;

// Drives a ChannelPage over a fresh document for each test. Grid row n is channel n and row 0
// holds the header titles. Column 1 is the receive frequency, column 3 the transmit frequency and
// column 14 the name.
class ChannelPageTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AppFolder> folder;
  std::unique_ptr<AppSettings> settings;
  std::unique_ptr<Language> lang;
  test::FakeMessages messages;
  std::unique_ptr<CCadrelDoc> doc;
  std::unique_ptr<gui::DocumentEditor> editor;
  std::unique_ptr<ChannelPage> page;

  grid::CGridCtrl* Grid() const { return page->Grid(); }
  QString Cell(int r, int c) const { return Grid()->CellText(r, c); }
  bool ReadOnly(int r, int c) const { return Grid()->CellState(r, c) & CELL_READ_ONLY; }

  // A click on a cell: the first one moves the focus there and asks for
  // its editor at the release.
  void ClickCell(int r, int c) {
    // Scrolling first puts the cell inside the viewport, so the click at its centre lands on that
    // cell and not on another row.
    Grid()->EnsureCellVisible(r, c);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRectangle(r, c).center());
  }
  // A used channel 145.50000, transmit 146.10000, transmit tone 3.
  void UseChannel(int n) {
    CommitFrequency(*doc, n, 1, "145.5");
    CommitFrequency(*doc, n, 3, "146.1");
    doc->SetTxTone(n, 3);
    doc->SetName(n, "RPT");
    // Clearing the modified flag lets each test see whether only its own edit set it.
    doc->SetModifiedFlag(false);
  }

 private slots:
  // Everything is rebuilt for each test function and each data row. The page must be the active
  // window, or the focus checks below would fail.
  void init() {
    folder = std::make_unique<test::AppFolder>();
    settings = std::make_unique<AppSettings>(folder->path());
    settings->SetLanguagePath(*folder / "english.lang");
    lang = std::make_unique<Language>(*settings);
    messages.shown.clear();
    messages.answers.clear();
    doc = std::make_unique<CCadrelDoc>(*settings, messages);
    editor = std::make_unique<gui::DocumentEditor>(*doc);
    settings->silentNew = true;
    QVERIFY(doc->OnNewDocument());
    page = std::make_unique<ChannelPage>(*editor, *lang, messages, nullptr);
    page->Refresh();
    page->resize(1000, 600);
    page->show();
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
  }
  void cleanup() {
    // The page is destroyed before the document it shows.
    page.reset();
    doc.reset();
  }

  void typingAFrequencyCreatesTheChannel_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A typed frequency is stored with five decimals and snapped to a step, so 145.131 gives
    // 145.13125. It is also held within the band of range 0, so 130 rises to the band's bottom and
    // 200 falls to its top.
    QTest::newRow("on a step") << "145.131" << "145.13125";
    QTest::newRow("below the band") << "130" << "136.00000";
    QTest::newRow("above the band") << "200" << "173.99500";
  }
  void typingAFrequencyCreatesTheChannel() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QSignalSpy channels(page.get(), &ChannelPage::channelsChanged);
    // An empty row locks every cell except the receive frequency until a frequency is typed there.
    QVERIFY(ReadOnly(5, 2));
    ClickCell(5, 1);
    auto* edit = page->FrequencyEditor();
    // QTRY_VERIFY keeps processing events until the editor is shown and focused.
    QTRY_VERIFY(edit->isVisible() && edit->hasFocus());
    QVERIFY(Grid()->editInProgress);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!edit->isVisible());
    QCOMPARE(QString::fromStdString(doc->GetFrequencyText(5, FreqKind::Receive)), stored);
    QCOMPARE(Cell(5, 1), stored);
    // A new channel's transmit frequency copies the receive one, and its other cells get defaults:
    // tone Off, power High, Wide.
    QCOMPARE(Cell(5, 3), stored);
    QCOMPARE(Cell(5, 2), QStringLiteral("Off"));
    QCOMPARE(Cell(5, 5), QStringLiteral("High"));
    QCOMPARE(Cell(5, 7), QStringLiteral("Wide"));
    for (int c = 2; c <= 14; ++c) QVERIFY2(!ReadOnly(5, c), qPrintable(QString::number(c)));
    QVERIFY(doc->IsModified());
    QVERIFY(!Grid()->editInProgress);
    QVERIFY2(Grid()->hasFocus(), "Enter leaves the keyboard in the grid");
    // channelsChanged fires once for the one new channel.
    QCOMPARE(channels.count(), 1);
  }

  void emptyingTheTransmitCellMakesTheChannelReceiveOnly() {
    UseChannel(5);
    page->Refresh();
    QVERIFY(!ReadOnly(5, 4));
    ClickCell(5, 3);
    auto* edit = page->FrequencyEditor();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("146.10000"));
    QTest::keyClick(edit, Qt::Key_Backspace);  // the whole text is selected
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!edit->isVisible());
    // An empty transmit frequency keeps the channel but makes it receive-only. Column 4 empties,
    // locks and takes the palette's disabled text colour, and the stored transmit tone drops to 0.
    QCOMPARE(Cell(5, 3), QString());
    QCOMPARE(Cell(5, 4), QString());
    QVERIFY(ReadOnly(5, 4));
    QCOMPARE(Grid()->CellTextColour(5, 4), page->palette().color(QPalette::Disabled, QPalette::Text));
    QVERIFY(doc->IsReceiveOnly(5));
    QCOMPARE(doc->GetTxTone(5), 0);
    QVERIFY(doc->IsModified());
  }

  void emptyingTheReceiveCellDeletesTheChannel() {
    for (int n : {4, 5, 6}) UseChannel(n);
    page->Refresh();
    ClickCell(5, 1);
    auto* edit = page->FrequencyEditor();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!edit->isVisible());
    QVERIFY(doc->IsChannelEmpty(5));
    // Deleting a channel empties only its own row. Channels 4 and 6 keep their places and texts,
    // and the receive cell stays open for a new frequency.
    for (int c = 1; c <= 14; ++c) QCOMPARE(Cell(5, c), QString());
    for (int c = 2; c <= 14; ++c) QVERIFY(ReadOnly(5, c));
    QVERIFY(!ReadOnly(5, 1));
    for (int n : {4, 6}) {
      QCOMPARE(Cell(n, 1), QStringLiteral("145.50000"));
      QCOMPARE(Cell(n, 14), QStringLiteral("RPT"));
    }
    QVERIFY(doc->IsModified());
  }

  void escPutsTheOpeningTextBack() {
    UseChannel(5);
    page->Refresh();
    ClickCell(5, 1);
    auto* edit = page->FrequencyEditor();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, "150");
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!edit->isVisible());
    // Esc ends the edit without storing, so both frequencies keep their old text and the document
    // stays unmodified.
    QCOMPARE(Cell(5, 1), QStringLiteral("145.50000"));
    QCOMPARE(Cell(5, 3), QStringLiteral("146.10000"));
    QVERIFY(!doc->IsModified());
  }

  void frequencyFieldTakesDigitsAndOnePoint() {
    ClickCell(5, 1);
    auto* edit = page->FrequencyEditor();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, "446.0.2a5");
    // The second point and the letter are refused, leaving 446.025.
    QCOMPARE(edit->text(), QStringLiteral("446.025"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Period);
    QCOMPARE(edit->text(), QStringLiteral("446.025"));  // a selected point does not make room for one
    QTest::keyClicks(edit, "1234567890");
    // Whatever is typed, the field holds no more than nine characters.
    QCOMPARE(edit->text().size(), 9);
  }

  void twoValueListStoresOnChoice() {
    UseChannel(5);
    page->Refresh();
    ClickCell(5, 5);
    auto* list = page->TwoValueEditor();
    QTRY_VERIFY(list->isVisible() && list->hasFocus());
    QCOMPARE(list->currentText(), QStringLiteral("High"));
    // Moving the selection in a closed list counts as a choice: Up from High picks Low, the list
    // closes and power 0 is stored.
    QTest::keyClick(list, Qt::Key_Up);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(doc->GetHighPower(5), 0);
    QCOMPARE(Cell(5, 5), QStringLiteral("Low"));
    QVERIFY(doc->IsModified());
  }

  // Opening the list's drop-down moves the focus into the popup's list view
  // (on X11 with OtherFocusReason); that must not end the edit.
  void openingTheDropDownKeepsTheEditOpen() {
    UseChannel(5);
    page->Refresh();
    ClickCell(5, 5);
    auto* list = page->TwoValueEditor();
    QTRY_VERIFY(list->isVisible() && list->hasFocus());
    list->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    list->view()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QVERIFY(list->isVisible());
    QVERIFY(page->IsEditing());
    list->setCurrentIndex(0);
    // This is the signal a pick in the popup emits; the popup is then closed by hand.
    emit list->activated(0);
    list->hidePopup();
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(doc->GetHighPower(5), 0);
    QCOMPARE(Cell(5, 5), QStringLiteral("Low"));
  }

  void leavingATwoValueListChangesNothing() {
    UseChannel(5);
    page->Refresh();
    ClickCell(5, 6);
    QTRY_VERIFY(page->TwoValueEditor()->hasFocus());
    QTest::keyClick(page->TwoValueEditor(), Qt::Key_Escape);
    QTRY_VERIFY(!page->TwoValueEditor()->isVisible());
    // Esc in the list stores nothing, so the document stays unmodified.
    QVERIFY(!doc->IsModified());
  }

  void toneListStoresWhenItCloses() {
    UseChannel(5);
    page->Refresh();
    ClickCell(5, 2);
    auto* tones = page->RxToneEditor();
    QTRY_VERIFY(tones->isVisible() && tones->hasFocus());
    // The list holds all 259 tone names and opens on index 0, Off. Down moves to index 1 and
    // stores it at once.
    QCOMPARE(tones->count(), 259);
    QCOMPARE(tones->currentIndex(), 0);
    QTest::keyClick(tones, Qt::Key_Down);
    QTRY_VERIFY(!tones->isVisible());
    QCOMPARE(doc->GetRxTone(5), 1);
    QCOMPARE(Cell(5, 2), QStringLiteral("67.0"));
    QVERIFY(doc->IsModified());
  }

  void nameFieldFiltersAndStoresCapitals() {
    UseChannel(5);
    page->Refresh();
    ClickCell(5, 14);
    auto* name = page->NameEditor();
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClicks(name, "a/b.c+12");
    // The slash and the point are dropped and the trailing 2 is refused, leaving five characters.
    // The letters stay as typed in the field but are stored and shown in capitals.
    QCOMPARE(name->text(), QStringLiteral("abc+1"));
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!name->isVisible());
    QCOMPARE(QString::fromStdString(doc->GetName(5)), QStringLiteral("ABC+1"));
    QCOMPARE(Cell(5, 14), QStringLiteral("ABC+1"));
    QVERIFY(doc->IsModified());
  }

  void rangeChangeAsksAndCancelRestores() {
    UseChannel(5);
    page->Refresh();
    QComboBox* ranges = page->RangeList();
    QVERIFY(ranges->count() >= 2);
    QCOMPARE(ranges->currentIndex(), 0);

    ranges->setCurrentIndex(0);
    emit ranges->activated(0);
    // Choosing the range that is already set asks nothing.
    QVERIFY(messages.shown.empty());

    messages.answers = {MsgResult::Cancel};
    ranges->setCurrentIndex(1);
    emit ranges->activated(1);
    QCOMPARE(messages.Keys(), std::vector<std::string>{"IDS_CONFIRM_FREQ"});
    // Cancel puts the list back on range 0 and leaves the document and its channels untouched.
    QCOMPARE(ranges->currentIndex(), 0);
    QCOMPARE(doc->GetRangeIndex(), 0);
    QCOMPARE(Cell(5, 1), QStringLiteral("145.50000"));
    QVERIFY(!doc->IsModified());

    messages.answers = {MsgResult::Ok};
    ranges->setCurrentIndex(1);
    emit ranges->activated(1);
    QCOMPARE(doc->GetRangeIndex(), 1);
    QCOMPARE(ranges->currentIndex(), 1);
    // After Ok, channel 5's frequency is no longer shown, and its row locks like an empty one.
    QCOMPARE(Cell(5, 1), QString());
    QVERIFY(ReadOnly(5, 2));
    QVERIFY(doc->IsModified());
  }

  // Tab in an editor stores the value and moves the focus cell; the grid
  // keeps the keys, so typing goes on in the next cell.
  void tabInAnEditorStoresAndMovesOn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("expectedColumn");
    QTest::newRow("frequency, Tab") << 1 << false << 2;
    QTest::newRow("frequency, Shift+Tab") << 3 << true << 2;
    // Tab from the last column wraps to column 1 of the next row, so the name case ends on row 6.
    QTest::newRow("name, Tab wraps") << 14 << false << 1;
    QTest::newRow("two-value list, Tab") << 5 << false << 6;
  }
  void tabInAnEditorStoresAndMovesOn() {
    QFETCH(int, column);
    QFETCH(bool, backwards);
    QFETCH(int, expectedColumn);
    UseChannel(5);
    UseChannel(6);
    page->Refresh();
    ClickCell(5, column);
    // After the click, the cell's editor holds the focus, whatever kind of editor it is.
    QWidget* editor = QApplication::focusWidget();
    QTRY_VERIFY(editor != nullptr && editor != Grid());
    if (column == 1 || column == 3) QTest::keyClicks(editor, "150");
    if (column == 14) QTest::keyClicks(editor, "abc");
    QTest::keyClick(editor, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QTRY_VERIFY(Grid()->hasFocus());
    QVERIFY(!page->IsEditing());
    QCOMPARE(Grid()->FocusCell(), (grid::CellId{column == 14 ? 6 : 5, expectedColumn}));
    if (column == 1) QCOMPARE(Cell(5, 1), QStringLiteral("150.00000"));
    if (column == 3) QCOMPARE(Cell(5, 3), QStringLiteral("150.00000"));
    if (column == 14) QCOMPARE(Cell(5, 14), QStringLiteral("ABC"));
    // Tab stores what was typed, but nothing was chosen in the two-value list, so that case leaves
    // the document unmodified.
    QVERIFY(doc->IsModified() == (column != 5));
  }

  // Ctrl+Tab and Ctrl+Shift+Tab are not the grid's: they go on to the page's
  // parents (the tab control switches pages with them).
  void ctrlTabLeavesTheGrid() {
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Down);
    const grid::CellId before = Grid()->FocusCell();
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, modifiers);
      QApplication::sendEvent(Grid(), &press);
      // The grid leaves these key events unaccepted, so they can go on to its parents, and the
      // focus cell does not move.
      QVERIFY(!press.isAccepted());
      QCOMPARE(Grid()->FocusCell(), before);
    }
  }

  void anEditIsDroppedWhenTheDocumentWasReplaced() {
    UseChannel(7);
    page->Refresh();
    ClickCell(5, 1);
    QTRY_VERIFY(page->FrequencyEditor()->hasFocus());
    QTest::keyClicks(page->FrequencyEditor(), "150");
    // A file dropped on the window replaces the document under the editor.
    settings->silentNew = true;
    doc->OnNewDocument();
    page->Refresh();
    // Refresh after the document was replaced closes the open editor without storing the typed
    // 150, and no channel from before is shown.
    QVERIFY(!page->FrequencyEditor()->isVisible());
    QVERIFY(!page->IsEditing());
    QVERIFY(doc->IsChannelEmpty(5));
    QVERIFY(!doc->IsModified());
    QCOMPARE(Cell(7, 1), QString());
  }

  void keyboardAlone() {
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Down);  // the first key finds a cell to start from
    QCOMPARE(Grid()->FocusCell(), (grid::CellId{1, 1}));
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTRY_VERIFY(page->FrequencyEditor()->hasFocus());
    QTest::keyClicks(page->FrequencyEditor(), "145.5");
    QTest::keyClick(page->FrequencyEditor(), Qt::Key_Return);
    QTRY_VERIFY(Grid()->hasFocus());
    QCOMPARE(Cell(1, 1), QStringLiteral("145.50000"));

    // Thirteen Tabs walk from column 1 to the name column, 14.
    for (int i = 0; i < 13; ++i) QTest::keyClick(Grid(), Qt::Key_Tab);
    QCOMPARE(Grid()->FocusCell(), (grid::CellId{1, 14}));
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTRY_VERIFY(page->NameEditor()->hasFocus());
    QTest::keyClicks(page->NameEditor(), "home");
    QTest::keyClick(page->NameEditor(), Qt::Key_Return);
    QTRY_VERIFY(Grid()->hasFocus());
    QCOMPARE(Cell(1, 14), QStringLiteral("HOME"));

    for (int i = 0; i < 13; ++i) QTest::keyClick(Grid(), Qt::Key_Left);
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTRY_VERIFY(page->FrequencyEditor()->hasFocus());
    // Delete clears the selected text just as Backspace does. Storing an empty receive frequency
    // deletes channel 1, its name included.
    QTest::keyClick(page->FrequencyEditor(), Qt::Key_Delete);
    QTest::keyClick(page->FrequencyEditor(), Qt::Key_Return);
    QTRY_VERIFY(Grid()->hasFocus());
    QVERIFY(doc->IsChannelEmpty(1));
    QCOMPARE(Cell(1, 14), QString());
  }

  void headerTitlesComeFromTheLanguage() {
    std::string text = test::ShippedFile("english.lang");
    const auto at = text.find("IDS_ChText5=");
    // The IDS_ChText5 line is cut together with its newline, so that title is missing when Refresh
    // builds the headers again, and column 5's title repeats column 4's.
    text.erase(at, text.find('\n', at) - at + 1);
    folder->Write("english.lang", text);
    page->Refresh();
    QCOMPARE(Cell(0, 5), Cell(0, 4));
    QCOMPARE(Cell(0, 1), QStringLiteral("RX Freq"));
  }
};

// Runs each private slot as a test, with init before and cleanup after each one and each data row.
QTEST_MAIN(ChannelPageTest)
#include "channel_page_test.moc"
