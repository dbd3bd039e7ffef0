/*
 * Runs one read or write through a worker that app_.Link() starts, and shows what the worker
 * publishes in state_. OK starts the worker and a timer whose ticks update the status text, bar
 * and backup label. At the write's approval gate the timer pauses while the preview runs, and the
 * worker is then approved or cancelled. Done statuses close the dialog as Accepted and port or
 * type errors as Rejected. Other failures leave it open with OK enabled for another try.
 */
#include "app/transfer_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cadrel_app.h"
#include "app/safe_writes_dialog.h"
#include "app/diagnostics.h"
#include "editors/ctrl_ids.h"
#include "editors/write_preview_dialog.h"
#include "link/connect.h"
#include "link/safe_write.h"
#include "link/transfer.h"
#include "link/transfer_worker.h"
#include "rules/compare.h"
#include "rules/write_warnings.h"

namespace tq940::gui {
namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

std::string_view CaptionKey(TransferDialog::Job job) {
  switch (job) {
    case TransferDialog::Job::Read: return key::kReadData;
    case TransferDialog::Job::Write: return key::kWriteData;
    case TransferDialog::Job::ReadForCompare: return key::kCompareRadioTitle;
  }
  return key::kReadData;
}

}  // namespace

TransferDialog::TransferDialog(CCadrelApp& app, Job job, QWidget* parent)
    : QDialog(parent), app_(app), job_(job) {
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
  backup_ = new QLabel(this);
  backup_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  backup_->hide();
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
  layout->addWidget(backup_);
  layout->addSpacing(6);
  layout->addLayout(buttons);

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, &TransferDialog::OnTimer);

  TranslateDialog(this, kDialogNumber, app_.Lang());
  setWindowTitle(app.Text(CaptionKey(job)));
  status_->clear();
  // Two lines of status text fit without the dialog changing its size.
  status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
  runPreview = [](WritePreviewDialog& preview) { return preview.exec() == QDialog::Accepted; };
}

TransferDialog::~TransferDialog() {
  // A worker must not wait at the preview's gate for a dialog that is gone.
  if (worker_) worker_->Cancel();
  Stop();
}

// Running means the timer is active, so it reads false while the preview is open and after any end
// status.
bool TransferDialog::Running() const { return timer_->isActive(); }

void TransferDialog::accept() {
  const bool write = job_ == Job::Write;
  const SafeWritePlan plan = SettingsWritePlan(app_.Settings());
  // The preview shows the backup read, so it needs the backup.
  const bool preview = plan.backup && app_.Settings().WritePreview();
  // With a preview, the document's warnings are shown inside it, so this separate confirmation is
  // asked only for a write without one; reads never ask.
  if (write && !preview && !ConfirmDocumentWarnings(app_)) return;

  CCadrelDoc& doc = app_.Document();
  doc.RefreshDerivedFields();
  // A copy of the document's image, shared with the worker. A read fills it, and FinishRead copies
  // the result out of worker_->buffer().
  auto buffer = std::make_shared<Image>(doc.image());
  app_.Port().SetBaudRate(kLineBaud);
  // A write that backs up begins by reading the radio, hence the backup prompt first.
  status_->setText(app_.Text(!write ? key::kPromptRead : plan.backup ? key::kPromptBackup : key::kPromptWrite));
  backup_->hide();
  ok_->setEnabled(false);
  // Read and ReadForCompare both start a plain read; only Write gets the safe write with its plan
  // and preview gate.
  worker_ = write ? app_.Link().StartSafeWrite(buffer, plan, preview, state_)
                  : app_.Link().StartTransfer(Direction::Read, buffer, state_);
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
  ShowBackupFile();
  // At the gate the preview takes over this tick; a cancelled transfer skips it and goes on to its
  // status.
  if (s.phase == WritePhase::Approval && !s.approved && !s.cancel) {
    ShowPreview();
    return;
  }
  switch (s.status.load()) {
    case TransferStatus::StatusIdle:
      break;
    case TransferStatus::StatusSearching:
      // One dot per progress step, wrapping every 16: progress 18 gives 2 dots.
      status_->setText(app_.Text(key::kSearchComPort) + QString(progress % 16, u'.'));
      break;
    case TransferStatus::StatusReading:
    case TransferStatus::StatusWriting:
      ShowProgress();
      break;
    case TransferStatus::StatusPortError:
    case TransferStatus::StatusTypeError:
      Stop();
      ShowError();
      done(QDialog::Rejected);
      break;
    // These stop the transfer but keep the dialog open with its failure text, so OK can start
    // again.
    case TransferStatus::StatusReadFailed:
    case TransferStatus::StatusWriteFailed:
    case TransferStatus::StatusBackupFailed:
    case TransferStatus::StatusVerifyFailed:
      Stop();
      status_->setText(FailureText());
      ok_->setEnabled(true);
      break;
    case TransferStatus::StatusReadDone:
      Stop();
      if (job_ == Job::ReadForCompare && s.skippedBlocks > 0) {
        // A skipped block would keep the document's bytes and hide what
        // the radio holds there.
        status_->setText(app_.Text(key::kPromptReadFail));
        ok_->setEnabled(true);
        break;
      }
      // FinishRead runs before done, so RadioImage is filled before exec returns Accepted.
      FinishRead();
      done(QDialog::Accepted);
      break;
    case TransferStatus::StatusWriteDone:
      Stop();
      FinishWrite();
      done(QDialog::Accepted);
      break;
    default:
      Stop();
      done(QDialog::Accepted);
      break;
  }
}

