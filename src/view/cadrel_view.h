// The main view: form 101 holding the tab control 1016 with the channel page
// (tab 0) and the function page (tab 1). It edits nothing itself; it creates
// the pages once, and re-labels and refreshes them whenever the document or
// the language changes.
#pragma once

#include <QTabWidget>
#include <QWidget>
#include <string>

namespace tq940 {
class CCadrelDoc;
class Language;
class MessageService;
struct Step;
}  // namespace tq940

namespace tq940::gui {

class CFormPage;
class ChannelPage;
class DocumentEditor;
class FunctionPage;

// Tab control whose tabs each carry a page; only the selected tab's page is
// visible.
class CPageTabCtrl : public QTabWidget {
  Q_OBJECT
 public:
  explicit CPageTabCtrl(QWidget* parent);
  void AddPage(CFormPage* page, const QString& caption);
  int PageCount() const { return count(); }
};

class CCadrelView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFormNumber = 101;
  static constexpr int kTabCtrlId = 1016;

  // The pages change the document through `editor`; the view itself only
  // reloads the band limits of `doc`.
  CCadrelView(CCadrelDoc& doc, DocumentEditor& editor, const Language& lang, MessageService& messages,
              QWidget* parent);

  // After start-up, New and Open: an update pass, and the pages created the
  // first time.
  void OnInitialUpdate();
  // Window title, page contents and tab captions from the document and the
  // current language. Before the pages exist only the title is set.
  void OnUpdate();
  // Band limits reloaded from the image's range, then OnUpdate.
  void RefreshViews();

  CPageTabCtrl* TabCtrl() const { return tabs_; }
  MessageService& Messages() const { return messages_; }
  gui::ChannelPage* ChannelPage() const { return channelPage_; }
  gui::FunctionPage* FunctionPage() const { return functionPage_; }
  // Stores an edit still open on either page: toolbar buttons, shortcuts
  // and closing the window do not take the focus from it.
  void FinishEdits();

  // "     " + text + "     ", the caption of a tab.
  static QString TabCaption(const std::string& text);

  // After a step that changed channels: the function page reloaded (it
  // lists the channels in use), the channel page shown with the step's rows
  // in view and the focus.
  void ShowChangedChannels(const Step& step);

 signals:
  // What the Edit commands can act on may have changed: the page shown, the
  // selected rows, the focus cell, the channels.
  void editStateChanged();

 private:
  // After an undo or redo: both pages reloaded, the page with what changed
  // shown, and the changed rows or control in view with the focus.
  void OnRestored(const Step& step);

  CCadrelDoc& doc_;
  DocumentEditor& editor_;
  const Language& lang_;
  MessageService& messages_;
  CPageTabCtrl* tabs_;
  gui::ChannelPage* channelPage_ = nullptr;
  gui::FunctionPage* functionPage_ = nullptr;
};

}  // namespace tq940::gui
