// The File menu's print commands on the application's one printer, which
// keeps the choices of Print Setup and of the print dialog for the run.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace tq940 {
class Language;
class MessageService;
}  // namespace tq940

namespace tq940::gui {

class CCadrelView;
class ChannelPage;
class FunctionPage;
class PrintJob;

class PrintCommands : public QObject {
  Q_OBJECT
 public:
  // The view's pages are printed, and its message service tells when a
  // print cannot start; window: the parent of the dialogs.
  PrintCommands(CCadrelView& view, const Language& language, QWidget* window);
  ~PrintCommands() override;

  void OnFilePrint();         // the print dialog, then the pages chosen there
  void OnFilePrintDirect();   // the current printer without a dialog
  void OnFilePrintPreview();  // one page at a time
  void OnFilePrintSetup();    // paper and printer

  // Created on first use: asking the print system for its default printer
  // costs time the start-up need not spend.
  QPrinter& Printer();

  // A job over the view's pages, prepared; null before the pages exist.
  std::unique_ptr<PrintJob> NewJob();

  // The pages printed: the main view's, unless replaced.
  struct Pages {
    ChannelPage* channels = nullptr;
    FunctionPage* functions = nullptr;
  };
  std::function<Pages()> findPages;

  // The dialogs, replaceable so that tests see the request instead of a
  // window. runPrintDialog returns false when the user cancelled.
  std::function<bool(QPrinter&, int pageCount)> runPrintDialog;
  std::function<void(QPrinter&, PrintJob&)> runPreview;

 private:
  // Prints the job; tells the user when the printer or file cannot be
  // painted on.
  void Print(PrintJob& job, QPrinter& printer);

  const Language& language_;
  MessageService& messages_;
  QWidget* window_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace tq940::gui
