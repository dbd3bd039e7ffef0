/*
 * Implements CGridCtrl, a grid that paints itself on a QAbstractScrollArea. Cells are heap
 * GridCell objects held row by row in cells_, while sizes and scroll offsets live in geometry_,
 * which the scroll bars mirror through ResetScrollBars and SyncScrollBars. Two selections coexist:
 * selected_, a set of packed cell keys kept in step with each cell's CELL_SELECTED bit, and
 * selectedRows_, one flag per row with rowAnchor_ as the range anchor. Mouse and keys move the
 * focus cell through MoveFocusTo, which notifies the owner callback and accessibility; editing is
 * requested from the owner with GRID_EDIT_REQUEST rather than done here. The same per-cell drawing
 * serves the screen and, with printing set, paper.
 */
#include "grid/grid_ctrl.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "grid/grid_accessible.h"


namespace tq940::grid {
namespace {

// QRect built from two points treats right and bottom as the last pixels inside, so the result
// spans right - left + 1 pixels across.
QRect ToQRect(const PixelRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

// Maps DT_ format bits to Qt flags. Horizontally, centre wins over right, and left is the default.
// For example, DT_CENTER | DT_SINGLELINE | DT_VCENTER gives AlignHCenter | TextSingleLine |
// AlignVCenter.
int AlignmentOf(unsigned format) {
  int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    flags |= Qt::TextSingleLine;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    // Like the text-drawing flags, vertical placement needs a single line.
    flags |= Qt::AlignTop;
    // Wrapping applies only to multi-line formats; a single-line cell never wraps.
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  return flags;
}

// Line drawing on exact pixels whatever the painter's hints.
void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(QPoint(x1, y1), QPoint(x2, y2)); }

}  // namespace

// Each default colour is stored twice, as the colour in use and as the remembered system colour;
// FollowPalette later uses this to tell untouched colours from set ones. SetGridFont must come
// before SetTotalRows and SetTotalColumns, because new rows and columns take defaultRowHeight_ and
// defaultColumnWidth_, which the font sets.
CGridCtrl::CGridCtrl(QWidget* parent, int rows, int columns, int headerRows, int headerColumns)
    : QAbstractScrollArea(parent) {
  InstallGridAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // the grid fills every pixel itself
  viewport()->setAutoFillBackground(false);
  const QPalette& pal = palette();
  systemText_ = textColour_ = pal.color(QPalette::Text);
  systemWindow_ = textBack_ = pal.color(QPalette::Base);
  // Grid background and grid lines both start from the palette's Dark colour.
  systemShadow_ = gridBack_ = gridLineColour_ = pal.color(QPalette::Dark);
  systemButtonText_ = headerText_ = pal.color(QPalette::ButtonText);
  systemButton_ = headerBack_ = pal.color(QPalette::Button);
  SetGridFont(font());
  // actionTriggered, not valueChanged, so OnScrollAction can replace the bar's own step before the
  // bar applies it.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(Qt::Vertical, action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(Qt::Horizontal, action); });
  SetTotalRows(rows);
  SetTotalColumns(columns);
  SetHeaderRows(headerRows);
  SetHeaderColumns(headerColumns);
}

// Every cell is emptied, then deleted, and its slot nulled.
CGridCtrl::~CGridCtrl() {
  for (int r = 0; r < static_cast<int>(cells_.size()); ++r)
    for (int c = 0; c < static_cast<int>(cells_[static_cast<std::size_t>(r)].size()); ++c) {
      GridCell*& cell = cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      EmptyCell(cell, r, c);
      delete cell;
      cell = nullptr;
    }
}

// Null for any cell outside the grid, so callers can test the result instead of the bounds.
GridCell* CGridCtrl::Cell(int r, int c) const {
  if (!Valid(r, c)) return nullptr;
  return cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

GridCell* CGridCtrl::CreateCell(int r, int c) {
  auto* cell = new GridCell;
  cell->font = gridFont_;
  // A new cell copies the format of the cell directly above, when that cell exists. Row 0 and
  // column 0 keep the default format. For example, adding row 5 copies row 4's formats column by
  // column, except column 0. When columns are added, rows are extended in order, so row r - 1
  // already holds column c.
  if (r > 0 && c > 0 && r - 1 < static_cast<int>(cells_.size()) &&
      c < static_cast<int>(cells_[static_cast<std::size_t>(r - 1)].size()))
    cell->format = cells_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]->format;
  return cell;
}

// Only state and text are reset; colours, format, image, data and font stay as they are. A null
// cell is ignored.
void CGridCtrl::EmptyCell(GridCell* cell, int, int) {
  if (cell == nullptr) return;
  cell->state = 0;
  cell->text.clear();
}

// --- size of the table ---------------------------------------------------------

bool CGridCtrl::SetTotalRows(int n) {
  // Header rows shrink with the table, and a focus cell in a removed row is dropped without any
  // focus notification.
  if (n < 0) return false;
  if (n < geometry_.headerRows) geometry_.headerRows = n;
  if (focus_.row >= n) focus_ = {};
  while (static_cast<int>(cells_.size()) > n) {
    const int r = static_cast<int>(cells_.size()) - 1;
    for (int c = 0; c < static_cast<int>(cells_.back().size()); ++c) {
      EmptyCell(cells_.back()[static_cast<std::size_t>(c)], r, c);
      delete cells_.back()[static_cast<std::size_t>(c)];
      // Keys of deleted cells leave both selection sets, so no stale key refers to a later row of
      // the same index.
      selected_.remove(Key({r, c}));
      previousSelected_.remove(Key({r, c}));
    }
    cells_.pop_back();
    geometry_.rowHeights.pop_back();
  }
  while (static_cast<int>(cells_.size()) < n) {
    const int r = static_cast<int>(cells_.size());
    std::vector<GridCell*> row;
    row.reserve(static_cast<std::size_t>(geometry_.Columns()));
    cells_.push_back({});
    // New rows take the current default height, from the grid font.
    geometry_.rowHeights.push_back(defaultRowHeight_);
    for (int c = 0; c < geometry_.Columns(); ++c) {
      cells_.back().push_back(nullptr);
      // Cells are created in column order so CreateCell can copy from the row above.
      cells_.back().back() = CreateCell(r, c);
    }
  }
  // New rows start unselected; when shrinking, the flags of removed rows go.
  selectedRows_.resize(static_cast<std::size_t>(n), 0);
  // An anchor past the end is dropped; the next range selection picks a new one.
  if (rowAnchor_ >= n) rowAnchor_ = -1;
  // The scroll position is clamped to the new size even with redraw off; the bars are only reset
  // when redraw is on.
  geometry_.ClampScroll();
  if (redraw_) {
    ResetScrollBars();
    UpdateViewport();
  }
  return true;
}

bool CGridCtrl::SetTotalColumns(int n) {
  if (n < 0) return false;
  if (n < geometry_.headerColumns) geometry_.headerColumns = n;
  if (focus_.col >= n) focus_ = {};
  const int oldColumns = geometry_.Columns();
  if (n < oldColumns) {
    for (int r = 0; r < static_cast<int>(cells_.size()); ++r) {
      auto& row = cells_[static_cast<std::size_t>(r)];
      for (int c = n; c < oldColumns; ++c) {
        EmptyCell(row[static_cast<std::size_t>(c)], r, c);
        delete row[static_cast<std::size_t>(c)];
        selected_.remove(Key({r, c}));
        previousSelected_.remove(Key({r, c}));
      }
      row.resize(static_cast<std::size_t>(n));
    }
    // Widths of removed columns go; added columns take defaultColumnWidth_.
    geometry_.columnWidths.resize(static_cast<std::size_t>(n));
  } else {
    geometry_.columnWidths.resize(static_cast<std::size_t>(n), defaultColumnWidth_);
    for (int r = 0; r < static_cast<int>(cells_.size()); ++r)
      for (int c = oldColumns; c < n; ++c) {
        cells_[static_cast<std::size_t>(r)].push_back(nullptr);
        cells_[static_cast<std::size_t>(r)].back() = CreateCell(r, c);
      }
  }
  geometry_.ClampScroll();
  if (redraw_) {
    ResetScrollBars();
    UpdateViewport();
  }
  return true;
}

bool CGridCtrl::SetHeaderRows(int n) {
  if (n < 0) return false;
  // More header rows than rows grows the table first; failure leaves everything unchanged.
  if (n > TotalRows() && !SetTotalRows(n)) return false;
  // The focus cell must be a normal cell. For example, going from 1 to 2 header rows drops a focus
  // on row 1.
  if (focus_.row >= 0 && focus_.row < n) focus_ = {};
  geometry_.headerRows = n;
  if (redraw_) {
    ResetScrollBars();
    UpdateViewport();
  }
  return true;
}

bool CGridCtrl::SetHeaderColumns(int n) {
  if (n < 0) return false;
  if (n > TotalColumns() && !SetTotalColumns(n)) return false;
  if (focus_.col >= 0 && focus_.col < n) focus_ = {};
  geometry_.headerColumns = n;
  if (redraw_) {
    ResetScrollBars();
    UpdateViewport();
  }
  return true;
}

void CGridCtrl::AllowResize(bool rows, bool columns) {
  resizeRows_ = rows;
  resizeColumns_ = columns;
  // Mouse tracking lets mouseMoveEvent see moves with no button down, which is how dividers are
  // found for resizing.
  viewport()->setMouseTracking(rows || columns);
}

void CGridCtrl::SetSelectable(bool on) {
  selectable_ = on;
  // Switching selection off also clears the current cell selection.
  if (!on) SetSelectedCells({});
}

void CGridCtrl::SetGridLines(int lines) {
  // Bit 1 draws horizontal lines and bit 2 vertical ones, as Draw tests them.
  gridLines_ = lines;
  UpdateViewport();
}

// Unlike SetSelectedCells({}), this also drops the Ctrl snapshot and the focus cell. No focus
// notification is sent and focusCellChanged is not emitted.
void CGridCtrl::ClearSelection() {
  SetSelectedCells({});
  previousSelected_.clear();
  if (GridCell* cell = Cell(focus_.row, focus_.col)) {
    cell->state &= ~CELL_FOCUSED;
    RepaintCell(focus_.row, focus_.col);
  }
  focus_ = {};
}

// --- whole rows -------------------------------------------------------------------------

void CGridCtrl::SetRowSelection(bool on) {
  rowSelection_ = on;
  if (!on) ClearRowSelection();
}

std::vector<int> CGridCtrl::SelectedRows() const {
  std::vector<int> rows;
  // Ascending row numbers; header rows are skipped even if flagged.
  for (int r = HeaderRows(); r < static_cast<int>(selectedRows_.size()); ++r)
    if (selectedRows_[static_cast<std::size_t>(r)]) rows.push_back(r);
  return rows;
}

bool CGridCtrl::IsRowSelected(int r) const {
  return r >= 0 && r < static_cast<int>(selectedRows_.size()) && selectedRows_[static_cast<std::size_t>(r)];
}

// Positions past the end of rows count as unselected, and header rows are never selected. Only
// rows whose flag changes are repainted, and the accessibility event and signal fire only when
// something changed. For example, an empty vector clears every row.
void CGridCtrl::SetRowsSelected(const std::vector<char>& rows) {
  bool changed = false;
  for (int r = 0; r < static_cast<int>(selectedRows_.size()); ++r) {
    const char want = r >= HeaderRows() && r < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(r)];
    if (selectedRows_[static_cast<std::size_t>(r)] == want) continue;
    selectedRows_[static_cast<std::size_t>(r)] = want;
    RepaintRow(r);
    changed = true;
  }
  if (!changed) return;
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
  }
  emit rowSelectionChanged();
}

