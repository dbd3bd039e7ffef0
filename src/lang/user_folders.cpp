#include "lang/user_folders.h"

#include <cstdlib>

namespace tq940 {

std::string UserFolder(std::string_view variable, std::string_view homeDefault, std::string_view below) {
  const char* set = std::getenv(std::string(variable).c_str());
  if (set && set[0] == '/') return std::string(set) + "/" + std::string(below);
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/" + std::string(homeDefault) + "/" + std::string(below);
  return {};
}

}  // namespace tq940
