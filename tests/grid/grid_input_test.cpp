// The grid's mouse, keyboard and wheel input, and what it tells its owner.
#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "grid/grid_ctrl.h"

using namespace tq940::grid;

namespace {

// One owner notification reduced to its code and cell. The defaulted == lets QCOMPARE compare
// whole lists of them.
struct Note {
  int code, row, col;
  bool operator==(const Note&) const = default;
};

// Formats notes as "edit(r,c) " and so on; any code other than edit or enter prints as "leave".
// The buffer comes from qstrdup, which QTest's toString convention frees with delete[].
char* NoteText(const QList<Note>& notes) {
  QByteArray s;
  for (const Note& n : notes) {
    const char* code = n.code == GRID_EDIT_REQUEST ? "edit" : n.code == GRID_FOCUS_ENTER ? "enter" : "leave";
    s += QByteArray(code) + "(" + QByteArray::number(n.row) + "," + QByteArray::number(n.col) + ") ";
  }
  return qstrdup(s.constData());
}

// Short builders so expected notification lists read as Edit(2, 2), Enter(3, 1), Leave(2, 2).
Note Edit(int r, int c) { return {GRID_EDIT_REQUEST, r, c}; }
Note Enter(int r, int c) { return {GRID_FOCUS_ENTER, r, c}; }
Note Leave(int r, int c) { return {GRID_FOCUS_LEAVE, r, c}; }

}  // namespace

namespace QTest {
// Lets a failed QCOMPARE on two note lists print both lists in readable form.
template <>
char* toString(const QList<Note>& notes) {
  return NoteText(notes);
}
}  // namespace QTest

class GridInputTest : public QObject {
  Q_OBJECT

 private:
  // 20 rows (one header row) of 21 px and 4 columns (one header column):
  // the table is 200 px wide, the grid shows about six rows.
  std::unique_ptr<CGridCtrl> grid;
  // Filled by the owner callback set in init, in the order the grid sends notifications.
  QList<Note> notes;

