// The command table of the main window: every menu, toolbar and accelerator
// command with its id, its menu text key and the built-in text shown before a
// language file has been applied.
#pragma once

#include <span>

#include "lang/text_keys.h"

namespace tq940::gui {

enum class Menu { None, File, Program, Setting, Help };

struct CommandInfo {
  int id;
  Menu menu;              // the drop-down menu holding the item
  const char* menuKey;    // [String] key of the item text; null when not in a menu
  const char* builtIn;    // text before translation
  const char* shortcut;   // accelerator, null when none
  const char* themeIcon;  // freedesktop icon name for the toolbar, null for our own
  const char* iconFile;   // bundled icon (":/icons/..."), null when not on the toolbar
};

// Every command, in menu order.
std::span<const CommandInfo> Commands();
const CommandInfo* FindCommand(int id);

// Toolbar buttons from left to right; 0 stands for a separator.
std::span<const int> ToolbarLayout();

// Keys of the four drop-down menu titles by position.
inline constexpr const char* kMenuTitleKeys[4] = {"Menu_File", "Menu_Program", "Menu_Setting",
                                                  "Menu_Help"};

}  // namespace tq940::gui
