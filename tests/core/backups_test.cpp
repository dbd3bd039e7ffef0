// Backups of the radio's memory: where they go, their names, their contents
// and how many are kept.
#include "codeplug/backups.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "codeplug/document.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::EnvVar;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Every byte of the image holds value, so a backup's contents can be checked against a single
// repeated byte.
Image Filled(std::uint8_t value) {
  Image image;
  image.fill(value);
  return image;
}

// 2026-12-13 08:15:30 local time.
std::time_t When(int second = 30) {
  // tm_year counts from 1900 and tm_mon from 0. Setting tm_isdst to -1 leaves the daylight-saving
  // decision to mktime, which keeps the local wall-clock fields as written.
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 13;
  t.tm_hour = 8;
  t.tm_min = 15;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(Backups, FolderFromTheEnvironment) {
  // The home folder comes from the password database and is what the rows without a usable HOME
  // expect.
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_TRUE(user && user->pw_dir && *user->pw_dir) << "this user has no home in the password database";
  const std::string passwdHome = user->pw_dir;
  // Each row gives XDG_DATA_HOME, HOME and the expected folder. Only an absolute XDG_DATA_HOME is
  // used. A missing, empty or relative one falls back to HOME, and a missing or empty HOME falls
  // back to the password database.
  struct Row {
    const char *xdg, *home;
    std::string folder;
  } rows[] = {
      {"/data", "/home/u", "/data/tq940/backups"},
      {nullptr, "/home/u", "/home/u/.local/share/tq940/backups"},
      {"", "/home/u", "/home/u/.local/share/tq940/backups"},
      {"relative/data", "/home/u", "/home/u/.local/share/tq940/backups"},  // not absolute: ignored
      {nullptr, nullptr, passwdHome + "/.local/share/tq940/backups"},      // the password database's
      {nullptr, "", passwdHome + "/.local/share/tq940/backups"},
  };
  for (const Row& r : rows) {
    EnvVar xdg("XDG_DATA_HOME", r.xdg), home("HOME", r.home);
    // The failure message names the row's two values, with "-" standing for nullptr.
    EXPECT_EQ(BackupFolder(), r.folder) << (r.xdg ? r.xdg : "-") << " " << (r.home ? r.home : "-");
  }
}

TEST(Backups, NamedByTimeAndPortNeverReplaced) {
  TempDir dir;
  const std::string folder = dir / "deep/backups";  // created as needed
  // The name joins a timestamp, taken from the given time, with the port label. The result carries
  // both the path and a status.
  const KeptBackup first = KeepBackup(folder, "COM1", Filled(0x11), When());
  ASSERT_TRUE(first.status.ok) << first.status.detail;
  EXPECT_EQ(first.path, folder + "/backup-2026-12-13_081530-COM1.pgm");
  const std::string file = ReadFile(first.path);
  // 4144 bytes are a 48-byte header, which starts with the text checked next, followed by the
  // 4096-byte image.
  ASSERT_EQ(file.size(), 4144u);
  EXPECT_EQ(file.substr(0, 30), "TQ940 Radio Program data v1.11");
  EXPECT_EQ(file.substr(48), std::string(4096, '\x11'));

  // The same second and port again, another port, a label with odd characters.
  EXPECT_EQ(KeepBackup(folder, "COM1", Filled(0x22), When()).path, folder + "/backup-2026-12-13_081530-COM1-2.pgm");
  // A second COM1 backup in the same second gets "-2" rather than overwriting the first, while
  // COM2 in that second needs no suffix.
  EXPECT_EQ(KeepBackup(folder, "COM2", Filled(0x33), When()).path, folder + "/backup-2026-12-13_081530-COM2.pgm");
  // Both '/' and '-' in the label become '_'.
  EXPECT_EQ(KeepBackup(folder, "/dev/tty-x", Filled(0x44), When()).path,
            folder + "/backup-2026-12-13_081530-_dev_tty_x.pgm");
  // Rereading the first file proves that none of the later calls overwrote it.
  EXPECT_EQ(ReadFile(first.path).substr(48), std::string(4096, '\x11')) << "the first one is untouched";
}

TEST(Backups, NewestKeptOthersLeftAlone) {
  TempDir dir;
  const std::string folder = dir.path();
  // None of these three files has the full backup name (timestamp plus port), so pruning has to
  // leave them alone.
  WriteFile(dir / "notes.txt", "mine");
  WriteFile(dir / "backup-old.pgm", "not one of ours");
  WriteFile(dir / "backup-2026-12-13_081530-.pgm", "no port");
  // The trailing 3 keeps at most three backups. They are written out of order, and pruning drops
  // second 10, the oldest by name, not the one written first.
  for (int second : {40, 10, 30, 20}) ASSERT_TRUE(KeepBackup(folder, "COM1", Filled(1), When(second), 3).status.ok);
  // BackupFiles lists only names of the backup form, ordered by timestamp and then by suffix
  // number.
  EXPECT_EQ(BackupFiles(folder), (std::vector<std::string>{"backup-2026-12-13_081520-COM1.pgm",
                                                           "backup-2026-12-13_081530-COM1.pgm",
                                                           "backup-2026-12-13_081540-COM1.pgm"}));
  // Within one second by their number; a new one older than all still stays.
  ASSERT_TRUE(KeepBackup(folder, "COM1", Filled(1), When(40), 3).status.ok);
  // From 20, 30 and 40: adding 40 again makes 40-2 and drops 20. Adding 00 then drops 30 instead
  // of the new 00.
  ASSERT_TRUE(KeepBackup(folder, "COM1", Filled(1), When(0), 3).status.ok);
  EXPECT_EQ(BackupFiles(folder), (std::vector<std::string>{"backup-2026-12-13_081500-COM1.pgm",
                                                           "backup-2026-12-13_081540-COM1.pgm",
                                                           "backup-2026-12-13_081540-COM1-2.pgm"}));
  for (const char* other : {"notes.txt", "backup-old.pgm", "backup-2026-12-13_081530-.pgm"})
    EXPECT_EQ(::access((dir / other).c_str(), F_OK), 0) << other << " is not ours and stays";
}

TEST(Backups, FailureLeavesNoFile) {
  TempDir dir;
  // A plain file sits where a parent folder has to be created, so creating the folder fails.
  WriteFile(dir / "file", "a file where the folder should be");
  const KeptBackup kept = KeepBackup(dir / "file/backups", "COM1", Filled(1), When());
  EXPECT_FALSE(kept.status.ok);
  // A failed backup carries the save message key with the folder as detail, and its path stays
  // empty.
  EXPECT_EQ(kept.status.messageKey, "IDS_ERROR_FILESAVE");
  EXPECT_EQ(kept.status.detail, dir / "file/backups");
  EXPECT_TRUE(kept.path.empty());
  // An empty folder is refused as well.
  EXPECT_FALSE(KeepBackup("", "COM1", Filled(1), When()).status.ok);
}

}  // namespace
}  // namespace tq940
