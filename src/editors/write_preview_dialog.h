// The preview of a write (dialog 171), shown after the backup read and
// before a single block is written: what the write will change in the
// radio, the warnings in plain words, and where the radio's former memory
// is kept. Write goes on (accept), Cancel writes nothing (reject); with
// warnings Cancel is the default button.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "lang/text_keys.h"
#include "rules/compare.h"

class QLabel;
class QPushButton;

namespace tq940 {
class Language;
}

namespace tq940::gui {

class DifferencesView;

class WritePreviewDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = rid::write_preview::kDialog;

  // `differences` run from the radio's memory to the document; `warnings`
  // are the texts of WriteWarnings; `backupFile` is where the radio's
  // memory was kept (empty: not shown).
  WritePreviewDialog(const Language& lang, std::vector<Difference> differences,
                     const std::vector<std::string>& warnings, const QString& backupFile, QWidget* parent);

  DifferencesView* Differences() const { return view_; }
  // One label per warning (none without warnings).
  const QList<QLabel*>& Warnings() const { return warnings_; }
  QLabel* BackupLabel() const { return backup_; }
  QPushButton* WriteButton() const { return write_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  DifferencesView* view_;
  QList<QLabel*> warnings_;
  QLabel* backup_;
  QPushButton* write_;
  QPushButton* cancel_;
};

}  // namespace tq940::gui
