/*
 * Serves the interface's text lookups from the current language file and chooses language files in
 * a folder. Each Language method hands a section, a key and a buffer size to ini::ReadString on
 * the settings' language path, so each call sees the file as it is on disk at that moment. GetText
 * falls back to the built-in English texts for missing keys, and FormatText fills placeholders on
 * top of it. The folder functions all build on ListLanguageFiles, so they share one order.
 */
#include "lang/language.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "lang/ascii_case.h"
#include "lang/ini_file.h"
#include "lang/text_keys.h"

namespace tq940 {
namespace {

// ReadString keeps one character fewer than each size: 999 for texts, 1023 for captions, 29 for
// list entries and titles, 99 for faces.
constexpr std::size_t kStringBuffer = 1000;
constexpr std::size_t kResourceBuffer = 1024;
constexpr std::size_t kListBuffer = 30;
constexpr std::size_t kFaceBuffer = 100;

// One left-to-right pass in which matches never overlap and the inserted character is not scanned
// again. A backslash before a backslash-n pair yields a backslash and a line break, so there is no
// escape for a literal backslash.
void ReplaceAll(std::string& text, std::string_view from, char to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  text.swap(out);
}

}  // namespace

// The sentinel default separates a missing key or file from an empty value. An empty value comes
// back as "". The text is cut before escapes are expanded, so each escape counts as two
// characters.
std::string Language::GetText(std::string_view key) const {
  // Keys that came later have an English text of their own until the
  // language files carry them.
  constexpr std::string_view kMissing = "\x01";
  std::string text = ini::ReadString(settings_.LanguagePath(), "String", key, kMissing, kStringBuffer);
  if (text == kMissing) {
    const std::string_view fallback = EnglishFallback(key);
    text = fallback.empty() ? "Not Found" : std::string(fallback);
  }
  // This runs after the fallback is chosen, so file texts and fallbacks are treated alike.
  ReplaceAll(text, "\\n", '\n');
  ReplaceAll(text, "\\t", '\t');
  return text;
}

std::string Language::ResourceText(int id) const {
  return ini::ReadString(settings_.LanguagePath(), "Resource", std::to_string(id), "", kResourceBuffer);
}

std::vector<std::string> Language::FillFromSection(std::string_view section) const {
  std::vector<std::string> entries;
  // A missing key yields the empty default, so a gap ends the list just as an empty value does,
  // and later keys are never read.
  for (int n = 0;; ++n) {
    std::string value = ini::ReadString(settings_.LanguagePath(), section, std::to_string(n), "", kListBuffer);
    if (value.empty()) break;
    entries.push_back(std::move(value));
  }
  return entries;
}

std::string Language::ColumnTitle(int column) const {
  return ini::ReadString(settings_.LanguagePath(), "ChText", "IDS_ChText" + std::to_string(column), "",
                         kListBuffer);
}

std::string Language::RadiogramTitle(int column) const {
  return ini::ReadString(settings_.LanguagePath(), "RadiogramText",
                         "IDS_RadiogramText" + std::to_string(column), "", kListBuffer);
}

std::string Language::ScreenFace() const {
  return ini::ReadString(settings_.LanguagePath(), section::kFace, key::kFaceFont, "", kFaceBuffer);
}

std::string Language::PrintFace() const {
  return ini::ReadString(settings_.LanguagePath(), section::kFace, key::kFacePrintFont, "", kFaceBuffer);
}

// At each '%' the next character minus '1' gives the index. Characters below '1' wrap around as
// size_t and fail the bound, and a trailing '%' gets args.size(). With args {"5","7"}, "%10" gives
// "50" and "%%1" gives "%5". Inserted arguments are not scanned again.
std::string FillArgs(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
    if (text[i] == '%' && n < args.size() && n < 9) {
      out += args[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Escapes are expanded before the arguments go in, so each argument is inserted exactly as given.
std::string FormatText(std::string_view key, const std::vector<std::string>& args, const Language& lang) {
  return FillArgs(lang.GetText(key), args);
}

std::vector<std::string> ListLanguageFiles(const std::string& directory) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return files;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string_view name(entry->d_name);
    // A name must be longer than the suffix, which matches in any case.
    if (name.size() <= 5 || !EqualsIgnoringCase(name.substr(name.size() - 5), ".lang")) continue;
    std::string path = directory + "/" + std::string(name);
    struct stat st {};
    // stat follows links: a link to a file is listed, while dangling links and folders are not.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    files.push_back(std::move(path));
  }
  ::closedir(dir);
  // Byte order, so upper-case names come before lower-case ones.
  std::sort(files.begin(), files.end());
  return files;
}

std::string FaceDisp(const std::string& languagePath) {
  return ini::ReadString(languagePath, "Face", "disp", "-----", kFaceBuffer);
}

LanguageChoices LanguageDialogChoices(const std::string& directory, const std::string& currentPath) {
  LanguageChoices choices;
  for (const std::string& file : ListLanguageFiles(directory)) {
    std::string disp = FaceDisp(file);
    if (disp.empty()) continue;
    choices.entries.push_back(disp);
    // Paths compare ignoring case, and only the entries gathered so far are considered. If several
    // files match, the last one's choice stands.
    if (!EqualsIgnoringCase(file, currentPath)) continue;
    // The dialog's list is sorted without regard to case: select the first
    // entry, in that order, that begins with this file's name.
    std::vector<std::string> sorted = choices.entries;
    std::stable_sort(sorted.begin(), sorted.end(), LessIgnoringCase);
    for (const std::string& entry : sorted) {
      if (StartsWithIgnoringCase(entry, disp)) {
        choices.selected = entry;
        break;
      }
    }
  }
  return choices;
}

// This is an exact, case-sensitive match. "-----" picks the first file without a disp.
std::optional<std::string> LanguageForDisp(const std::string& directory, const std::string& disp) {
  for (const std::string& file : ListLanguageFiles(directory))
    if (FaceDisp(file) == disp) return file;
  return std::nullopt;
}

// The loop stops before the last file, so a current file that is last or absent wraps to the first
// file.
std::optional<std::string> NextLanguageFile(const std::string& directory, const std::string& currentPath) {
  std::vector<std::string> files = ListLanguageFiles(directory);
  if (files.empty()) return std::nullopt;
  for (std::size_t i = 0; i + 1 < files.size(); ++i)
    if (EqualsIgnoringCase(files[i], currentPath)) return files[i + 1];
  return files.front();
}

}  // namespace tq940
