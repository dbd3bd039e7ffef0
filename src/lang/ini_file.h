// INI files read and written the way the settings and language files expect:
//
//   [Section]          ; names match without regard to case, the first match wins
//   key = value        ; blanks around names and values are trimmed
//   key="quoted"       ; a value in double quotes loses them
//
// Every lookup sees the file as it is on disk at that moment. Parsed files are
// cached and the cache is checked against the file's identity, size and
// modification time at every lookup, so a lookup costs one stat() when
// nothing changed. Files are UTF-8 with LF or CRLF line ends and an optional
// byte-order mark. The functions are safe to call from several threads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq940::ini {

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

// Sets [section] key = value. The value is replaced in place and every other
// line and comment is kept; a missing key is added at the end of its section
// and a missing section at the end of the file (which is created if absent).
// The new file is written beside the old one, synced and renamed over it, so
// a failed write leaves the old file as it was. False when the write failed.
bool WriteString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

// Cuts text to at most maxChars UTF-8 characters without splitting one.
std::string CutToChars(std::string_view text, std::size_t maxChars);

// Drops every cached file (for tests that rewrite files within one clock tick).
void ClearCache();

}  // namespace tq940::ini
