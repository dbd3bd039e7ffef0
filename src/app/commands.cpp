#include "app/commands.h"

#include <algorithm>
#include <array>

#include "app/cadrel_app.h"

namespace tq940::gui {
namespace {

using A = CCadrelApp;

// Toolbar groups (tens) are set apart by separators.
constexpr std::array<Command, 17> kCommands{{
    {cmd::kFileNew, Menu::File, "Menu_File_New", "&New", "Ctrl+N", 11, "document-new", ":/icons/new.png",
     &A::OnFileNew},
    {cmd::kFileOpen, Menu::File, "Menu_File_Open", "&Open...", "Ctrl+O", 12, "document-open", ":/icons/open.png",
     &A::OnFileOpen},
    {cmd::kFileSave, Menu::File, "Menu_File_Save", "&Save", "Ctrl+S", 13, "document-save", ":/icons/save.png",
     &A::OnFileSave},
    {cmd::kFileSaveAs, Menu::File, "Menu_File_Save_As", "Save &As...", nullptr, 0, nullptr, nullptr,
     &A::OnFileSaveAs},
    {cmd::kFilePrint, Menu::File, "Menu_File_Print", "&Print...", "Ctrl+P", 31, "document-print",
     ":/icons/print.png", &A::OnFilePrint},
    {cmd::kFilePrintPreview, Menu::File, "Menu_File_Print_Preview", "Print Pre&view", nullptr, 0, nullptr, nullptr,
     &A::OnFilePrintPreview},
    {cmd::kFilePrintSetup, Menu::File, "Menu_File_Print_Setup", "P&rint Setup...", nullptr, 0, nullptr, nullptr,
     &A::OnFilePrintSetup},
    {cmd::kAppExit, Menu::File, "Menu_App_Exit", "E&xit", nullptr, 0, nullptr, nullptr, &A::OnAppExit},
    {cmd::kReadData, Menu::Program, "Menu_Program_ReadData", "&Read from radio", "Ctrl+R", 21, nullptr,
     ":/icons/read.png", &A::OnReadData},
    {cmd::kWriteData, Menu::Program, "Menu_Program_WriteData", "&Write to radio", "Ctrl+W", 22, nullptr,
     ":/icons/write.png", &A::OnWriteData},
    {cmd::kFmRadio, Menu::Program, "Menu_Program_Radiogram", "&FM radio frequencies", nullptr, 0, nullptr, nullptr,
     &A::OnFmRadio},
    {cmd::kTestMode, Menu::Program, "Menu_Program_TestMode", "&Test mode", "Ctrl+T", 0, nullptr, nullptr,
     &A::OnTestMode},
    {cmd::kPort, Menu::Setting, "Menu_Setting_Port", "&Communication port", "Ctrl+C", 0, nullptr, nullptr,
     &A::OnPort},
    {cmd::kLanguage, Menu::Setting, "Menu_Setting_Language", "&Language", "Ctrl+L", 0, nullptr, nullptr,
     &A::OnLanguage},
    {cmd::kNextLanguage, Menu::None, nullptr, "Next language", nullptr, 41, nullptr, ":/icons/language.png",
     &A::OnNextLanguage},
    {cmd::kHelp, Menu::Help, "Menu_Help_Help", "&Help", nullptr, 42, "help-contents", ":/icons/help.png",
     &A::OnHelp},
    {cmd::kAppAbout, Menu::Help, "Menu_App_About", "&About", nullptr, 0, nullptr, nullptr, &A::OnAbout},
}};

constexpr std::array<std::string_view, kMenuCount> kMenuTitles = {"Menu_File", "Menu_Program", "Menu_Setting",
                                                                   "Menu_Help"};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(int id) {
  for (const Command& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

std::vector<int> ToolbarLayout() {
  std::vector<const Command*> onBar;
  for (const Command& c : kCommands)
    if (c.toolbar != 0) onBar.push_back(&c);
  std::sort(onBar.begin(), onBar.end(), [](const Command* a, const Command* b) { return a->toolbar < b->toolbar; });
  std::vector<int> layout;
  for (std::size_t i = 0; i < onBar.size(); ++i) {
    if (i > 0 && onBar[i]->toolbar / 10 != onBar[i - 1]->toolbar / 10) layout.push_back(0);
    layout.push_back(onBar[i]->id);
  }
  return layout;
}

std::span<const std::string_view> MenuTitleKeys() { return kMenuTitles; }

}  // namespace tq940::gui
