// INI files read and written the way the settings and language files expect:
//
//   [Section]          ; names match without regard to case, the first match wins
//   key = value        ; blanks around names and values are trimmed
//   key="quoted"       ; a value in double quotes loses them
//
// Files are UTF-8 with LF or CRLF line ends and an optional byte-order mark.
// `Parsed` and `WithValue` work on text in memory; the functions taking a
// path wrap them. Every lookup by path sees the file as it is on disk at that
// moment, also when it is reached through symbolic or hard links: parsed
// files are cached, and a cached file is read again when it or the links
// leading to it may have changed (see ini_file.cpp). The functions are safe
// to call from several threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lang/ascii_case.h"

namespace tq940::ini {

// The text of an INI file, parsed once for any number of lookups.
class Parsed {
 public:
  explicit Parsed(std::string text);
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  // The value of [section] key as the file has it; none when the section or
  // key is missing.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  // As the functions below that take a path.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def,
                         std::size_t bufferChars) const;
  int ReadInt(std::string_view section, std::string_view key, int def) const;
  bool HasKey(std::string_view section, std::string_view key) const { return Find(section, key).has_value(); }

  // Every key a lookup can find, with its section and value, in no order.
  void ForEachKey(
      const std::function<void(std::string_view section, std::string_view key, std::string_view value)>& visit)
      const;

 private:
  using Keys = std::unordered_map<std::string_view, std::string_view, IgnoringCase, IgnoringCase>;
  std::string text_;                                                         // the views point into it
  std::unordered_map<std::string_view, Keys, IgnoringCase, IgnoringCase> sections_;  // the first of a name
};

// `text` with [section] key set to `value`. The value is replaced in place
// and every other line and comment is kept; a missing key is added at the
// end of its section and a missing section at the end of the text. The line
// ends and a byte-order mark stay as they were.
std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

// The file as it is on disk now, parsed, for several lookups that must see
// one state of it. A missing or unreadable file reads as an empty one.
std::shared_ptr<const Parsed> Load(const std::string& path);

// The value of [section] key, or `def` when the file, section or key is
// missing. The result is cut to bufferChars - 1 characters (a character is a
// UTF-8 sequence), as a fixed buffer of that size would hold.
std::string ReadString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferChars);

// The leading decimal digits of the value with an optional sign; `def` when
// the key is missing or its value does not start with a number.
int ReadInt(const std::string& path, std::string_view section, std::string_view key, int def);

// True when [section] key exists in the file (even with an empty value).
bool HasKey(const std::string& path, std::string_view section, std::string_view key);

// Sets [section] key = value in the file (see WithValue), which is created if
// absent and replaced safely (ReplaceFile in safe_file.h): through a
// symbolic link the link's target is written, and a failed write leaves the
// old file as it was. False, with errno telling why, when nothing was written.
bool WriteString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

// Cuts text to at most maxChars UTF-8 characters without splitting one.
std::string CutToChars(std::string_view text, std::size_t maxChars);

// Drops every cached file.
void ClearCache();

}  // namespace tq940::ini