void CGridCtrl::SetSelectedRows(const std::vector<int>& rows) {
  std::vector<char> want(selectedRows_.size(), 0);
  // Out-of-range rows are ignored and duplicates are harmless.
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(want.size())) want[static_cast<std::size_t>(r)] = 1;
  SetRowsSelected(want);
}

void CGridCtrl::SelectAllRows() {
  if (!rowSelection_) return;
  SetRowsSelected(std::vector<char>(selectedRows_.size(), 1));
  // The anchor moves to the first normal row, so a following Shift range runs from the top.
  rowAnchor_ = HeaderRows();
}

void CGridCtrl::ClearRowSelection() { SetRowsSelected({}); }

void CGridCtrl::SelectRowRange(int r, bool add) {
  // An anchor that is unset or outside the normal rows is replaced by r, giving a one-row range.
  if (rowAnchor_ < HeaderRows() || rowAnchor_ >= TotalRows()) rowAnchor_ = r;
  // With add, the range is laid over the snapshot taken at a Ctrl press; otherwise it replaces
  // everything. For example, anchor 3, r 6 and no add selects only rows 3 to 6.
  std::vector<char> want = add ? rowsBeforeDrag_ : std::vector<char>(selectedRows_.size(), 0);
  // The snapshot may be shorter or empty; padding makes it cover every row.
  want.resize(selectedRows_.size(), 0);
  for (int i = std::min(rowAnchor_, r); i <= std::max(rowAnchor_, r); ++i)
    if (i >= HeaderRows() && i < static_cast<int>(want.size())) want[static_cast<std::size_t>(i)] = 1;
  SetRowsSelected(want);
}

bool CGridCtrl::SetColumnWidth(int c, int px) {
  if (px < 0 || c < 0 || c >= TotalColumns()) return false;
  // Neither this nor SetRowHeight repaints or resets the scroll bars; mouseReleaseEvent does both
  // after sizing.
  geometry_.columnWidths[static_cast<std::size_t>(c)] = px;
  return true;
}

bool CGridCtrl::SetRowHeight(int r, int px) {
  if (px < 0 || r < 0 || r >= TotalRows()) return false;
  geometry_.rowHeights[static_cast<std::size_t>(r)] = px;
  return true;
}

// The viewport is repainted only on the step from off to on; the scroll bars are reset only when
// asked.
void CGridCtrl::EnableRedraw(bool allowed, bool resetScrollBars) {
  const bool wasOff = !redraw_;
  redraw_ = allowed;
  if (allowed && resetScrollBars) ResetScrollBars();
  if (allowed && wasOff) UpdateViewport();
}

void CGridCtrl::ResetScrollBars() {
  // The client size is stored even with redraw off, so the geometry is right once redraw returns.
  geometry_.clientWidth = viewport()->width();
  geometry_.clientHeight = viewport()->height();
  if (!redraw_) return;
  geometry_.ClampScroll();
  scrolling_ = true;
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, geometry_.VerticalLimit());
  v->setPageStep(std::max(1, geometry_.VerticalPage()));
  // These steps only matter for keys the bar handles itself; OnScrollAction replaces the line and
  // page steps with the grid's own.
  v->setSingleStep(std::max(1, defaultRowHeight_));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, geometry_.HorizontalLimit());
  h->setPageStep(std::max(1, geometry_.HorizontalPage()));
  h->setSingleStep(std::max(1, defaultColumnWidth_));
  scrolling_ = false;
  // Showing or hiding a bar resizes the viewport; the ranges follow.
  geometry_.clientWidth = viewport()->width();
  geometry_.clientHeight = viewport()->height();
  geometry_.ClampScroll();
  // Pushes the clamped positions back into the bars, which may have moved them while their ranges
  // changed.
  SyncScrollBars();
}

