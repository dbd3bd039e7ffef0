/*
 * Builds the test-mode door dialog and carries out its OK. A wrong code is reported and the field
 * kept for another try. The right code reads the radio's calibration block into the document, then
 * runs the calibration dialog through runCalibration. accept never calls QDialog::accept, so OK
 * never closes this dialog.
 */
#include "app/access_code_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cadrel_app.h"
#include "app/calibration_dialog.h"
#include "app/diagnostics.h"
#include "editors/ctrl_ids.h"
#include "lang/text_keys.h"
#include "link/connect.h"
#include "link/test_mode_link.h"

namespace tq940::gui {

AccessCodeDialog::AccessCodeDialog(CCadrelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("测试模式"));
  SetDialogNumber(this, kDialogNumber);
  auto* label = new QLabel(QStringLiteral("请输入密码:"), this);
  SetCtrlId(label, rid::access_code::kLabel);
  code_ = new QLineEdit(this);
  SetCtrlId(code_, rid::access_code::kCode);
  code_->setEchoMode(QLineEdit::Password);
  code_->setMinimumWidth(180);
  label->setBuddy(code_);
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  SetCtrlId(ok_, rid::kOk);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  SetCtrlId(cancel_, rid::kCancel);
  connect(ok_, &QPushButton::clicked, this, &AccessCodeDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &AccessCodeDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(code_);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  TranslateDialog(this, kDialogNumber, app_.Lang());
  // A modal run by default; tests assign their own before pressing OK.
  runCalibration = [](CalibrationDialog& dialog) { dialog.exec(); };
}

void AccessCodeDialog::accept() {
  // Compared with kAccessCode exactly; on a mismatch the message is shown and the dialog stays as
  // it was.
  if (code_->text() != QLatin1String(kAccessCode)) {
    app_.Messages().Show({std::string(key::kErrorPassword), {}, std::string(key::kWindowName),
                          MsgIcon::Error, MsgButtons::Ok});
    return;
  }
  // The wait cursor covers the connection and read, and is restored before any message box
  // appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The block read goes into the document without marking it modified.
  Image read = app_.Document().image();
  // The read goes into a copy of the image, so a failed read leaves the document untouched; only
  // the calibration block of a successful read is stored.
  const Status status = ReadCalibration(app_.Link(), read);
  if (status) app_.Document().SetCalibrationBlock(CalibrationBlockOf(read));
  QApplication::restoreOverrideCursor();
  // The connection may have found the radio on another port and stored it.
  app_.SetPortText(app_.Settings().Com());
  if (!status) {
    ShowLinkFailure(app_, status);
    return;
  }
  CalibrationDialog dialog(app_, this);
  runCalibration(dialog);
}

}  // namespace tq940::gui
