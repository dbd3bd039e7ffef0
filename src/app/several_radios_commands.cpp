#include "app/cadrel_app.h"

namespace tq940::gui {

void CCadrelApp::OnWriteSeveral() {}

}  // namespace tq940::gui
