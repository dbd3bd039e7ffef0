// The application's settings state: where the executable's files are, which
// language file is in use, and the [setup] keys of "setting.ini".
//
//   setting.ini
//   [setup]     language=english   title of the .lang file beside the executable
//               com=1              COM port number
//               searchcom=1        automatic port search on (1) or off (0)
//               backup=1           read and keep the radio's memory before each write
//               verify=0           read back and compare after each write
//               writepreview=1     show what a write changes before it starts
//   [ModelInfo] Freq0=..., data0=136174   frequency range names and band edges
//   [ports]     COM3=/dev/ttyUSB7  optional: the device a port number stands for
//
// Two files hold these: the program folder's setting.ini, which must exist
// and alone gives [ModelInfo], and the user's own (UserSettingsPath), which
// holds the user's choices when the program folder's cannot be written (an
// installed package). The user's choices are [setup] language, com,
// searchcom, backup, verify, writepreview and every [ports] entry; for each
// of them the user's file wins when it has the key (also with an empty
// value), else the program folder's file counts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lang/status.h"

namespace tq940 {

class AppSettings {
 public:
  // exeDirectory: the folder of the executable, without a trailing '/'.
  explicit AppSettings(std::string exeDirectory);

  // The folder of an executable path: the path cut before its last '/'.
  static std::string DirectoryOf(const std::string& exePath);
  // The folder of the running executable (/proc/self/exe).
  static std::string RunningExeDirectory();

  const std::string& ExeDirectory() const { return exeDirectory_; }
  const std::string& SettingsPath() const { return settingsPath_; }
  const std::string& LanguagePath() const { return languagePath_; }
  void SetLanguagePath(std::string path) { languagePath_ = std::move(path); }

  // True when a file or folder named setting.ini exists in ExeDirectory
  // (the user's own file does not count).
  bool SettingsFileExists() const;

  // Chooses LanguagePath from [setup] "language", else from the locale:
  // "chinese" for zh_CN, "english" otherwise. Writes nothing back.
  void ChooseLanguage();
  // The locale default: the first of LC_ALL, LC_MESSAGES and LANG that is
  // set and not empty decides; "chinese" when it names zh_CN.
  static std::string LocaleDefaultLanguage();

  // Writes the title of a language file path to [setup] "language".
  // Every Store... call stores as StoreChoice does.
  Status StoreLanguage(const std::string& languagePath) const;

  int Com() const;                  // [setup] "com", default 1
  Status StoreCom(int port) const;
  // [setup] "searchcom" as the search reads it: on unless the text starts
  // with "0" (an empty or missing value is on).
  bool SearchCom() const;
  // As the port dialog's check box reads it: the integer value (default 1)
  // is not zero.
  bool SearchComChecked() const;
  Status StoreSearchCom(bool on) const;

  // The safety choices of a write, each on when its integer value is not
  // zero: [setup] "backup" (default on), "verify" (default off) and
  // "writepreview" (default on; it needs the backup, whose read it shows).
  bool Backup() const;
  Status StoreBackup(bool on) const;
  bool Verify() const;
  Status StoreVerify(bool on) const;
  bool WritePreview() const;
  Status StoreWritePreview(bool on) const;

  // One-shot flag: the next new-document step resets without asking.
  bool silentNew = false;

 private:
  std::string exeDirectory_;
  std::string settingsPath_;
  std::string languagePath_;
};

// File title of a path: the name without folder and without its last extension.
std::string FileTitle(const std::string& path);

// The user's own settings file, $XDG_CONFIG_HOME/tq940/setting.ini (by
// default ~/.config/tq940/setting.ini), named afresh at each call; empty
// when the user has no home.
std::string UserSettingsPath();

// The user's choices ([setup] language, com, searchcom, backup, verify,
// writepreview and the [ports] entries), read and written in this one place,
// for every program and thread, by the path of the program folder's
// setting.ini. A choice is read from the user's file when that has the key,
// else from the program folder's.
std::string ReadChoice(const std::string& settingsPath, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferChars);
int ReadChoiceInt(const std::string& settingsPath, std::string_view section, std::string_view key, int def);
// Stores a choice in the program folder's setting.ini, and in the user's file
// too when that has the key (else it would hide the new value). When the
// program folder's file cannot be written for want of permission or on a
// read-only file system (decided by trying, at each store), the choice goes
// to the user's file, which is created with its folders as needed. Fails
// with "IDS_ERROR_SETTINGSAVE" and the path that could not be written.
Status StoreChoice(const std::string& settingsPath, std::string_view section, std::string_view key,
                   std::string_view value);

// [setup] "com", default 1.
int SetupCom(const std::string& settingsPath);
// [setup] "searchcom" as the search reads it: on unless the text starts
// with "0" (an empty or missing value is on).
bool SetupSearchCom(const std::string& settingsPath);

}  // namespace tq940
