// The transfer dialog (132): OK starts a read or a write on a worker thread
// and a 20 ms timer shows what the worker publishes.
//
//   Read            the document's image is replaced (one undoable step)
//   Write           a safe write by the settings: the backup read, the
//                   preview of what the write changes (ask before a single
//                   block is written), the write, the read-back; one bar
//                   over all of them, the backup file named whenever kept
//   ReadForCompare  the radio's memory is kept for RadioImage(); the
//                   document is left as it is
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "codeplug/field_map.h"
#include "lang/text_keys.h"
#include "link/transfer_state.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tq940 {
class TransferWorker;
}

namespace tq940::gui {

class CCadrelApp;
class WritePreviewDialog;

class TransferDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = rid::transfer::kDialog;
  static constexpr int kBarMax = 1024;
  static constexpr int kTimerMs = 20;

  enum class Job { Read, Write, ReadForCompare };

  TransferDialog(CCadrelApp& app, Job job, QWidget* parent);
  // read: Job::Read, else Job::Write.
  TransferDialog(CCadrelApp& app, bool read, QWidget* parent)
      : TransferDialog(app, read ? Job::Read : Job::Write, parent) {}
  ~TransferDialog() override;

  QLabel* StatusText() const { return status_; }
  QProgressBar* ProgressBar() const { return bar_; }
  // Where the radio's former memory was kept: shown once a backup is kept.
  QLabel* BackupText() const { return backup_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  bool Running() const;

  // After a ReadForCompare that closed with Accepted: the radio's memory.
  const Image& RadioImage() const { return radioImage_; }

  // Runs the preview of a write; true to write. Replaceable so that tests
  // can look at it and answer.
  std::function<bool(WritePreviewDialog&)> runPreview;

 public slots:
  void accept() override;  // OK: start
  void reject() override;  // Cancel or Escape

 private:
  void OnTimer();
  // Stops the timer and closes the port.
  void Stop();
  void ShowProgress();
  void ShowBackupFile();
  // The preview at the gate: the worker goes on with Approve, or is cancelled.
  void ShowPreview();
  // The text of a failure that leaves the dialog open for another try.
  QString FailureText() const;
  // " \n\nWhat the radio held before is kept in ...": empty without a backup.
  std::string BackupKeptText() const;
  void ShowError();
  void FinishRead();
  void FinishWrite();

  CCadrelApp& app_;
  const Job job_;
  QLabel* status_;
  QProgressBar* bar_;
  QLabel* backup_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QTimer* timer_;
  std::shared_ptr<TransferState> state_ = std::make_shared<TransferState>();
  std::shared_ptr<TransferWorker> worker_;
  Image radioImage_{};
};

}  // namespace tq940::gui