// --- cells ---------------------------------------------------------------------------

void CGridCtrl::FillItem(int r, int c, CellItem& item) const {
  // The cell is read without a null check; SendNotify and GetCell check validity first.
  const GridCell* cell = Cell(r, c);
  item.row = r;
  item.col = c;
  item.mask = ITEM_ALL;
  item.state = cell->state;
  item.format = cell->format;
  // Text goes through CellText.
  item.text = CellText(r, c);
  item.image = cell->image;
  item.backColour = cell->backColour;
  item.textColour = cell->textColour;
  item.data = cell->data;
  item.font = cell->font;
}

// Writes only the fields named in the mask and repaints nothing; a cell outside the grid gives
// false.
bool CGridCtrl::SetCell(const CellItem& item) {
  GridCell* cell = Cell(item.row, item.col);
  if (cell == nullptr) return false;
  if (item.mask & ITEM_TEXT) cell->text = item.text;
  if (item.mask & ITEM_IMAGE) cell->image = item.image;
  if (item.mask & ITEM_DATA) cell->data = item.data;
  if (item.mask & ITEM_STATE) cell->state = item.state;
  if (item.mask & ITEM_BACK_COLOUR) cell->backColour = item.backColour;
  if (item.mask & ITEM_TEXT_COLOUR) cell->textColour = item.textColour;
  if (item.mask & ITEM_FORMAT) cell->format = item.format;
  if (item.mask & ITEM_FONT) cell->font = item.font;
  return true;
}

bool CGridCtrl::GetCell(CellItem& item) const {
  const GridCell* cell = Cell(item.row, item.col);
  if (cell == nullptr) return false;
  const unsigned mask = item.mask;
  // A full copy is built, then only the masked fields reach the caller's item. Other fields, and
  // the mask itself, stay as the caller set them.
  CellItem full;
  FillItem(item.row, item.col, full);
  if (mask & ITEM_TEXT) item.text = full.text;
  if (mask & ITEM_IMAGE) item.image = full.image;
  if (mask & ITEM_DATA) item.data = full.data;
  if (mask & ITEM_STATE) item.state = full.state;
  if (mask & ITEM_BACK_COLOUR) item.backColour = full.backColour;
  if (mask & ITEM_TEXT_COLOUR) item.textColour = full.textColour;
  if (mask & ITEM_FORMAT) item.format = full.format;
  if (mask & ITEM_FONT) item.font = full.font;
  return true;
}

bool CGridCtrl::SetCellText(int r, int c, const QString& text) {
  GridCell* cell = Cell(r, c);
  if (cell == nullptr) return false;
  // The text changes without a repaint; the caller updates the view.
  cell->text = text;
  return true;
}

QString CGridCtrl::CellText(int r, int c) const {
  const GridCell* cell = Cell(r, c);
  return cell ? cell->text : QString();
}

bool CGridCtrl::SetCellState(int r, int c, unsigned state) {
  GridCell* cell = Cell(r, c);
  if (cell == nullptr) return false;
  // The whole state is replaced, focus bit included, and selected_ follows the CELL_SELECTED bit
  // so the two never disagree.
  cell->state = state;
  if (state & CELL_SELECTED)
    selected_.insert(Key({r, c}));
  else
    selected_.remove(Key({r, c}));
  return true;
}

unsigned CGridCtrl::CellState(int r, int c) const {
  const GridCell* cell = Cell(r, c);
  return cell ? cell->state : 0;
}

bool CGridCtrl::SetCellFormat(int r, int c, unsigned format) {
  GridCell* cell = Cell(r, c);
  if (cell == nullptr) return false;
  cell->format = format;
  return true;
}

unsigned CGridCtrl::CellFormat(int r, int c) const {
  const GridCell* cell = Cell(r, c);
  return cell ? cell->format : 0;
}

bool CGridCtrl::SetCellTextColour(int r, int c, const QColor& colour) {
  GridCell* cell = Cell(r, c);
  if (cell == nullptr) return false;
  cell->textColour = colour;
  return true;
}

QColor CGridCtrl::CellTextColour(int r, int c) const {
  const GridCell* cell = Cell(r, c);
  return cell ? cell->textColour : QColor();
}

bool CGridCtrl::SetCellBackColour(int r, int c, const QColor& colour) {
  GridCell* cell = Cell(r, c);
  if (cell == nullptr) return false;
  cell->backColour = colour;
  return true;
}

QRect CGridCtrl::CellRectangle(int r, int c) const {
  PixelRect pr;
  // A null QRect when the geometry gives the cell no rectangle; callers treat null as not on
  // screen.
  if (!geometry_.CellRect({r, c}, pr)) return {};
  return ToQRect(pr);
}

void CGridCtrl::RepaintCell(int r, int c) {
  // Nothing is queued while redraw is off or the cell lies outside the view.
  if (!redraw_ || !geometry_.IsCellVisible({r, c})) return;
  viewport()->update(CellRectangle(r, c));
}

void CGridCtrl::RepaintRow(int r) {
  if (!redraw_ || r < 0 || r >= TotalRows()) return;
  int y = 0;
  // The whole viewport width of the row is repainted, header cells included, but only when its top
  // falls inside the client area.
  if (!geometry_.RowTop(r, y) || y >= geometry_.clientHeight) return;
  viewport()->update(QRect(0, y, viewport()->width(), RowHeight(r)));
}

void CGridCtrl::UpdateViewport() {
  if (redraw_) viewport()->update();
}

// --- colours and font ---------------------------------------------------------------------

void CGridCtrl::SetTextColour(const QColor& c) { textColour_ = c, UpdateViewport(); }
// Each colour setter stores the colour and repaints the whole grid.
void CGridCtrl::SetTextBackColour(const QColor& c) { textBack_ = c, UpdateViewport(); }
void CGridCtrl::SetGridBackColour(const QColor& c) { gridBack_ = c, UpdateViewport(); }
void CGridCtrl::SetHeaderTextColour(const QColor& c) { headerText_ = c, UpdateViewport(); }
void CGridCtrl::SetHeaderBackColour(const QColor& c) { headerBack_ = c, UpdateViewport(); }
void CGridCtrl::SetGridLineColour(const QColor& c) { gridLineColour_ = c, UpdateViewport(); }

// A colour follows the new palette only if it still equals the remembered system colour, that is,
// if nobody set it. For example, a text colour set to red stays red, while one still equal to the
// old palette Text takes the new Text. gridLineColour_ is not followed.
void CGridCtrl::FollowPalette() {
  const QPalette& pal = palette();
  auto follow = [](QColor& colour, const QColor& remembered, const QColor& now) {
    if (colour == remembered) colour = now;
  };
  const QColor text = pal.color(QPalette::Text), window = pal.color(QPalette::Base);
  const QColor button = pal.color(QPalette::Button), shadow = pal.color(QPalette::Dark);
  const QColor buttonText = pal.color(QPalette::ButtonText);
  follow(textColour_, systemText_, text);
  follow(textBack_, systemWindow_, window);
  follow(gridBack_, systemShadow_, shadow);
  follow(headerText_, systemButtonText_, buttonText);
  follow(headerBack_, systemButton_, button);
  // The new palette colours become the reference for the next change.
  systemText_ = text;
  systemWindow_ = window;
  systemButton_ = button;
  systemShadow_ = shadow;
  systemButtonText_ = buttonText;
  UpdateViewport();
}

