#include "app/cadrel_app.h"

namespace tq940::gui {

void CCadrelApp::OnFileCompare() {}
void CCadrelApp::OnCompareRadio() {}

}  // namespace tq940::gui
