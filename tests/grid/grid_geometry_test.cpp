#include <gtest/gtest.h>

#include "grid/grid_geometry.h"

namespace tq940::grid {
namespace {

// One header row of 28 px and nine rows of 21 px (217 in all); a header
// column of 40 px and three of 60 px (220); a client area of 150 x 120, so
// the normal area shows 92 px of rows and the scroll limit is 97.
GridGeometry Small() {
  GridGeometry g;
  g.rowHeights = {28, 21, 21, 21, 21, 21, 21, 21, 21, 21};
  g.columnWidths = {40, 60, 60, 60};
  g.headerRows = 1;
  g.headerColumns = 1;
  g.clientWidth = 150;
  g.clientHeight = 120;
  return g;
}

TEST(GridGeometry, Sizes) {
  const GridGeometry g = Small();
  EXPECT_EQ(g.RowHeight(-1), -1);
  EXPECT_EQ(g.RowHeight(10), -1);
  EXPECT_EQ(g.ColumnWidth(4), -1);
  EXPECT_EQ(g.HeaderRowsHeight(), 28);
  EXPECT_EQ(g.HeaderColumnsWidth(), 40);
  EXPECT_EQ(g.TotalHeight(), 217);
  EXPECT_EQ(g.TotalWidth(), 220);
  EXPECT_EQ(g.VerticalLimit(), 97);
  EXPECT_EQ(g.HorizontalLimit(), 70);
  EXPECT_EQ(g.VerticalPage(), 92);
}

TEST(GridGeometry, ScrollPositionGivesWholeRows) {
  struct Row {
    int scrollY;
    int top, bottom;  // first and last row shown
    int row3Top;      // client y of row 3, -1 when scrolled out
  } rows[] = {
      {0, 1, 5, 70}, {21, 2, 6, 49}, {10, 2, 6, 49}, {42, 3, 7, 28}, {97, 6, 9, -1},
  };
  for (const Row& r : rows) {
    GridGeometry g = Small();
    g.scrollY = r.scrollY;
    EXPECT_EQ(g.TopRow(), r.top) << r.scrollY;
    EXPECT_EQ(g.BottomVisibleRow(), r.bottom) << r.scrollY;
    int y = -1;
    EXPECT_EQ(g.RowTop(3, y), r.row3Top >= 0) << r.scrollY;
    if (r.row3Top >= 0) {
      EXPECT_EQ(y, r.row3Top) << r.scrollY;
    }
  }
}

TEST(GridGeometry, HitTesting) {
  struct Row {
    int scrollX, scrollY, x, y;
    CellId cell;
  } rows[] = {
      {0, 0, 10, 10, {0, 0}},   {0, 0, 50, 10, {0, 1}},  {0, 0, 10, 30, {1, 0}},
      {0, 0, 45, 50, {2, 1}},   {0, 0, 39, 48, {1, 0}},  {0, 0, 40, 49, {2, 1}},
      {0, 0, 219, 216, {9, 3}}, {0, 0, 220, 50, {}},     {0, 0, 50, 217, {}},
      {0, 0, -1, 10, {}},       {0, 21, 45, 30, {2, 1}}, {60, 0, 45, 10, {0, 2}},
      {60, 21, 10, 30, {2, 0}},  // header column cells scroll with their rows
  };
  for (const Row& r : rows) {
    GridGeometry g = Small();
    g.scrollX = r.scrollX;
    g.scrollY = r.scrollY;
    const CellId c = g.CellAt(r.x, r.y);
    EXPECT_EQ(c, r.cell) << r.scrollX << "," << r.scrollY << " at " << r.x << "," << r.y << " gave " << c.row << ","
                         << c.col;
  }
  GridGeometry g = Small();
  PixelRect rect;
  ASSERT_TRUE(g.CellRect({2, 1}, rect));
  EXPECT_EQ(rect, (PixelRect{40, 49, 99, 69}));
  g.scrollY = 21;
  EXPECT_FALSE(g.CellRect({1, 1}, rect)) << "scrolled out above";
  EXPECT_FALSE(g.IsCellVisible({1, 1}));
  EXPECT_TRUE(g.IsCellVisible({0, 1}));
  EXPECT_TRUE(g.IsCellVisible({6, 2}));
  EXPECT_FALSE(g.IsCellFullyVisible({6, 2})) << "cut by the bottom edge";
  EXPECT_FALSE(g.IsCellFullyVisible({2, 2})) << "cut by the right edge";
  EXPECT_TRUE(g.IsCellFullyVisible({2, 1}));
}

TEST(GridGeometry, ScrollRequests) {
  struct Row {
    int from;
    ScrollAction action;
    int to;
  } rows[] = {
      {0, ScrollAction::LineForward, 21},  {90, ScrollAction::LineForward, 97}, {97, ScrollAction::LineForward, 97},
      {97, ScrollAction::LineBack, 76},    {21, ScrollAction::LineBack, 0},     {0, ScrollAction::LineBack, 0},
      {0, ScrollAction::PageForward, 92},  {92, ScrollAction::PageForward, 97}, {50, ScrollAction::PageBack, 0},
      {50, ScrollAction::ToEnd, 97},       {50, ScrollAction::ToStart, 0},
  };
  for (const Row& r : rows) {
    GridGeometry g = Small();
    g.scrollY = r.from;
    EXPECT_EQ(g.ScrollVertical(r.action), r.from != r.to) << r.from << " action " << static_cast<int>(r.action);
    EXPECT_EQ(g.scrollY, r.to) << r.from << " action " << static_cast<int>(r.action);
  }
  GridGeometry g = Small();
  g.ScrollHorizontal(ScrollAction::LineForward);
  EXPECT_EQ(g.scrollX, 60);
  EXPECT_EQ(g.LeftColumn(), 2);
  g.clientHeight = 400;  // taller than the table: nothing to scroll
  g.scrollY = 0;
  EXPECT_FALSE(g.ScrollVertical(ScrollAction::LineForward));
}

TEST(GridGeometry, EnsureCellVisible) {
  struct Row {
    int from;
    CellId cell;
    int to;
  } rows[] = {
      {0, {7, 1}, 63},  // two lines to bring it in, one more for the bottom edge
      {0, {4, 1}, 0},   {63, {1, 1}, 0}, {63, {0, 1}, 63},  // header rows are always in view
      {0, {9, 1}, 97},
  };
  for (const Row& r : rows) {
    GridGeometry g = Small();
    g.scrollY = r.from;
    g.EnsureCellVisible(r.cell);
    EXPECT_EQ(g.scrollY, r.to) << r.cell.row << " from " << r.from;
    if (r.cell.row > 0) {
      EXPECT_TRUE(g.IsCellFullyVisible(r.cell)) << r.cell.row;
    }
  }
}

TEST(GridGeometry, WheelSteps) {
  struct Row {
    int rotation, lines;
    int steps;
  } sequence[] = {
      {-120, 3, -3}, {120, 3, 3}, {20, 3, 0}, {20, 3, 1},  // a fine wheel adds up
      {-240, -1, -2}, {0, 3, 0},  {120, 0, 0},
  };
  int pending = 0;
  for (const Row& r : sequence) EXPECT_EQ(WheelSteps(r.rotation, r.lines, pending), r.steps) << r.rotation;
}

TEST(GridGeometry, KeyMoves) {
  struct Row {
    CellId from;
    NavKey key;
    CellId to;
    bool wrapped;
  } rows[] = {
      {{3, 1}, NavKey::Left, {3, 1}, false},    {{3, 3}, NavKey::Right, {3, 3}, false},
      {{1, 2}, NavKey::Up, {1, 2}, false},      {{9, 2}, NavKey::Down, {9, 2}, false},
      {{3, 2}, NavKey::Right, {3, 3}, false},   {{3, 2}, NavKey::Down, {4, 2}, false},
      {{3, 3}, NavKey::Tab, {4, 1}, true},      {{9, 3}, NavKey::Tab, {9, 3}, false},
      {{4, 1}, NavKey::BackTab, {3, 3}, true},  {{1, 1}, NavKey::BackTab, {1, 1}, false},
      {{5, 2}, NavKey::Home, {1, 2}, false},    {{5, 2}, NavKey::End, {9, 2}, false},
  };
  for (const Row& r : rows) {
    GridGeometry g = Small();
    const NavMove m = MoveFocus(g, r.from, r.key);
    EXPECT_EQ(m.cell, r.to) << r.from.row << "," << r.from.col << " key " << static_cast<int>(r.key);
    EXPECT_EQ(m.wrapped, r.wrapped) << r.from.row << "," << r.from.col << " key " << static_cast<int>(r.key);
  }

  // Page keys move the focus row by as far as the view moved, and to the
  // first or last row when the view could not move.
  GridGeometry g = Small();
  NavMove m = MoveFocus(g, {2, 2}, NavKey::PageDown);
  EXPECT_EQ(g.scrollY, 92);
  EXPECT_EQ(m.cell, (CellId{7, 2}));
  m = MoveFocus(g, m.cell, NavKey::PageDown);
  EXPECT_EQ(m.cell, (CellId{9, 2})) << "the view stopped: the last row";
  m = MoveFocus(g, m.cell, NavKey::PageUp);
  EXPECT_EQ(g.scrollY, 5);
  EXPECT_EQ(m.cell, (CellId{5, 2}));
  m = MoveFocus(g, m.cell, NavKey::PageUp);
  EXPECT_EQ(m.cell, (CellId{4, 2}));
  m = MoveFocus(g, m.cell, NavKey::PageUp);
  EXPECT_EQ(m.cell, (CellId{1, 2})) << "the view stopped: the first row";

  // A move that ends off screen scrolls the cell in and one line further.
  g = Small();
  ScrollAfterMove(g, {6, 1}, NavKey::Down, false);
  EXPECT_EQ(g.TopRow(), 4);
  EXPECT_TRUE(g.IsCellFullyVisible({6, 1}));
  g = Small();
  g.scrollX = 70;
  ScrollAfterMove(g, {3, 1}, NavKey::Tab, true);
  EXPECT_EQ(g.scrollX, 0) << "a wrapped Tab goes back to the first column";
}

}  // namespace
}  // namespace tq940::grid
