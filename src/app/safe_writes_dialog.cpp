/*
 * Shows the backup, verify and preview check boxes from the settings, plus the backup folder as
 * selectable text; the preview box follows the backup box's ticked state. Also builds a write plan
 * from the settings and turns write warnings into texts. Before a write, asks once about the
 * document's own warnings.
 */
#include "app/safe_writes_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/cadrel_app.h"
#include "codeplug/backups.h"
#include "editors/ctrl_ids.h"

namespace tq940::gui {

SafeWritesDialog::SafeWritesDialog(CCadrelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("Safe Writes"));
  SetDialogNumber(this, kDialogNumber);
  backup_ = new QCheckBox(app.Text(key::kSafeBackup), this);
  verify_ = new QCheckBox(app.Text(key::kSafeVerify), this);
  preview_ = new QCheckBox(app.Text(key::kSafePreview), this);
  folder_ = new QLabel(app.Text(key::kBackupFolderIs) + QString::fromStdString(BackupFolder()), this);
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(backup_);
  auto* indented = new QVBoxLayout;
  indented->setContentsMargins(24, 0, 0, 0);
  indented->addWidget(preview_);
  layout->addLayout(indented);
  layout->addWidget(verify_);
  layout->addSpacing(6);
  layout->addWidget(folder_);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  TranslateDialog(this, kDialogNumber, app.Lang());

  const AppSettings& settings = app.Settings();
  backup_->setChecked(settings.Backup());
  verify_->setChecked(settings.Verify());
  preview_->setChecked(settings.WritePreview());
  // The initial enabled state is set here, because the toggled signal fires only on later changes.
  preview_->setEnabled(backup_->isChecked());
  connect(backup_, &QCheckBox::toggled, preview_, &QWidget::setEnabled);
}

void SafeWritesDialog::accept() {
  const AppSettings& settings = app_.Settings();
  // The preview's own choice is kept while the backup is off, for when it
  // is turned on again. All three are tried; the first failure is told.
  const auto backup = settings.StoreBackup(backup_->isChecked());
  const auto verify = settings.StoreVerify(verify_->isChecked());
  const auto preview = settings.StoreWritePreview(preview_->isChecked());
  QDialog::accept();
  // The dialog closes first; then the first failed store is reported, or the preview's result when
  // the other two succeeded.
  app_.CheckStored(!backup ? backup : !verify ? verify : preview);
}

SafeWritePlan SettingsWritePlan(const AppSettings& settings) {
  // Backup and read-back follow the settings, and BackupFolder() gives the folder for new backups.
  return {settings.Backup(), settings.Verify(), std::string(), BackupFolder(), 0};
}

std::vector<std::string> WarningTexts(const std::vector<WriteWarning>& warnings, const Language& lang) {
  std::vector<std::string> texts;
  for (const WriteWarning& w : warnings) texts.push_back(WarningText(w, lang));
  return texts;
}

bool ConfirmDocumentWarnings(CCadrelApp& app) {
  const CCadrelDoc& doc = app.Document();
  // No radio is passed, and the flag tells whether the document lacks bytes.
  const std::vector<std::string> texts = WarningTexts(WriteWarnings(doc, nullptr, doc.MissingBytes() > 0), app.Lang());
  // With no warnings the write goes ahead without asking.
  if (texts.empty()) return true;
  std::string lines;
  // Each warning becomes one "- " line, followed by the write-anyway question; only OK allows the
  // write.
  for (const std::string& t : texts) lines += "- " + t + "\n";
  return app.Messages().Show({std::string(key::kWarnBeforeWrite), lines + app.Lang().GetText(key::kWarnWriteAnyway),
                              std::string(key::kPrompt), MsgIcon::Warning, MsgButtons::OkCancel}) == MsgResult::Ok;
}

}  // namespace tq940::gui
