#include "app/cadrel_app.h"

namespace tq940::gui {

void CCadrelApp::OnSafeWrites() {}
void CCadrelApp::OnBackupFolder() {}

}  // namespace tq940::gui
