// The main view: form 101 holding the tab control 1016 with the channel page
// (tab 0) and the function page (tab 1). It edits nothing itself; it creates
// the pages once, and re-labels and refreshes them whenever the document or
// the language changes.
#pragma once

#include <QTabWidget>
#include <QWidget>

namespace tq940::gui {

class CCadrelApp;
class CFormPage;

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

  CCadrelView(CCadrelApp& app, QWidget* parent);

  // After start-up, New and Open: an update pass, the menu translated, and
  // the pages created the first time.
  void OnInitialUpdate();
  // Window title, page contents and tab captions from the document and the
  // current language. Before the pages exist only the title is set.
  void OnUpdate();

  CPageTabCtrl* TabCtrl() const { return tabs_; }
  CFormPage* ChannelPage() const { return channelPage_; }
  CFormPage* FunctionPage() const { return functionPage_; }
  // Stores a cell edit still open on the channel page: toolbar buttons and
  // closing the window do not take the focus from the editor.
  void FinishEdits();

  // "     " + text + "     ", the caption of a tab.
  static QString TabCaption(const std::string& text);

 private:
  CCadrelApp& app_;
  CPageTabCtrl* tabs_;
  CFormPage* channelPage_ = nullptr;
  CFormPage* functionPage_ = nullptr;
};

}  // namespace tq940::gui
