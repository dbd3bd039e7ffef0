// CGridCtrl: a table of text cells with header rows and columns that never
// scroll, painted by itself. It never edits a cell: a click on the focus
// cell or Enter sends GRID_EDIT_REQUEST with the cell and its screen
// rectangle to the owner, which places an in-place editor over the cell
// and writes the result back. The geometry lives in GridGeometry.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "grid/grid_geometry.h"

class QPainter;
class QRubberBand;

namespace tq940::grid {

// Cell states.
inline constexpr unsigned CELL_FOCUSED = 0x01;
inline constexpr unsigned CELL_SELECTED = 0x02;
inline constexpr unsigned CELL_DROP_TARGET = 0x04;
inline constexpr unsigned CELL_READ_ONLY = 0x08;

// Cell formats: the bit values of the Windows text-drawing flags, which the
// owners store and the painting maps onto Qt alignment and wrapping.
inline constexpr unsigned DT_LEFT = 0x00;
inline constexpr unsigned DT_CENTER = 0x01;
inline constexpr unsigned DT_RIGHT = 0x02;
inline constexpr unsigned DT_VCENTER = 0x04;  // with DT_SINGLELINE only
inline constexpr unsigned DT_BOTTOM = 0x08;   // with DT_SINGLELINE only
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;
inline constexpr unsigned kFormatWrapped = DT_CENTER | DT_WORDBREAK;                   // 0x11
inline constexpr unsigned kFormatCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25

// The grid's colour for this kind of cell.
inline const QColor COLOUR_DEFAULT = QColor();

// CellItem mask bits.
inline constexpr unsigned ITEM_TEXT = 0x01;
inline constexpr unsigned ITEM_IMAGE = 0x02;
inline constexpr unsigned ITEM_DATA = 0x04;
inline constexpr unsigned ITEM_STATE = 0x08;
inline constexpr unsigned ITEM_BACK_COLOUR = 0x10;
inline constexpr unsigned ITEM_TEXT_COLOUR = 0x20;
inline constexpr unsigned ITEM_FORMAT = 0x40;
inline constexpr unsigned ITEM_FONT = 0x80;
inline constexpr unsigned ITEM_ALL = ~0u;

// Notification codes.
inline constexpr int GRID_EDIT_REQUEST = -105;
inline constexpr int GRID_FOCUS_LEAVE = -104;
inline constexpr int GRID_FOCUS_ENTER = -103;

struct GridCell {
  unsigned state = 0;
  unsigned format = 0;
  QString text;
  int image = -1;
  QColor backColour;  // COLOUR_DEFAULT
  QColor textColour;
  quint32 data = 0;
  QFont font;
};

struct CellItem {
  int row = -1;
  int col = -1;
  unsigned mask = 0;
  unsigned state = 0;
  unsigned format = 0;
  QString text;
  int image = -1;
  QColor backColour;
  QColor textColour;
  quint32 data = 0;
  QFont font;
};

class CGridCtrl;

struct GridNotify {
  CGridCtrl* sender = nullptr;
  int ctrlId = 0;
  int code = 0;
  CellItem item;  // every field filled
  QRect cellRect;  // screen coordinates
};

class CGridCtrl : public QAbstractScrollArea {
  Q_OBJECT
 public:
  enum MouseMode {
    kNothing = 0,
    kSelectAll,
    kSelectColumns,
    kSelectRows,
    kSelectCells,
    kOverRowDivider,
    kSizingRow,
    kOverColumnDivider,
    kSizingColumn
  };

  explicit CGridCtrl(QWidget* parent = nullptr, int rows = 0, int columns = 0, int headerRows = 0,
                     int headerColumns = 0);
  ~CGridCtrl() override;

  // The owner's side of the notifications: called synchronously, its answer
  // returned to the sender. Without an owner nothing is sent.
  std::function<long(const GridNotify&)> owner;
  // The id the notifications carry (the owner's name for this grid).
  void SetControlId(int id) { controlId_ = id; }
  int ControlId() const { return controlId_; }

  // --- size of the table --------------------------------------------------
  // Grow or shrink; removed cells are emptied first. Header counts above
  // the new total come down to it; a focus cell that falls outside is cleared.
  bool SetTotalRows(int n);
  bool SetTotalColumns(int n);
  bool SetHeaderRows(int n);
  bool SetHeaderColumns(int n);
  int TotalRows() const { return geometry_.Rows(); }
  int TotalColumns() const { return geometry_.Columns(); }
  int HeaderRows() const { return geometry_.headerRows; }
  int HeaderColumns() const { return geometry_.headerColumns; }

