// The port dialog (130): COM1..COM8 as radio buttons, disabled when the port
// cannot be opened (or is one a walk over ports never opens: the system
// console, a ttyS port without a UART), the automatic search check box, and
// Diagnose, which shows the cable doctor's report. OK stores the chosen
// port; the check box is stored at once on every click.
#pragma once

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tq940::gui {

class CCadrelApp;

class PortDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = 130;
  static constexpr int kButtons = 8;

  PortDialog(CCadrelApp& app, QWidget* parent);

  // Port n = 1..8.
  QRadioButton* PortButton(int n) const { return ports_[n - 1]; }
  QCheckBox* SearchBox() const { return search_; }
  QPushButton* DiagnoseButton() const { return diagnose_; }

 public slots:
  void accept() override;

 private:
  CCadrelApp& app_;
  QRadioButton* ports_[kButtons];
  QCheckBox* search_;
  QPushButton* diagnose_;
};

}  // namespace tq940::gui
