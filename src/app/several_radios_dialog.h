// Program > Write to several radios (dialog 172): the document to every
// ticked port at once, one programming cable and one thread per radio, each
// a safe write by the settings on its own port (no search).
//
//   a row per port that a walk may open (ProbePorts): the check box with
//   the port, its device with the USB socket it hangs on, a progress bar,
//   then what the radio is doing and, at the end, its result, the seconds
//   it took and its backup file: the summary
//   Write starts, Cancel All stops every radio, Close (also cancels)
//
// The document's own warnings are asked about once before the start; a
// radio whose memory adds a warning (another frequency range) is not
// written, and its row says why.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "lang/text_keys.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tq940 {
class FleetWrite;
class RadioWarningGate;
struct FleetRadio;
}  // namespace tq940

namespace tq940::gui {

class CCadrelApp;

class SeveralRadiosDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = rid::several_radios::kDialog;
  static constexpr int kTimerMs = 20;
  enum Column { kPort, kDevice, kProgress, kResult, kSeconds, kBackup, kColumns };

  SeveralRadiosDialog(CCadrelApp& app, QWidget* parent);
  ~SeveralRadiosDialog() override;

  QTableWidget* Table() const { return table_; }
  // The row of port `port`, -1 when it is not offered.
  int RowOf(int port) const;
  void SetChecked(int port, bool on);
  QPushButton* WriteButton() const { return write_; }
  QPushButton* CancelAllButton() const { return cancelAll_; }
  QPushButton* CloseButton() const { return close_; }
  bool Running() const;

 public slots:
  void accept() override;  // Write
  void reject() override;  // Close or Escape: cancels every radio first
  void CancelAll();

 private:
  void OnTimer();
  void UpdateRow(int row, const FleetRadio& radio);
  void Finish();
  void UpdateButtons();
  // The result column's text of an ended radio, and the whole message for
  // its tool tip.
  QString ResultText(const FleetRadio& radio, QString& detail) const;

  CCadrelApp& app_;
  std::vector<int> ports_;
  QTableWidget* table_;
  QLabel* folder_;
  QPushButton* write_;
  QPushButton* cancelAll_;
  QPushButton* close_;
  QTimer* timer_;
  std::shared_ptr<FleetWrite> fleet_;
  std::shared_ptr<RadioWarningGate> warnings_;  // shared with the radios' threads
};

}  // namespace tq940::gui
