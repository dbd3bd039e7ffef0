// The user's own folders as the XDG base directories name them.
#pragma once

#include <string>
#include <string_view>

namespace tq940 {

// $`variable` + "/" + `below` when the variable holds an absolute path, else
// $HOME + "/" + `homeDefault` + "/" + `below`; empty without HOME.
// UserFolder("XDG_STATE_HOME", ".local/state", "tq940") is
// ~/.local/state/tq940 by default.
std::string UserFolder(std::string_view variable, std::string_view homeDefault, std::string_view below);

}  // namespace tq940
