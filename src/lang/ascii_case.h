// Comparing names without regard to letter case, as the INI files, the
// language file names and the frequency texts need it: only the ASCII
// letters A-Z and a-z fold, every other byte (UTF-8 included) compares as
// it is, whatever the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace tq940 {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Alphabetical order without regard to case.
constexpr bool LessIgnoringCase(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i]))
      return static_cast<unsigned char>(AsciiLower(a[i])) < static_cast<unsigned char>(AsciiLower(b[i]));
  return a.size() < b.size();
}

// Hash and equality of unordered containers whose keys match without case;
// transparent, so that a string_view finds a std::string key.
struct IgnoringCase {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;  // FNV-1a over the folded bytes
    for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return h;
  }
  bool operator()(std::string_view a, std::string_view b) const noexcept { return EqualsIgnoringCase(a, b); }
};

}  // namespace tq940
