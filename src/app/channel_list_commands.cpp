#include "app/cadrel_app.h"

namespace tq940::gui {

void CCadrelApp::OnFileImport() {}
void CCadrelApp::OnFileExport() {}

}  // namespace tq940::gui
