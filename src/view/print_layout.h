// What the printed configuration looks like, without a printer or a
// painter: the page count and the channel numbers of each page, where each
// channel row goes, the page geometry in logical units, the 24 settings
// items and the date line. print_job.cpp draws from these.
//
//   page 1                          pages 2..5
//   +-----------------------------+ +-----------------------------+
//   | 2024-03-05 Tuesday 14:07    | | date line            (H)    |
//   | item : value  (x 0/200/400) | | column titles        (H)    |
//   |   ... 8 lines, step R       | | channels 21..50 / 51..80 /  |
//   | column titles        (H)    | |   81..110 / 111..,  step R  |
//   | channels 1..20, step R      | |                             |
//   +-----------------------------+ +-----------------------------+
//
// Units are the page's logical units: the channel grid's total width plus
// the margins fills the printable width.
#pragma once

#include <array>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

namespace tq940::print {

inline constexpr int kMaxPages = 5;
inline constexpr int kFirstPageChannels = 20;
inline constexpr int kChannelsPerPage = 30;
inline constexpr int kMarginChars = 4;  // left and right, in average character widths
// Measured on the printer to find the average character width.
inline constexpr char kMeasureText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int kMeasureLetters = 52;
inline constexpr char kFontFamily[] = "Times New Roman";
inline constexpr int kMeasureFontHeight = 9;  // printer pixels
inline constexpr int kPageFontHeight = 11;    // logical units
inline constexpr int kItemStep = 200;         // between the items of a settings line
inline constexpr char kDateFormat[] = "%Y-%m-%d %A %H:%M";

// Pages for `usedChannels` channels: 1 up to 20, then one more per 30.
int PageCount(int usedChannels);

// The numbers of the used channels (counted 1, 2, ... over the used rows)
// that page `page` (1..5) prints, both ends included.
struct ChannelRange {
  int first;
  int last;
};
ChannelRange PageRange(int page);

// The grid rows a page prints, from the used rows in ascending order.
std::vector<int> RowsOnPage(const std::vector<int>& usedRows, int page);

// The top of each of `count` channel rows of a page, measured from the top
// of the column titles, for header height `headerHeight` (H) and row step
// `rowHeight` (R): H - 20 + R, + 2R, ... on pages 1 to 3; H + R, ... on
// page 4; H, H + R, ... on page 5.
std::vector<int> RowTops(int page, int count, int headerHeight, int rowHeight);

// The page's size in logical units and where the printable area's left
// edge lies, from what the printer measured.
struct PageGeometry {
  int averageCharWidth = 0;  // printer pixels of kMeasureText / 52
  int printerWidth = 0;      // printable area, printer pixels
  int printerHeight = 0;
  int gridWidth = 0;  // the channel grid's total width
  int leftMargin = kMarginChars;
  int rightMargin = kMarginChars;

  int PageWidth() const { return gridWidth + (leftMargin + rightMargin) * averageCharWidth; }
  // Same aspect as the printable area, rounded to the nearest unit.
  int PageHeight() const;
  // The window origin's x: logical 0 lies this far right of the left edge.
  int OriginX() const { return -(averageCharWidth * leftMargin); }
};

// The average character width from the width of kMeasureText.
inline int AverageCharWidth(int measuredWidth) { return measuredWidth / kMeasureLetters; }

// One item of a settings line: the label control and the value control, or
// a check box (its caption, then "IDS_YES" or "IDS_NO").
struct SettingsItem {
  int labelId;
  int valueId;  // 0 for a check box
  bool IsCheckBox() const { return valueId == 0; }
};
inline constexpr int kSettingsLines = 8;
inline constexpr int kItemsPerLine = 3;
using SettingsTable = std::array<std::array<SettingsItem, kItemsPerLine>, kSettingsLines>;
// Control ids of the function page (form 151), line by line.
const SettingsTable& PrintedSettings();

// "label : value".
std::string ItemText(const std::string& label, const std::string& value);

// The date line for a local time, kDateFormat in the C locale
// ("2024-03-05 Tuesday 14:07"), so that it reads the same on every system.
std::string DateLine(const std::tm& localTime);

}  // namespace tq940::print
