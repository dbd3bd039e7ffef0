/*
 * Tests how AppSettings picks the language from the locale variables and setting.ini, reads and
 * stores the port and write-safety keys, and merges the user's settings file over the program
 * folder's. Each test writes setting.ini text into a TempDir, builds AppSettings on that folder
 * and checks reads against a table of rows. Stores are checked by reading the file back byte for
 * byte, so key order and kept lines count. Tests that touch the user's file set XDG_CONFIG_HOME
 * and call ini::ClearCache between changing files and reading them.
 */
#include "lang/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "codeplug/document.h"
#include "lang/ini_file.h"
#include "lang/text_keys.h"
#include "rules/channel_rules.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::AsUnprivileged;
using test::EnvVar;
using test::FakeMessages;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Sets the locale variables for one scope and restores them after.
struct LocaleEnv {
  // Each variable gets its own EnvVar, so all three are restored when the object leaves scope;
  // rows pass null for a variable that is not set, which is distinct from an empty one.
  LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang)
      : lcAll_("LC_ALL", lcAll), lcMessages_("LC_MESSAGES", lcMessages), lang_("LANG", lang) {}
  test::EnvVar lcAll_, lcMessages_, lang_;
};

// The rows show the order: LC_ALL, then LC_MESSAGES, then LANG, with empty values skipped. Only
// zh_CN gives chinese, with any encoding suffix; zh_TW and C give english. For example, {"C",
// null, "zh_CN.UTF-8"} gives english because the non-empty LC_ALL decides.
TEST(AppSettings, LocaleDefault) {
  struct Row {
    const char *lcAll, *lcMessages, *lang;
    const char* expected;
  } rows[] = {
      {nullptr, nullptr, nullptr, "english"},
      {nullptr, nullptr, "zh_CN.UTF-8", "chinese"},
      {nullptr, nullptr, "zh_CN", "chinese"},
      {nullptr, nullptr, "zh_TW.UTF-8", "english"},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "chinese"},
      {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "english"},  // LC_ALL decides
      {"", "", "zh_CN.GB2312", "chinese"},                       // empty ones are skipped
      {"C", nullptr, "zh_CN.UTF-8", "english"},
  };
  for (const Row& r : rows) {
    LocaleEnv env(r.lcAll, r.lcMessages, r.lang);
    // A null variable prints as "-", so a failing row can be identified.
    EXPECT_EQ(AppSettings::LocaleDefaultLanguage(), r.expected)
        << (r.lcAll ? r.lcAll : "-") << " " << (r.lcMessages ? r.lcMessages : "-") << " " << (r.lang ? r.lang : "-");
  }
}

// A missing or empty language key falls back to the locale default, chinese under zh_CN. Any other
// value is a file title with ".lang" appended, so "english.lang" gives "english.lang.lang".
// Section and key names match without regard to case, and " deutsch " is trimmed to deutsch.lang.
TEST(AppSettings, ChoosesTheLanguageFileWithoutWritingBack) {
  TempDir dir;
  LocaleEnv env(nullptr, nullptr, "zh_CN.UTF-8");
  struct Row {
    const char* ini;
    const char* expectedFile;
  } rows[] = {
      {"[setup]\ncom=1\n", "chinese.lang"},
      {"[setup]\nlanguage=\n", "chinese.lang"},
      {"[setup]\nlanguage=english\n", "english.lang"},
      {"[setup]\nlanguage=english.lang\n", "english.lang.lang"},  // the value is a file title
      {"[SETUP]\nLanguage = deutsch \n", "deutsch.lang"},
  };
  for (const Row& r : rows) {
    WriteFile(dir / "setting.ini", r.ini);
    AppSettings settings(dir.path());
    settings.ChooseLanguage();
    EXPECT_EQ(settings.LanguagePath(), dir / r.expectedFile) << r.ini;
    // The file is unchanged, so ChooseLanguage does not store the fallback it chose.
    EXPECT_EQ(ReadFile(dir / "setting.ini"), r.ini);
  }
}

