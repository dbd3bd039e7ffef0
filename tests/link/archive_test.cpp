// The support bundle's archive: read back by ourselves and by tar, and what
// the bundle holds (and does not).
#include "link/archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lang/app_settings.h"
#include "lang/ini_file.h"
#include "link/line_trace.h"
#include "link/support_bundle.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A round trip through the archive's edge cases: an empty file, one of exactly 512 bytes, one
// holding a NUL and high bytes, and one of 70003 bytes. The system tar must then list the names in
// the same order and extract the long file unchanged.
TEST(Archive, RoundTripAndTarReadsIt) {
  // sizeof counts the terminating NUL, so sizeof - 1 keeps the embedded leading NUL and drops only
  // the final one. A std::string built from the bare literal would stop at the first byte and be
  // empty.
  static constexpr char kBinary[] = "\0\x01\xff\x80 zero and high bytes";
  const std::vector<ArchiveFile> files = {
      {"bundle/empty.txt", ""},
      {"bundle/one-block.txt", std::string(512, 'a')},
      {"bundle/binary.bin", std::string(kBinary, sizeof kBinary - 1)},
      {"bundle/long.txt", std::string(70000, 'z') + "end"},
  };
  const std::string archive = TarGz(files, 1700000000);
  ASSERT_FALSE(archive.empty());
  // The first two bytes of any gzip stream are its magic number.
  EXPECT_EQ(archive.substr(0, 2), "\x1f\x8b") << "gzip";
  const std::vector<ArchiveFile> back = ReadTarGz(archive);
  ASSERT_EQ(back.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].name, files[i].name);
    EXPECT_EQ(back[i].contents, files[i].contents) << files[i].name;
  }
  // Input that is not an archive gives an empty list rather than a failure.
  EXPECT_TRUE(ReadTarGz("not an archive").empty());

  TempDir dir;
  WriteFile(dir / "a.tar.gz", archive);
  const std::string list = dir / "list.txt";
  // Both output and errors go to list.txt, so a failing tar shows its own message in the
  // assertion.
  ASSERT_EQ(std::system(("tar tzf " + (dir / "a.tar.gz") + " >" + list + " 2>&1").c_str()), 0) << ReadFile(list);
  EXPECT_EQ(ReadFile(list), "bundle/empty.txt\nbundle/one-block.txt\nbundle/binary.bin\nbundle/long.txt\n");
  // The extraction runs inside the temporary folder, so the bundle/ paths land under it and can be
  // read back.
  ASSERT_EQ(std::system(("cd " + dir.path() + " && tar xzf a.tar.gz").c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "bundle/long.txt"), files[3].contents);
}

// The program folder also holds radio.pgm, and the name check below proves that it stays out of
// the bundle.
TEST(SupportBundle, HoldsTheReportTraceVersionAndSettingsOnly) {
  TempDir dir;
  WriteFile(dir / "setting.ini", "[setup]\nlanguage=english\ncom=3\n");
  WriteFile(dir / "english.lang", "[String]\n");
  WriteFile(dir / "radio.pgm", "the user's data, not for the bundle");
  ini::ClearCache();
  AppSettings settings(dir.path());
  settings.ChooseLanguage();
  {
    // The braces end the trace object's life before WriteSupportBundle reads its file.
    LineTrace trace = TraceToNewFile(dir / "state/tq940/last-transfer.log", "read from the radio");
    const std::uint8_t wake[] = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
    trace(LineDirection::ToRadio, wake, sizeof wake);
  }
  ASSERT_TRUE(WriteSupportBundle(dir / "out.tar.gz", "the report\n", settings, dir / "state/tq940/last-transfer.log"));
  const std::vector<ArchiveFile> files = ReadTarGz(ReadFile(dir / "out.tar.gz"));
  std::vector<std::string> names;
  for (const ArchiveFile& f : files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"tq940-diagnostics/report.txt", "tq940-diagnostics/last-transfer.log",
                                             "tq940-diagnostics/version.txt", "tq940-diagnostics/setting.ini"}));
  // Asserted after the name check so the indexed reads below never run past the end.
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].contents, "the report\n");
  EXPECT_EQ(files[1].contents.rfind("# read from the radio, ", 0), 0u) << files[1].contents;
  EXPECT_NE(files[1].contents.find(" > 50 52 4F 47 52 41 4D\n"), std::string::npos) << files[1].contents;
  // version.txt names the program version and the language file that ChooseLanguage picked from
  // setting.ini.
  EXPECT_EQ(files[2].contents, "tq940 " + ProgramVersion() + "\nlanguage file: english.lang\n");
  EXPECT_EQ(files[3].contents, ReadFile(dir / "setting.ini"));

  // Without a trace the bundle has none; the user's own settings file goes
  // in beside the program folder's when there is one; an unwritable place
  // fails with the path.
  ASSERT_TRUE(WriteSupportBundle(dir / "out2.tar.gz", "r", settings, dir / "missing.log"));
  // A trace path that does not exist only drops the log, leaving report, version and settings:
  // three files.
  EXPECT_EQ(ReadTarGz(ReadFile(dir / "out2.tar.gz")).size(), 3u);
  // The user's settings folder may not exist yet, so it is created before the file is written.
  std::filesystem::create_directories(std::filesystem::path(UserSettingsPath()).parent_path());
  WriteFile(UserSettingsPath(), "[ports]\nCOM3=/dev/ttyUSB7\n");
  ASSERT_TRUE(WriteSupportBundle(dir / "out3.tar.gz", "r", settings, ""));
  const std::vector<ArchiveFile> withUser = ReadTarGz(ReadFile(dir / "out3.tar.gz"));
  ASSERT_EQ(withUser.size(), 4u);
  EXPECT_EQ(withUser[3].name, "tq940-diagnostics/user-setting.ini");
  EXPECT_EQ(withUser[3].contents, "[ports]\nCOM3=/dev/ttyUSB7\n");
  // Removed so that no later test finds this user settings file.
  std::filesystem::remove(UserSettingsPath());
  // A folder that does not exist makes the write fail, and the Status carries the message key and
  // the full target path.
  const Status failed = WriteSupportBundle(dir / "no/such/folder/out.tar.gz", "r", settings, "");
  EXPECT_EQ(failed.messageKey, "IDS_ERROR_FILESAVE");
  EXPECT_EQ(failed.detail, dir / "no/such/folder/out.tar.gz");
}

// The rule of the user's folders is tested with them; here only that the
// trace lives in the state folder.
TEST(LineTraceFile, LivesInTheStateFolder) {
  const char* state = std::getenv("XDG_STATE_HOME");
  // The value is copied because the pointer that getenv returns may be invalidated by the setenv
  // below.
  const std::string old = state ? state : "";
  ::setenv("XDG_STATE_HOME", "/x/state", 1);
  EXPECT_EQ(LastTransferTracePath(), "/x/state/tq940/last-transfer.log");
  // Restores the variable as it was, or unsets it if it was absent, so other tests see the real
  // state folder.
  state ? ::setenv("XDG_STATE_HOME", old.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace tq940
