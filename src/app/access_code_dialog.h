// The test mode's door (dialog 134): a masked access code. The right code
// connects to the radio, reads its calibration block and opens the
// calibration dialog; this dialog stays open afterwards (and after any
// failure) until the user leaves it with Cancel.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tq940::gui {

class CCadrelApp;
class CalibrationDialog;

class AccessCodeDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = 134;
  // Compared exactly, case and blanks included.
  static constexpr char kAccessCode[] = "MW386";

  AccessCodeDialog(CCadrelApp& app, QWidget* parent);

  QLineEdit* CodeEdit() const { return code_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  // Runs the calibration dialog; modal by default, replaceable in tests.
  std::function<void(CalibrationDialog&)> runCalibration;

 public slots:
  void accept() override;  // OK: check the code; the dialog stays open

 private:
  CCadrelApp& app_;
  QLineEdit* code_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace tq940::gui
