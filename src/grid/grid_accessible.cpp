/*
 * Presents a CGridCtrl to assistive technology as a table. A factory, installed once, gives each
 * grid a GridAccessible, which creates one CellAccessible per grid cell the first time Cell asks
 * for it. Each cell is registered with QAccessible, cached by a key packing row and column, and
 * deleted by id when the table interface is destroyed. Two coordinate systems meet here: grid
 * cells (r, c) count the header rows and columns, while the table interface counts from the first
 * normal row and column, so conversions add or subtract HeaderRows and HeaderColumns. Cells hold a
 * QPointer to the grid, so they report invalid once it is gone.
 */
#include "grid/grid_accessible.h"

#include <QPointer>

#include "grid/grid_ctrl.h"

namespace tq940::grid {
namespace {

// Row goes in the high 16 bits and column in the low 16. For example, (3, 5) gives 3 * 65536 + 5 =
// 196613. Keys stay distinct only while the column fits in 16 bits.
quint32 Key(int r, int c) { return static_cast<quint32>(r) << 16 | static_cast<quint32>(c); }

// One cell of the grid, header cells included.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  CellAccessible(CGridCtrl* grid, int r, int c) : grid_(grid), r_(r), c_(c) {}

  // Cell never builds a cell with a negative index, so only the upper bounds need checking. A
  // shrunken grid or a destroyed grid, whose QPointer then reads null, makes the cell invalid.
  bool isValid() const override { return grid_ && r_ < grid_->TotalRows() && c_ < grid_->TotalColumns(); }
  // A cell has no QObject of its own; it is reached through the grid's interface, which parent
  // returns.
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return grid_ ? QAccessible::queryAccessibleInterface(grid_) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    // Name and Value both read the cell's text, so a screen reader announces the same string
    // either way.
    if (t == QAccessible::Name || t == QAccessible::Value) return grid_->CellText(r_, c_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = grid_->CellRectangle(r_, c_);
    if (r.isNull()) return {};
    // CellRectangle is in viewport coordinates and null when the cell is not on screen;
    // accessibility wants screen coordinates, hence the mapToGlobal of the top-left.
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    // A corner cell lies in both a header row and a header column; the header-row test comes
    // first, so it reports ColumnHeader.
    if (isValid() && r_ < grid_->HeaderRows()) return QAccessible::ColumnHeader;
    if (isValid() && c_ < grid_->HeaderColumns()) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const bool normal = r_ >= grid_->HeaderRows() && c_ >= grid_->HeaderColumns();
    s.focusable = normal;
    // Focused needs both: this is the grid's focus cell, and the grid itself holds the keyboard
    // focus.
    s.focused = normal && grid_->FocusCell() == CellId{r_, c_} && grid_->hasFocus();
    // Header cells are never focusable or selectable, and normal cells are selectable only while
    // row selection is on.
    s.selectable = normal && grid_->HasRowSelection();
    s.selected = normal && grid_->IsRowSelected(r_);
    s.readOnly = (grid_->CellState(r_, c_) & CELL_READ_ONLY) != 0;
    // rect() is null for a cell scrolled out of view, which is what marks it invisible.
    s.invisible = rect().isNull();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // The table-cell interface is the only one offered; any other type gives null.
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override { return isValid() && grid_->IsRowSelected(r_); }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QList<QAccessibleInterface*> list;
    // One entry per header row in this cell's column, each fetched or created through the table's
    // cache.
    if (auto* table = Table())
      for (int r = 0; r < grid_->HeaderRows(); ++r) list << table->Cell(r, c_);
    return list;
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override {
    QList<QAccessibleInterface*> list;
    if (auto* table = Table())
      for (int c = 0; c < grid_->HeaderColumns(); ++c) list << table->Cell(r_, c);
    return list;
  }
  // Table-relative index, negative for header cells. For example, with one header column, grid
  // column 0 gives -1 and grid column 3 gives 2.
  int columnIndex() const override { return grid_ ? c_ - grid_->HeaderColumns() : -1; }
  int rowIndex() const override { return grid_ ? r_ - grid_->HeaderRows() : -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  // The parent is the grid's interface, which Factory always creates as a GridAccessible, so the
  // downcast holds for grids made through this factory.
  GridAccessible* Table() const { return grid_ ? static_cast<GridAccessible*>(parent()) : nullptr; }
  QPointer<CGridCtrl> grid_;
  int r_, c_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // Answers only when asked for CGridCtrl's own class name and the object really is a CGridCtrl;
  // any other request gets null.
  if (auto* grid = qobject_cast<CGridCtrl*>(object); grid && className == QLatin1String(CGridCtrl::staticMetaObject.className()))
    return new GridAccessible(grid);
  return nullptr;
}

}  // namespace

GridAccessible::GridAccessible(CGridCtrl* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
  // Each cell was registered with QAccessible, so it is released by its id rather than deleted
  // directly.
  for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
}

CGridCtrl* GridAccessible::Grid() const { return static_cast<CGridCtrl*>(widget()); }

void* GridAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

// Row-major over all grid columns, headers included. For example, with 10 total columns, (2, 3)
// gives 23. MoveFocusTo uses the same formula for its focus event.
int GridAccessible::IndexOf(int r, int c) const { return r * Grid()->TotalColumns() + c; }

QAccessibleInterface* GridAccessible::Cell(int r, int c) const {
  CGridCtrl* g = Grid();
  if (r < 0 || c < 0 || r >= g->TotalRows() || c >= g->TotalColumns()) return nullptr;
  const quint32 key = Key(r, c);
  // cells_ is mutable because Cell is const yet fills the cache; a hit turns the stored id back
  // into the interface.
  if (auto it = cells_.constFind(key); it != cells_.constEnd()) return QAccessible::accessibleInterface(*it);
  auto* cell = new CellAccessible(g, r, c);
  // Registering hands ownership to QAccessible and returns the id kept for lookup and for deletion
  // in the destructor.
  cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
  return cell;
}

// Counts header cells too, matching the row-major numbering of IndexOf and child.
int GridAccessible::childCount() const { return Grid()->TotalRows() * Grid()->TotalColumns(); }

QAccessibleInterface* GridAccessible::child(int index) const {
  const int columns = Grid()->TotalColumns();
  if (index < 0 || columns == 0) return nullptr;
  // The inverse of IndexOf: 23 with 10 columns gives 23 / 10 = 2 and 23 % 10 = 3. An index past
  // the end fails Cell's row check and returns null. The column test above avoids dividing by
  // zero.
  return Cell(index / columns, index % columns);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr || child->role() == QAccessible::NoRole) return -1;
  // The cell reports table-relative indices, so the header counts are added back before numbering.
  // tableCellInterface is non-const, hence the const_cast.
  if (auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
    return IndexOf(cell->rowIndex() + Grid()->HeaderRows(), cell->columnIndex() + Grid()->HeaderColumns());
  return -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
  CGridCtrl* g = Grid();
  // Screen point to viewport point; CellAt gives a negative row where no cell lies.
  const QPoint p = g->viewport()->mapFromGlobal(QPoint(x, y));
  const CellId cell = g->Geometry().CellAt(p.x(), p.y());
  return cell.row < 0 ? nullptr : Cell(cell.row, cell.col);
}

QAccessibleInterface* GridAccessible::focusChild() const {
  const CellId f = Grid()->FocusCell();
  return f.row < 0 ? nullptr : Cell(f.row, f.col);
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
  // Table coordinates start after the headers; for example, table (0, 0) is grid (HeaderRows,
  // HeaderColumns).
  return Cell(row + Grid()->HeaderRows(), column + Grid()->HeaderColumns());
}

int GridAccessible::columnCount() const { return Grid()->TotalColumns() - Grid()->HeaderColumns(); }
int GridAccessible::rowCount() const { return Grid()->TotalRows() - Grid()->HeaderRows(); }

int GridAccessible::selectedRowCount() const { return static_cast<int>(Grid()->SelectedRows().size()); }
// Selection is by whole rows, so each selected row contributes every normal column.
int GridAccessible::selectedCellCount() const { return selectedRowCount() * columnCount(); }

QString GridAccessible::columnDescription(int column) const {
  // The description is the text of the first header row above the column, or empty when the grid
  // has no header row.
  return Grid()->HeaderRows() > 0 ? Grid()->CellText(0, column + Grid()->HeaderColumns()) : QString();
}

QString GridAccessible::rowDescription(int row) const {
  return Grid()->HeaderColumns() > 0 ? Grid()->CellText(row + Grid()->HeaderRows(), 0) : QString();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
  QList<QAccessibleInterface*> list;
  for (int r : Grid()->SelectedRows())
    for (int c = Grid()->HeaderColumns(); c < Grid()->TotalColumns(); ++c) list << Cell(r, c);
  return list;
}

QList<int> GridAccessible::selectedRows() const {
  QList<int> list;
  for (int r : Grid()->SelectedRows()) list << r - Grid()->HeaderRows();
  return list;
}

bool GridAccessible::isRowSelected(int row) const { return Grid()->IsRowSelected(row + Grid()->HeaderRows()); }

// Adds to the existing row selection. SetSelectedRows drops rows out of range, and SetRowsSelected
// never selects header rows.
bool GridAccessible::selectRow(int row) {
  if (!Grid()->HasRowSelection()) return false;
  std::vector<int> rows = Grid()->SelectedRows();
  rows.push_back(row + Grid()->HeaderRows());
  Grid()->SetSelectedRows(rows);
  return true;
}

bool GridAccessible::unselectRow(int row) {
  if (!Grid()->HasRowSelection()) return false;
  std::vector<int> rows = Grid()->SelectedRows();
  // Removes every occurrence of the row; a row not selected leaves the list unchanged.
  std::erase(rows, row + Grid()->HeaderRows());
  Grid()->SetSelectedRows(rows);
  return true;
}

void InstallGridAccessibility() {
  // A function-local static is initialised once, so the factory is installed once however many
  // grids are built.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace tq940::grid