// Every cell's font is replaced, including fonts set per cell.
void CGridCtrl::SetGridFont(const QFont& font) {
  gridFont_ = font;
  for (auto& row : cells_)
    for (GridCell* cell : row) cell->font = font;
  const QFontMetrics fm(font);
  margin_ = fm.horizontalAdvance(QLatin1Char(' '));
  // The new defaults are used only for rows and columns added later; existing sizes stay. For
  // example, with height 16, leading 0 and a space 4 wide, a row is 24 high; with an average
  // character width of 7, a column is 2 * (4 + 42) = 92 wide.
  defaultRowHeight_ = fm.height() + fm.leading() + 2 * margin_;
  defaultColumnWidth_ = 2 * (margin_ + 6 * fm.averageCharWidth());
  UpdateViewport();
}

int CGridCtrl::WheelLines() const {
  const int lines = QApplication::wheelScrollLines();
  // 0 stays 0, any negative setting becomes -1, which wheelEvent takes as page scrolling, and
  // positive counts pass as they are.
  return lines == 0 ? 0 : (lines < 0 ? -1 : lines);
}

// --- notifications and focus ----------------------------------------------------------------

long CGridCtrl::SendNotify(int code, CellId cell) {
  // Recorded even without an owner or a valid cell; paintEvent leaves this rectangle alone while
  // an edit is in progress.
  lastReported_ = geometry_.IsCellVisible(cell) ? CellRectangle(cell.row, cell.col) : QRect();
  // Without an owner or for a cell outside the grid, nothing is sent and 0 is returned.
  if (!owner || !Valid(cell.row, cell.col)) return 0;
  GridNotify n;
  n.sender = this;
  n.ctrlId = controlId_;
  n.code = code;
  FillItem(cell.row, cell.col, n.item);
  if (!lastReported_.isNull())
    n.cellRect = QRect(viewport()->mapToGlobal(lastReported_.topLeft()), lastReported_.size());
  return owner(n);
}

void CGridCtrl::RepaintHeadersOf(CellId cell, CellId other) {
  // Header cells are repainted only along a line that changes. For example, moving from (3, 2) to
  // (3, 3) repaints the headers of column 2 but none of row 3. DrawHeader draws the focus line
  // differently.
  if (cell.col != other.col)
    for (int r = 0; r < HeaderRows(); ++r) RepaintCell(r, cell.col);
  if (cell.row != other.row)
    for (int c = 0; c < HeaderColumns(); ++c) RepaintCell(cell.row, c);
}

void CGridCtrl::MoveFocusTo(int r, int c) {
  const CellId next{r, c};
  // Moving to the current focus does nothing: no notification, repaint or signal.
  if (next == focus_) return;
  const CellId old = focus_;
  if (GridCell* cell = Cell(old.row, old.col)) {
    // The leave notice is sent while the old cell still carries CELL_FOCUSED, so the owner sees it
    // as focused.
    SendNotify(GRID_FOCUS_LEAVE, old);
    cell->state &= ~CELL_FOCUSED;
    RepaintCell(old.row, old.col);
    RepaintHeadersOf(old, next);
  }
  focus_ = next;
  // A target of (-1, -1) finds no cell, so no focus is set and no enter notice is sent, but the
  // signal below still fires.
  if (GridCell* cell = Cell(next.row, next.col)) {
    cell->state |= CELL_FOCUSED;
    RepaintCell(next.row, next.col);
    RepaintHeadersOf(next, old);
    SendNotify(GRID_FOCUS_ENTER, next);
    // A screen reader follows the focus cell.
    if (QAccessible::isActive() && hasFocus()) {
      QAccessibleEvent event(this, QAccessible::Focus);
      // Row-major child index, the same numbering as GridAccessible::IndexOf.
      event.setChild(next.row * TotalColumns() + next.col);
      QAccessible::updateAccessibility(&event);
    }
  }
  emit focusCellChanged(next.row, next.col);
}

void CGridCtrl::StartEdit(int r, int c, int) {
  if (!Valid(r, c)) return;
  // The cell is scrolled into view even when it turns out not to be editable.
  EnsureCellVisible(r, c);
  if (!editable_ || (CellState(r, c) & CELL_READ_ONLY)) return;
  // Only a cell actually on screen is offered, so the owner can cover its rectangle.
  if (!geometry_.IsCellVisible({r, c}) || CellRectangle(r, c).isNull()) return;
  SendNotify(GRID_EDIT_REQUEST, {r, c});
}

// --- scrolling -------------------------------------------------------------------------------

void CGridCtrl::SyncScrollBars() {
  scrolling_ = true;
  verticalScrollBar()->setValue(geometry_.scrollY);
  horizontalScrollBar()->setValue(geometry_.scrollX);
  scrolling_ = false;
}

// The pixel deltas are ignored: the offsets are read back from the bars and the whole view is
// repainted.
void CGridCtrl::scrollContentsBy(int, int) {
  geometry_.scrollX = horizontalScrollBar()->value();
  geometry_.scrollY = verticalScrollBar()->value();
  UpdateViewport();
}

void CGridCtrl::EnsureCellVisible(int r, int c) {
  const int x = geometry_.scrollX, y = geometry_.scrollY;
  geometry_.EnsureCellVisible({r, c});
  // Bars and view are touched only when the geometry actually scrolled.
  if (x != geometry_.scrollX || y != geometry_.scrollY) {
    SyncScrollBars();
    UpdateViewport();
  }
}

void CGridCtrl::ScrollVertical(ScrollAction action) {
  // Scrolling takes the keyboard focus to the grid.
  setFocus(Qt::OtherFocusReason);
  if (geometry_.ScrollVertical(action)) SyncScrollBars();
}

void CGridCtrl::ScrollHorizontal(ScrollAction action) {
  setFocus(Qt::OtherFocusReason);
  if (geometry_.ScrollHorizontal(action)) SyncScrollBars();
}

void CGridCtrl::OnScrollAction(Qt::Orientation orientation, int action) {
  // The bar has moved its slider by its own rule; put it where the grid's
  // rule says (line steps are the size of the row or column they uncover).
  QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  int& position = orientation == Qt::Vertical ? geometry_.scrollY : geometry_.scrollX;
  setFocus(Qt::OtherFocusReason);
  std::optional<ScrollAction> step;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: step = ScrollAction::LineForward; break;
    case QAbstractSlider::SliderSingleStepSub: step = ScrollAction::LineBack; break;
    case QAbstractSlider::SliderPageStepAdd: step = ScrollAction::PageForward; break;
    case QAbstractSlider::SliderPageStepSub: step = ScrollAction::PageBack; break;
    case QAbstractSlider::SliderToMinimum: step = ScrollAction::ToStart; break;
    case QAbstractSlider::SliderToMaximum: step = ScrollAction::ToEnd; break;
    default: return;  // thumb tracking: the position is the thumb's
  }
  // Works on a copy so geometry_ keeps its old offset. The bar applies the slider position after
  // this signal returns, so the value set here replaces the bar's own step, and scrollContentsBy
  // then copies it into geometry_.
  GridGeometry g = geometry_;
  (orientation == Qt::Vertical ? g.scrollY : g.scrollX) = position;
  if (orientation == Qt::Vertical)
    g.ScrollVertical(*step);
  else
    g.ScrollHorizontal(*step);
  bar->setSliderPosition(orientation == Qt::Vertical ? g.scrollY : g.scrollX);
}

// --- events ------------------------------------------------------------------------------------

