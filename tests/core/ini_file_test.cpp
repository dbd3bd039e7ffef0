/*
 * Exercises the INI reader and writer in ini::. ReadString and ReadInt are checked for how they
 * find a section and key, and how they trim, unquote and cut values. They are also checked on line
 * ends, byte order marks and malformed files, and for seeing the file as it is on disk: after
 * rewrites at the same size, renames over the path, and symbolic, hard or folder links.
 * WriteString is checked for keeping every untouched line, writing a link's target, keeping the
 * file's mode, and leaving the old file and no temporary behind when a write fails. Each test
 * builds its files in a fresh TempDir.
 */
#include "lang/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

#include "test_support.h"

namespace tq940 {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// One file holds every case LookupRules checks: a comment line, a padded key and value, a quoted
// value, one with a lone quote, an empty value, a key repeated in another case, a later section
// whose name differs from [Setup] only in case, and a last line with no newline.
constexpr char kSample[] =
    "; settings\n"
    "[Setup]\n"
    "  Language =  english  \n"
    "com=3\n"
    "quoted=\"  spaced  \"\n"
    "half=\"open\n"
    "empty=\n"
    "dup=first\n"
    "DUP=second\n"
    "[other]\n"
    "x=1\n"
    "[SETUP]\n"
    "late=never seen\n"
    "[Tail]\n"
    "last=no newline";

// Every row reads with a 100-character buffer and "(default)". A row expecting "(default)" means
// the key was not found at all, while "" for the empty key means it was found with no value.
TEST(IniRead, LookupRules) {
  TempDir dir;
  std::string path = dir / "a.ini";
  WriteFile(path, kSample);
  struct Row {
    const char* section;
    const char* key;
    const char* expected;
  } rows[] = {
      {"setup", "language", "english"},      // case of both names ignored, blanks trimmed
      {"SETUP", "COM", "3"},
      {"setup", "quoted", "  spaced  "},     // the quotes go, what they held stays
      {"setup", "half", "\"open"},           // one quote alone is kept
      {"setup", "empty", ""},
      {"setup", "dup", "first"},             // first key wins
      {"setup", "late", "(default)"},        // only the first section of a name counts
      {"other", "x", "1"},
      {"tail", "last", "no newline"},
      {"missing", "x", "(default)"},
      {"setup", "missing", "(default)"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ini::ReadString(path, r.section, r.key, "(default)", 100), r.expected)
        << "[" << r.section << "] " << r.key;
  // A file that does not exist yields the default rather than an error.
  EXPECT_EQ(ini::ReadString(dir / "absent.ini", "setup", "com", "dflt", 100), "dflt");
}

// The buffer size counts the terminator and is measured in characters, not bytes. Size 5 gives
// four ASCII letters, size 3 gives two Chinese characters (six UTF-8 bytes), and the default is
// cut the same way, "default" to "def" at size 4.
TEST(IniRead, CutsToBufferInCharacters) {
  TempDir dir;
  std::string path = dir / "a.ini";
  WriteFile(path, "[s]\nascii=abcdefghij\nchinese=信道频率设置\n");
  EXPECT_EQ(ini::ReadString(path, "s", "ascii", "", 5), "abcd");
  EXPECT_EQ(ini::ReadString(path, "s", "chinese", "", 3), "信道");  // never half a character
  EXPECT_EQ(ini::ReadString(path, "s", "missing", "default", 4), "def");
  // Size zero leaves no room even for the terminator, so nothing is returned.
  EXPECT_EQ(ini::ReadString(path, "s", "ascii", "", 0), "");
}

// ReadInt takes an optional sign and the leading digits after trimming and unquoting. "12abc"
// gives 12, " 9 " gives 9 and "\"8\"" gives 8, while "-" or "abc" have no digits and give the
// default -1. "99999999999999" does not fit and comes back as 2147483647, the largest 32-bit int,
// rather than wrapping.
TEST(IniRead, IntegerTakesLeadingDigits) {
  TempDir dir;
  std::string path = dir / "a.ini";
  WriteFile(path,
            "[s]\na=42\nb=-7\nc=+5\nd=12abc\ne=abc\nf=\ng= 9 \nh=99999999999999\ni=-\nj=\"8\"\n");
  struct Row {
    const char* key;
    int expected;
  } rows[] = {{"a", 42}, {"b", -7}, {"c", 5}, {"d", 12}, {"e", -1}, {"f", -1},
              {"g", 9},  {"h", 2147483647}, {"i", -1}, {"j", 8}, {"none", -1}};
  for (const Row& r : rows) EXPECT_EQ(ini::ReadInt(path, "s", r.key, -1), r.expected) << r.key;
}

// LF and CRLF line ends, a UTF-8 byte order mark before the first section and a missing final
// newline must all give exactly "v", with no stray carriage return or mark bytes.
TEST(IniRead, EncodingsAndLineEnds) {
  TempDir dir;
  struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"lf", "[s]\nk=v\n"},
      {"crlf", "[s]\r\nk=v\r\n"},
      {"bom", "\xEF\xBB\xBF[s]\nk=v\n"},
      {"bom crlf no final newline", "\xEF\xBB\xBF[s]\r\nk=v"},
  };
  for (const Row& r : rows) {
    std::string path = dir / (std::string(r.name) + ".ini");
    WriteFile(path, r.bytes);
    EXPECT_EQ(ini::ReadString(path, "s", "k", "", 100), "v") << r.name;
  }
}

