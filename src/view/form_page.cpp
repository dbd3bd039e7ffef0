/*
 * Constructs the two main-view pages, each tagged with its dialog number and refreshed once before
 * being returned.
 */
#include "view/form_page.h"

#include "app/cadrel_app.h"
#include "app/ctrl_ids.h"
#include "editors/channel_page.h"
#include "editors/function_page.h"

namespace tq940::gui {

CFormPage::CFormPage(int dialogNumber, QWidget* parent) : QWidget(parent) {
  SetDialogNumber(this, dialogNumber);
}

CFormPage* CreateChannelPage(CCadrelApp& app, QWidget* parent) {
  auto* page = new ChannelPage(app.Document(), app.Lang(), app.Messages(), parent);
  // A change of frequency range rewrites the whole image.
  page->updateAllViews = [&app] { app.RefreshViews(); };
  page->Refresh();
  return page;
}

CFormPage* CreateFunctionPage(CCadrelApp& app, QWidget* parent) {
  auto* page = new FunctionPage(app.Document(), app.Lang(), parent);
  page->Refresh();
  return page;
}

}  // namespace tq940::gui