bool CGridCtrl::event(QEvent* e) {
  // With a focus cell, Tab and Backtab go straight to keyPressEvent, so the base class cannot use
  // them to move focus to another widget. Ctrl+Tab passes through.
  if (e->type() == QEvent::KeyPress && wantTab_ && Valid(focus_.row, focus_.col)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(k);
      return true;
    }
  }
  if (e->type() == QEvent::ShortcutOverride) {
    // Tab and Backtab belong to the grid while it has a focus cell.
    auto* k = static_cast<QKeyEvent*>(e);
    if (wantTab_ && Valid(focus_.row, focus_.col) && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
        !(k->modifiers() & Qt::ControlModifier)) {
      e->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

bool CGridCtrl::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Resize) {
    // Any change of viewport size counts, larger or smaller.
    const bool grew = viewport()->width() != geometry_.clientWidth || viewport()->height() != geometry_.clientHeight;
    geometry_.clientWidth = viewport()->width();
    geometry_.clientHeight = viewport()->height();
    // The grid takes the focus after a size change unless an edit is in progress or it is hidden.
    if (grew && !editInProgress && isVisible()) setFocus(Qt::OtherFocusReason);
    ResetScrollBars();
  }
  return QAbstractScrollArea::viewportEvent(e);
}

// Only the base class runs; viewportEvent reacts to the viewport's own resize.
void CGridCtrl::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }

void CGridCtrl::changeEvent(QEvent* e) {
  // A font change resets every cell's font and the default sizes through SetGridFont.
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) FollowPalette();
  if (e->type() == QEvent::FontChange) SetGridFont(font());
  QAbstractScrollArea::changeEvent(e);
}

void CGridCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  // buttonDown_ lets the release tell a real drag of a divider from a click.
  buttonDown_ = lastMouse_ = p;
  leftClickCell_ = geometry_.CellAt(p.x(), p.y());
  // A press outside every cell ends here: no focus change or selection.
  if (!Valid(leftClickCell_.row, leftClickCell_.col)) return;
  const CellId cell = leftClickCell_;
  // With Shift the current focus cell stays the start of the range.
  selectionStart_ = (e->modifiers() & Qt::ShiftModifier) ? focus_ : cell;
  setFocus(Qt::MouseFocusReason);
  // The header column of a normal row, where row selection is made.
  const bool overRowHeader = cell.col < HeaderColumns() && cell.row >= HeaderRows();
  // A plain click on an unselected normal row outside the row header clears the row selection; a
  // click on a selected row keeps it.
  if (rowSelection_ && !overRowHeader && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
      cell.row >= HeaderRows() && !IsRowSelected(cell.row))
    ClearRowSelection();
  if (rowSelection_ && overRowHeader && mouseMode_ == kNothing) {
    // Ctrl toggles one row and keeps the others. The result is also the snapshot a Ctrl drag adds
    // its range to.
    if (e->modifiers() & Qt::ControlModifier) {
      rowsBeforeDrag_ = selectedRows_;
      rowsBeforeDrag_[static_cast<std::size_t>(cell.row)] = !IsRowSelected(cell.row);
      rowAnchor_ = cell.row;
      SetRowsSelected(rowsBeforeDrag_);
    } else if (e->modifiers() & Qt::ShiftModifier) {
      rowsBeforeDrag_.clear();
      // Shift ranges from the anchor; without one, from the focus row if it is normal, else from
      // the clicked row.
      if (rowAnchor_ < 0) rowAnchor_ = focus_.row >= HeaderRows() ? focus_.row : cell.row;
      SelectRowRange(cell.row, false);
    } else {
      rowsBeforeDrag_.clear();
      rowAnchor_ = cell.row;
      SelectRowRange(cell.row, false);
    }
  }
  // The release then sees mouseMode_ unchanged and asks to edit it.
  if (cell == focus_) return;  // the release asks to edit it
  // Going through no focus makes each MoveFocusTo compare against (-1, -1), so both header lines
  // of the old and the new cell are repainted. A header click moves the focus to the first normal
  // row or column; for example, with one header row, a click on (0, 4) focuses (1, 4).
  MoveFocusTo(-1, -1);
  MoveFocusTo(std::max(cell.row, HeaderRows()), std::max(cell.col, HeaderColumns()));
  // A divider found by hovering becomes a sizing drag here.
  if (mouseMode_ == kOverColumnDivider) {
    mouseMode_ = kSizingColumn;
    ShowTrackingLine(p);
    return;
  }
  if (mouseMode_ == kOverRowDivider) {
    mouseMode_ = kSizingRow;
    ShowTrackingLine(p);
    return;
  }
  // With Ctrl the new range is laid over the current cell selection; without it, it replaces the
  // selection.
  if (e->modifiers() & Qt::ControlModifier)
    previousSelected_ = selected_;
  else
    previousSelected_.clear();
  // The corner selects all, a header row selects columns, a header column selects rows, and
  // anything else selects cells. OnSelecting then applies the mode.
  if (cell.row < HeaderRows() && cell.col < HeaderColumns()) {
    mouseMode_ = kSelectAll;
  } else if (cell.row < HeaderRows()) {
    HeaderRowClick(cell);
  } else if (cell.col < HeaderColumns()) {
    HeaderColumnClick(cell);
  } else {
    mouseMode_ = kSelectCells;
  }
  OnSelecting(cell);
}

void CGridCtrl::HeaderRowClick(CellId) { mouseMode_ = kSelectColumns; }
void CGridCtrl::HeaderColumnClick(CellId) { mouseMode_ = kSelectRows; }

// A double click is a second press; on a normal cell the focus is already there, so it stops early
// and the release asks for an edit.
void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CGridCtrl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Outside the viewport only a sizing drag keeps tracking.
  if (!viewport()->rect().contains(p) && mouseMode_ != kSizingRow && mouseMode_ != kSizingColumn) return;
  if (!(e->buttons() & Qt::LeftButton)) {
    const CellId cell = geometry_.CellAt(p.x(), p.y());
    const QRect rect = Valid(cell.row, cell.col) ? CellRectangle(cell.row, cell.col) : QRect();
    // Column dividers are caught only within the header rows' height, and row dividers within the
    // header columns' width.
    if (resizeColumns_ && !rect.isNull() && p.y() < HeaderRowsHeight() &&
        ((cell.col > 0 && p.x() - rect.left() < resizeCaptureRange_) || rect.right() - p.x() < resizeCaptureRange_)) {
      // Near a cell's left edge the divider belongs to the column before it. For example, with a
      // range of 3 and column 4 starting at x = 200, x = 201 sizes column 3.
      sizingIndex_ = p.x() - rect.left() < resizeCaptureRange_ && cell.col > 0 ? cell.col - 1 : cell.col;
      mouseMode_ = kOverColumnDivider;
      viewport()->setCursor(Qt::SplitHCursor);
    } else if (resizeRows_ && !rect.isNull() && p.x() < HeaderColumnsWidth() &&
               ((cell.row > 0 && p.y() - rect.top() < resizeCaptureRange_) ||
                rect.bottom() - p.y() < resizeCaptureRange_)) {
      sizingIndex_ = p.y() - rect.top() < resizeCaptureRange_ && cell.row > 0 ? cell.row - 1 : cell.row;
      mouseMode_ = kOverRowDivider;
      viewport()->setCursor(Qt::SplitVCursor);
    } else if (mouseMode_ != kNothing) {
      // Leaving a divider resets the mode and the cursor.
      mouseMode_ = kNothing;
      viewport()->unsetCursor();
    }
    lastMouse_ = p;
    return;
  }
  switch (mouseMode_) {
    case kSizingRow:
    case kSizingColumn: ShowTrackingLine(p); break;
    case kSelectColumns:
    case kSelectRows:
    case kSelectCells: {
      const CellId cell = geometry_.CellAt(p.x(), p.y());
      // Dragging in the row header extends the row range. It adds to the Ctrl snapshot when one
      // was taken at the press, because only a Ctrl press leaves rowsBeforeDrag_ non-empty.
      if (rowSelection_ && mouseMode_ == kSelectRows && Valid(cell.row, cell.col) && cell.row >= HeaderRows())
        SelectRowRange(cell.row, !rowsBeforeDrag_.empty());
      if (Valid(cell.row, cell.col)) {
        OnSelecting(cell);
        // Dragging also moves the focus, but only onto normal cells.
        if (cell.row >= HeaderRows() && cell.col >= HeaderColumns()) MoveFocusTo(cell.row, cell.col);
      }
      break;
    }
    default: break;
  }
  lastMouse_ = p;
}