  void AllowResize(bool rows, bool columns);
  void SetSelectable(bool on);
  bool IsSelectable() const { return selectable_; }

  // --- whole rows -------------------------------------------------------------
  // With row selection on, whole normal rows are selected through the
  // header column: a click selects the row, Shift+click the rows from the
  // anchor, Ctrl+click adds or removes one, a drag over the header column
  // a range; Shift+Up/Down (and Page/Home/End) extend from the focus row.
  // A plain click or move onto a row outside the selection clears it.
  // Cells themselves stay unselectable and editing works as before.
  void SetRowSelection(bool on);
  bool HasRowSelection() const { return rowSelection_; }
  std::vector<int> SelectedRows() const;  // ascending
  bool IsRowSelected(int r) const;
  void SetSelectedRows(const std::vector<int>& rows);
  void SelectAllRows();
  void ClearRowSelection();
  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  void SetGridLines(int lines);
  void ClearSelection();

  bool SetColumnWidth(int c, int px);
  bool SetRowHeight(int r, int px);
  int RowHeight(int r) const { return geometry_.RowHeight(r); }
  int ColumnWidth(int c) const { return geometry_.ColumnWidth(c); }
  int HeaderRowsHeight() const { return geometry_.HeaderRowsHeight(); }
  int HeaderColumnsWidth() const { return geometry_.HeaderColumnsWidth(); }
  int TotalWidth() const { return geometry_.TotalWidth(); }
  int TotalHeight() const { return geometry_.TotalHeight(); }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  int DefaultColumnWidth() const { return defaultColumnWidth_; }
  int Margin() const { return margin_; }

  // Switching on after off repaints everything; resetScrollBars also
  // recomputes the scroll bars.
  void EnableRedraw(bool allowed, bool resetScrollBars = false);
  void ResetScrollBars();

  // --- cells ----------------------------------------------------------------
  bool SetCell(const CellItem& item);
  bool GetCell(CellItem& item) const;
  bool SetCellText(int r, int c, const QString& text);
  virtual QString CellText(int r, int c) const;
  bool SetCellState(int r, int c, unsigned state);
  unsigned CellState(int r, int c) const;
  bool SetCellFormat(int r, int c, unsigned format);
  unsigned CellFormat(int r, int c) const;
  bool SetCellTextColour(int r, int c, const QColor& colour);
  QColor CellTextColour(int r, int c) const;
  bool SetCellBackColour(int r, int c, const QColor& colour);
  void RepaintCell(int r, int c);
  void RepaintRow(int r);

  // --- grid colours and font -----------------------------------------------
  void SetTextColour(const QColor& c);
  void SetTextBackColour(const QColor& c);
  void SetGridBackColour(const QColor& c);
  void SetHeaderTextColour(const QColor& c);
  void SetHeaderBackColour(const QColor& c);
  void SetGridLineColour(const QColor& c);
  QColor TextColour() const { return textColour_; }
  QColor TextBackColour() const { return textBack_; }
  QColor HeaderBackColour() const { return headerBack_; }
  // The grid font goes into every cell; margin, default row height and
  // default column width follow from it. Existing sizes stay.
  void SetGridFont(const QFont& font);
  QFont GridFont() const { return gridFont_; }

  // --- focus and scrolling ---------------------------------------------------
  CellId FocusCell() const { return focus_; }
  void MoveFocusTo(int r, int c);
  void EnsureCellVisible(int r, int c);
  // Moves the focus cell as the key does (Tab, the arrows, ...); `extend`
  // as with Shift held. Without a focus cell the first cell gets it.
  void Navigate(NavKey key, bool extend = false);
  // Scroll requests, as the scroll bars, the keyboard and the wheel send them.
  void ScrollVertical(ScrollAction action);
  void ScrollHorizontal(ScrollAction action);
  const GridGeometry& Geometry() const { return geometry_; }
  // The cell's rectangle in viewport coordinates (right and bottom edges are
  // the grid line pixels); empty when the cell is scrolled out.
  QRect CellRectangle(int r, int c) const;
  // Rows per wheel notch: the desktop's setting, 3 when it has none.
  int WheelLines() const;
  int MouseModeNow() const { return mouseMode_; }

