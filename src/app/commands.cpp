#include "app/commands.h"

#include <array>

namespace tq940::gui {
namespace {

constexpr std::array<CommandInfo, 17> kCommands{{
    {cmd::kFileNew, Menu::File, "Menu_File_New", "&New", "Ctrl+N", "document-new", ":/icons/new.png"},
    {cmd::kFileOpen, Menu::File, "Menu_File_Open", "&Open...", "Ctrl+O", "document-open",
     ":/icons/open.png"},
    {cmd::kFileSave, Menu::File, "Menu_File_Save", "&Save", "Ctrl+S", "document-save",
     ":/icons/save.png"},
    {cmd::kFileSaveAs, Menu::File, "Menu_File_Save_As", "Save &As...", nullptr, nullptr, nullptr},
    {cmd::kFilePrint, Menu::File, "Menu_File_Print", "&Print...", "Ctrl+P", "document-print",
     ":/icons/print.png"},
    {cmd::kFilePrintPreview, Menu::File, "Menu_File_Print_Preview", "Print Pre&view", nullptr,
     nullptr, nullptr},
    {cmd::kFilePrintSetup, Menu::File, "Menu_File_Print_Setup", "P&rint Setup...", nullptr, nullptr,
     nullptr},
    {cmd::kAppExit, Menu::File, "Menu_App_Exit", "E&xit", nullptr, nullptr, nullptr},
    {cmd::kReadData, Menu::Program, "Menu_Program_ReadData", "&Read from radio", "Ctrl+R", nullptr,
     ":/icons/read.png"},
    {cmd::kWriteData, Menu::Program, "Menu_Program_WriteData", "&Write to radio", "Ctrl+W", nullptr,
     ":/icons/write.png"},
    {cmd::kFmRadio, Menu::Program, "Menu_Program_Radiogram", "&FM radio frequencies", nullptr,
     nullptr, nullptr},
    {cmd::kTestMode, Menu::Program, "Menu_Program_TestMode", "&Test mode", "Ctrl+T", nullptr,
     nullptr},
    {cmd::kPort, Menu::Setting, "Menu_Setting_Port", "&Communication port", "Ctrl+C", nullptr,
     nullptr},
    {cmd::kLanguage, Menu::Setting, "Menu_Setting_Language", "&Language", "Ctrl+L", nullptr,
     nullptr},
    {cmd::kNextLanguage, Menu::None, nullptr, "Next language", nullptr, nullptr,
     ":/icons/language.png"},
    {cmd::kHelp, Menu::Help, "Menu_Help_Help", "&Help", nullptr, "help-contents",
     ":/icons/help.png"},
    {cmd::kAppAbout, Menu::Help, "Menu_App_About", "&About", nullptr, nullptr, nullptr},
}};

constexpr std::array<int, 11> kToolbar{cmd::kFileNew,  cmd::kFileOpen,   cmd::kFileSave, 0,
                                       cmd::kReadData, cmd::kWriteData, 0,            cmd::kFilePrint,
                                       0,            cmd::kNextLanguage, cmd::kHelp};

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

const CommandInfo* FindCommand(int id) {
  for (const CommandInfo& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

std::span<const int> ToolbarLayout() { return kToolbar; }

}  // namespace tq940::gui
