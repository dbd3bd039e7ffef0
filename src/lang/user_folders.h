// The user's own folders, as the XDG base directory rules name them:
//
//   $XDG_CONFIG_HOME   default ~/.config         settings   (tq940/setting.ini)
//   $XDG_DATA_HOME     default ~/.local/share    data       (tq940/backups)
//
// A variable counts only when it holds an absolute path. The home is $HOME,
// or, when that is unset or empty, the password database's entry of the
// effective user. Everything is looked up at each call, so a program (or a
// test) that changes its environment is followed.
#pragma once

#include <string>
#include <string_view>

namespace tq940 {

// The folder `variable` names, else home + "/" + underHome; empty when there
// is neither.
std::string XdgFolder(const char* variable, std::string_view underHome);

// Creates `folder` and its missing parents with mode 0700, as the XDG rules
// ask of the folders a program makes to write a file. True when it is a
// folder afterwards.
bool MakeUserFolder(const std::string& folder);

}  // namespace tq940
