#include "app/transfer_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cadrel_app.h"
#include "app/diagnostics.h"
#include "editors/ctrl_ids.h"
#include "lang/text_keys.h"
#include "link/connect.h"
#include "link/transfer.h"
#include "link/transfer_worker.h"

namespace tq940::gui {

TransferDialog::TransferDialog(CCadrelApp& app, bool read, QWidget* parent)
    : QDialog(parent), app_(app), read_(read) {
  SetDialogNumber(this, kDialogNumber);
  status_ = new QLabel(this);
  SetCtrlId(status_, rid::transfer::kStatus);
  status_->setMinimumWidth(380);
  status_->setWordWrap(true);
  bar_ = new QProgressBar(this);
  SetCtrlId(bar_, rid::transfer::kProgress);
  bar_->setRange(0, kBarMax);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  SetCtrlId(ok_, rid::kOk);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  SetCtrlId(cancel_, rid::kCancel);
  connect(ok_, &QPushButton::clicked, this, &TransferDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &TransferDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(bar_);
  layout->addSpacing(6);
  layout->addLayout(buttons);

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, &TransferDialog::OnTimer);

  TranslateDialog(this, kDialogNumber, app_.Lang());
  setWindowTitle(app.Text(read ? key::kReadData : key::kWriteData));
  status_->clear();
  // Two lines of status text fit without the dialog changing its size.
  status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
}

TransferDialog::~TransferDialog() { Stop(); }

bool TransferDialog::Running() const { return timer_->isActive(); }

void TransferDialog::accept() {
  CCadrelDoc& doc = app_.Document();
  doc.RefreshDerivedFields();
  auto buffer = std::make_shared<Image>(doc.image());
  app_.Port().SetBaudRate(kLineBaud);
  status_->setText(app_.Text(read_ ? key::kPromptRead : key::kPromptWrite));
  ok_->setEnabled(false);
  worker_ = app_.Link().StartTransfer(read_ ? Direction::Read : Direction::Write, buffer, state_);
  if (!worker_) {
    // The worker of a cancelled transfer still holds the port.
    ok_->setEnabled(true);
    ShowError();
    return;
  }
  timer_->start();
}

void TransferDialog::reject() {
  if (worker_) worker_->Cancel();
  Stop();
  QDialog::reject();
}

void TransferDialog::Stop() {
  timer_->stop();
  app_.Port().Close();
}

void TransferDialog::OnTimer() {
  const TransferState& s = *state_;
  const int progress = s.progress;
  if (s.foundPort > 0) app_.SetPortText(progress);
  switch (s.status.load()) {
    case TransferStatus::StatusIdle:
      break;
    case TransferStatus::StatusSearching:
      status_->setText(app_.Text(key::kSearchComPort) + QString(progress % 16, u'.'));
      break;
    case TransferStatus::StatusReading:
    case TransferStatus::StatusWriting:
      status_->setText(app_.Text(read_ ? key::kPromptRead : key::kPromptWrite) +
                       QStringLiteral(" %1%").arg(progress));
      bar_->setValue(progress * kBarMax / 100);
      break;
    case TransferStatus::StatusPortError:
    case TransferStatus::StatusTypeError:
      Stop();
      ShowError();
      done(QDialog::Rejected);
      break;
    case TransferStatus::StatusReadFailed:
    case TransferStatus::StatusWriteFailed:
      Stop();
      status_->setText(app_.Text(s.status == TransferStatus::StatusReadFailed
                                     ? key::kPromptReadFail
                                     : key::kPromptWriteFail));
      ok_->setEnabled(true);
      break;
    case TransferStatus::StatusReadDone:
      Stop();
      FinishRead();
      done(QDialog::Accepted);
      break;
    case TransferStatus::StatusWriteDone:
    default:
      Stop();
      done(QDialog::Accepted);
      break;
  }
}

void TransferDialog::ShowError() {
  const std::string& settingsPath = app_.Settings().SettingsPath();
  Status status = TransferResult(*state_, settingsPath);
  if (status.messageKey.empty()) status = Status::Fail(std::string(key::kErrorPortConn));
  ShowLinkFailure(app_, status);
}

void TransferDialog::FinishRead() {
  const Image read = *worker_->buffer();
  app_.Editor().Change({std::string(key::kStepRead), {}}, [&read](CCadrelDoc& d) { d.ReplaceImage(read); });
  app_.ApplyLanguage();
  if (const Status warning = SkipWarning(*state_); !warning) {
    app_.Messages().Show({warning.messageKey, warning.detail, std::string(key::kPrompt),
                          MsgIcon::Warning, MsgButtons::Ok});
  }
}

}  // namespace tq940::gui
