/*
 * Opens the several-radios dialog as a modal window over the main frame.
 */
#include "app/cadrel_app.h"
#include "app/main_frame.h"
#include "app/several_radios_dialog.h"

namespace tq940::gui {

void CCadrelApp::OnWriteSeveral() {
  SeveralRadiosDialog dialog(*this, frame_.get());
  dialog.exec();
}

}  // namespace tq940::gui