// 1 << 20 makes a line of 1048576 characters, used both as a value and as a line before the
// section.
TEST(IniRead, BadInputGivesDefaultsNotCrashes) {
  TempDir dir;
  std::string longLine(1 << 20, 'x');
  std::string binary;
  // 37 is odd and so shares no factor with 256, so each run of 256 steps hits every byte value
  // once. The 4096 bytes are sixteen such runs, newlines and brackets included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
  struct Row {
    const char* name;
    std::string bytes;
    // nullptr means only the size bound and the ReadInt check apply to that row. The NUL row gives
    // its length, 10, so the embedded NUL and the "b\n" after it are kept in the string.
    const char* expected;  // value of [s] k
  } rows[] = {
      {"very long value", "[s]\nk=" + longLine + "\n", nullptr},
      {"very long line first", longLine + "\n[s]\nk=v\n", "v"},
      {"binary", binary, "(d)"},
      {"binary then good", binary + "\n[s]\nk=v\n", "v"},
      {"no sections", "k=v\nother=1\n", "(d)"},
      {"unclosed section", "[s\nk=v\n", "v"},
      {"nul bytes", std::string("[s]\nk=a\0b\n", 10), nullptr},
      {"empty", "", "(d)"},
  };
  for (const Row& r : rows) {
    std::string path = dir / "bad.ini";
    WriteFile(path, r.bytes);
    // Every row rewrites the same path, so ClearCache runs before each read to keep the rows
    // independent of each other.
    ini::ClearCache();
    std::string v = ini::ReadString(path, "s", "k", "(d)", 1000);
    if (r.expected) {
      EXPECT_EQ(v, r.expected) << r.name;
    }
    // A 1000 buffer holds at most 999 characters, and a UTF-8 character takes at most four bytes,
    // so 999 * 4 bytes is the most any value may take.
    EXPECT_LE(v.size(), 999u * 4) << r.name;
    // No row's k value begins with digits, so ReadInt must fall back to 7 in each.
    EXPECT_EQ(ini::ReadInt(path, "s", "k", 7), 7) << r.name;
  }
}