// A safe write shows its phase text and overall figure; a plain transfer shows the read or write
// prompt with its own progress. For 37 percent the bar gets 37 * 1024 / 100 = 378.
void TransferDialog::ShowProgress() {
  const TransferState& s = *state_;
  // A safe write tells its phase and runs one figure over all of them.
  const bool phased = s.phase != WritePhase::None;
  const std::string_view phaseKey = PhaseTextKey(s.phase);
  const std::string_view key = phased && !phaseKey.empty() ? phaseKey
                               : job_ == Job::Write        ? key::kPromptWrite
                                                           : key::kPromptRead;
  const int percent = phased ? s.overall.load() : s.progress.load();
  status_->setText(app_.Text(key) + QStringLiteral(" %1%").arg(percent));
  bar_->setValue(percent * kBarMax / 100);
}

void TransferDialog::ShowBackupFile() {
  const QString path = ToQ(state_->KeptBackupFile());
  // Shown once: after the label is visible, later ticks leave it as it is.
  if (path.isEmpty() || backup_->isVisible()) return;
  backup_->setText(app_.Text(key::kPromptBackupKept) + path);
  backup_->show();
}

// The timer stops first so no tick re-enters while the modal preview runs. The radio's memory is
// loaded into a second document with its band limits and compared with the open one. The warnings
// shown are those of writing this document over that radio.
void TransferDialog::ShowPreview() {
  timer_->stop();
  const Language& lang = app_.Lang();
  const CCadrelDoc& doc = app_.Document();
  CCadrelDoc radio(app_.Settings(), app_.Messages());
  radio.ReplaceImage(state_->RadioMemory());
  radio.LoadBandLimits();
  WritePreviewDialog preview(lang, CompareDocuments(radio, doc, lang),
                             WarningTexts(WriteWarnings(doc, &radio, doc.MissingBytes() > 0), lang),
                             ToQ(state_->BackupFile()), this);
  if (!runPreview(preview)) {
    // Nothing has been written; the backup stays.
    reject();
    return;
  }
  // Approve releases the worker from the gate; the timer then resumes the polling.
  worker_->Approve();
  timer_->start();
}

QString TransferDialog::FailureText() const {
  if (job_ != Job::Write) return app_.Text(key::kPromptReadFail);
  const Status result = SafeWriteResult(*state_, app_.Settings().SettingsPath());
  return app_.Text(result.messageKey) + ToQ(result.detail);
}

std::string TransferDialog::BackupKeptText() const {
  const std::string path = state_->KeptBackupFile();
  return path.empty() ? std::string() : "\n\n" + app_.Lang().GetText(key::kPromptBackupKept) + path;
}

void TransferDialog::ShowError() {
  const std::string& settingsPath = app_.Settings().SettingsPath();
  Status status = SafeWriteResult(*state_, settingsPath);
  // A result without a message key falls back to the connection error, so the message is never
  // empty.
  if (status.messageKey.empty()) status = Status::Fail(std::string(key::kErrorPortConn));
  ShowLinkFailure(app_, status, BackupKeptText());
}

void TransferDialog::FinishRead() {
  // A compare keeps the radio's memory aside and leaves the document untouched. A plain read
  // replaces the document's image as one editor step and warns only when SkipWarning's Status
  // converts to false.
  const Image read = *worker_->buffer();
  if (job_ == Job::ReadForCompare) {
    radioImage_ = read;
    return;
  }
  app_.Editor().Change({std::string(key::kStepRead), {}}, [&read](CCadrelDoc& d) { d.ReplaceImage(read); });
  app_.ApplyLanguage();
  if (const Status warning = SkipWarning(*state_); !warning) {
    app_.Messages().Show({warning.messageKey, warning.detail, std::string(key::kPrompt),
                          MsgIcon::Warning, MsgButtons::Ok});
  }
}

void TransferDialog::FinishWrite() {
  // Without a backup the closing of the dialog says it all.
  const std::string kept = BackupKeptText();
  if (kept.empty()) return;
  app_.Messages().Show({std::string(key::kPromptWriteSucc), kept, std::string(key::kPrompt),
                        MsgIcon::Information, MsgButtons::Ok});
}

}  // namespace tq940::gui
