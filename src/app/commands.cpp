/*
 * Holds the main window's fixed command table, 37 entries in menu order, plus the menu-title keys,
 * all as constexpr data with no state that changes. Commands and MenuTitleKeys hand the tables out
 * as spans, and FindCommand looks an entry up by id. Each entry's Keys merges its three key
 * sources into one list without repeats. ToolbarLayout derives the toolbar's button order and its
 * separators from the entries' toolbar numbers alone, so moving a button means changing its number
 * here, not its place in the table.
 */
#include "app/commands.h"

#include <algorithm>
#include <array>

#include "app/cadrel_app.h"

namespace tq940::gui {
namespace {

using A = CCadrelApp;

// Toolbar groups (tens) are set apart by separators.
constexpr QKeySequence::StandardKey kNoKey = QKeySequence::UnknownKey;
// Entries with a shortcut but no platform standard key, such as Alt+Up or Ctrl+R, pass kNoKey, and
// Keys then relies on the shortcut text alone. The toolbar numbers used are 11, 12, 13, 21, 22,
// 31, 32, 41, 51 and 52, which gives five groups. Print (41) is listed among the File items but
// sorts after the Program group on the toolbar.
constexpr std::array<Command, 37> kCommands{{
    {cmd::kFileNew, Menu::File, "Menu_File_New", "&New", "Ctrl+N", QKeySequence::New, nullptr, 11, "document-new",
     ":/icons/new.png", &A::OnFileNew},
    {cmd::kFileOpen, Menu::File, "Menu_File_Open", "&Open...", "Ctrl+O", QKeySequence::Open, nullptr, 12,
     "document-open", ":/icons/open.png", &A::OnFileOpen},
    {cmd::kFileSave, Menu::File, "Menu_File_Save", "&Save", "Ctrl+S", QKeySequence::Save, nullptr, 13,
     "document-save", ":/icons/save.png", &A::OnFileSave},
    {cmd::kFileSaveAs, Menu::File, "Menu_File_Save_As", "Save &As...", nullptr, kNoKey, nullptr, 0, nullptr,
     nullptr, &A::OnFileSaveAs},
    {cmd::kFileImport, Menu::File, "Menu_File_Import", "&Import channels...", nullptr, kNoKey, nullptr, 0, nullptr,
     nullptr, &A::OnFileImport},
    {cmd::kFileExport, Menu::File, "Menu_File_Export", "Expor&t channels...", nullptr, kNoKey, nullptr, 0, nullptr,
     nullptr, &A::OnFileExport},
    {cmd::kFileCompare, Menu::File, "Menu_File_Compare", "Co&mpare with file...", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnFileCompare},
    {cmd::kFilePrint, Menu::File, "Menu_File_Print", "&Print...", "Ctrl+P", QKeySequence::Print, nullptr, 41,
     "document-print", ":/icons/print.png", &A::OnFilePrint},
    {cmd::kFilePrintPreview, Menu::File, "Menu_File_Print_Preview", "Print Pre&view", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnFilePrintPreview},
    {cmd::kFilePrintSetup, Menu::File, "Menu_File_Print_Setup", "P&rint Setup...", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnFilePrintSetup},
    {cmd::kAppExit, Menu::File, "Menu_App_Exit", "E&xit", nullptr, kNoKey, nullptr, 0, nullptr, nullptr,
     &A::OnAppExit},
    {cmd::kEditUndo, Menu::Edit, "Menu_Edit_Undo", "&Undo", "Ctrl+Z", QKeySequence::Undo, nullptr, 21, "edit-undo",
     ":/icons/undo.png", &A::OnEditUndo},
    {cmd::kEditRedo, Menu::Edit, "Menu_Edit_Redo", "&Redo", "Ctrl+Y", QKeySequence::Redo, "Ctrl+Shift+Z", 22,
     "edit-redo", ":/icons/redo.png", &A::OnEditRedo},
    {cmd::kEditCut, Menu::Edit, "Menu_Edit_Cut", "Cu&t", "Ctrl+X", QKeySequence::Cut, nullptr, 0, nullptr, nullptr,
     &A::OnEditCut},
    {cmd::kEditCopy, Menu::Edit, "Menu_Edit_Copy", "&Copy", "Ctrl+C", QKeySequence::Copy, nullptr, 0, nullptr,
     nullptr, &A::OnEditCopy},
    {cmd::kEditPaste, Menu::Edit, "Menu_Edit_Paste", "&Paste", "Ctrl+V", QKeySequence::Paste, nullptr, 0, nullptr,
     nullptr, &A::OnEditPaste},
    {cmd::kEditClear, Menu::Edit, "Menu_Edit_Delete", "&Delete channels", "Del", QKeySequence::Delete, nullptr, 0,
     nullptr, nullptr, &A::OnEditDelete},
    {cmd::kEditInsert, Menu::Edit, "Menu_Edit_Insert", "&Insert empty channel", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnEditInsert},
    {cmd::kEditMoveUp, Menu::Edit, "Menu_Edit_MoveUp", "Move &up", "Alt+Up", kNoKey, nullptr, 0, nullptr, nullptr,
     &A::OnEditMoveUp},
    {cmd::kEditMoveDown, Menu::Edit, "Menu_Edit_MoveDown", "Move do&wn", "Alt+Down", kNoKey, nullptr, 0, nullptr,
     nullptr, &A::OnEditMoveDown},
    {cmd::kEditSort, Menu::Edit, "Menu_Edit_Sort", "&Sort by receive frequency", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnEditSort},
    {cmd::kEditApply, Menu::Edit, "Menu_Edit_Apply", "&Apply to selected rows", "Ctrl+Enter", kNoKey,
     "Ctrl+Return", 0, nullptr, nullptr, &A::OnEditApply},
    {cmd::kEditSelectAll, Menu::Edit, "Menu_Edit_SelectAll", "Select &all", "Ctrl+A", QKeySequence::SelectAll,
     nullptr, 0, nullptr, nullptr, &A::OnEditSelectAll},
    {cmd::kReadData, Menu::Program, "Menu_Program_ReadData", "&Read from radio", "Ctrl+R", kNoKey, nullptr, 31,
     nullptr, ":/icons/read.png", &A::OnReadData},
    {cmd::kWriteData, Menu::Program, "Menu_Program_WriteData", "&Write to radio", "Ctrl+W", kNoKey, nullptr, 32,
     nullptr, ":/icons/write.png", &A::OnWriteData},
    {cmd::kWriteSeveral, Menu::Program, "Menu_Program_WriteSeveral", "Write to &several radios...", nullptr, kNoKey,
     nullptr, 0, nullptr, nullptr, &A::OnWriteSeveral},
    {cmd::kCompareRadio, Menu::Program, "Menu_Program_CompareRadio", "&Compare with radio...", nullptr, kNoKey,
     nullptr, 0, nullptr, nullptr, &A::OnCompareRadio},
    {cmd::kFmRadio, Menu::Program, "Menu_Program_Radiogram", "&FM radio frequencies", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnFmRadio},
    {cmd::kTestMode, Menu::Program, "Menu_Program_TestMode", "&Test mode", "Ctrl+T", kNoKey, nullptr, 0, nullptr,
     nullptr, &A::OnTestMode},
    {cmd::kPort, Menu::Setting, "Menu_Setting_Port", "&Communication port", "Ctrl+Shift+C", kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnPort},
    {cmd::kSafeWrites, Menu::Setting, "Menu_Setting_SafeWrites", "&Safe writes...", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnSafeWrites},
    {cmd::kLanguage, Menu::Setting, "Menu_Setting_Language", "&Language", "Ctrl+L", kNoKey, nullptr, 0, nullptr,
     nullptr, &A::OnLanguage},
    {cmd::kNextLanguage, Menu::None, nullptr, "Next language", nullptr, kNoKey, nullptr, 51, nullptr,
     ":/icons/language.png", &A::OnNextLanguage},
    {cmd::kHelp, Menu::Help, "Menu_Help_Help", "&Help", nullptr, kNoKey, nullptr, 52, "help-contents",
     ":/icons/help.png", &A::OnHelp},
    {cmd::kBackupFolder, Menu::Help, "Menu_Help_Backups", "Open &backup folder", nullptr, kNoKey, nullptr, 0,
     nullptr, nullptr, &A::OnBackupFolder},
    {cmd::kSaveDiagnostics, Menu::Help, "Menu_Help_Diagnostics", "Save &diagnostics...", nullptr, kNoKey, nullptr,
     0, nullptr, nullptr, &A::OnSaveDiagnostics},
    {cmd::kAppAbout, Menu::Help, "Menu_App_About", "&About", nullptr, kNoKey, nullptr, 0, nullptr, nullptr,
     &A::OnAbout},
}};

// The order must follow Menu after None (File, Edit, Program, Setting, Help), because a menu's
// title is found by that position. The array size kMenuCount makes the compiler reject a sixth
// title.
constexpr std::array<std::string_view, kMenuCount> kMenuTitles = {"Menu_File", "Menu_Edit", "Menu_Program",
                                                                   "Menu_Setting", "Menu_Help"};

}  // namespace

// The table has static storage, so the span and any Command pointer taken from it stay valid for
// the whole run.
std::span<const Command> Commands() { return kCommands; }

// The order is shortcut first, then the platform's bindings, then moreKeys. The shortcut therefore
// comes first whenever it is set, and the menu shows that same text.
QList<QKeySequence> Command::Keys() const {
  QList<QKeySequence> keys;
  auto add = [&keys](const QKeySequence& k) {
    // Empty sequences and ones already listed are dropped, so a platform binding equal to the
    // shortcut (say Ctrl+Z for Undo) is listed once.
    if (!k.isEmpty() && !keys.contains(k)) keys << k;
  };
  if (shortcut) add(QKeySequence(QString::fromUtf8(shortcut)));
  if (standardKey != QKeySequence::UnknownKey)
    for (const QKeySequence& k : QKeySequence::keyBindings(standardKey)) add(k);
  // For Redo, "Ctrl+Shift+Z" is added here unless the platform's Redo bindings already supplied
  // it. SkipEmptyParts means a trailing or doubled ';' adds nothing.
  if (moreKeys)
    for (const QString& k : QString::fromUtf8(moreKeys).split(u';', Qt::SkipEmptyParts)) add(QKeySequence(k));
  return keys;
}

// This is a linear search over the 37 entries. Ids declared in cmd but absent from the table, such
// as kFilePrintDirect or the recent-file ids, give nullptr, so callers must check.
const Command* FindCommand(int id) {
  for (const Command& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

// Only entries with a nonzero toolbar number take part. The numbers are distinct, so the unstable
// sort still gives one fixed order.
std::vector<int> ToolbarLayout() {
  std::vector<const Command*> onBar;
  for (const Command& c : kCommands)
    if (c.toolbar != 0) onBar.push_back(&c);
  std::sort(onBar.begin(), onBar.end(), [](const Command* a, const Command* b) { return a->toolbar < b->toolbar; });
  std::vector<int> layout;
  for (std::size_t i = 0; i < onBar.size(); ++i) {
    // A separator (0) goes in wherever the tens digit changes. With the current table the result
    // is New, Open, Save, 0, Undo, Redo, 0, Read, Write, 0, Print, 0, Next language, Help.
    if (i > 0 && onBar[i]->toolbar / 10 != onBar[i - 1]->toolbar / 10) layout.push_back(0);
    layout.push_back(onBar[i]->id);
  }
  return layout;
}

// The titles are text keys; the caller looks each one up in the language to get the shown title.
std::span<const std::string_view> MenuTitleKeys() { return kMenuTitles; }

}  // namespace tq940::gui