void CGridCtrl::ShowTrackingLine(const QPoint& p) {
  // The line is a child of the viewport, created at the first sizing drag and reused after that.
  if (trackingLine_ == nullptr) trackingLine_ = new QRubberBand(QRubberBand::Line, viewport());
  // The line stays in the client area past the left / top edge of the
  // column or row being sized.
  if (mouseMode_ == kSizingColumn) {
    int left = 0;
    geometry_.ColumnLeft(sizingIndex_, left);
    // The line never goes left of the column's own left edge, so the column cannot be dragged
    // below zero width; it also stays inside the viewport.
    const int x = std::clamp(p.x(), left, viewport()->width() - 1);
    trackingLine_->setGeometry(x, 0, 2, viewport()->height());
  } else {
    int top = 0;
    geometry_.RowTop(sizingIndex_, top);
    const int y = std::clamp(p.y(), top, viewport()->height() - 1);
    trackingLine_->setGeometry(0, y, viewport()->width(), 2);
  }
  trackingLine_->show();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(e);
  const QPoint p = e->position().toPoint();
  if (mouseMode_ == kNothing || mouseMode_ == kSelectCells) {
    // A click that did not start a drag or a sizing mode asks the owner to edit the focus cell.
    StartEdit(focus_.row, focus_.col, 0);
  } else if (mouseMode_ == kSizingRow || mouseMode_ == kSizingColumn) {
    if (trackingLine_) trackingLine_->hide();
    // A release where the press happened changes no size.
    if (p != buttonDown_) {
      if (mouseMode_ == kSizingColumn) {
        int left = 0;
        geometry_.ColumnLeft(sizingIndex_, left);
        // The new width is the release position minus the column's left edge, at least 0. For
        // example, left 120 and release at 200 give 80.
        SetColumnWidth(sizingIndex_, std::max(0, p.x() - left));
      } else {
        int top = 0;
        geometry_.RowTop(sizingIndex_, top);
        SetRowHeight(sizingIndex_, std::max(0, p.y() - top));
      }
      // A new size changes the scroll ranges as well as the picture.
      ResetScrollBars();
      UpdateViewport();
    }
  }
  // Every left release returns to the idle mode, so divider detection restarts at the next move.
  mouseMode_ = kNothing;
  viewport()->unsetCursor();
  // Clicked is emitted when the press was on a cell, wherever the release lands.
  if (Valid(leftClickCell_.row, leftClickCell_.col)) emit Clicked(controlId_);
}

void CGridCtrl::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Reached with the keyboard: give the keys a cell to start from.
  if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) FocusFirstCell();
}

bool CGridCtrl::FocusFirstCell() {
  // No change when a focus cell already exists or there is no normal cell; the return value says
  // whether one was set.
  if (Valid(focus_.row, focus_.col) || HeaderRows() >= TotalRows() || HeaderColumns() >= TotalColumns()) return false;
  MoveFocusTo(HeaderRows(), HeaderColumns());
  EnsureCellVisible(HeaderRows(), HeaderColumns());
  return true;
}

void CGridCtrl::keyPressEvent(QKeyEvent* e) {
  if (!Valid(focus_.row, focus_.col)) {
    // Without a focus cell the first moving key or Enter only sets one.
    static const int kStarters[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,   Qt::Key_Down,
                                    Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Home, Qt::Key_End,
                                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter};
    // Ctrl+Tab must still leave the grid, so it never sets a starting cell.
    const bool leaving = (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
                         (e->modifiers() & Qt::ControlModifier);
    // If no normal cell exists, the key goes to the base class.
    if (!leaving && std::find(std::begin(kStarters), std::end(kStarters), e->key()) != std::end(kStarters) &&
        FocusFirstCell())
      return;
    return QAbstractScrollArea::keyPressEvent(e);
  }
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  NavKey key;
  switch (e->key()) {
    case Qt::Key_Left: key = NavKey::Left; break;
    case Qt::Key_Right: key = NavKey::Right; break;
    case Qt::Key_Up: key = NavKey::Up; break;
    case Qt::Key_Down: key = NavKey::Down; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Ctrl+Tab leaves the grid for the next control or page.
      if (ctrl) return e->ignore();
      // Shift+Tab may arrive as Backtab or as Tab with Shift; both move back.
      key = (shift || e->key() == Qt::Key_Backtab) ? NavKey::BackTab : NavKey::Tab;
      break;
    case Qt::Key_PageUp: key = NavKey::PageUp; break;
    case Qt::Key_PageDown: key = NavKey::PageDown; break;
    case Qt::Key_Home: key = NavKey::Home; break;
    case Qt::Key_End: key = NavKey::End; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter asks the owner to edit the focus cell rather than moving.
      StartEdit(focus_.row, focus_.col, e->key());
      return;
    default: return QAbstractScrollArea::keyPressEvent(e);
  }
  // Shift extends the selection as the focus moves.
  Navigate(key, shift);
}

void CGridCtrl::Navigate(NavKey key, bool extend) {
  if (!Valid(focus_.row, focus_.col)) {
    FocusFirstCell();
    return;
  }
  const int x = geometry_.scrollX, y = geometry_.scrollY;
  const int fromRow = focus_.row;
  // MoveFocus may scroll the geometry itself; the saved offsets show whether the bars need
  // syncing.
  const NavMove move = MoveFocus(geometry_, focus_, key);
  if (x != geometry_.scrollX || y != geometry_.scrollY) SyncScrollBars();
  if (move.cell == focus_) return;
  if (rowSelection_ && move.cell.row != fromRow) {
    // Only Up, Down, page and Home/End moves with Shift extend the row range; Tab and sideways
    // moves never do.
    const bool vertical = key != NavKey::Tab && key != NavKey::BackTab && key != NavKey::Left && key != NavKey::Right;
    if (extend && vertical) {
      if (SelectedRows().empty() || rowAnchor_ < HeaderRows()) rowAnchor_ = fromRow;
      rowsBeforeDrag_.clear();
      SelectRowRange(move.cell.row, false);
    } else if (!IsRowSelected(move.cell.row)) {
      // Moving onto an unselected row clears the row selection, while moving onto a selected row
      // keeps it.
      ClearRowSelection();
    }
  }
  if (mouseMode_ == kNothing) {
    previousSelected_.clear();
    // Tab, or a move without Shift, restarts the cell range at the new cell.
    if (!extend || key == NavKey::Tab || key == NavKey::BackTab) selectionStart_ = move.cell;
    OnSelecting(move.cell);
  }
  MoveFocusTo(move.cell.row, move.cell.col);
  // A target already fully visible needs no scrolling; otherwise ScrollAfterMove places it, and
  // wrapped says the move ran past an end.
  if (geometry_.IsCellFullyVisible(move.cell)) return;
  ScrollAfterMove(geometry_, move.cell, key, move.wrapped);
  SyncScrollBars();
  UpdateViewport();
}

void CGridCtrl::wheelEvent(QWheelEvent* e) {
  const int rotation = e->angleDelta().y();
  // A wheel turned only sideways is ignored, so a parent can take it.
  if (rotation == 0) return e->ignore();
  const int lines = WheelLines();
  // WheelSteps keeps the unused part of the rotation in wheelPending_. Positive steps scroll back
  // (up) and negative steps forward; -1 lines means whole pages.
  const int steps = WheelSteps(rotation, lines, wheelPending_);
  const ScrollAction back = lines == -1 ? ScrollAction::PageBack : ScrollAction::LineBack;
  const ScrollAction forward = lines == -1 ? ScrollAction::PageForward : ScrollAction::LineForward;
  for (int i = 0; i < steps; ++i) ScrollVertical(back);
  for (int i = 0; i < -steps; ++i) ScrollVertical(forward);
  e->accept();
}

// --- selection ------------------------------------------------------------------------------------

void CGridCtrl::OnSelecting(CellId cell) {
  if (!selectable_ || !Valid(cell.row, cell.col)) return;
  // Starts from the Ctrl snapshot, so a Ctrl range adds to what was selected.
  QSet<quint32> wanted = previousSelected_;
  const int firstRow = HeaderRows(), firstCol = HeaderColumns();
  const int lastRow = TotalRows() - 1, lastCol = TotalColumns() - 1;
  int r0 = firstRow, r1 = lastRow, c0 = firstCol, c1 = lastCol;
  // Without a valid start the range is the single cell.
  const CellId start = Valid(selectionStart_.row, selectionStart_.col) ? selectionStart_ : cell;
  switch (mouseMode_) {
    // Select-all keeps the full normal area set above.
    case kSelectAll: break;
    case kSelectColumns:
      c0 = std::max(firstCol, std::min(start.col, cell.col));
      c1 = std::max(start.col, cell.col);
      break;
    case kSelectRows:
      // Lower bounds are raised to the first normal row or column, so header cells never join the
      // selection. For example, start (2, 3), cell (5, 0) and one header column give rows 2 to 5,
      // columns 1 to 3.
      r0 = std::max(firstRow, std::min(start.row, cell.row));
      r1 = std::max(start.row, cell.row);
      break;
    default:
      r0 = std::max(firstRow, std::min(start.row, cell.row));
      r1 = std::max(start.row, cell.row);
      c0 = std::max(firstCol, std::min(start.col, cell.col));
      c1 = std::max(start.col, cell.col);
      break;
  }
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) wanted.insert(Key({r, c}));
  SetSelectedCells(wanted);
}