TEST(IniRead, SeesTheFileAsItIsNow) {
  TempDir dir;
  std::string path = dir / "a.ini";
  WriteFile(path, "[s]\nk=one\n");
  EXPECT_EQ(ini::ReadString(path, "s", "k", "", 100), "one");
  for (int i = 0; i < 50; ++i) {  // same file, same size, at once
    // "one" and "ONE" have the same length and are written in quick succession, so neither the
    // size nor a timestamp need differ between them; only the contents do.
    std::string value = i % 2 ? "ONE" : "one";
    WriteFile(path, "[s]\nk=" + value + "\n");
    ASSERT_EQ(ini::ReadString(path, "s", "k", "", 100), value) << i;
  }
  WriteFile(path, "[s]\nk=two, longer\n");  // same file, other size
  EXPECT_EQ(ini::ReadString(path, "s", "k", "", 100), "two, longer");
  // "three, new!" has the same 11 characters as "two, longer", so after the rename only the file
  // behind the path differs.
  WriteFile(dir / "b.ini", "[s]\nk=three, new!\n");  // same size, other file
  ASSERT_EQ(::rename((dir / "b.ini").c_str(), path.c_str()), 0);
  EXPECT_EQ(ini::ReadString(path, "s", "k", "", 100), "three, new!");
  ::unlink(path.c_str());
  // After the unlink the path names nothing, and the default comes back.
  EXPECT_EQ(ini::ReadString(path, "s", "k", "gone", 100), "gone");
}

// Links between the path that is looked up and the file: every lookup after
// a change behind them sees it. The values keep one length, so that only the
// contents tell them apart.
TEST(IniRead, SeesChangesBehindLinks) {
  // The folder of the looked-up path is app/; the files are under data/.
  using Make = std::function<std::string(const TempDir&)>;  // the path to look up
  using Change = std::function<void(const TempDir&, int step, const std::string& text)>;
  // Renaming the new link over the old one means the name points somewhere at every moment of the
  // swap.
  auto repoint = [](const std::string& link, const std::string& to) {
    // As "ln -sfn" does it: a new link renamed over the old one.
    ASSERT_EQ(::symlink(to.c_str(), (link + ".new").c_str()), 0);
    ASSERT_EQ(::rename((link + ".new").c_str(), link.c_str()), 0);
  };
  // Writes the text beside the file and renames it over, so the name gets a new file rather than
  // new contents in the old one.
  auto replace = [](const std::string& path, const std::string& text) {
    WriteFile(path + ".new", text);
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
  };
  // Makes data/v<step>. Its mkdir result is not checked because in the repointing row two steps
  // share one folder, so the second call finds it already there.
  auto folder = [](const TempDir& d, int step) {
    std::string f = d / ("data/v" + std::to_string(step));
    ::mkdir(f.c_str(), 0755);
    return f;
  };
  // The link text is relative, so it is resolved from app/ and reaches data/t.ini.
  const Make linkToTarget = [](const TempDir& d) {  // app/s.ini -> data/t.ini
    EXPECT_EQ(::symlink("../data/t.ini", (d / "app/s.ini").c_str()), 0);
    return d / "app/s.ini";
  };
  struct Row {
    const char* name;
    Make make;
    Change change;
  } rows[] = {
      {"the link's target rewritten in place",
       linkToTarget,
       [](const TempDir& d, int, const std::string& text) { WriteFile(d / "data/t.ini", text); }},
      {"the link's target replaced by a rename in its own folder",
       linkToTarget,
       [&](const TempDir& d, int, const std::string& text) { replace(d / "data/t.ini", text); }},
      {"the link repointed to a file in a new folder, then that file replaced",
       linkToTarget,
       [&](const TempDir& d, int step, const std::string& text) {
         // Steps pair up: steps 4 and 5 both use data/v2. The even step writes a new file there
         // and repoints the link; the odd step replaces that file by a rename. This puts both
         // kinds of change behind one link.
         std::string f = folder(d, step / 2);
         if (step % 2 == 0) {
           WriteFile(f + "/t.ini", text);
           repoint(d / "app/s.ini", f + "/t.ini");
         } else {
           replace(f + "/t.ini", text);
         }
       }},
      {"a hard link written in place through its other name",
       [](const TempDir& d) {
         EXPECT_EQ(::link((d / "data/t.ini").c_str(), (d / "app/h.ini").c_str()), 0);
         return d / "app/h.ini";
       },
       [](const TempDir& d, int, const std::string& text) { WriteFile(d / "data/t.ini", text); }},
      {"a link to the folder repointed",
       [](const TempDir& d) {
         EXPECT_EQ(::symlink("../data", (d / "app/cfg").c_str()), 0);
         return d / "app/cfg/t.ini";
       },
       [&](const TempDir& d, int step, const std::string& text) {
         // Each step gets a fresh folder and the folder link moves to it, so the path
         // app/cfg/t.ini stays the same while the file it reaches changes.
         std::string f = folder(d, step);
         WriteFile(f + "/t.ini", text);
         repoint(d / "app/cfg", f);
       }},
      {"the second link of a chain repointed",
       [](const TempDir& d) {
         // The chain runs app/s.ini to data/mid.ini to data/t.ini. Only the middle link moves, so
         // the first link's own text never changes.
         EXPECT_EQ(::symlink("t.ini", (d / "data/mid.ini").c_str()), 0);
         EXPECT_EQ(::symlink("../data/mid.ini", (d / "app/s.ini").c_str()), 0);
         return d / "app/s.ini";
       },
       [&](const TempDir& d, int step, const std::string& text) {
         std::string f = folder(d, step);
         WriteFile(f + "/t.ini", text);
         repoint(d / "data/mid.ini", f + "/t.ini");
       }},
  };
  for (const Row& r : rows) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "app").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "data").c_str(), 0755), 0);
    WriteFile(dir / "data/t.ini", "[s]\nk=first\n");
    const std::string path = r.make(dir);
    ASSERT_EQ(ini::ReadString(path, "s", "k", "", 100), "first") << r.name;
    // Step values run "v000" to "v019", four characters each, which fit value[8] with its
    // terminator.
    for (int step = 0; step < 20; ++step) {
      char value[8];
      std::snprintf(value, sizeof value, "v%03d", step);
      r.change(dir, step, std::string("[s]\nk=") + value + "\n");
      ASSERT_EQ(ini::ReadString(path, "s", "k", "", 100), value) << r.name << ", change " << step;
      // The second read checks that the lookup right after one that saw the change still sees it.
      ASSERT_EQ(ini::ReadString(path, "s", "k", "", 100), value) << r.name << ", again after change " << step;
    }
  }
}

