// Settings > Safe writes and Help > Open backup folder.
#include <QDir>

#include "app/cadrel_app.h"
#include "app/main_frame.h"
#include "app/safe_writes_dialog.h"
#include "codeplug/backups.h"
#include "lang/text_keys.h"

namespace tq940::gui {

void CCadrelApp::OnSafeWrites() {
  SafeWritesDialog dialog(*this, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnBackupFolder() {
  // Made here when no write has made it yet, so that the desktop has a
  // folder to show.
  const std::string folder = BackupFolder();
  if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) {
    messages_->Show({std::string(key::kErrorBackupFolder), folder, std::string(key::kError), MsgIcon::Error,
                     MsgButtons::Ok});
    return;
  }
  openFolder(QString::fromStdString(folder));
}

}  // namespace tq940::gui