void CGridCtrl::SetSelectedCells(const QSet<quint32>& cells) {
  const QSet<quint32> old = selected_;
  for (quint32 k : old)
    if (!cells.contains(k)) {
      // Keys split as row = k / 65536 and column = k % 65536; for example, 196613 gives (3, 5).
      const int r = static_cast<int>(k / 65536u), c = static_cast<int>(k % 65536u);
      if (GridCell* cell = Cell(r, c)) cell->state &= ~CELL_SELECTED;
      RepaintCell(r, c);
    }
  // Only cells whose membership changes get their bit flipped and a repaint.
  for (quint32 k : cells)
    if (!old.contains(k)) {
      const int r = static_cast<int>(k / 65536u), c = static_cast<int>(k % 65536u);
      if (GridCell* cell = Cell(r, c)) cell->state |= CELL_SELECTED;
      RepaintCell(r, c);
    }
  selected_ = cells;
}

// --- painting ---------------------------------------------------------------------------------------

QSize CGridCtrl::CellExtent(int r, int c) const {
  const GridCell* cell = Cell(r, c);
  if (cell == nullptr) return {};
  const QFontMetrics fm(cell->font);
  // A 32767-pixel box means wrapping breaks only at explicit line breaks; the cell's alignment
  // flags shape the measured block. For example, text 40 by 16 with a margin of 4 gives 48 by 24.
  const QRect bounds = fm.boundingRect(QRect(0, 0, 32767, 32767), AlignmentOf(cell->format), CellText(r, c));
  return {bounds.width() + 2 * margin_, bounds.height() + 2 * margin_};
}

void CGridCtrl::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  QRegion clip(e->rect());
  // An in-place editor covers the last reported cell; leave it alone.
  if (editInProgress && !lastReported_.isNull()) clip -= lastReported_;
  painter.setClipRegion(clip);
  // The painter clips exactly; the bounding rectangle lets Draw skip whole rows and cells.
  Draw(painter, clip.boundingRect());
}

void CGridCtrl::Draw(QPainter& p, const QRect& clip) {
  const GridGeometry& g = geometry_;
  const int hh = g.HeaderRowsHeight(), hw = g.HeaderColumnsWidth();
  const int top = g.TopRow(), left = g.LeftColumn();
  const int bottom = g.BottomVisibleRow(), right = g.RightVisibleColumn();
  // For example, a header 40 wide and two visible columns of 60 give maxX = 160.
  int maxX = hw, maxY = hh;  // one past the last visible column / row
  for (int c = left; c <= right; ++c) maxX += g.ColumnWidth(c);
  for (int r = top; r <= bottom; ++r) maxY += g.RowHeight(r);
  const QRect all = viewport()->rect();

  // Backgrounds: header strips, the normal area, the grid background outside.
  p.fillRect(all, gridBack_);
  p.fillRect(QRect(0, 0, std::min(maxX, all.width()), hh), headerBack_);
  p.fillRect(QRect(0, hh, hw, maxY - hh), headerBack_);
  p.fillRect(QRect(hw, hh, maxX - hw, maxY - hh), textBack_);

  auto drawIfNeeded = [&](int r, int c, int x, int y, bool header) {
    const QRect rect(x, y, g.ColumnWidth(c), g.RowHeight(r));
    if (!rect.intersects(clip)) return;
    if (header)
      DrawHeaderCell(p, r, c, rect, true);
    else
      DrawCell(p, r, c, rect, true);
  };
  // Corner cells and header rows.
  for (int r = 0, y = 0; r < g.headerRows && y < all.height(); y += g.RowHeight(r), ++r) {
    // Header rows do not scroll: they start at y = 0, and the loop stops once they pass the
    // viewport's bottom.
    for (int c = 0, x = 0; c < g.headerColumns; x += g.ColumnWidth(c), ++c) drawIfNeeded(r, c, x, y, true);
    // Visible normal columns start right of the header columns, from the left column the scroll
    // position gives.
    for (int c = left, x = hw; c <= right; x += g.ColumnWidth(c), ++c) drawIfNeeded(r, c, x, y, true);
  }
  // Header columns and the normal cells of the visible rows.
  for (int r = top, y = hh; r <= bottom; y += g.RowHeight(r), ++r) {
    // Rows entirely above or below the clip are skipped before any cell is tried.
    if (y > clip.bottom() || y + g.RowHeight(r) <= clip.top()) continue;
    for (int c = 0, x = 0; c < g.headerColumns; x += g.ColumnWidth(c), ++c) drawIfNeeded(r, c, x, y, true);
    for (int c = left, x = hw; c <= right; x += g.ColumnWidth(c), ++c) drawIfNeeded(r, c, x, y, false);
  }
  // Grid lines on the last pixel of each visible normal column and row.
  p.setPen(gridLineColour_);
  if (gridLines_ & 2)
    for (int c = left, x = hw; c <= right; ++c) {
      x += g.ColumnWidth(c);
      // Vertical lines run from the header's bottom to the last visible row, only across normal
      // columns.
      if (x - 1 >= clip.left() && x - 1 <= clip.right()) Line(p, x - 1, hh, x - 1, maxY - 1);
    }
  if (gridLines_ & 1)
    for (int r = top, y = hh; r <= bottom; ++r) {
      y += g.RowHeight(r);
      // Horizontal lines run from the header column's right edge to the last visible column.
      if (y - 1 >= clip.top() && y - 1 <= clip.bottom()) Line(p, hw, y - 1, maxX - 1, y - 1);
    }
}