// The link dangles at first. Creating its folder is not enough for the key to appear; only writing
// the file is, and removing the file brings the default back.
TEST(IniRead, SeesAFileAppearBehindALink) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "data").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("data/later/t.ini", (dir / "s.ini").c_str()), 0);
  const std::string path = dir / "s.ini";
  EXPECT_EQ(ini::ReadString(path, "s", "k", "none", 100), "none");
  ASSERT_EQ(::mkdir((dir / "data/later").c_str(), 0755), 0);
  EXPECT_EQ(ini::ReadString(path, "s", "k", "none", 100), "none");
  WriteFile(dir / "data/later/t.ini", "[s]\nk=here\n");
  EXPECT_EQ(ini::ReadString(path, "s", "k", "none", 100), "here");
  ::unlink((dir / "data/later/t.ini").c_str());
  EXPECT_EQ(ini::ReadString(path, "s", "k", "none", 100), "none");
}

// Each row's before must become after exactly. A replaced line is rewritten as key=value, dropping
// its padding and trailing comment but keeping the key's old case. A new key goes after the
// section's last entry and before a blank line, and a new section goes at the end. Only the first
// of duplicate keys changes, CRLF and the byte order mark stay, and a final newline is added.
TEST(IniWrite, KeepsEveryOtherLine) {
  TempDir dir;
  struct Row {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } rows[] = {
      {"replace in place", "; c\n[setup]\ncom=1 ; old\nlanguage=english\n", "setup", "com", "4",
       "; c\n[setup]\ncom=4\nlanguage=english\n"},
      {"names match without case", "[Setup]\n  COM = 1\n", "SETUP", "com", "2", "[Setup]\nCOM=2\n"},
      {"new key ends its section", "[setup]\na=1\n\n[other]\nb=2\n", "setup", "c", "3",
       "[setup]\na=1\nc=3\n\n[other]\nb=2\n"},
      {"new section ends the file", "[setup]\na=1\n", "ports", "COM1", "/dev/ttyS9",
       "[setup]\na=1\n[ports]\nCOM1=/dev/ttyS9\n"},
      {"first of duplicates", "[s]\nk=1\nk=2\n", "s", "k", "9", "[s]\nk=9\nk=2\n"},
      {"crlf kept", "[s]\r\nk=1\r\n", "s", "k", "2", "[s]\r\nk=2\r\n"},
      {"bom kept", "\xEF\xBB\xBF[s]\nk=1\n", "s", "j", "2", "\xEF\xBB\xBF[s]\nk=1\nj=2\n"},
      {"no final newline", "[s]\nk=1", "s", "k", "2", "[s]\nk=2\n"},
      {"empty file", "", "setup", "language", "chinese", "[setup]\nlanguage=chinese\n"},
  };
  for (const Row& r : rows) {
    std::string path = dir / "w.ini";
    WriteFile(path, r.before);
    ASSERT_TRUE(ini::WriteString(path, r.section, r.key, r.value)) << r.name;
    EXPECT_EQ(ReadFile(path), r.after) << r.name;
    // Reading back checks that the writer and reader agree on which line holds the key.
    EXPECT_EQ(ini::ReadString(path, r.section, r.key, "", 100), r.value) << r.name;
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"w.ini"}) << "no temporary file left behind";
}

