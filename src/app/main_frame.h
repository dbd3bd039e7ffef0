// The main window: menu, toolbar and status bar of the command table, the
// main view as its client area. Its title is always the window name of the
// current language; it never grows beyond 1000 x 700.
#pragma once

#include <QMainWindow>
#include <QMap>

class QLabel;
class QMenu;
class QTimer;

namespace tq940 {
class Language;
}

namespace tq940::gui {

class CCadrelApp;
class CCadrelView;
struct Command;
class PrintCommands;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 700;

  explicit CMainFrame(CCadrelApp& app);
  ~CMainFrame() override;

  CCadrelView* View() const { return view_; }
  // Print, direct print, preview and print setup on the window's printer.
  PrintCommands* Printing() const { return printing_; }
  // The action of a command id, null when there is none.
  QAction* Action(int commandId) const { return actions_.value(commandId); }
  // The drop-down menus in menu-bar order (see Menu in commands.h).
  QMenu* TopMenu(int position) const;

  // Menu titles and items, and the toolbar's tool tips, from the language file.
  void TranslateMenu(const Language& language);
  // Status-bar pane 0: "COM%d", with the device the port stands for as tool tip.
  void SetPortText(int port);
  QString PortText() const;
  void UpdateRecentFiles(const QStringList& files);
  // Enables the Edit commands that can act now and names the steps Undo
  // and Redo would take back or do again.
  void UpdateEditCommands();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddAction(const Command& command);
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void UpdateNumLock();

  CCadrelApp& app_;
  CCadrelView* view_;
  QMap<int, QAction*> actions_;
  QList<QMenu*> menus_;
  QList<QAction*> recentActions_;
  QAction* recentSeparator_ = nullptr;
  QLabel* portPane_ = nullptr;
  QLabel* numLockPane_ = nullptr;
  QString numLockLed_;  // brightness file of the keyboard's Num Lock LED
  QString undoText_, redoText_;  // the items' texts without a step name
  QTimer* numLockTimer_ = nullptr;
  PrintCommands* printing_ = nullptr;
};

}  // namespace tq940::gui