void CGridCtrl::DrawText(QPainter& p, const GridCell& cell, const QString& text, const QRect& area,
                         bool printing) const {
  // Empty text or an empty area draws nothing.
  if (text.isEmpty() || area.width() <= 0 || area.height() <= 0) return;
  QFont font = cell.font;
  // On paper the screen font's pixel height counts in the page's units.
  if (printing) font.setPixelSize(QFontInfo(cell.font).pixelSize());
  p.setFont(font);
  QString shown = text;
  // Text too wide for the area ends in an ellipsis.
  if (cell.format & DT_END_ELLIPSIS) shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width());
  p.drawText(area, AlignmentOf(cell.format), shown);
}

void CGridCtrl::DrawHeaderCell(QPainter& p, int r, int c, QRect rect, bool) { DrawHeader(p, r, c, rect, false); }

void CGridCtrl::DrawCell(QPainter& p, int r, int c, QRect rect, bool) { DrawNormal(p, r, c, rect, false); }

void CGridCtrl::DrawHeader(QPainter& p, int r, int c, QRect rect, bool printing) {
  const GridCell* cell = Cell(r, c);
  if (cell == nullptr) return;
  const QPalette& pal = palette();
  // The header cell of a selected row shows the selection too.
  const bool rowSelected = !printing && c < HeaderColumns() && IsRowSelected(r);
  if (!printing)
    p.fillRect(rect, rowSelected ? pal.color(QPalette::Highlight)
                                 : cell->backColour.isValid() ? cell->backColour : headerBack_);
  QColor text = rowSelected ? pal.color(QPalette::HighlightedText)
                            : cell->textColour.isValid() ? cell->textColour : headerText_;
  if (printing && !cell->textColour.isValid()) text = Qt::black;  // paper is white whatever the theme
  // A header cell on the focus cell's row or column is drawn with a deeper edge. For example, with
  // focus (3, 2), the header-row cells of column 2 and the header-column cells of row 3.
  const bool focusLine = (r == focus_.row && r >= HeaderRows()) || (c == focus_.col && c >= HeaderColumns());
  QRect area = rect.adjusted(0, 0, -1, -1);  // the cell's own pixels, without the line pixel
  if (!printing) {
    if (focusLine) {
      // A raised edge over the whole cell, line pixels included.
      const QRect edge = rect;
      p.setPen(pal.color(QPalette::Light));
      Line(p, edge.left(), edge.top(), edge.right() - 1, edge.top());
      Line(p, edge.left(), edge.top(), edge.left(), edge.bottom() - 1);
      p.setPen(pal.color(QPalette::Shadow));
      Line(p, edge.left(), edge.bottom(), edge.right(), edge.bottom());
      Line(p, edge.right(), edge.top(), edge.right(), edge.bottom());
      p.setPen(pal.color(QPalette::Dark));
      Line(p, edge.left() + 1, edge.bottom() - 1, edge.right() - 1, edge.bottom() - 1);
      Line(p, edge.right() - 1, edge.top() + 1, edge.right() - 1, edge.bottom() - 1);
    } else {
      p.setPen(pal.color(QPalette::Light));
      Line(p, area.left(), area.top(), area.right(), area.top());
      Line(p, area.left(), area.top(), area.left(), area.bottom());
      p.setPen(pal.color(QPalette::Dark));
      Line(p, area.left(), area.bottom() + 1, area.right() + 1, area.bottom() + 1);
      Line(p, area.right() + 1, area.top(), area.right() + 1, area.bottom() + 1);
    }
  }
  // Text starts past the one-pixel edge and the horizontal margin.
  area.adjust(1 + margin_, 1, -1 - margin_, -1);
  p.setPen(text);
  DrawText(p, *cell, CellText(r, c), area, printing);
}

void CGridCtrl::DrawNormal(QPainter& p, int r, int c, QRect rect, bool printing) {
  const GridCell* cell = Cell(r, c);
  if (cell == nullptr) return;
  const QPalette& pal = palette();
  QColor back = cell->backColour.isValid() ? cell->backColour : textBack_;
  QColor text = cell->textColour.isValid() ? cell->textColour : textColour_;
  QRect area = rect.adjusted(0, 0, -1, -1);
  // On paper row selection is not shown.
  const bool rowSelected = !printing && IsRowSelected(r);
  // On paper only a cell's own background is filled, and text defaults to black.
  if (printing) {
    if (cell->backColour.isValid()) p.fillRect(area, back);
    if (!cell->textColour.isValid()) text = Qt::black;
  } else if (cell->state & CELL_FOCUSED) {
    p.fillRect(area, rowSelected ? pal.color(QPalette::Highlight) : back);
    if (rowSelected) text = pal.color(QPalette::HighlightedText);
    p.setPen(rowSelected ? pal.color(QPalette::HighlightedText) : textColour_);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle in each direction, so
    // it is shrunk by one to stay inside area. The text area then moves in past the frame.
    p.drawRect(area.adjusted(0, 0, -1, -1));
    area.adjust(1, 1, -1, -1);
  } else if ((cell->state & CELL_SELECTED) || rowSelected) {
    p.fillRect(area, pal.color(QPalette::Highlight));
    text = pal.color(QPalette::HighlightedText);
  } else {
    p.fillRect(area, back);
  }
  // The drop-target frame is drawn over any of the fills above.
  if ((cell->state & CELL_DROP_TARGET) && !printing) {
    p.setPen(textColour_);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -2, -2));
  }
  // Keeps the horizontal margin on both sides of the text.
  area.adjust(margin_, 0, -margin_, 0);
  p.setPen(text);
  DrawText(p, *cell, CellText(r, c), area, printing);
}

// --- printing -----------------------------------------------------------------------------------------

void CGridCtrl::PrintHeaderRows(QPainter& p) {
  // Cells are drawn in printing mode with their own text colours; the caller's pen is restored for
  // the lines.
  const QPen pen = p.pen();
  const int width = TotalWidth();
  int y = 0;
  for (int r = 0; r < HeaderRows(); ++r) {
    const int h = RowHeight(r);
    // Every column is printed, not only the visible ones, starting at x = 0.
    for (int c = 0, x = 0; c < TotalColumns(); x += ColumnWidth(c), ++c)
      DrawHeader(p, r, c, QRect(x, y, ColumnWidth(c), h), true);
    p.setPen(pen);
    // Every header row gets its bottom line, each column its right line, and the table its left
    // edge.
    Line(p, 0, y + h - 1, width - 1, y + h - 1);  // bottom line of every cell
    // Only the first header row gets a top line.
    if (r == 0) Line(p, 0, y, width - 1, y);
    for (int c = 0, x = 0; c < TotalColumns(); ++c) {
      x += ColumnWidth(c);
      Line(p, x - 1, y, x - 1, y + h - 1);
    }
    Line(p, 0, y, 0, y + h - 1);
    y += h;
  }
  p.setPen(pen);
}

void CGridCtrl::PrintRow(QPainter& p, int r) {
  // A row outside the table prints nothing. The row is drawn at y = 0, so the painter's origin
  // decides where it lands.
  if (r < 0 || r >= TotalRows()) return;
  const QPen pen = p.pen();
  const int width = TotalWidth(), h = RowHeight(r);
  for (int c = 0, x = 0; c < TotalColumns(); x += ColumnWidth(c), ++c)
    DrawNormal(p, r, c, QRect(x, 0, ColumnWidth(c), h), true);
  p.setPen(pen);
  Line(p, 0, h - 1, width - 1, h - 1);
  const int lineTop = r == 1 ? 0 : -1;  // joins the line of the row printed above
  for (int c = 0, x = 0; c < TotalColumns(); ++c) {
    x += ColumnWidth(c);
    Line(p, x - 1, lineTop, x - 1, h - 1);
  }
  Line(p, 0, lineTop, 0, h - 1);
  // Row 0 gets its own top line.
  if (r == 0) Line(p, 0, 0, width - 1, 0);
}

}  // namespace tq940::grid