TEST(AppSettings, PathsAndTheSettingsFileCheck) {
  // DirectoryOf drops the last path component; a bare name gives "". FileTitle drops the folder
  // and the extension, and a dot in a folder name is not taken for one.
  EXPECT_EQ(AppSettings::DirectoryOf("/opt/tq940/bin/tq940"), "/opt/tq940/bin");
  EXPECT_EQ(AppSettings::DirectoryOf("tq940"), "");
  EXPECT_EQ(FileTitle("/x/y/english.lang"), "english");
  EXPECT_EQ(FileTitle("/x/y.d/noext"), "noext");
  TempDir dir;
  AppSettings settings(dir.path());
  EXPECT_EQ(settings.SettingsPath(), dir / "setting.ini");
  EXPECT_FALSE(settings.SettingsFileExists());
  // SettingsFileExists tests only that the path exists, not that it is a regular file.
  ASSERT_EQ(::mkdir((dir / "setting.ini").c_str(), 0755), 0);  // a folder of that name counts
  EXPECT_TRUE(settings.SettingsFileExists());
}

// Com reads leading digits ("12x" gives 12) and falls back to 1. SearchCom is off for "0" and "05"
// and on for "2", "no", empty or missing. The dialog's box differs only on "05", which it shows
// checked.
TEST(AppSettings, PortKeys) {
  TempDir dir;
  AppSettings settings(dir.path());
  struct Row {
    const char* ini;
    int com;
    bool search;         // as the search reads it
    bool searchChecked;  // as the port dialog's box reads it
  } rows[] = {
      {"", 1, true, true},
      {"[setup]\ncom=7\nsearchcom=0\n", 7, false, false},
      {"[setup]\ncom=12x\nsearchcom=1\n", 12, true, true},
      {"[setup]\ncom=abc\nsearchcom=\n", 1, true, true},
      {"[setup]\nsearchcom=2\n", 1, true, true},
      {"[setup]\nsearchcom=05\n", 1, false, true},
      {"[setup]\nsearchcom=no\n", 1, true, true},
  };
  for (const Row& r : rows) {
    WriteFile(settings.SettingsPath(), r.ini);
    EXPECT_EQ(settings.Com(), r.com) << r.ini;
    EXPECT_EQ(settings.SearchCom(), r.search) << r.ini;
    EXPECT_EQ(settings.SearchComChecked(), r.searchChecked) << r.ini;
  }
  WriteFile(settings.SettingsPath(), "; mine\n[setup]\nlanguage=english\n");
  ASSERT_TRUE(settings.StoreCom(2));
  ASSERT_TRUE(settings.StoreSearchCom(false));
  ASSERT_TRUE(settings.StoreLanguage(dir / "chinese.lang"));
  // The comment line and existing section are kept, the language key is updated in place and new
  // keys are appended in the order of the stores. StoreLanguage writes the file title "chinese",
  // not the path.
  EXPECT_EQ(ReadFile(settings.SettingsPath()), "; mine\n[setup]\nlanguage=chinese\ncom=2\nsearchcom=0\n");
}

// A value with no number keeps the default (backup on, verify off, preview on). Otherwise any
// nonzero number is on, so "07" is on and "00" is off.
TEST(AppSettings, WriteSafetyKeys) {
  TempDir dir;
  AppSettings settings(dir.path());
  struct Row {
    const char* ini;
    bool backup, verify, preview;
  } rows[] = {
      {"", true, false, true},  // a missing key is its default
      {"[setup]\nbackup=0\nverify=1\nwritepreview=0\n", false, true, false},
      {"[setup]\nbackup=\nverify=\nwritepreview=\n", true, false, true},  // no number: the default
      {"[setup]\nbackup=2\nverify=07\nwritepreview=00\n", true, true, false},
  };
  for (const Row& r : rows) {
    WriteFile(settings.SettingsPath(), r.ini);
    EXPECT_EQ(settings.Backup(), r.backup) << r.ini;
    EXPECT_EQ(settings.Verify(), r.verify) << r.ini;
    EXPECT_EQ(settings.WritePreview(), r.preview) << r.ini;
  }
  WriteFile(settings.SettingsPath(), "[setup]\ncom=3\n");
  ASSERT_TRUE(settings.StoreBackup(false));
  ASSERT_TRUE(settings.StoreVerify(true));
  ASSERT_TRUE(settings.StoreWritePreview(false));
  // The stored keys follow com=3 in the order they were stored.
  EXPECT_EQ(ReadFile(settings.SettingsPath()), "[setup]\ncom=3\nbackup=0\nverify=1\nwritepreview=0\n");
}

