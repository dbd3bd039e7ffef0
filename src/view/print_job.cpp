/*
 * Prints the configuration through a QPainter. Prepare collects the used grid rows and fixes the
 * page count. Print opens the painter on the printer, Begin measures the device and builds the
 * page font, and PrintPage runs once for each page of the clamped range. Each page maps a logical
 * page, as wide as the grid plus both margins, onto the printable area, then draws the date line,
 * the settings lines on page 1 and the channel rows the layout functions choose. The used rows,
 * page count, geometry and font are filled by Prepare and Begin and read by the drawing, so
 * Prepare must run before Print.
 */
#include "view/print_job.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "editors/function_page.h"
#include "grid/grid_ctrl.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "view/language_fonts.h"

namespace tq940::gui {
namespace {

// Rows past this are never printed, even when the grid has more; the scan also stops at
// TotalRows() - 1.
constexpr int kLastChannelRow = 128;
constexpr int kNameColumn = 1;  // a used channel has a text here
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

// Draws `text` left- and top-aligned, clipped to `rect`.
void DrawClipped(QPainter& painter, const QRect& rect, const QString& text) {
  // The save and restore keep the narrowed clip from reaching later drawing; IntersectClip keeps
  // any clip already set.
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawText(rect, kTextFlags, text);
  painter.restore();
}

}  // namespace

QFont PrintFont(int pixelHeight) {
  QFont font(QString::fromLatin1(print::kFontFamily));
  // The serif hint lets Qt pick another serif face when the family is not installed.
  font.setStyleHint(QFont::Serif, QFont::PreferDefault);
  font.setPixelSize(pixelHeight);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

PrintJob::PrintJob(grid::CGridCtrl& channelGrid, const FunctionPage& functionPage, const Language& language)
    : grid_(channelGrid), functionPage_(functionPage), language_(language) {}

int PrintJob::Prepare() {
  usedRows_.clear();
  // Row 0 is never scanned: a grid of 50 rows scans 1..49, one of 200 rows scans 1..128.
  const int last = std::min(kLastChannelRow, grid_.TotalRows() - 1);
  for (int r = 1; r <= last; ++r)
    if (!grid_.CellText(r, kNameColumn).isEmpty()) usedRows_.push_back(r);
  // For example, 35 used rows give 20 on page 1 and 15 on page 2, so 2 pages.
  pageCount_ = print::PageCount(static_cast<int>(usedRows_.size()));
  geometry_.leftMargin = print::kMarginChars;
  geometry_.rightMargin = print::kMarginChars;
  return pageCount_;
}

void PrintJob::Begin(QPainter& painter) {
  QPaintDevice* device = painter.device();
  // Measured with the font on the device itself, so the width is in printer pixels: 52 letters 520
  // pixels wide give an average of 10.
  const QFontMetrics metrics(PrintFont(print::kMeasureFontHeight), device);
  geometry_.averageCharWidth =
      print::AverageCharWidth(metrics.horizontalAdvance(QString::fromLatin1(print::kMeasureText)));
  geometry_.printerWidth = device->width();
  geometry_.printerHeight = device->height();
  geometry_.gridWidth = grid_.TotalWidth();
  pageFont_ = WithFallbackFace(PrintFont(print::kPageFontHeight), QString::fromStdString(language_.PrintFace()));
}

QString PrintJob::DateLine() const {
  std::tm local{};
  // A set fixedTime prints a known date; otherwise the local time now.
  if (fixedTime) {
    local = *fixedTime;
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
  }
  return QString::fromStdString(print::DateLine(local));
}

std::vector<QString> PrintJob::SettingsItems() const {
  std::vector<QString> items;
  const QString yes = QString::fromStdString(language_.GetText(key::kYes));
  const QString no = QString::fromStdString(language_.GetText(key::kNo));
  for (const auto& line : print::PrintedSettings()) {
    for (const print::SettingsItem& item : line) {
      const QString label = functionPage_.ControlText(item.labelId);
      const QString value = item.IsCheckBox() ? (functionPage_.IsChecked(item.labelId) ? yes : no)
                                              : functionPage_.ControlText(item.valueId);
      items.push_back(QString::fromStdString(print::ItemText(label.toStdString(), value.toStdString())));
    }
  }
  return items;
}

void PrintJob::PrintPage(QPainter& painter, int page) {
  const print::PageGeometry& g = geometry_;
  const int headerHeight = grid_.HeaderRowsHeight();
  const int rowHeight = grid_.RowHeight(1);
  painter.save();
  painter.setFont(pageFont_);
  painter.setPen(QPen(Qt::black, 1));
  // The window starts at OriginX, the negative left margin, so logical 0 is where the grid starts.
  // With an average width of 10 and margins of 4, the origin is -40 and the page gridWidth + 80
  // wide; the height keeps the printable area's aspect.
  painter.setWindow(g.OriginX(), 0, g.PageWidth(), g.PageHeight());
  painter.setViewport(0, 0, g.printerWidth, g.printerHeight);
  const QRect header(0, 0, g.gridWidth, headerHeight);
  DrawClipped(painter, header, DateLine());
  // All later drawing is measured from below the date line.
  painter.translate(0, headerHeight);
  if (page == 1) PrintSettings(painter, header, rowHeight);
  PrintChannelTable(painter, page, headerHeight, rowHeight);
  painter.restore();
}

// Item line * 3 + i of the 24 goes in the header-sized rect shifted 200 units right per column,
// and each line moves the painter down one row, so the table starts below the last line.
void PrintJob::PrintSettings(QPainter& painter, const QRect& header, int rowHeight) {
  const std::vector<QString> items = SettingsItems();
  for (int line = 0; line < print::kSettingsLines; ++line) {
    for (int i = 0; i < print::kItemsPerLine; ++i)
      DrawClipped(painter, header.translated(i * print::kItemStep, 0),
                  items[static_cast<std::size_t>(line * print::kItemsPerLine + i)]);
    painter.translate(0, rowHeight);
  }
}

void PrintJob::PrintChannelTable(QPainter& painter, int page, int headerHeight, int rowHeight) {
  // Saved around the grid's own drawing so that the rows get the same painter state as the header.
  painter.save();
  grid_.PrintHeaderRows(painter);
  painter.restore();
  const std::vector<int> rows = print::RowsOnPage(usedRows_, page);
  // Each top is measured from the column titles; the per-row save and restore keep the offsets
  // from adding up.
  const std::vector<int> tops = print::RowTops(page, static_cast<int>(rows.size()), headerHeight, rowHeight);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    painter.save();
    painter.translate(0, tops[i]);
    grid_.PrintRow(painter, rows[i]);
    painter.restore();
  }
}

bool PrintJob::Print(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  Begin(painter);
  int from = printer.fromPage();
  int to = printer.toPage();
  // A printer without a chosen range reports 0 here, and then every page prints. The clamp turns a
  // range of 2..9 with 3 pages into 2..3.
  if (from <= 0 || to <= 0) {
    from = 1;
    to = pageCount_;
  }
  from = std::max(from, 1);
  to = std::min(to, pageCount_);
  for (int page = from; page <= to; ++page) {
    // A new sheet only between pages, so none is left blank at the end.
    if (page > from) printer.newPage();
    PrintPage(painter, page);
  }
  End();
  return painter.end();
}

}  // namespace tq940::gui
