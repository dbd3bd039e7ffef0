// The command table of the main window: every menu, toolbar and shortcut
// command with its id, its menu and text key, its shortcut, its place on
// the toolbar and the application's handler. The menu bar, the toolbar,
// the shortcuts and the language-file checks are all built from it.
#pragma once

#include <QKeySequence>
#include <span>
#include <string_view>
#include <vector>

namespace tq940::gui {

class CCadrelApp;

// Command ids (menu 128, toolbar 128, accelerator table 128).
namespace cmd {
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintDirect = 57608;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFileMru1 = 57616;  // recent files 1..4: 57616..57619
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kReadData = 32771;
inline constexpr int kWriteData = 32772;
inline constexpr int kPort = 32773;
inline constexpr int kLanguage = 32774;
inline constexpr int kHelp = 32775;
inline constexpr int kNextLanguage = 32776;
inline constexpr int kTestMode = 32779;
inline constexpr int kFmRadio = 32780;
// The Edit menu.
inline constexpr int kEditClear = 57632;  // delete channels
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
inline constexpr int kEditInsert = 32781;
inline constexpr int kEditMoveUp = 32782;
inline constexpr int kEditMoveDown = 32783;
inline constexpr int kEditSort = 32784;
inline constexpr int kEditApply = 32785;
// Channel lists, comparing, safe writes and several radios, diagnostics.
inline constexpr int kFileImport = 32786;
inline constexpr int kFileExport = 32787;
inline constexpr int kFileCompare = 32788;
inline constexpr int kCompareRadio = 32789;
inline constexpr int kWriteSeveral = 32790;
inline constexpr int kSafeWrites = 32791;
inline constexpr int kBackupFolder = 32792;
inline constexpr int kSaveDiagnostics = 32793;
}  // namespace cmd

// The drop-down menus in menu-bar order.
enum class Menu { None, File, Edit, Program, Setting, Help };
inline constexpr int kMenuCount = 5;

struct Command {
  int id;
  Menu menu;               // None: not in a menu (toolbar only)
  const char* menuKey;     // [String] key of the item text; null when not in a menu
  const char* builtIn;     // the item text before a language file is applied
  const char* shortcut;    // the key, as the menu shows it after a tab; null when none
  // The platform's keys for the command, where it has standard ones (they
  // include the key above); more keys of our own, ";"-separated.
  QKeySequence::StandardKey standardKey;
  const char* moreKeys;
  int toolbar;             // group * 10 + place on the toolbar; 0 when not on it
  const char* themeIcon;   // freedesktop icon name, null for our own
  const char* iconFile;    // bundled icon (":/icons/..."), null when not on the toolbar
  void (CCadrelApp::*handler)();
  // The keys that run the command: the standard ones, the shortcut and the
  // further ones, without repeats.
  QList<QKeySequence> Keys() const;
};

// Every command, in menu order.
std::span<const Command> Commands();
const Command* FindCommand(int id);
// The toolbar buttons from left to right; 0 stands for a separator.
std::vector<int> ToolbarLayout();
// [String] keys of the drop-down menu titles, in menu-bar order.
std::span<const std::string_view> MenuTitleKeys();

}  // namespace tq940::gui
