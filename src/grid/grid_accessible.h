// The grid as assistive technology sees it: a table whose rows and columns
// are the normal rows and columns, with the header row and column as the
// column and row headers, each cell's text, the focus cell and the
// selected rows. The grid paints itself, so without this a screen reader
// would find an empty box.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace tq940::grid {

class CGridCtrl;

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(CGridCtrl* grid);
  ~GridAccessible() override;

  // QAccessibleInterface
  void* interface_cast(QAccessible::InterfaceType t) override;
  QAccessible::Role role() const override { return QAccessible::Table; }
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // QAccessibleTableInterface; rows and columns count from the first
  // normal row and column.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int columnCount() const override;
  int rowCount() const override;
  int selectedCellCount() const override;
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  CGridCtrl* Grid() const;
  // The interface of grid cell (r, c), header cells included; created on
  // first use and kept until the table goes.
  QAccessibleInterface* Cell(int r, int c) const;
  // The child index of grid cell (r, c).
  int IndexOf(int r, int c) const;

 private:
  mutable QHash<quint32, QAccessible::Id> cells_;
};

// Installs the factory that gives every CGridCtrl its table interface.
void InstallGridAccessibility();

}  // namespace tq940::grid
