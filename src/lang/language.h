// Text lookup in the current language file (an INI file, ".lang"):
//
//   [Face]      disp=English                 name shown in the language list
//   [String]    IDS_ERROR=Error              texts; \n and \t stand for line break and tab
//   [Resource]  132=Read from radio          captions by dialog number or control id
//   [ScanType]  0=... 1=... 2=...            list entries, numbered from 0 without gaps
//   [ChText]    IDS_ChText0=CH               channel grid column titles
//
// Nothing is kept between lookups: each one reads the file as it is now.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/app_settings.h"

namespace tq940 {

class Language {
 public:
  explicit Language(const AppSettings& settings) : settings_(settings) {}

  // [String] key, with \n and \t expanded; "Not Found" when missing.
  std::string GetText(std::string_view key) const;
  // [Resource] caption of a dialog number or control id; empty when missing.
  std::string ResourceText(int id) const;
  // The entries of a list section: keys "0", "1", ... up to the first
  // missing or empty one, each cut to 29 characters.
  std::vector<std::string> FillFromSection(std::string_view section) const;
  // [ChText] "IDS_ChText%d" (column 0..14), cut to 29 characters, "" if missing.
  std::string ColumnTitle(int column) const;
  // [RadiogramText] "IDS_RadiogramText%d" (0 or 1), cut to 29 characters.
  std::string RadiogramTitle(int column) const;

  // [Face] "font" and "printfont": the families that draw this language's
  // script after the desktop's font and after the print font; "" when none.
  std::string ScreenFace() const;
  std::string PrintFace() const;

  const AppSettings& Settings() const { return settings_; }

 private:
  const AppSettings& settings_;
};

// `text` with "%1" .. "%9" replaced by args[0] .. args[8], for texts that
// name values of their own ("line %1: channel %2"). A placeholder without an
// argument stays as it is.
std::string FillArgs(std::string_view text, const std::vector<std::string>& args);
// The [String] text of `key` filled so.
std::string FormatText(std::string_view key, const std::vector<std::string>& args, const Language& lang);

// The ".lang" files of a folder in listing order (by name), full paths.
std::vector<std::string> ListLanguageFiles(const std::string& directory);

// [Face] "disp" of a language file, "-----" when missing, cut to 99 characters.
std::string FaceDisp(const std::string& languagePath);

// The language dialog's list: the "disp" of every language file except
// those whose "disp" is present but empty, in listing order (the dialog's
// list sorts them), and the entry to select for the current file.
struct LanguageChoices {
  std::vector<std::string> entries;
  std::optional<std::string> selected;  // the value to select, if any
};
LanguageChoices LanguageDialogChoices(const std::string& directory, const std::string& currentPath);

// The file the dialog's OK picks for a chosen entry: the first file in
// listing order whose "disp" equals the text exactly.
std::optional<std::string> LanguageForDisp(const std::string& directory, const std::string& disp);

// The language file that follows the current one in listing order, the
// first one when the current is last or not there, none without any file.
std::optional<std::string> NextLanguageFile(const std::string& directory, const std::string& currentPath);

}  // namespace tq940
