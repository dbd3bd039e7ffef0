/*
 * Carries out the print, direct-print, preview and page-setup commands on the main view's two
 * pages. Each command builds a fresh PrintJob from the pages and hands it to one lazily created
 * printer, so its settings carry over between commands. The dialogs and the page lookup sit behind
 * replaceable function members set in the constructor.
 */
#include "view/print_commands.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "editors/channel_page.h"
#include "editors/function_page.h"
#include "lang/message_service.h"
#include "lang/text_keys.h"
#include "view/cadrel_view.h"
#include "view/print_job.h"

namespace tq940::gui {

PrintCommands::PrintCommands(CCadrelView& view, const Language& language, QWidget* window)
    : QObject(window), language_(language), messages_(view.Messages()), window_(window) {
  runPrintDialog = [this](QPrinter& printer, int pageCount) {
    QPrintDialog dialog(&printer, window_);
    // Pages 1 to pageCount may be chosen as a range; selection and current-page printing are
    // switched off.
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
  };
  findPages = [&view] { return Pages{view.ChannelPage(), view.FunctionPage()}; };
  runPreview = [this](QPrinter& printer, PrintJob& job) {
    QPrintPreviewDialog dialog(&printer, window_);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&job](QPrinter* p) {
      // The preview shows every page, whatever range was printed last.
      p->setPrintRange(QPrinter::AllPages);
      p->setFromTo(0, 0);
      job.Print(*p);
    });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
      view->setViewMode(QPrintPreviewWidget::SinglePageView);
      view->fitInView();
    }
    dialog.resize(900, 700);
    dialog.exec();
  };
}

PrintCommands::~PrintCommands() = default;

QPrinter& PrintCommands::Printer() {
  // Created on first use at high resolution; page setup edits this same object.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

std::unique_ptr<PrintJob> PrintCommands::NewJob() {
  const auto [channels, functions] = findPages();
  // Before the view has created its pages there is nothing to print.
  if (channels == nullptr || functions == nullptr) return nullptr;
  // An edit still open in a cell belongs in the printout.
  channels->FinishEdit();
  auto job = std::make_unique<PrintJob>(*channels->Grid(), *functions, language_);
  job->Prepare();
  return job;
}

void PrintCommands::OnFilePrint() {
  std::unique_ptr<PrintJob> job = NewJob();
  if (!job) return;
  QPrinter& printer = Printer();
  // Reset to all pages so the dialog does not offer the previous range.
  printer.setPrintRange(QPrinter::AllPages);
  printer.setFromTo(0, 0);
  if (!runPrintDialog(printer, job->PageCount())) return;
  // Any choice other than a page range clears the from/to pages left from an earlier print.
  if (printer.printRange() != QPrinter::PageRange) printer.setFromTo(0, 0);
  Print(*job, printer);
}

void PrintCommands::Print(PrintJob& job, QPrinter& printer) {
  if (job.Print(printer)) return;
  // The error names the output file when printing to one, else the printer.
  const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  messages_.Show({std::string(key::kErrorPrint), where.toStdString(), std::string(key::kError), MsgIcon::Error,
                  MsgButtons::Ok});
}

void PrintCommands::OnFilePrintDirect() {
  // Without any printer there is nowhere to print to but a file: ask.
  QPrinter& printer = Printer();
  // The check applies only to native output. A printer already set to write a file prints
  // directly.
  if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty()) {
    OnFilePrint();
    return;
  }
  std::unique_ptr<PrintJob> job = NewJob();
  if (!job) return;
  printer.setPrintRange(QPrinter::AllPages);
  printer.setFromTo(0, 0);
  Print(*job, printer);
}

void PrintCommands::OnFilePrintPreview() {
  std::unique_ptr<PrintJob> job = NewJob();
  if (!job) return;
  runPreview(Printer(), *job);
}

void PrintCommands::OnFilePrintSetup() {
  QPageSetupDialog dialog(&Printer(), window_);
  dialog.exec();
}

}  // namespace tq940::gui