// Named at each call. The rule of the XDG variables (absolute paths only,
// the password database without HOME) is the backup folder's, tested there.
TEST(UserSettings, PathFromTheEnvironment) {
  {
    EnvVar xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(UserSettingsPath(), "/cfg/tq940/setting.ini");
  }
  // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead.
  EnvVar xdg("XDG_CONFIG_HOME", "cfg"), home("HOME", "/home/u");
  EXPECT_EQ(UserSettingsPath(), "/home/u/.config/tq940/setting.ini");
}

// The user's keys win, also empty ones; the rest comes from the program
// folder, and [ModelInfo] only from there.
TEST(UserSettings, ReadsTakeTheUsersKeysFirst) {
  TempDir dir;
  EnvVar xdg("XDG_CONFIG_HOME", dir / "config");
  ASSERT_TRUE(std::filesystem::create_directories(dir / "config/tq940"));
  ASSERT_EQ(::mkdir((dir / "app").c_str(), 0755), 0);
  WriteFile(dir / "app/setting.ini",
            "[setup]\nlanguage=english\ncom=2\nsearchcom=0\nbackup=0\n"
            "[ModelInfo]\nFreq0=136-174\ndata0=136174\n"
            "[ports]\nCOM3=/dev/admin3\nCOM4=/dev/admin4\nCOM5=/dev/admin5\n");
  WriteFile(UserSettingsPath(),
            "[setup]\nlanguage=chinese\nsearchcom=\nverify=1\n"
            "[ModelInfo]\nFreq0=400-470\ndata0=400470\n"
            "[ports]\nCOM3=/dev/mine3\nCOM5=\nCOM9=/dev/mine9\n");
  ini::ClearCache();
  AppSettings settings(dir / "app");
  settings.ChooseLanguage();
  EXPECT_EQ(settings.LanguagePath(), dir / "app/chinese.lang");
  EXPECT_EQ(settings.Com(), 2) << "not in the user's file";
  // The user's empty searchcom overrides the program folder's 0, and an empty value reads as on.
  EXPECT_TRUE(settings.SearchCom()) << "the user's empty searchcom is on";
  EXPECT_TRUE(settings.SearchComChecked());
  EXPECT_FALSE(settings.Backup());
  EXPECT_TRUE(settings.Verify());
  struct Row {
    const char* key;
    const char* device;
  } ports[] = {{"COM3", "/dev/mine3"}, {"COM4", "/dev/admin4"}, {"COM5", ""}, {"COM9", "/dev/mine9"}, {"COM1", "-"}};
  for (const Row& r : ports)
    EXPECT_EQ(ReadChoice(settings.SettingsPath(), "ports", r.key, "-", 4096), r.device) << r.key;

  EXPECT_EQ(FrequencyRangeNames(settings), std::vector<std::string>{"136-174"});
  FakeMessages messages;
  CCadrelDoc doc(settings, messages);
  settings.silentNew = true;
  doc.OnNewDocument();
  // The lower limit comes from the program folder's data0, not the user's.
  EXPECT_EQ(doc.LowerLimit(), 13600000) << "band edges from the program folder";

  // The program folder's file is still what the program needs to start.
  ::unlink(settings.SettingsPath().c_str());
  // Only the program folder's file counts, even while the user's file exists.
  EXPECT_FALSE(settings.SettingsFileExists());
}

// Every path under `root`, root included.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> paths = {root};
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) paths.push_back(e.path().string());
  return paths;
}