  // Centre of the cell's rectangle in viewport coordinates, the same coordinates mouse events are
  // sent in. The cell must be on screen for a click there to hit it.
  QPoint Centre(int r, int c) const { return grid->CellRectangle(r, c).center(); }
  void Click(int r, int c) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(r, c)); }

 private slots:
  // Every test starts with a shown grid of 20 rows and 4 columns and its focus on (2,2), with an
  // empty note log. Resizing and cell selection are off, so clicks near cell edges neither start a
  // drag nor select cells.
  void init() {
    grid = std::make_unique<CGridCtrl>();
    grid->SetTotalRows(20);
    grid->SetTotalColumns(4);
    grid->SetHeaderRows(1);
    grid->SetHeaderColumns(1);
    grid->AllowResize(false, false);
    grid->SetSelectable(false);
    for (int r = 0; r < 20; ++r) grid->SetRowHeight(r, 21);
    // Header column 40 px and three columns of 60 px: the table is 220 px wide and 420 px tall.
    for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, c == 0 ? 40 : 60);
    // Records every notification the grid sends its owner and answers 0.
    grid->owner = [this](const GridNotify& n) {
      notes << Note{n.code, n.item.row, n.item.col};
      return 0L;
    };
    grid->resize(260, 150);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // Reset after show, so the scroll ranges follow the real viewport size.
    grid->ResetScrollBars();
    grid->MoveFocusTo(2, 2);
    notes.clear();
  }
  void cleanup() { grid.reset(); }

  // Whole rows through the row header and the keys; a row selection
  // survives scrolling and a click on a cell inside it, and a plain move to
  // a row outside it clears it.
  void rowsAreSelectedThroughTheRowHeader_data() {
    // Steps are a letter plus a row number. h, H and c click the row header (plain, Shift, Ctrl).
    // x clicks column 2 of the row. D and U are Shift+Down and Shift+Up, d is a plain Down, a
    // selects all and s scrolls to the end.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("click") << "h3" << QList<int>{3};
    QTest::newRow("click, shift-click") << "h3 H6" << QList<int>{3, 4, 5, 6};
    QTest::newRow("shift-click upward") << "h5 H2" << QList<int>{2, 3, 4, 5};
    QTest::newRow("ctrl-click adds and removes") << "h3 c5 c6 c5" << QList<int>{3, 6};
    QTest::newRow("shift+down from the focus row") << "D D" << QList<int>{2, 3, 4};
    QTest::newRow("shift+down then up") << "D D U" << QList<int>{2, 3};
    QTest::newRow("plain down clears") << "D D d" << QList<int>{};
    QTest::newRow("click inside keeps") << "h3 H6 x4" << QList<int>{3, 4, 5, 6};
    QTest::newRow("click outside clears") << "h3 H6 x9" << QList<int>{};
    // All rows from 1 to 19; header row 0 is never part of a row selection.
    QTest::newRow("all") << "a" << [] { QList<int> all; for (int r = 1; r < 20; ++r) all << r; return all; }();
    QTest::newRow("scrolling keeps") << "h3 H4 s" << QList<int>{3, 4};
  }
  void rowsAreSelectedThroughTheRowHeader() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, rows);
    grid->SetRowSelection(true);
    QSignalSpy changed(grid.get(), &CGridCtrl::rowSelectionChanged);
    for (const QString& step : steps.split(u' ')) {
      // Letter-only steps have no number; toInt then gives 0, which those steps ignore.
      const int r = step.mid(1).toInt();
      switch (step[0].unicode()) {
        case 'h': Click(r, 0); break;
        case 'H': QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, Centre(r, 0)); break;
        case 'c': QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, Centre(r, 0)); break;
        case 'x': Click(r, 2); break;
        case 'D': QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier); break;
        case 'U': QTest::keyClick(grid.get(), Qt::Key_Up, Qt::ShiftModifier); break;
        case 'd': QTest::keyClick(grid.get(), Qt::Key_Down); break;
        case 'a': grid->SelectAllRows(); break;
        case 's': grid->ScrollVertical(ScrollAction::ToEnd); break;
      }
    }
    const std::vector<int> selected = grid->SelectedRows();
    QCOMPARE(QList<int>(selected.begin(), selected.end()), rows);
    // A non-empty result must have produced at least one rowSelectionChanged signal.
    QVERIFY(rows.isEmpty() || !changed.isEmpty());
    // No header click asks to edit; the rows' cells stay unselected.
    if (!steps.contains(u'x'))
      for (const Note& n : notes) QVERIFY(n.code != GRID_EDIT_REQUEST);
    // Row selection is kept apart from cell state: no cell of a selected row is marked
    // CELL_SELECTED.
    for (int r : rows) QVERIFY(!(grid->CellState(r, 2) & CELL_SELECTED));
  }

  // A screen reader sees a table: the normal rows and columns, the header
  // texts as descriptions, each cell's text, the focus cell and the rows
  // selected.
  void assistiveTechnologySeesATable() {
    for (int c = 1; c < 4; ++c) grid->SetCellText(0, c, QStringLiteral("col %1").arg(c));
    for (int r = 1; r < 20; ++r) grid->SetCellText(r, 0, QString::number(r));
    grid->SetCellText(7, 3, QStringLiteral("145.50000"));
    grid->SetRowSelection(true);
    grid->SetSelectedRows({3, 4});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    // The accessible table leaves out the header row and column, so every index is one less than
    // the grid's. Grid cell (7,3) is (6,2) here, and selected rows {3,4} become {2,3}.
    QCOMPARE(table->rowCount(), 19);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->columnDescription(2), QStringLiteral("col 3"));
    QCOMPARE(table->rowDescription(6), QStringLiteral("7"));
    QAccessibleInterface* cell = table->cellAt(6, 2);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("145.50000"));
    QCOMPARE(cell->role(), QAccessible::Cell);
    QAccessibleTableCellInterface* cellInfo = cell->tableCellInterface();
    QCOMPARE(cellInfo->rowIndex(), 6);
    QCOMPARE(cellInfo->columnIndex(), 2);
    QCOMPARE(cellInfo->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("col 3"));
    QCOMPARE(table->selectedRows(), (QList<int>{2, 3}));
    QVERIFY(table->cellAt(2, 0)->state().selected);
    // Child indices count every grid cell row by row, headers included, with 4 per row: 7 * 4 + 3
    // = 31.
    QCOMPARE(iface->indexOfChild(cell), 7 * 4 + 3);
    // The grid has focus before the move, so focusChild reports the focused cell.
    grid->setFocus();
    grid->MoveFocusTo(7, 3);
    QCOMPARE(iface->focusChild(), cell);
    QVERIFY(cell->state().focused);
  }

  // A selected row is painted in the highlight colour, its header cell too.
  void selectedRowsAreHighlighted() {
    grid->SetRowSelection(true);
    grid->SetSelectedRows({4});
    // The viewport is rendered into an image and sampled a few pixels inside each cell, clear of
    // the grid lines.
    QImage shot(grid->viewport()->size(), QImage::Format_ARGB32);
    grid->viewport()->render(&shot);
    const QColor highlight = grid->palette().color(QPalette::Highlight);
    QCOMPARE(shot.pixelColor(grid->CellRectangle(4, 3).topLeft() + QPoint(2, 2)), highlight);
    QCOMPARE(shot.pixelColor(grid->CellRectangle(4, 0).topLeft() + QPoint(3, 3)), highlight);
    QVERIFY(shot.pixelColor(grid->CellRectangle(5, 3).topLeft() + QPoint(2, 2)) != highlight);
  }

  // A click on the cell that already has focus gives an edit request with no leave or enter.
  void clickOnTheFocusCellAsksToEditIt() {
    Click(2, 2);
    QCOMPARE(notes, (QList<Note>{Edit(2, 2)}));
  }

  void clickElsewhereMovesTheFocusThenAsks() {
    Click(3, 1);
    // Focus moves first (leave, then enter), and only then comes the edit request for the new
    // cell.
    QCOMPARE(notes, (QList<Note>{Leave(2, 2), Enter(3, 1), Edit(3, 1)}));
    QCOMPARE(grid->FocusCell(), (CellId{3, 1}));
    // The request names the cell's place on the screen.
    QVERIFY(!grid->LastReportedRect().isNull());
  }

  // A header click moves focus to the nearest normal cell: row 1 under a column title, column 1
  // beside a row number, and (1,1) from the corner. It never asks to edit.
  void clickOnAHeaderMovesTheFocusIntoTheTable_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("focusRow");
    QTest::addColumn<int>("focusCol");
    QTest::newRow("column title") << 0 << 3 << 1 << 3;
    QTest::newRow("row number") << 4 << 0 << 4 << 1;
    QTest::newRow("corner") << 0 << 0 << 1 << 1;
  }
  void clickOnAHeaderMovesTheFocusIntoTheTable() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, focusRow);
    QFETCH(int, focusCol);
    Click(row, col);
    QCOMPARE(grid->FocusCell(), (CellId{focusRow, focusCol}));
    QCOMPARE(notes, (QList<Note>{Leave(2, 2), Enter(focusRow, focusCol)}));
  }

  void clickBelowTheTableAsksForTheFocusCell() {
    // Four rows take 84 px, less than the viewport. EnableRedraw applies the change before the
    // click near the bottom, which lands below the last row.
    grid->SetTotalRows(4);  // leaves empty space below the last row
    grid->EnableRedraw(true, true);
    notes.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, grid->viewport()->height() - 3));
    // The edit request below the table names the focus cell, and focus does not move.
    QCOMPARE(notes, (QList<Note>{Edit(2, 2)}));
  }

  void tabWrapsAndStopsAtTheLastCell_data() {
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("fromCol");
    QTest::addColumn<bool>("back");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    QTest::newRow("next column") << 2 << 2 << false << 2 << 3;
    QTest::newRow("wraps to the next row") << 2 << 3 << false << 3 << 1;
    QTest::newRow("last cell") << 19 << 3 << false << 19 << 3;
    QTest::newRow("back wraps") << 3 << 1 << true << 2 << 3;
    QTest::newRow("first cell") << 1 << 1 << true << 1 << 1;
  }
  void tabWrapsAndStopsAtTheLastCell() {
    QFETCH(int, fromRow);
    QFETCH(int, fromCol);
    QFETCH(bool, back);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    // The grid needs keyboard focus to get the Tab key. The start cell is scrolled into view
    // first, and the log is cleared so only the key's notes remain.
    grid->setFocus();
    grid->EnsureCellVisible(fromRow, fromCol);
    grid->MoveFocusTo(fromRow, fromCol);
    notes.clear();
    QTest::keyClick(grid.get(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(grid->FocusCell(), (CellId{toRow, toCol}));
    QVERIFY2(grid->hasFocus(), "Tab stays in the grid");
    QVERIFY(grid->Geometry().IsCellFullyVisible({toRow, toCol}));
    // When Tab or Backtab cannot move at the last or first cell, nothing is sent.
    if (toRow == fromRow && toCol == fromCol) QVERIFY(notes.isEmpty());
  }

  void arrowsScrollTheFocusIntoView() {
    grid->setFocus();
    // Ten Downs from row 2 end on row 12, far below the six rows on screen.
    for (int i = 0; i < 10; ++i) QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->FocusCell(), (CellId{12, 2}));
    QVERIFY(grid->Geometry().IsCellFullyVisible({12, 2}));
    // The scroll bar is kept in step with the geometry's scroll offset.
    QCOMPARE(grid->verticalScrollBar()->value(), grid->Geometry().scrollY);
    QTest::keyClick(grid.get(), Qt::Key_Home);
    QCOMPARE(grid->FocusCell(), (CellId{1, 2}));
    QCOMPARE(grid->Geometry().TopRow(), 1);
  }

  void enterAsksToEditUnlessReadOnly() {
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Return);
    QCOMPARE(notes, (QList<Note>{Edit(2, 2)}));
    notes.clear();
    // CELL_FOCUSED is passed along with CELL_READ_ONLY, so (2,2) stays the cell that Return and
    // the click address.
    grid->SetCellState(2, 2, CELL_READ_ONLY | CELL_FOCUSED);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    QTest::keyClick(grid.get(), Qt::Key_Enter, Qt::KeypadModifier);
    Click(2, 2);
    // The buffer from QTest::toString is owned by a unique_ptr<char[]> and freed with delete[]; it
    // shows the notes if any slipped through.
    const std::unique_ptr<char[]> text(QTest::toString(notes));
    QVERIFY2(notes.isEmpty(), text.get());
  }

  void keysStartAtTheFirstCellWithoutAFocusCell() {
    // With no focus cell, the first arrow key starts at the first normal cell, (1,1).
    grid->ClearSelection();
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->FocusCell(), (CellId{1, 1}));
  }

  void wheelNotchScrollsThreeRows() {
    QCOMPARE(grid->Geometry().TopRow(), 1);
    // An angle delta of -120 is one notch toward the user and scrolls down by wheelScrollLines
    // rows; the next check pins that to 3. The matching upward notch returns to row 1.
    QWheelEvent down(QPointF(100, 60), grid->viewport()->mapToGlobal(QPointF(100, 60)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &down);
    QCOMPARE(grid->Geometry().TopRow(), 1 + QApplication::wheelScrollLines());
    QCOMPARE(QApplication::wheelScrollLines(), 3);
    QWheelEvent up(QPointF(100, 60), grid->viewport()->mapToGlobal(QPointF(100, 60)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &up);
    QCOMPARE(grid->Geometry().TopRow(), 1);
  }

  void scrollBarStepsAreWholeRows() {
    // One step adds 21 px, exactly one row; at the maximum, the last row sits fully at the bottom.
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(grid->Geometry().TopRow(), 2);
    QCOMPARE(grid->verticalScrollBar()->value(), 21);
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(grid->Geometry().BottomVisibleRow(), 19);
    QVERIFY(grid->Geometry().IsCellFullyVisible({19, 1}));
  }

  void noEditorWithoutPermission() {
    // With editing off, even a click on the focus cell sends nothing.
    grid->SetEditable(false);
    Click(2, 2);
    QVERIFY(notes.isEmpty());
  }

  void selectionWhereAllowed() {
    grid->SetSelectable(true);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, Centre(1, 1));
    QTest::mouseMove(grid->viewport(), Centre(3, 2));
    // A move event that carries LeftButton in its buttons is sent as well, so the grid sees a drag
    // with the button held.
    QMouseEvent move(QEvent::MouseMove, Centre(3, 2), grid->viewport()->mapToGlobal(Centre(3, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, Centre(3, 2));
    int selected = 0;
    for (int r = 1; r < 20; ++r)
      for (int c = 1; c < 4; ++c) selected += (grid->CellState(r, c) & CELL_SELECTED) ? 1 : 0;
    // The drag spans rows 1 to 3 and columns 1 to 2, so 3 * 2 = 6 cells are selected, and focus
    // follows the drag's end.
    QCOMPARE(selected, 6);  // rows 1..3, columns 1..2
    QCOMPARE(grid->FocusCell(), (CellId{3, 2}));
  }

  void columnResizingWhereAllowed() {
    grid->AllowResize(false, true);
    // The right edge of column 1's header: hovering there puts the grid in divider mode.
    const int edge = grid->CellRectangle(0, 1).right();
    QMouseEvent hover(QEvent::MouseMove, QPointF(edge, 10), grid->viewport()->mapToGlobal(QPointF(edge, 10)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &hover);
    QCOMPARE(grid->MouseModeNow(), int(CGridCtrl::kOverColumnDivider));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(edge, 10));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(edge + 25, 10));
    // Column 1 begins at x 40 after the header column, with no horizontal scroll. The new width
    // runs from there to the release point, and the mouse mode returns to nothing.
    QCOMPARE(grid->ColumnWidth(1), edge + 25 - 40);
    QCOMPARE(grid->MouseModeNow(), int(CGridCtrl::kNothing));
  }

  void sizesAndTableEdges() {
    // Sizes out of range read as -1. A negative width and text for a missing row are refused and
    // leave things as they were.
    QCOMPARE(grid->RowHeight(20), -1);
    QCOMPARE(grid->ColumnWidth(-1), -1);
    QVERIFY(!grid->SetColumnWidth(1, -5));
    QCOMPARE(grid->ColumnWidth(1), 60);
    QVERIFY(!grid->SetCellText(20, 0, QStringLiteral("x")));
    QCOMPARE(grid->CellText(20, 0), QString());
    // One row left is all header, so there is no focus cell; with no rows the header row count
    // drops to 0.
    grid->SetTotalRows(1);
    QCOMPARE(grid->HeaderRows(), 1);
    QCOMPARE(grid->FocusCell(), CellId{});
    grid->SetTotalRows(0);
    QCOMPARE(grid->HeaderRows(), 0);
  }

  void newCellsTakeTheFormatAbove() {
    // New row 20 copies the format of row 19 above it. Rows that existed keep theirs, so row 2
    // stays 0 although row 1 is centred. New column 4 does not copy column 3's header format.
    grid->SetCellFormat(1, 3, kFormatCentred);
    grid->SetCellFormat(0, 3, kFormatWrapped);
    grid->SetTotalColumns(5);
    grid->SetTotalRows(21);
    QCOMPARE(grid->CellFormat(20, 3), grid->CellFormat(19, 3));
    QCOMPARE(grid->CellFormat(2, 3), 0u);  // row 2 was there before
    QCOMPARE(grid->CellFormat(0, 4), 0u);
    QCOMPARE(grid->CellFormat(5, 0), 0u);
  }

  void moveFocusToTheFocusCellSaysNothing() {
    // Moving focus to the cell that already has it sends no notification.
    grid->MoveFocusTo(2, 2);
    QVERIFY(notes.isEmpty());
  }

  void printsRowsOnAnyPainter() {
    grid->SetCellText(0, 1, QStringLiteral("RX"));
    grid->SetCellText(3, 1, QStringLiteral("145.50000"));
    grid->SetCellFormat(3, 1, kFormatCentred);
    // Two pixels wider than the table, with a one-pixel margin made by the translate. The header
    // is printed first, then row 3 just below the header's height.
    QImage page(grid->TotalWidth() + 2, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.translate(1, 1);
    p.setPen(Qt::black);
    grid->PrintHeaderRows(p);
    p.translate(0, grid->HeaderRowsHeight());
    grid->PrintRow(p, 3);
    p.end();
    // Frame lines on the first and last pixel column, text inside.
    QCOMPARE(page.pixelColor(1, 10), QColor(Qt::black));
    QCOMPARE(page.pixelColor(grid->TotalWidth(), 30), QColor(Qt::black));
    QCOMPARE(page.pixelColor(20, 1), QColor(Qt::black));  // top line of the header
    int dark = 0;
    // This area is inside column 1 of the printed row, which starts one pixel below the 21 px
    // header; counting dark pixels shows text was drawn there.
    for (int x = 41; x < 100; ++x)
      for (int y = 23; y < 42; ++y) dark += page.pixelColor(x, y).lightness() < 128;
    QVERIFY2(dark > 10, "the cell text is printed");
  }
};

QTEST_MAIN(GridInputTest)
#include "grid_input_test.moc"
