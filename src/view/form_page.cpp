#include "view/form_page.h"

#include "app/ctrl_ids.h"

namespace tq940::gui {

CFormPage::CFormPage(int dialogNumber, QWidget* parent) : QWidget(parent) {
  SetDialogNumber(this, dialogNumber);
}

// Empty pages until the channel and function editors take their place.
CFormPage* CreateChannelPage(CCadrelApp&, QWidget* parent) {
  auto* page = new CFormPage(kChannelPageNumber, parent);
  page->Refresh();
  return page;
}

CFormPage* CreateFunctionPage(CCadrelApp&, QWidget* parent) {
  auto* page = new CFormPage(kFunctionPageNumber, parent);
  page->Refresh();
  return page;
}

}  // namespace tq940::gui
