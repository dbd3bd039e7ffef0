#include "lang/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "lang/ini_file.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Sets the locale variables for one scope and restores them after.
class LocaleEnv {
 public:
  LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
  }
  ~LocaleEnv() {
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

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
    EXPECT_EQ(AppSettings::LocaleDefaultLanguage(), r.expected)
        << (r.lcAll ? r.lcAll : "-") << " " << (r.lcMessages ? r.lcMessages : "-") << " " << (r.lang ? r.lang : "-");
  }
}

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
    EXPECT_EQ(ReadFile(dir / "setting.ini"), r.ini);
  }
}

TEST(AppSettings, PathsAndTheSettingsFileCheck) {
  EXPECT_EQ(AppSettings::DirectoryOf("/opt/tq940/bin/tq940"), "/opt/tq940/bin");
  EXPECT_EQ(AppSettings::DirectoryOf("tq940"), "");
  EXPECT_EQ(FileTitle("/x/y/english.lang"), "english");
  EXPECT_EQ(FileTitle("/x/y.d/noext"), "noext");
  TempDir dir;
  AppSettings settings(dir.path());
  EXPECT_EQ(settings.SettingsPath(), dir / "setting.ini");
  EXPECT_FALSE(settings.SettingsFileExists());
  ASSERT_EQ(::mkdir((dir / "setting.ini").c_str(), 0755), 0);  // a folder of that name counts
  EXPECT_TRUE(settings.SettingsFileExists());
}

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
  EXPECT_EQ(ReadFile(settings.SettingsPath()), "; mine\n[setup]\nlanguage=chinese\ncom=2\nsearchcom=0\n");
}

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
  EXPECT_EQ(ReadFile(settings.SettingsPath()), "[setup]\ncom=3\nbackup=0\nverify=1\nwritepreview=0\n");
}

}  // namespace
}  // namespace tq940
