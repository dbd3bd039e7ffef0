/*
 * Builds the main view around a tab control and keeps its two pages in step with the document. The
 * pages are created on the first OnInitialUpdate, channels at tab 0 and functions at tab 1, and
 * OnUpdate relies on those indices when it relabels the tabs. Undo and redo reach OnRestored
 * through the editor's restored signal. Tab, row, focus and channel changes are all relayed as
 * editStateChanged.
 */
#include "view/cadrel_view.h"

#include <QVBoxLayout>

#include "codeplug/document.h"
#include "editors/channel_page.h"
#include "editors/ctrl_ids.h"
#include "editors/document_editor.h"
#include "editors/function_page.h"
#include "grid/grid_ctrl.h"
#include "lang/language.h"
#include "lang/text_keys.h"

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

CCadrelView::CCadrelView(CCadrelDoc& doc, DocumentEditor& editor, const Language& lang, MessageService& messages,
                         QWidget* parent)
    : QWidget(parent), doc_(doc), editor_(editor), lang_(lang), messages_(messages) {
  SetDialogNumber(this, kFormNumber);
  tabs_ = new CPageTabCtrl(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(tabs_);
  connect(tabs_, &QTabWidget::currentChanged, this, &CCadrelView::editStateChanged);
  connect(&editor_, &DocumentEditor::restored, this, [this](const Step& step) { OnRestored(step); });
}

void CCadrelView::ShowChangedChannels(const Step& step) {
  functionPage_->Refresh();
  tabs_->setCurrentWidget(channelPage_);
  channelPage_->ShowRestored(step);
}

void CCadrelView::OnRestored(const Step& step) {
  // Band limits reload before the early return, so they follow an undo even before the pages
  // exist.
  doc_.LoadBandLimits();
  if (channelPage_ == nullptr || functionPage_ == nullptr) return;
  if (!step.ChangedChannels().empty()) {
    ShowChangedChannels(step);
  } else {
    channelPage_->Refresh();
    // The function page is shown before ShowRestored so it can put the focus on a control. When
    // that finds nothing and the page was hidden before, the channel page, the only other tab,
    // comes back.
    const bool visible = tabs_->currentWidget() == functionPage_;
    if (!visible) tabs_->setCurrentWidget(functionPage_);
    if (functionPage_->ShowRestored() == nullptr && !visible) tabs_->setCurrentWidget(channelPage_);
  }
}

QString CCadrelView::TabCaption(const std::string& text) {
  return QStringLiteral("     ") + QString::fromStdString(text) + QStringLiteral("     ");
}

void CCadrelView::OnInitialUpdate() {
  // The first call finds no pages, so OnUpdate sets only the window title. Later calls refresh the
  // existing pages and skip the creation below.
  OnUpdate();
  if (channelPage_ == nullptr) {
    channelPage_ = new gui::ChannelPage(editor_, lang_, messages_, tabs_);
    // A change of frequency range rewrites the whole image.
    channelPage_->updateAllViews = [this] { RefreshViews(); };
    channelPage_->Refresh();
    tabs_->AddPage(channelPage_, TabCaption(lang_.GetText(key::kChannel)));
    grid::CGridCtrl* grid = channelPage_->Grid();
    connect(grid, &grid::CGridCtrl::rowSelectionChanged, this, &CCadrelView::editStateChanged);
    connect(grid, &grid::CGridCtrl::focusCellChanged, this, &CCadrelView::editStateChanged);
    connect(channelPage_, &ChannelPage::channelsChanged, this, &CCadrelView::editStateChanged);
  }
  // Created after the channel page, which the connection below needs, and added second so it sits
  // at tab 1.
  if (functionPage_ == nullptr) {
    functionPage_ = new gui::FunctionPage(editor_, lang_, tabs_);
    functionPage_->Refresh();
    tabs_->AddPage(functionPage_, TabCaption(lang_.GetText(key::kFunction)));
    // The function page lists the channels in use as priority channels.
    connect(channelPage_, &ChannelPage::channelsChanged, functionPage_, &FunctionPage::RefreshPriorityChannels);
  }
}

void CCadrelView::FinishEdits() {
  if (channelPage_) channelPage_->FinishEdit();
  if (functionPage_) functionPage_->FinishEdit();
}

void CCadrelView::RefreshViews() {
  // Limits first, so the pages read the new range when OnUpdate refreshes them.
  doc_.LoadBandLimits();
  OnUpdate();
}

void CCadrelView::OnUpdate() {
  if (QWidget* frame = window()) frame->setWindowTitle(QString::fromStdString(lang_.GetText(key::kWindowName)));
  if (channelPage_ == nullptr || functionPage_ == nullptr) return;
  channelPage_->Refresh();
  functionPage_->Refresh();
  tabs_->setTabText(0, TabCaption(lang_.GetText(key::kChannel)));
  tabs_->setTabText(1, TabCaption(lang_.GetText(key::kFunction)));
  channelPage_->update();
  functionPage_->update();
}

}  // namespace tq940::gui
