// Printing the configuration as the two pages show it: on every page the
// date line and a part of the channel table (the channel grid's own
// drawing), on page 1 first the 24 settings items read from the function
// page's controls. The steps follow a print job: Prepare (page count),
// Begin (measure on the printer), PrintPage for each page, End.
#pragma once

#include <QFont>
#include <QString>
#include <ctime>
#include <optional>
#include <vector>

#include "view/print_layout.h"

class QPainter;
class QPrinter;

namespace tq940 {
class Language;
}
namespace tq940::grid {
class CGridCtrl;
}

namespace tq940::gui {

class FunctionPage;

class PrintJob {
 public:
  PrintJob(grid::CGridCtrl& channelGrid, const FunctionPage& functionPage, const Language& language);

  // Counts the used channels (rows 1..128 with a text in column 1) and
  // fixes the page count for the whole job.
  int Prepare();
  int PageCount() const { return pageCount_; }
  const std::vector<int>& UsedRows() const { return usedRows_; }

  // Measures the average character width on the painter's device and
  // computes the page geometry.
  void Begin(QPainter& painter);
  // Page 1..PageCount() in the device's printable area.
  void PrintPage(QPainter& painter, int page);
  void End() {}
  const print::PageGeometry& Geometry() const { return geometry_; }

  // Begin, the pages of the printer's page range (all when it has none)
  // with a new sheet between them, End. False when the printer cannot be
  // painted on. Prepare must have run.
  bool Print(QPrinter& printer);

  // The 24 settings items of page 1 as printed, line by line.
  std::vector<QString> SettingsItems() const;
  // The date line; the time printed is now unless one is given.
  QString DateLine() const;
  std::optional<std::tm> fixedTime;

 private:
  void PrintSettings(QPainter& painter, const QRect& header, int rowHeight);
  void PrintChannelTable(QPainter& painter, int page, int headerHeight, int rowHeight);

  grid::CGridCtrl& grid_;
  const FunctionPage& functionPage_;
  const Language& language_;
  std::vector<int> usedRows_;
  int pageCount_ = 1;
  print::PageGeometry geometry_;
  QFont pageFont_;
};

// The fonts: "Times New Roman" (or the closest serif font installed),
// normal weight, at a pixel height of the device or page. The page font
// takes what it lacks from the language's print face.
QFont PrintFont(int pixelHeight);

}  // namespace tq940::gui
