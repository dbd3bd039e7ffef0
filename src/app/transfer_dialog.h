// The transfer dialog (132): OK starts a read or write on a worker thread,
// a 20 ms timer shows what the worker publishes, and after a successful
// read the document's image is replaced and the views are refreshed.
#pragma once

#include <QDialog>
#include <memory>

#include "codeplug/field_map.h"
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

class TransferDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = 132;
  static constexpr int kBarMax = 1024;
  static constexpr int kTimerMs = 20;

  // read: true to read from the radio, false to write to it.
  TransferDialog(CCadrelApp& app, bool read, QWidget* parent);
  ~TransferDialog() override;

  QLabel* StatusText() const { return status_; }
  QProgressBar* ProgressBar() const { return bar_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  bool Running() const;

 public slots:
  void accept() override;  // OK: start
  void reject() override;  // Cancel or Escape

 private:
  void OnTimer();
  // Stops the timer and closes the port.
  void Stop();
  void ShowError();
  void FinishRead();

  CCadrelApp& app_;
  const bool read_;
  QLabel* status_;
  QProgressBar* bar_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QTimer* timer_;
  std::shared_ptr<TransferState> state_ = std::make_shared<TransferState>();
  std::shared_ptr<TransferWorker> worker_;
};

}  // namespace tq940::gui