TEST(IniWrite, CreatesAMissingFileAndKeepsPermissions) {
  TempDir dir;
  std::string path = dir / "new.ini";
  ASSERT_TRUE(ini::WriteString(path, "setup", "com", "5"));
  EXPECT_EQ(ini::ReadInt(path, "setup", "com", 0), 5);
  // A mode other than the one the file was created with shows that the rewrite keeps the mode
  // rather than resetting it.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(ini::WriteString(path, "setup", "com", "6"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // WriteString does not create missing folders and reports that by returning false.
  EXPECT_FALSE(ini::WriteString(dir / "no/such/folder.ini", "s", "k", "v"));
}

// Writing through a symbolic link must change only the target's contents: the link keeps its text,
// the target keeps its mode, and neither folder gains a file.
TEST(IniWrite, ThroughALinkTheTargetIsWritten) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "app").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir / "data").c_str(), 0755), 0);
  WriteFile(dir / "data/setting.ini", "[setup]\ncom=1\n");
  ASSERT_EQ(::chmod((dir / "data/setting.ini").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("../data/setting.ini", (dir / "app/setting.ini").c_str()), 0);
  const std::string path = dir / "app/setting.ini";
  ASSERT_EQ(ini::ReadInt(path, "setup", "com", 0), 1);

  ASSERT_TRUE(ini::WriteString(path, "setup", "com", "7"));
  struct stat st {};
  // lstat, unlike stat, reports on the link itself.
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  char to[64] = {};
  // readlink writes no terminator, so the buffer starts zeroed and one byte is kept back for it.
  ASSERT_GT(::readlink(path.c_str(), to, sizeof to - 1), 0);
  EXPECT_STREQ(to, "../data/setting.ini");
  EXPECT_EQ(ReadFile(dir / "data/setting.ini"), "[setup]\ncom=7\n");
  ASSERT_EQ(::stat((dir / "data/setting.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ini::ReadInt(path, "setup", "com", 0), 7);
  EXPECT_EQ(TempDir::EntriesOf(dir / "app"), std::vector<std::string>{"setting.ini"});
  EXPECT_EQ(TempDir::EntriesOf(dir / "data"), std::vector<std::string>{"setting.ini"});
}

TEST(IniWrite, FailedWriteLeavesTheOldFile) {
  TempDir dir;
  std::string path = dir / "w.ini";
  // The old file is 207 bytes: "[s]\n", "k=", 200 letters and a newline.
  std::string before = "[s]\nk=" + std::string(200, 'a') + "\n";
  WriteFile(path, before);
  // A file-size limit makes the write fail part-way, even for root.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Writing past the limit raises SIGXFSZ, whose default action ends the process; ignoring it
  // makes the write return an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // 100 bytes is below the 307 bytes the new contents need, so the write stops part-way.
  small.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The limit and handler are put back on the next two lines, before any check, so the rest of the
  // run writes normally.
  bool ok = ini::WriteString(path, "s", "k", std::string(300, 'b'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  // The old contents remain whole and no partial or temporary file is left.
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"w.ini"});
}

}  // namespace
}  // namespace tq940
