#include "app/cadrel_app.h"

namespace tq940::gui {

void CCadrelApp::OnSaveDiagnostics() {}

}  // namespace tq940::gui
