/*
 * Implements AppSettings and the free functions that read and store the user's choices across two
 * setting.ini files. Each read goes through ChoiceSource, which takes the user's parsed file when
 * it has the key and otherwise the program folder's; ReadChoice, ReadChoiceInt and the on/off
 * helpers build on it. Each store goes through StoreChoice, which writes the program folder's file
 * first and then mirrors the value into the user's file or falls back to it. AppSettings keeps
 * only paths, so every choice getter reads through the ini cache again, and LanguagePath stays
 * empty until ChooseLanguage or SetLanguagePath sets it.
 */
#include "lang/app_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "lang/ini_file.h"
#include "lang/text_keys.h"
#include "lang/user_folders.h"

namespace tq940 {

namespace {

// The integer value decides: "0" is off and any other number is on. A value that does not start
// with a digit, after an optional sign, gives def.
bool ReadOnOff(const std::string& settingsPath, std::string_view key, bool def) {
  return ReadChoiceInt(settingsPath, "setup", key, def ? 1 : 0) != 0;
}

Status StoreOnOff(const std::string& settingsPath, std::string_view key, bool on) {
  return StoreChoice(settingsPath, "setup", key, on ? "1" : "0");
}

// The file a choice is read from: the user's when it has the key.
std::shared_ptr<const ini::Parsed> ChoiceSource(const std::string& settingsPath, std::string_view section,
                                                std::string_view key) {
  const std::string user = UserSettingsPath();
  if (!user.empty()) {
    std::shared_ptr<const ini::Parsed> own = ini::Load(user);
    // The key alone decides, so a user entry with an empty value still hides the program folder's
    // value.
    if (own->HasKey(section, key)) return own;
  }
  // ini::Load gives an empty parsed file for a missing or unreadable file, so the lookup then
  // falls to its default.
  return ini::Load(settingsPath);
}

Status NotStored(const std::string& path) { return Status::Fail(std::string(key::kErrorSettingSave), path); }

}  // namespace

// This works because exeDirectory_ is declared before settingsPath_, so it already holds the moved
// string here.
AppSettings::AppSettings(std::string exeDirectory)
    : exeDirectory_(std::move(exeDirectory)), settingsPath_(exeDirectory_ + "/setting.ini") {}

std::string AppSettings::DirectoryOf(const std::string& exePath) {
  std::size_t slash = exePath.find_last_of('/');
  // For example, "/opt/tq/tq940" gives "/opt/tq", while "/tq940" gives an empty string because the
  // cut falls at index 0.
  return slash == std::string::npos ? std::string() : exePath.substr(0, slash);
}

std::string AppSettings::RunningExeDirectory() {
  std::string buf(4096, '\0');
  // readlink writes no terminating zero and returns the byte count, so the buffer is cut to n
  // below; on failure "." is used.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  buf.resize(static_cast<std::size_t>(n));
  return DirectoryOf(buf);
}

bool AppSettings::SettingsFileExists() const {
  struct stat st {};
  // Only success is tested, so a folder or device with this name counts as existing.
  return ::stat(settingsPath_.c_str(), &st) == 0;
}

std::string AppSettings::LocaleDefaultLanguage() {
  // The first variable that is set and not empty ends the loop, even when it names no Chinese
  // locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      // zh_CN, zh_CN.UTF-8, zh_CN@...; zh_TW and zh_HK are other locales.
      std::string_view v(value);
      bool chinese = v.substr(0, 5) == "zh_CN" && (v.size() == 5 || v[5] == '.' || v[5] == '@');
      return chinese ? "chinese" : "english";
    }
  }
  return "english";
}

void AppSettings::ChooseLanguage() {
  // Passing 260 keeps at most 259 characters, because CutToChars is given bufferChars - 1.
  std::string name = ReadChoice(settingsPath_, "setup", "language", "", 260);
  if (name.empty()) name = LocaleDefaultLanguage();
  languagePath_ = exeDirectory_ + "/" + name + ".lang";
}

Status AppSettings::StoreLanguage(const std::string& languagePath) const {
  // For example, "/opt/tq/chinese.lang" is stored as "chinese", which ChooseLanguage turns back
  // into exeDirectory_ + "/chinese.lang".
  return StoreChoice(settingsPath_, "setup", "language", FileTitle(languagePath));
}

int AppSettings::Com() const { return SetupCom(settingsPath_); }

Status AppSettings::StoreCom(int port) const {
  return StoreChoice(settingsPath_, "setup", "com", std::to_string(port));
}

bool AppSettings::SearchCom() const { return SetupSearchCom(settingsPath_); }

// This read and SearchCom can disagree: "+0" is off here because its integer is 0, but on for
// SearchCom because its first character is not "0".
bool AppSettings::SearchComChecked() const { return ReadOnOff(settingsPath_, "searchcom", true); }

Status AppSettings::StoreSearchCom(bool on) const { return StoreOnOff(settingsPath_, "searchcom", on); }

bool AppSettings::Backup() const { return ReadOnOff(settingsPath_, "backup", true); }
Status AppSettings::StoreBackup(bool on) const { return StoreOnOff(settingsPath_, "backup", on); }
bool AppSettings::Verify() const { return ReadOnOff(settingsPath_, "verify", false); }
Status AppSettings::StoreVerify(bool on) const { return StoreOnOff(settingsPath_, "verify", on); }
bool AppSettings::WritePreview() const { return ReadOnOff(settingsPath_, "writepreview", true); }
Status AppSettings::StoreWritePreview(bool on) const { return StoreOnOff(settingsPath_, "writepreview", on); }

std::string FileTitle(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  // For example, "a/b.tar.gz" gives "b.tar", and ".hidden" gives an empty title.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string UserSettingsPath() {
  const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string() : config + "/tq940/setting.ini";
}

std::string ReadChoice(const std::string& settingsPath, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferChars) {
  return ChoiceSource(settingsPath, section, key)->ReadString(section, key, def, bufferChars);
}

int ReadChoiceInt(const std::string& settingsPath, std::string_view section, std::string_view key, int def) {
  return ChoiceSource(settingsPath, section, key)->ReadInt(section, key, def);
}

Status StoreChoice(const std::string& settingsPath, std::string_view section, std::string_view key,
                   std::string_view value) {
  const std::string user = UserSettingsPath();
  if (ini::WriteString(settingsPath, section, key, value)) {
    // The user's file is written only when it already has the key, because otherwise ChoiceSource
    // would go on reading the user's older value.
    if (user.empty() || !ini::HasKey(user, section, key) || ini::WriteString(user, section, key, value))
      return Status::Ok();
    return NotStored(user);
  }
  // Trying is the one exact test: the write may go through links, or in
  // place into a folder that takes no new file, and root passes every
  // permission check but a read-only mount's.
  if (errno != EACCES && errno != EPERM && errno != EROFS) return NotStored(settingsPath);
  if (user.empty()) return NotStored(settingsPath);
  if (!MakeUserFolder(AppSettings::DirectoryOf(user)) || !ini::WriteString(user, section, key, value))
    return NotStored(user);
  return Status::Ok();
}

int SetupCom(const std::string& settingsPath) { return ReadChoiceInt(settingsPath, "setup", "com", 1); }

bool SetupSearchCom(const std::string& settingsPath) {
  // Only the first character counts, so "0ff" is off and an empty value is on.
  return ReadChoice(settingsPath, "setup", "searchcom", "1", 8).substr(0, 1) != "0";
}

}  // namespace tq940
