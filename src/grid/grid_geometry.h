// The grid's geometry without a window: row and column sizes, header
// counts, the scroll position and the client size; from these the position
// of every cell, hit testing, the scroll requests and the keyboard moves.
//
//   +--------+-----------------------+
//   | corner |  header rows          |   header rows and columns never scroll
//   +--------+-----------------------+
//   | header |  normal cells,        |   the top-left normal cell is the first
//   | columns|  scrolled by rows and |   one whose start is at or after the
//   |        |  columns              |   scroll position, so scrolling moves
//   +--------+-----------------------+   in whole rows and columns
//
// Rectangles are inclusive: a cell runs from its left/top pixel to its
// right/bottom pixel, and the grid lines lie on that last pixel.
#pragma once

#include <vector>

namespace tq940::grid {

struct CellId {
  int row = -1;
  int col = -1;
  friend bool operator==(const CellId&, const CellId&) = default;
};

struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, ToStart, ToEnd };

// Keys that move the focus cell.
enum class NavKey { Left, Right, Up, Down, Tab, BackTab, PageUp, PageDown, Home, End };

struct GridGeometry {
  std::vector<int> rowHeights;
  std::vector<int> columnWidths;
  int headerRows = 0;
  int headerColumns = 0;
  int scrollX = 0;  // pixels of the normal area
  int scrollY = 0;
  int clientWidth = 0;
  int clientHeight = 0;

  int Rows() const { return static_cast<int>(rowHeights.size()); }
  int Columns() const { return static_cast<int>(columnWidths.size()); }
  bool IsValid(CellId c) const { return c.row >= 0 && c.row < Rows() && c.col >= 0 && c.col < Columns(); }
  // -1 outside the table.
  int RowHeight(int r) const;
  int ColumnWidth(int c) const;
  int HeaderRowsHeight() const;
  int HeaderColumnsWidth() const;
  int TotalHeight() const;
  int TotalWidth() const;

  // The first normal row / column shown below / right of the headers.
  int TopRow() const;
  int LeftColumn() const;
  // The last row / column that starts inside the client area (it may be
  // cut off at the edge); one before TopRow / LeftColumn when none does.
  int BottomVisibleRow() const;
  int RightVisibleColumn() const;

  // Client position of a row's top / a column's left edge; false for a
  // normal row or column scrolled out above or left of the view.
  bool RowTop(int r, int& y) const;
  bool ColumnLeft(int c, int& x) const;
  // The cell's client rectangle; false when the cell is outside the table
  // or scrolled out above or left (cells right of or below the client
  // area still get their rectangle).
  bool CellRect(CellId cell, PixelRect& rect) const;
  // Inside the visible range of rows and columns (header cells always are).
  bool IsCellVisible(CellId cell) const;
  // Visible and not cut off by the right or bottom edge of the client area.
  bool IsCellFullyVisible(CellId cell) const;
  // The cell under a client point, header cells included; {-1, -1} when
  // the point lies on no cell.
  CellId CellAt(int x, int y) const;

  // Largest scroll positions and the page sizes (client minus headers).
  int VerticalLimit() const;
  int HorizontalLimit() const;
  int VerticalPage() const;
  int HorizontalPage() const;
  // Keeps the scroll positions within 0..limit (after a resize).
  void ClampScroll();

  // A scroll request; true when the position changed.
  bool ScrollVertical(ScrollAction action);
  bool ScrollHorizontal(ScrollAction action);
  // Single-line scrolls until the cell lies in the visible range, then one
  // more line down / right if its bottom / right edge is still cut off.
  void EnsureCellVisible(CellId cell);
};

// Rows to scroll for a wheel rotation (120 units a notch) with `wheelLines`
// rows a notch: positive scrolls up (back), negative down. `pending` keeps
// the part of a fine rotation (touchpads) that did not make a whole row
// yet. wheelLines -1 means a page a notch: the result then counts pages.
int WheelSteps(int rotation, int wheelLines, int& pending);

// Where a key moves the focus cell. Tab and BackTab wrap to the next /
// previous row and stop at the last / first normal cell; `wrapped` tells
// when they did. Page and Home/End keys scroll `geometry` as they go.
struct NavMove {
  CellId cell;
  bool wrapped = false;
};
NavMove MoveFocus(GridGeometry& geometry, CellId focus, NavKey key);

// After a focus move that left the new cell not fully visible: scroll it
// into view and one line further in the direction of the move.
void ScrollAfterMove(GridGeometry& geometry, CellId cell, NavKey key, bool wrapped);

}  // namespace tq940::grid