  // Set by the owner while an in-place editor covers the last reported cell.
  bool editInProgress = false;
  QRect LastReportedRect() const { return lastReported_; }

  // --- printing ---------------------------------------------------------------
  // On any painter, origin already placed, the device's pen for the lines:
  // the header rows from y = 0 with their borders and grid lines, and one
  // row at y = 0 .. height - 1 as normal cells (no focus or selection look).
  // Cell fonts are taken at their screen pixel size as logical units.
  void PrintHeaderRows(QPainter& painter);
  void PrintRow(QPainter& painter, int r);

 signals:
  // After a left click that started on a cell (the command message).
  void Clicked(int ctrlId);
  // The selected rows changed.
  void rowSelectionChanged();
  // The focus cell moved (after the focus notifications).
  void focusCellChanged(int row, int col);

 protected:
  // Overridable steps.
  virtual void HeaderColumnClick(CellId cell);
  virtual void HeaderRowClick(CellId cell);
  virtual QSize CellExtent(int r, int c) const;
  // Scrolls the cell into view and asks the owner to edit it when allowed.
  virtual void StartEdit(int r, int c, int key);
  virtual void Draw(QPainter& painter, const QRect& clip);
  virtual void DrawHeaderCell(QPainter& painter, int r, int c, QRect rect, bool erase);
  virtual void DrawCell(QPainter& painter, int r, int c, QRect rect, bool erase);
  virtual GridCell* CreateCell(int r, int c);
  virtual void EmptyCell(GridCell* cell, int r, int c);

  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  GridCell* Cell(int r, int c) const;
  bool Valid(int r, int c) const { return geometry_.IsValid({r, c}); }
  long SendNotify(int code, CellId cell);
  void FillItem(int r, int c, CellItem& item) const;
  void RepaintHeadersOf(CellId cell, CellId other);
  void UpdateViewport();
  void SyncScrollBars();
  void OnScrollAction(Qt::Orientation orientation, int action);
  void FollowPalette();
  void DrawText(QPainter& painter, const GridCell& cell, const QString& text, const QRect& area,
                bool printing) const;
  void DrawHeader(QPainter& painter, int r, int c, QRect rect, bool printing);
  void DrawNormal(QPainter& painter, int r, int c, QRect rect, bool printing);
  // Selection.
  void OnSelecting(CellId cell);
  void SetSelectedCells(const QSet<quint32>& cells);
  static quint32 Key(CellId c) { return static_cast<quint32>(c.row) * 65536u + static_cast<quint32>(c.col); }
  // Divider tracking.
  void ShowTrackingLine(const QPoint& p);
  // Makes the first normal cell the focus cell when there is none.
  bool FocusFirstCell();
  // Row selection steps: rows anchor..r become the selection (added to the
  // rows selected before when `add`).
  void SelectRowRange(int r, bool add);
  void SetRowsSelected(const std::vector<char>& rows);

  GridGeometry geometry_;
  int controlId_ = 0;
  std::vector<std::vector<GridCell*>> cells_;  // [row][column]

  QColor textColour_, textBack_, gridBack_, headerText_, headerBack_, gridLineColour_;
  QColor systemText_, systemWindow_, systemButton_, systemShadow_, systemButtonText_;
  int gridLines_ = 3;
  bool editable_ = true;
  bool redraw_ = true;
  bool selectable_ = true;
  bool resizeRows_ = true;
  bool resizeColumns_ = true;
  bool wantTab_ = true;
  int margin_ = 2;
  int defaultRowHeight_ = 30;
  int defaultColumnWidth_ = 0;
  QFont gridFont_;
  QRect lastReported_;

  CellId focus_;
  CellId selectionStart_;
  CellId leftClickCell_;
  QSet<quint32> selected_;
  QSet<quint32> previousSelected_;
  int mouseMode_ = kNothing;
  QPoint buttonDown_;
  QPoint lastMouse_;
  int resizeCaptureRange_ = 3;
  int sizingIndex_ = -1;
  QRubberBand* trackingLine_ = nullptr;
  int wheelPending_ = 0;
  bool rowSelection_ = false;
  std::vector<char> selectedRows_;  // by row; only normal rows are ever set
  std::vector<char> rowsBeforeDrag_;
  int rowAnchor_ = -1;
  bool scrolling_ = false;  // our own scroll bar updates
};

}  // namespace tq940::grid
