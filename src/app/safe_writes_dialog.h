// The choices that make a write safe, and what the write dialogs share of
// them.
//
// SafeWritesDialog (173, Settings > Safe writes...): three check boxes for
// [setup] "backup", "verify" and "writepreview", stored on OK (Cancel
// stores nothing). The preview needs the backup, whose read it shows, so
// its box is enabled only while the backup's is ticked.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "lang/text_keys.h"
#include "link/safe_write.h"
#include "rules/write_warnings.h"

class QCheckBox;
class QLabel;

namespace tq940::gui {

class CCadrelApp;

class SafeWritesDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = rid::safe_writes::kDialog;

  SafeWritesDialog(CCadrelApp& app, QWidget* parent);

  QCheckBox* BackupBox() const { return backup_; }
  QCheckBox* VerifyBox() const { return verify_; }
  QCheckBox* PreviewBox() const { return preview_; }
  QLabel* FolderLabel() const { return folder_; }

 public slots:
  void accept() override;

 private:
  CCadrelApp& app_;
  QCheckBox* backup_;
  QCheckBox* verify_;
  QCheckBox* preview_;
  QLabel* folder_;
};

// A write by the settings: backup and read-back as chosen, new backups in
// BackupFolder(), the configured port with its search.
SafeWritePlan SettingsWritePlan(const AppSettings& settings);

// The texts of `warnings`, one each.
std::vector<std::string> WarningTexts(const std::vector<WriteWarning>& warnings, const Language& lang);

// Before a write that shows no preview: the document's own warnings (those
// that need no radio), asked about once; true to write (also when there
// are none).
bool ConfirmDocumentWarnings(CCadrelApp& app);

}  // namespace tq940::gui
