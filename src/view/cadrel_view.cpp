#include "view/cadrel_view.h"

#include <QVBoxLayout>

#include "app/cadrel_app.h"
#include "app/ctrl_ids.h"
#include "app/main_frame.h"
#include "editors/channel_page.h"
#include "editors/function_page.h"
#include "lang/language.h"
#include "view/form_page.h"

namespace tq940::gui {

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QTabWidget(parent) {
  SetCtrlId(this, CCadrelView::kTabCtrlId);
  setDocumentMode(false);
}

void CPageTabCtrl::AddPage(CFormPage* page, const QString& caption) {
  // QTabWidget shows the first page added and hides the others, and shows
  // exactly the page of the selected tab from then on.
  addTab(page, caption);
}

CCadrelView::CCadrelView(CCadrelApp& app, QWidget* parent) : QWidget(parent), app_(app) {
  SetDialogNumber(this, kFormNumber);
  tabs_ = new CPageTabCtrl(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(tabs_);
}

QString CCadrelView::TabCaption(const std::string& text) {
  return QStringLiteral("     ") + QString::fromStdString(text) + QStringLiteral("     ");
}

void CCadrelView::OnInitialUpdate() {
  OnUpdate();
  app_.TranslateMenu();
  if (channelPage_ == nullptr) {
    channelPage_ = CreateChannelPage(app_, tabs_);
    tabs_->AddPage(channelPage_, TabCaption(app_.Lang().GetText("IDS_CHANNEL")));
  }
  if (functionPage_ == nullptr) {
    functionPage_ = CreateFunctionPage(app_, tabs_);
    tabs_->AddPage(functionPage_, TabCaption(app_.Lang().GetText("IDS_FUNCTION")));
    // The function page lists the channels in use as priority channels.
    if (auto* channels = qobject_cast<gui::ChannelPage*>(channelPage_))
      if (auto* functions = qobject_cast<gui::FunctionPage*>(functionPage_))
        connect(channels, &gui::ChannelPage::channelsChanged, functions, &gui::FunctionPage::RefreshPriorityChannels);
  }
}

void CCadrelView::FinishEdits() {
  if (auto* channels = qobject_cast<gui::ChannelPage*>(channelPage_)) channels->FinishEdit();
}

void CCadrelView::OnUpdate() {
  if (QWidget* frame = window()) frame->setWindowTitle(app_.WindowName());
  if (channelPage_ == nullptr || functionPage_ == nullptr) return;
  channelPage_->Refresh();
  functionPage_->Refresh();
  tabs_->setTabText(0, TabCaption(app_.Lang().GetText("IDS_CHANNEL")));
  tabs_->setTabText(1, TabCaption(app_.Lang().GetText("IDS_FUNCTION")));
  channelPage_->update();
  functionPage_->update();
}

}  // namespace tq940::gui