// Returns the permission bits including setuid, setgid and sticky, or 0 when stat fails, which
// matches no expected mode.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Where StoreCom and StoreLanguage put the choice, with the program folder
// and its setting.ini writable or not (as an unprivileged user: root may
// write anything).
TEST(UserSettings, StoresGoWhereTheyCanBeWritten) {
  const std::string kProgram = "[setup]\nlanguage=english\ncom=1\n";
  const std::string kStored = "[setup]\nlanguage=chinese\ncom=5\n";
  struct Row {
    const char* name;
    unsigned folderMode, fileMode;  // of the program folder and its setting.ini
    const char* userBefore;         // the user's file; null: none
    const char* configHome;         // XDG_CONFIG_HOME under the test folder
    bool stored;
    const char* programAfter;  // null: as before
    const char* userAfter;     // null: none
  } rows[] = {
      {"writable folder, no file of the user's", 0755, 0644, nullptr, "config", true, kStored.c_str(), nullptr},
      {"writable folder: the user's keys follow", 0755, 0644, "[setup]\ncom=3\n", "config", true, kStored.c_str(),
       "[setup]\ncom=5\n"},
      {"a read-only file in a writable folder is replaced", 0755, 0444, nullptr, "config", true, kStored.c_str(),
       nullptr},
      {"a writable file in a read-only folder is written in place", 0555, 0644, nullptr, "config", true,
       kStored.c_str(), nullptr},
      {"read-only: the user's file and its folders are made", 0555, 0444, nullptr, "new/config", true, nullptr,
       "[setup]\ncom=5\nlanguage=chinese\n"},
      {"read-only: the user's file keeps what it had", 0555, 0444, "; mine\n[setup]\ncom=3\n[ports]\nCOM3=/dev/x\n",
       "config", true, nullptr, "; mine\n[setup]\ncom=5\nlanguage=chinese\n[ports]\nCOM3=/dev/x\n"},
      {"read-only, and no folder can be made for the user's file", 0555, 0444, nullptr, "locked/config", false,
       nullptr, nullptr},
  };
  for (const Row& r : rows) {
    TempDir dir;
    const std::string app = dir / "app", program = app + "/setting.ini";
    EnvVar xdg("XDG_CONFIG_HOME", dir / r.configHome);
    const std::string user = UserSettingsPath();
    ASSERT_EQ(::mkdir(app.c_str(), 0755), 0);
    // Mode 0555 makes it impossible for an unprivileged user to create locked/config.
    ASSERT_EQ(::mkdir((dir / "locked").c_str(), 0555), 0);
    WriteFile(program, kProgram);
    if (r.userBefore) {
      ASSERT_TRUE(std::filesystem::create_directories(AppSettings::DirectoryOf(user)));
      WriteFile(user, r.userBefore);
    }
    ASSERT_EQ(::chmod(program.c_str(), r.fileMode), 0);
    // The folder is made read-only last, after everything has been written into it.
    ASSERT_EQ(::chmod(app.c_str(), r.folderMode), 0);

    AppSettings settings(app);
    const int result = AsUnprivileged(Tree(dir.path()), [&] {
      const Status com = settings.StoreCom(5), language = settings.StoreLanguage(app + "/chinese.lang");
      // Bit 1 is a failed StoreCom and bit 2 a failed StoreLanguage. Bit 4 is a failure whose
      // message key is not kErrorSettingSave or whose detail is not the user's path. A row that
      // cannot store therefore expects exactly 3.
      int failed = (com ? 0 : 1) | (language ? 0 : 2);
      for (const Status* s : {&com, &language})
        if (!s->ok && (s->messageKey != key::kErrorSettingSave || s->detail != user)) failed |= 4;
      return failed;
    });
    ::chmod(app.c_str(), 0755);
    ::chmod((dir / "locked").c_str(), 0755);
    // Clears cached reads before the checks read the files.
    ini::ClearCache();
    ASSERT_NE(result, -1) << r.name << ": could not run as an unprivileged user";
    EXPECT_EQ(result, r.stored ? 0 : 3) << r.name << " (4: the failure names another file than the user's)";
    EXPECT_EQ(ReadFile(program), r.programAfter ? r.programAfter : kProgram) << r.name;
    // The mode is kept even when the file was replaced.
    EXPECT_EQ(ModeOf(program), r.fileMode) << r.name;
    if (r.userAfter) {
      EXPECT_EQ(ReadFile(user), r.userAfter) << r.name;
    } else {
      EXPECT_NE(::access(user.c_str(), F_OK), 0) << r.name << ": no file of the user's";
    }
    // A newly made user file's folder and the XDG folder itself are both 0700.
    if (r.userAfter && !r.userBefore) {
      EXPECT_EQ(ModeOf(AppSettings::DirectoryOf(user)), 0700u) << r.name;
      EXPECT_EQ(ModeOf(dir / r.configHome), 0700u) << r.name;
    }
    if (!r.userBefore && !r.userAfter) {
      // A store that fails, or that goes to the program folder, must not leave an empty config
      // folder behind.
      EXPECT_NE(::access((dir / "config").c_str(), F_OK), 0) << r.name << ": no folder made for nothing";
    }
    if (r.stored) {
      // Reads after a store see the new values, whichever file received them.
      EXPECT_EQ(settings.Com(), 5) << r.name;
      settings.ChooseLanguage();
      EXPECT_EQ(settings.LanguagePath(), app + "/chinese.lang") << r.name;
    }
  }
}

}  // namespace
}  // namespace tq940
