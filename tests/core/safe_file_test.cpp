/*
 * Tests ReplaceFile. It must follow symbolic and folder links to the real file, keep that file's
 * mode, leave every link and no temporary file behind, and set errno when it fails. Where the
 * folder cannot take a new file, it must rewrite an existing writable file in place. Those cases
 * run through AsUnprivileged, because folder permissions do not bind root.
 */
#include "lang/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "test_support.h"

namespace tq940 {
namespace {

using test::ReadFile;
using test::AsUnprivileged;
using test::TempDir;
using test::WriteFile;

// Returns a link's text, or "" when the path is not a link or readlink fails. The zeroed buffer
// with one byte kept back supplies the terminator readlink does not write.
std::string LinkText(const std::string& path) {
  char to[256] = {};
  return ::readlink(path.c_str(), to, sizeof to - 1) > 0 ? to : "";
}

TEST(ReplaceFile, FollowsLinksAndKeepsTheMode) {
  struct Row {
    const char* name;
    std::function<void(const TempDir&)> make;  // the fixture under a/ and b/
    const char* path;                           // what is written, under the folder
    const char* target;                         // what must hold the new contents
    std::vector<std::string> links;             // still links afterwards
    unsigned mode;                              // of the target afterwards
  } rows[] = {
      {"a new file", [](const TempDir&) {}, "a/f", "a/f", {}, 0644},
      {"a file keeps its mode",
       [](const TempDir& d) {
         WriteFile(d / "a/f", "old");
         ::chmod((d / "a/f").c_str(), 0600);
       },
       "a/f", "a/f", {}, 0600},
      {"through a link to another folder",
       [](const TempDir& d) {
         WriteFile(d / "b/f", "old");
         ::chmod((d / "b/f").c_str(), 0640);
         ::symlink("../b/f", (d / "a/l").c_str());
       },
       "a/l", "b/f", {"a/l"}, 0640},
      {"through a chain of links",
       [](const TempDir& d) {
         WriteFile(d / "b/f", "old");
         ::symlink("f", (d / "b/m").c_str());
         ::symlink((d / "b/m").c_str(), (d / "a/l").c_str());
       },
       "a/l", "b/f", {"a/l", "b/m"}, 0644},
      {"a dangling link makes its target",
       [](const TempDir& d) { ::symlink("../b/new", (d / "a/l").c_str()); }, "a/l", "b/new", {"a/l"}, 0644},
      {"through a link to the folder",
       [](const TempDir& d) {
         WriteFile(d / "b/f", "old");
         ::symlink("../b", (d / "a/dir").c_str());
       },
       "a/dir/f", "b/f", {"a/dir"}, 0644},
  };
  // A fixed umask of 022 makes newly created targets 0644, the mode the rows expect, whatever mask
  // the test runner has.
  const mode_t oldMask = ::umask(022);
  for (const Row& r : rows) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "b").c_str(), 0755), 0);
    r.make(dir);
    // Folder contents before the write, compared afterwards to catch leftover files.
    const std::vector<std::string> a = TempDir::EntriesOf(dir / "a"), b = TempDir::EntriesOf(dir / "b");
    std::vector<std::string> linksBefore;
    for (const std::string& l : r.links) linksBefore.push_back(LinkText(dir / l));

    ASSERT_TRUE(ReplaceFile(dir / r.path, "new contents")) << r.name << ": " << std::strerror(errno);
    EXPECT_EQ(ReadFile(dir / r.target), "new contents") << r.name;
    struct stat st {};
    ASSERT_EQ(::stat((dir / r.target).c_str(), &st), 0) << r.name;
    EXPECT_EQ(st.st_mode & 07777, r.mode) << r.name;
    for (std::size_t i = 0; i < r.links.size(); ++i)
      EXPECT_EQ(LinkText(dir / r.links[i]), linksBefore[i]) << r.name << ": " << r.links[i] << " stays a link";
    // No temporary file is left; only a new target is added.
    std::vector<std::string> aAfter = TempDir::EntriesOf(dir / "a"), bAfter = TempDir::EntriesOf(dir / "b");
    // Only rows that create their target change a folder: "a new file" adds a/f and the dangling
    // link adds b/new.
    if (a != aAfter) {
      EXPECT_EQ(aAfter, std::vector<std::string>{"f"}) << r.name;
    }
    if (b != bAfter) {
      EXPECT_EQ(bAfter, std::vector<std::string>{"new"}) << r.name;
    }
  }
  ::umask(oldMask);

  TempDir dir;
  // errno is cleared so a value left from earlier cannot satisfy the checks below.
  errno = 0;
  EXPECT_FALSE(ReplaceFile(dir.path(), "x")) << "a folder";
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(ReplaceFile(dir / "no/such/f", "x"));
  EXPECT_EQ(errno, ENOENT);
}

// The folder is made 0555 so no new file can be created in it. A writable existing file must then
// be rewritten in place, while a read-only or missing file makes ReplaceFile fail and leaves the
// folder as it was.
TEST(ReplaceFile, InPlaceWhereTheFolderTakesNoNewFile) {
  struct Row {
    const char* name;
    bool exists;
    unsigned fileMode;
    bool replaced;
  } rows[] = {
      {"writable file", true, 0644, true},
      {"read-only file", true, 0444, false},
      {"no file", false, 0, false},
  };
  for (const Row& r : rows) {
    TempDir dir;
    const std::string folder = dir / "ro", path = folder + "/setting.ini";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string before = "[setup]\ncom=1\nlanguage=english\n";
    std::vector<std::string> owned = {dir.path(), folder};
    if (r.exists) {
      WriteFile(path, before);
      ASSERT_EQ(::chmod(path.c_str(), r.fileMode), 0);
      owned.push_back(path);
    }
    // stat's result is ignored because the "no file" row has nothing to stat; old is used only by
    // rows that are replaced.
    struct stat old {};
    ::stat(path.c_str(), &old);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    // Shorter than before, so the old tail must be cut off.
    const std::string after = "[setup]\ncom=2\n";
    // The lambda gives 0 on success and errno otherwise, so a failure's cause can be printed, and
    // -1 means AsUnprivileged could not switch user. The folder is made writable again before any
    // assertion, so an early return leaves no read-only folder.
    int result = AsUnprivileged(owned, [&] { return ReplaceFile(path, after) ? 0 : errno; });
    ::chmod(folder.c_str(), 0755);
    ASSERT_NE(result, -1) << r.name << ": could not run as an unprivileged user";
    if (!r.replaced) {
      EXPECT_NE(result, 0) << r.name;
      EXPECT_EQ(ReadFile(path), r.exists ? before : "") << r.name;
      EXPECT_EQ(TempDir::EntriesOf(folder), r.exists ? std::vector<std::string>{"setting.ini"}
                                                     : std::vector<std::string>{})
          << r.name;
      continue;
    }
    EXPECT_EQ(result, 0) << r.name << ": " << std::strerror(result);
    EXPECT_EQ(ReadFile(path), after) << r.name;
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    // An unchanged inode shows the old file was rewritten, not replaced by a new one.
    EXPECT_EQ(now.st_ino, old.st_ino) << r.name << ": written in place";
    EXPECT_EQ(now.st_mode & 07777, r.fileMode) << r.name;
    EXPECT_EQ(TempDir::EntriesOf(folder), std::vector<std::string>{"setting.ini"}) << r.name;
  }
}

}  // namespace
}  // namespace tq940
