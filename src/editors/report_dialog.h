// A report the user reads and may paste elsewhere (dialog 157): a box of
// plain text in a fixed-pitch font, as the command line prints it, with a
// Copy button that puts all of it on the clipboard and OK to close. The
// caption is the report's title; Copy takes its caption from [Resource].
#pragma once

#include <QDialog>
#include <QString>

#include "lang/text_keys.h"

class QPlainTextEdit;
class QPushButton;

namespace tq940 {
class Language;
}

namespace tq940::gui {

class ReportDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = rid::report::kDialog;

  ReportDialog(const QString& title, const QString& text, const Language& language, QWidget* parent);

  QPlainTextEdit* TextBox() const { return text_; }
  QPushButton* CopyButton() const { return copy_; }

 public slots:
  // The whole report to the clipboard.
  void Copy();

 private:
  QPlainTextEdit* text_;
  QPushButton* copy_;
};

}  // namespace tq940::gui
