/*
 * Works out the grid's layout from its row and column sizes, header counts, scroll position and
 * client size: where each cell sits, which cell lies under a point, how scroll requests and wheel
 * turns move the view, and where keyboard moves take the focus cell. The anonymous helpers each do
 * one axis and are called with the row arrays or the column arrays. The GridGeometry methods are
 * built on them. MoveFocus and ScrollAfterMove change the scroll position of the geometry they are
 * given, so a move and its scrolling run in that order on the same object.
 */
#include "grid/grid_geometry.h"

#include <algorithm>

namespace tq940::grid {
namespace {

// Sums the sizes in [from, to). A negative `from` starts at 0 and a `to` past the end stops at the
// size count, so out-of-range bounds give a partial sum instead of failing.
int Sum(const std::vector<int>& sizes, int from, int to) {
  int s = 0;
  for (int i = std::max(from, 0); i < to && i < static_cast<int>(sizes.size()); ++i) s += sizes[static_cast<std::size_t>(i)];
  return s;
}

// The first normal index whose start lies at or after the scroll position.
int FirstShown(const std::vector<int>& sizes, int headers, int position) {
  // Walks whole sizes from the first normal index until their sum reaches `position`, so a
  // position part-way into a row rounds up to the next row. With headers 1, sizes {20,30,30} and
  // position 10, one step gives sum 30 and index 2; past the end it returns the size count.
  int i = headers, sum = 0;
  while (i < static_cast<int>(sizes.size()) && sum < position) sum += sizes[static_cast<std::size_t>(i++)];
  return i;
}

int LastShown(const std::vector<int>& sizes, int first, int start, int client) {
  // Starting at `first - 1` makes an empty range come back as one before `first` when nothing
  // starts inside the client area (for example when `start` is already at or past `client`).
  int last = first - 1;
  for (int i = first, pos = start; i < static_cast<int>(sizes.size()) && pos < client; ++i) {
    last = i;
    pos += sizes[static_cast<std::size_t>(i)];
  }
  return last;
}

// Client start of index i along one axis; false when scrolled out.
bool Start(const std::vector<int>& sizes, int headers, int first, int i, int& pos) {
  // Header indices never scroll, so their position is only the sum of the headers before them.
  if (i < 0 || i >= static_cast<int>(sizes.size())) return false;
  if (i < headers) {
    pos = Sum(sizes, 0, i);
    return true;
  }
  // Normal indices before the first shown one are scrolled out. Later ones are placed after all
  // headers, counting only the shown sizes from `first`, whether or not they fit in the client
  // area.
  if (i < first) return false;
  pos = Sum(sizes, 0, headers) + Sum(sizes, first, i);
  return true;
}

int Hit(const std::vector<int>& sizes, int headers, int first, int p) {
  // Checks the header band first, then continues the same running position with the normal sizes
  // from `first`, skipping the scrolled-out ones. A point past the last size gives -1.
  if (p < 0) return -1;
  int pos = 0;
  for (int i = 0; i < headers && i < static_cast<int>(sizes.size()); ++i) {
    pos += sizes[static_cast<std::size_t>(i)];
    if (p < pos) return i;
  }
  for (int i = first; i < static_cast<int>(sizes.size()); ++i) {
    pos += sizes[static_cast<std::size_t>(i)];
    if (p < pos) return i;
  }
  return -1;
}

// `first` is the first shown normal index, so a line step moves by exactly one whole size and
// keeps the view aligned to row or column starts.
bool Scroll(int& position, int limit, int page, const std::vector<int>& sizes, int headers, int first,
            ScrollAction action) {
  const int old = position;
  switch (action) {
    case ScrollAction::LineForward:
      // Forward adds the size of the first shown entry, capped at `limit`. With the position at 0
      // and sizes[first] 30, it becomes 30 and FirstShown then gives first + 1.
      if (position < limit && first < static_cast<int>(sizes.size()))
        position = std::min(position + sizes[static_cast<std::size_t>(first)], limit);
      break;
    case ScrollAction::LineBack:
      // Back subtracts the size of the entry just before the first shown one. It does nothing when
      // that entry would be a header.
      if (position > 0 && first > headers) position = std::max(0, position - sizes[static_cast<std::size_t>(first - 1)]);
      break;
    case ScrollAction::PageForward: position = std::clamp(position + page, 0, limit); break;
    case ScrollAction::PageBack: position = std::clamp(position - page, 0, limit); break;
    case ScrollAction::ToStart: position = 0; break;
    case ScrollAction::ToEnd: position = limit; break;
  }
  // Callers loop on this result, so an unchanged position has to return false to end their loops.
  return position != old;
}

}  // namespace

int GridGeometry::RowHeight(int r) const { return r >= 0 && r < Rows() ? rowHeights[static_cast<std::size_t>(r)] : -1; }
int GridGeometry::ColumnWidth(int c) const {
  return c >= 0 && c < Columns() ? columnWidths[static_cast<std::size_t>(c)] : -1;
}
int GridGeometry::HeaderRowsHeight() const { return Sum(rowHeights, 0, headerRows); }
int GridGeometry::HeaderColumnsWidth() const { return Sum(columnWidths, 0, headerColumns); }
int GridGeometry::TotalHeight() const { return Sum(rowHeights, 0, Rows()); }
int GridGeometry::TotalWidth() const { return Sum(columnWidths, 0, Columns()); }

int GridGeometry::TopRow() const { return FirstShown(rowHeights, headerRows, scrollY); }
int GridGeometry::LeftColumn() const { return FirstShown(columnWidths, headerColumns, scrollX); }
int GridGeometry::BottomVisibleRow() const {
  return LastShown(rowHeights, TopRow(), HeaderRowsHeight(), clientHeight);
}
int GridGeometry::RightVisibleColumn() const {
  return LastShown(columnWidths, LeftColumn(), HeaderColumnsWidth(), clientWidth);
}

bool GridGeometry::RowTop(int r, int& y) const { return Start(rowHeights, headerRows, TopRow(), r, y); }
bool GridGeometry::ColumnLeft(int c, int& x) const { return Start(columnWidths, headerColumns, LeftColumn(), c, x); }

bool GridGeometry::CellRect(CellId cell, PixelRect& rect) const {
  int x = 0, y = 0;
  if (!ColumnLeft(cell.col, x) || !RowTop(cell.row, y)) return false;
  rect = {x, y, x + ColumnWidth(cell.col) - 1, y + RowHeight(cell.row) - 1};
  return true;
}

bool GridGeometry::IsCellVisible(CellId cell) const {
  if (!IsValid(cell)) return false;
  const bool rowShown = cell.row < headerRows || (cell.row >= TopRow() && cell.row <= BottomVisibleRow());
  const bool colShown = cell.col < headerColumns || (cell.col >= LeftColumn() && cell.col <= RightVisibleColumn());
  return rowShown && colShown;
}

bool GridGeometry::IsCellFullyVisible(CellId cell) const {
  PixelRect r;
  // The rectangle's right and bottom pixels are inclusive, so a cell counts as fully shown only
  // when they lie below clientWidth and clientHeight.
  return IsCellVisible(cell) && CellRect(cell, r) && r.right < clientWidth && r.bottom < clientHeight;
}

CellId GridGeometry::CellAt(int x, int y) const {
  const int row = Hit(rowHeights, headerRows, TopRow(), y);
  const int col = Hit(columnWidths, headerColumns, LeftColumn(), x);
  if (row < 0 || col < 0) return {};
  return {row, col};
}

// The limits subtract the whole client size, header band included, from the total size, which
// includes the headers.
int GridGeometry::VerticalLimit() const { return std::max(0, TotalHeight() - clientHeight); }
int GridGeometry::HorizontalLimit() const { return std::max(0, TotalWidth() - clientWidth); }
int GridGeometry::VerticalPage() const { return std::max(0, clientHeight - HeaderRowsHeight()); }
int GridGeometry::HorizontalPage() const { return std::max(0, clientWidth - HeaderColumnsWidth()); }

void GridGeometry::ClampScroll() {
  scrollX = std::clamp(scrollX, 0, HorizontalLimit());
  scrollY = std::clamp(scrollY, 0, VerticalLimit());
}

bool GridGeometry::ScrollVertical(ScrollAction action) {
  return Scroll(scrollY, VerticalLimit(), VerticalPage(), rowHeights, headerRows, TopRow(), action);
}

bool GridGeometry::ScrollHorizontal(ScrollAction action) {
  return Scroll(scrollX, HorizontalLimit(), HorizontalPage(), columnWidths, headerColumns, LeftColumn(), action);
}

void GridGeometry::EnsureCellVisible(CellId cell) {
  if (!IsValid(cell)) return;
  if (cell.col >= headerColumns) {
    // Each loop ends either when the cell comes into range or when Scroll reports no change at a
    // limit, so a cell that cannot be reached does not loop forever. Header cells are never
    // scrolled for.
    while (cell.col < LeftColumn() && ScrollHorizontal(ScrollAction::LineBack)) {
    }
    while (cell.col > RightVisibleColumn() && ScrollHorizontal(ScrollAction::LineForward)) {
    }
  }
  if (cell.row >= headerRows) {
    while (cell.row < TopRow() && ScrollVertical(ScrollAction::LineBack)) {
    }
    while (cell.row > BottomVisibleRow() && ScrollVertical(ScrollAction::LineForward)) {
    }
  }
  PixelRect r;
  if (CellRect(cell, r)) {
    // One extra line step is enough for a cell that is cut off at the edge but no larger than the
    // view, because the first shown row or column then moves out.
    if (cell.col >= headerColumns && r.right >= clientWidth) ScrollHorizontal(ScrollAction::LineForward);
    if (cell.row >= headerRows && r.bottom >= clientHeight) ScrollVertical(ScrollAction::LineForward);
  }
}

// Integer division truncates toward zero, so `pending` keeps a signed remainder in either
// direction. With 3 lines a notch, a rotation of 30 leaves pending 90 and no rows, and a further
// 10 makes 120 and gives 1.
int WheelSteps(int rotation, int wheelLines, int& pending) {
  if (wheelLines == -1) {
    pending += rotation;
    const int pages = pending / 120;
    pending -= pages * 120;
    return pages;
  }
  pending += rotation * wheelLines;
  const int lines = pending / 120;
  pending -= lines * 120;
  return lines;
}

NavMove MoveFocus(GridGeometry& g, CellId focus, NavKey key) {
  // Arrow keys stay within the normal cells and leave the focus where it is at an edge. Only Tab
  // and BackTab cross into the next or previous row.
  NavMove m{focus, false};
  CellId& c = m.cell;
  const int firstRow = g.headerRows, lastRow = g.Rows() - 1;
  const int firstCol = g.headerColumns, lastCol = g.Columns() - 1;
  switch (key) {
    case NavKey::Left:
      if (c.col - 1 >= firstCol) --c.col;
      break;
    case NavKey::Right:
      if (c.col + 1 <= lastCol) ++c.col;
      break;
    case NavKey::Up:
      if (c.row - 1 >= firstRow) --c.row;
      break;
    case NavKey::Down:
      if (c.row + 1 <= lastRow) ++c.row;
      break;
    case NavKey::Tab:
      if (c.col + 1 <= lastCol) {
        ++c.col;
      } else if (c.row + 1 <= lastRow) {
        ++c.row;
        c.col = firstCol;
        m.wrapped = true;
      }
      break;
    case NavKey::BackTab:
      if (c.col - 1 >= firstCol) {
        --c.col;
      } else if (c.row - 1 >= firstRow) {
        --c.row;
        c.col = lastCol;
        m.wrapped = true;
      }
      break;
    case NavKey::PageUp:
    case NavKey::PageDown: {
      const bool down = key == NavKey::PageDown;
      const int oldTop = g.TopRow();
      g.ScrollVertical(down ? ScrollAction::PageForward : ScrollAction::PageBack);
      const int moved = g.TopRow() - oldTop;
      // The focus moves by as many rows as the top row moved. With no scroll possible it jumps to
      // the last or first row. The max() keeps clamp's upper bound from falling below its lower
      // bound when there are no normal rows.
      if (moved != 0)
        c.row = std::clamp(c.row + moved, firstRow, std::max(firstRow, lastRow));
      else
        c.row = down ? lastRow : firstRow;
      break;
    }
    case NavKey::Home:
      g.ScrollVertical(ScrollAction::ToStart);
      c.row = firstRow;
      break;
    case NavKey::End:
      g.ScrollVertical(ScrollAction::ToEnd);
      c.row = lastRow;
      break;
  }
  return m;
}

void ScrollAfterMove(GridGeometry& g, CellId cell, NavKey key, bool wrapped) {
  // The extra line step after EnsureCellVisible keeps one more row or column of context in the
  // direction of travel, where the scroll limits allow it.
  g.EnsureCellVisible(cell);
  switch (key) {
    case NavKey::Left: g.ScrollHorizontal(ScrollAction::LineBack); break;
    case NavKey::Right: g.ScrollHorizontal(ScrollAction::LineForward); break;
    case NavKey::Up:
    case NavKey::PageUp:
    case NavKey::Home: g.ScrollVertical(ScrollAction::LineBack); break;
    case NavKey::Down:
    case NavKey::PageDown:
    case NavKey::End: g.ScrollVertical(ScrollAction::LineForward); break;
    case NavKey::Tab:
      if (wrapped) {
        g.ScrollVertical(ScrollAction::LineForward);
        // After wrapping forward the new cell is in the first normal column, so the view goes back
        // to the left edge.
        g.scrollX = 0;
      } else {
        g.ScrollHorizontal(ScrollAction::LineForward);
      }
      break;
    case NavKey::BackTab:
      if (wrapped) {
        g.ScrollVertical(ScrollAction::LineBack);
        // After wrapping back the new cell is in the last column, so the view goes to the far
        // right.
        g.scrollX = g.HorizontalLimit();
      } else {
        g.ScrollHorizontal(ScrollAction::LineBack);
      }
      break;
  }
}

}  // namespace tq940::grid
