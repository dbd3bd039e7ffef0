/*
 * Tests Language, which reads texts from the .lang file AppSettings points to: escapes in
 * [String], numbered lists, resource texts and column titles. Also covers FillArgs and the helpers
 * that choose among a folder's .lang files. A missing file or key gives "Not Found" from GetText
 * and empty results elsewhere.
 */
#include "lang/language.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support.h"

namespace tq940 {
namespace {

using test::TempDir;
using test::WriteFile;

class LanguageTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ exists before settings_ uses its path, and
  // lang_ is built from a finished settings_.
  LanguageTest() : settings_(dir_.path()) { settings_.SetLanguagePath(dir_ / "test.lang"); }
  void Write(const std::string& text) { WriteFile(dir_ / "test.lang", text); }
  TempDir dir_;
  AppSettings settings_;
  Language lang_{settings_};
};

TEST_F(LanguageTest, GetText) {
  // In the file BOTH reads \\n, and only the final backslash and n form an escape, giving a
  // backslash then a newline. LONG holds 1500 x's but comes back cut to 999.
  Write("[String]\nTWO=first\\nsecond\nTAB=a\\tb\nBOTH=\\\\n\nEMPTY=\nLONG=" + std::string(1500, 'x') +
        "\n[Other]\nIDS_X=wrong section\n");
  struct Row {
    const char* key;
    std::string expected;
  } rows[] = {
      {"TWO", "first\nsecond"},
      {"TAB", "a\tb"},
      {"BOTH", "\\\n"},  // a backslash before the pair stays
      {"EMPTY", ""},
      {"LONG", std::string(999, 'x')},
      {"IDS_X", "Not Found"},
      {"MISSING", "Not Found"},
  };
  for (const Row& r : rows) EXPECT_EQ(lang_.GetText(r.key), r.expected) << r.key;
  // The path changes after lang_ was built, and the very next calls already read the new, absent
  // file.
  settings_.SetLanguagePath(dir_ / "absent.lang");
  EXPECT_EQ(lang_.GetText("TWO"), "Not Found");
  EXPECT_TRUE(lang_.FillFromSection("ScanType").empty());
  EXPECT_EQ(lang_.ResourceText(151), "");
}

// %n takes the nth argument counting from 1. Inserted text is not scanned again, so "%3" becomes a
// literal "%1". %0, %4 with only three arguments, and a % with no digit stay as written.
TEST(FillArgs, ReplacesNumberedPlaceholders) {
  const std::vector<std::string> args = {"12", "5", "%1"};
  struct Row {
    const char* text;
    const char* filled;
  } rows[] = {
      {"Line %1, channel %2", "Line 12, channel 5"},
      {"%2%1", "512"},
      {"%3 stays as given", "%1 stays as given"},
      {"%4 has no value, nor %0, 100%", "%4 has no value, nor %0, 100%"},
      {"%", "%"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(FillArgs(r.text, args), r.filled) << r.text;
}

// FillFromSection reads keys 0, 1, 2 and so on and stops at the first missing or empty one. So
// ScanType drops "3" after the gap, and KeyData stops at its empty 1 before "never", with the
// 40-character value cut to 29.
TEST_F(LanguageTest, ResourcesListsAndTitles) {
  Write(
      "[Resource]\n151=Function\n65535=shared\n1025=Squelch\n"
      "[ScanType]\n0=Time\n1=Carrier\n3=after a gap\n"
      "[KeyData]\n0=" + std::string(40, 'k') + "\n1=\n2=never\n"
      "[ChText]\nIDS_ChText0=CH\nIDS_ChText14=Name\n"
      "[RadiogramText]\nIDS_RadiogramText1=Frequency\n");
  EXPECT_EQ(lang_.ResourceText(151), "Function");
  EXPECT_EQ(lang_.ResourceText(65535), "shared");
  EXPECT_EQ(lang_.ResourceText(1026), "");
  EXPECT_EQ(lang_.FillFromSection("ScanType"), (std::vector<std::string>{"Time", "Carrier"}));
  EXPECT_EQ(lang_.FillFromSection("KeyData"), std::vector<std::string>{std::string(29, 'k')});
  EXPECT_EQ(lang_.ColumnTitle(0), "CH");
  EXPECT_EQ(lang_.ColumnTitle(14), "Name");
  // ColumnTitle(n) reads IDS_ChText<n> from [ChText]; a number with no entry gives "".
  EXPECT_EQ(lang_.ColumnTitle(3), "");
  EXPECT_EQ(lang_.RadiogramTitle(1), "Frequency");
}

// Only regular .lang files count, sorted without regard to case, and the one after the last wraps
// to the first. Both "folder.lang" and "readme.txt" would sort after "c.lang", so c.lang leading
// to a.lang shows that both are skipped.
TEST(LanguageFiles, NextLanguage) {
  TempDir dir;
  for (const char* name : {"c.lang", "a.lang", "b.lang", "readme.txt"}) WriteFile(dir / name, "[Face]\ndisp=x\n");
  ::mkdir((dir / "folder.lang").c_str(), 0755);
  struct Row {
    std::string current;
    std::string next;
  } rows[] = {
      {dir / "b.lang", dir / "c.lang"},
      {dir / "c.lang", dir / "a.lang"},
      {dir / "A.LANG", dir / "b.lang"},  // compared without regard to case
      {dir / "gone.lang", dir / "a.lang"},
  };
  for (const Row& r : rows) EXPECT_EQ(NextLanguageFile(dir.path(), r.current), r.next) << r.current;
  TempDir empty;
  // A folder with no .lang file gives no next language.
  EXPECT_EQ(NextLanguageFile(empty.path(), empty / "english.lang"), std::nullopt);
}

// Entries follow file name order. A file without [Face] shows "-----", an empty disp is left out,
// and a repeated disp is listed again. selected is the current file's disp, or nullopt when that
// file is absent.
TEST(LanguageFiles, DialogChoicesAndOk) {
  TempDir dir;
  WriteFile(dir / "1-english.lang", "[Face]\ndisp=English\n");
  WriteFile(dir / "2-noface.lang", "[String]\nIDS_OFF=Off\n");
  WriteFile(dir / "3-hidden.lang", "[Face]\ndisp=\n");
  WriteFile(dir / "4-chinese.lang", "[Face]\ndisp=中文\n");
  WriteFile(dir / "5-english-too.lang", "[Face]\ndisp=English\n");

  LanguageChoices c = LanguageDialogChoices(dir.path(), dir / "4-chinese.lang");
  EXPECT_EQ(c.entries, (std::vector<std::string>{"English", "-----", "中文", "English"}));
  EXPECT_EQ(c.selected, "中文");
  EXPECT_EQ(LanguageDialogChoices(dir.path(), dir / "absent.lang").selected, std::nullopt);
  EXPECT_EQ(LanguageDialogChoices(dir.path(), dir / "5-english-too.lang").selected, "English");

  // The list is sorted without regard to case, so "english" comes before
  // "English (UK)" and is the first entry that begins with it.
  TempDir cased;
  WriteFile(cased / "1-uk.lang", "[Face]\ndisp=English (UK)\n");
  WriteFile(cased / "2-lower.lang", "[Face]\ndisp=english\n");
  EXPECT_EQ(LanguageDialogChoices(cased.path(), cased / "2-lower.lang").selected, "english");

  // LanguageForDisp returns the first file, in name order, whose disp matches exactly.
  EXPECT_EQ(LanguageForDisp(dir.path(), "English"), dir / "1-english.lang");  // the first of two
  EXPECT_EQ(LanguageForDisp(dir.path(), "-----"), dir / "2-noface.lang");
  EXPECT_EQ(LanguageForDisp(dir.path(), "english"), std::nullopt);  // case matters here
}

}  // namespace
}  // namespace tq940
