// The shipped installation files against the keys the program looks up:
// every ".lang" file in resources/ (a new language is picked up by itself)
// and setting.ini.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "lang/ini_file.h"
#include "lang/text_keys.h"

namespace tq940 {
namespace {

namespace fs = std::filesystem;

// Set by the build to the folder of the shipped resources.
const std::string kResources = TQ940_RESOURCES_DIR;
const std::string kSettings = kResources + "/setting.ini";

// Large enough never to cut a value, so that over-long values show.
constexpr std::size_t kNoCut = 1 << 20;

// Regular files whose extension is ".lang"; the error code makes a missing folder yield an empty
// list instead of an exception.
std::vector<std::string> LanguageFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kResources, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".lang") files.push_back(entry.path().string());
  }
  // Sorted so the order, and with it the instantiated test names, does not depend on the directory
  // listing.
  std::sort(files.begin(), files.end());
  return files;
}

// An absent key reads as "", which ExpectText reports as empty.
std::string Value(const std::string& path, std::string_view section, std::string_view key) {
  return ini::ReadString(path, section, key, "", kNoCut);
}

// Characters, not bytes: the program cuts texts by UTF-8 characters.
std::size_t Chars(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "中文" is six bytes and two
  // characters.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps tolower defined for bytes above 0x7F.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Where(const std::string& path, std::string_view section, std::string_view key) {
  // For example "english.lang [String] IDS_CHANNEL", used to prefix failure messages.
  return fs::path(path).filename().string() + " [" + std::string(section) + "] " + std::string(key);
}

// ---------------------------------------------------------------------------
// Each shipped language file.

class LanguageFileTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The parameter is the full path of one language file.
  const std::string& File() const { return GetParam(); }

  // Present, not empty and within `limit` characters.
  void ExpectText(std::string_view section, std::string_view key, std::size_t limit) const {
    const std::string where = Where(File(), section, key);
    // An ASSERT in this helper ends only the helper, so a missing key skips the value checks and
    // the test goes on with the next key.
    ASSERT_TRUE(ini::HasKey(File(), section, key)) << where << " is missing";
    const std::string value = Value(File(), section, key);
    EXPECT_FALSE(value.empty()) << where << " is empty";
    EXPECT_LE(Chars(value), limit) << where << " is longer than " << limit << " characters: " << value;
  }
};

TEST_P(LanguageFileTest, HasEveryStringKey) {
  // Every key the program looks up in [String] must be present and fit kStringChars.
  for (std::string_view key : StringKeys()) ExpectText(section::kString, key, kStringChars);
}

TEST_P(LanguageFileTest, ToolTipsFitTheirCut) {
  for (const gui::Command& c : gui::Commands())
    if (c.toolbar != 0) ExpectText(section::kString, TipKey(c.id), kToolTipChars);
}

TEST_P(LanguageFileTest, MenusHaveTheirTitles) {
  for (std::string_view title : gui::MenuTitleKeys()) ExpectText(section::kString, title, kStringChars);
}

TEST_P(LanguageFileTest, MenuItemsShowExactlyTheirShortcut) {
  for (const gui::Command& c : gui::Commands()) {
    if (c.menuKey == nullptr) continue;
    ExpectText(section::kString, c.menuKey, kStringChars);
    const std::string value = Value(File(), section::kString, c.menuKey);
    const std::string where = Where(File(), section::kString, c.menuKey);
    // The "\\t" here is a literal backslash followed by t in the file: a command without a
    // shortcut must have none anywhere in its menu text.
    if (c.shortcut == nullptr) {
      EXPECT_EQ(value.find("\\t"), std::string::npos) << where << " shows a shortcut the command has not: " << value;
    } else {
      // A command with a shortcut must end its menu text with "\\t" and exactly that shortcut.
      EXPECT_TRUE(EndsWith(value, "\\t" + std::string(c.shortcut)))
          << where << " should end with \\t" << c.shortcut << ": " << value;
    }
  }
}

TEST_P(LanguageFileTest, CaptionsEveryDialogAndControl) {
  for (const ResourceId& r : CaptionedResources()) {
    // SCOPED_TRACE adds the resource's description to every failure inside this iteration.
    SCOPED_TRACE(r.what);
    ExpectText(section::kResource, std::to_string(r.id), kResourceChars);
  }
}

TEST_P(LanguageFileTest, LeavesEditsListsAndUnnumberedTextsAlone) {
  for (const ResourceId& r : UncaptionedResources()) {
    // Ids for edits, lists and unnumbered texts must have no [Resource] key at all, not even an
    // empty one.
    EXPECT_FALSE(ini::HasKey(File(), section::kResource, std::to_string(r.id)))
        << Where(File(), section::kResource, std::to_string(r.id)) << " (" << r.what
        << ") would overwrite what the control shows";
  }
}

TEST_P(LanguageFileTest, ListSectionsHoldExactlyTheirEntries) {
  for (const ListSection& list : ListSections()) {
    // Entries 0..count-1 must all be present, and the entry numbered count must not exist.
    for (int n = 0; n < list.count; ++n) ExpectText(list.name, ListEntryKey(list.name, n), kListEntryChars);
    const std::string beyond = ListEntryKey(list.name, list.count);
    EXPECT_FALSE(ini::HasKey(File(), list.name, beyond))
        << Where(File(), list.name, beyond) << ": the list holds only " << list.count << " entries";
  }
}

TEST_P(LanguageFileTest, NamesItsLanguage) { ExpectText(section::kFace, key::kFaceDisp, kFaceDispChars); }

// A value the program appends must not run into the text before it.
TEST_P(LanguageFileTest, TextsStandApartFromWhatIsAppended) {
  for (std::string_view key : KeysFollowedByValue()) {
    const std::string value = Value(File(), section::kString, key);
    // A key counts as apart when its value ends with a "\\n", a blank, or the three-byte sequence
    // named in the failure message.
    EXPECT_TRUE(EndsWith(value, "\\n") || EndsWith(value, " ") || EndsWith(value, "\xEF\xBC\x9A"))
        << Where(File(), section::kString, key) << " should end with a line break, a blank or \"：\": [" << value
        << "]";
  }
}

// The step list must agree with the rounding: entries 1 and 3 are steps on
// the 6.25 kHz grid, the others steps on the 5 kHz grid.
TEST_P(LanguageFileTest, StepEntriesMatchTheRoundingGrid) {
  // The six step entries 0..5 are each checked against one of the two grids.
  for (int n = 0; n < 6; ++n) {
    std::string text = Value(File(), section::kStep, std::to_string(n));
    // Commas become points so that a decimal comma still reads as a number.
    std::replace(text.begin(), text.end(), ',', '.');
    std::istringstream in(text);
    double khz = 0;
    ASSERT_TRUE(in >> khz) << Where(File(), section::kStep, std::to_string(n)) << " does not start with kHz: " << text;
    // In hundredths of a kHz: "6.25" gives 625 and "12.5" gives 1250, multiples of 625 but not of
    // 500, so fine steps; "25" gives 2500, a multiple of 500, so it belongs on the 5 kHz grid and
    // would fail as a fine step.
    const long hundredthsKhz = std::lround(khz * 100);
    // kStepsOn6k25Grid lists the entry numbers that must be fine steps.
    const bool fine = std::find(std::begin(kStepsOn6k25Grid), std::end(kStepsOn6k25Grid), n) != std::end(kStepsOn6k25Grid);
    if (fine) {
      EXPECT_TRUE(hundredthsKhz % 625 == 0 && hundredthsKhz % 500 != 0)
          << Where(File(), section::kStep, std::to_string(n)) << " should be a 6.25 kHz-grid step: " << text;
    } else {
      EXPECT_EQ(hundredthsKhz % 500, 0) << Where(File(), section::kStep, std::to_string(n))
                                        << " should be a multiple of 5 kHz: " << text;
    }
  }
}

// The lookups take the first of repeated sections or keys, so a repeated one
// would hide an edit; and only valid UTF-8 is cut correctly.
TEST_P(LanguageFileTest, IsUtf8WithEachSectionAndKeyOnce) {
  std::ifstream in(File(), std::ios::binary);
  ASSERT_TRUE(in) << File();
  std::string line;
  std::string current;
  std::set<std::string> sections;
  std::map<std::string, std::set<std::string>> keys;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = fs::path(File()).filename().string() + ":" + std::to_string(number);
    for (std::size_t i = 0; i < line.size();) {
      const auto c = static_cast<unsigned char>(line[i]);
      // Length from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4; a
      // stray continuation byte or any other lead gives 0 and fails.
      const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      // A sequence must also end within the line.
      bool ok = len != 0 && i + len <= line.size();
      for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80;
      ASSERT_TRUE(ok) << where << " is not valid UTF-8";
      i += len;
    }
    // The carriage return of a CRLF line is dropped before the line is parsed, after the byte
    // check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    // Blank lines and lines starting with ';' or '#' are neither sections nor keys.
    if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
    if (line[first] == '[') {
      // Section names are lowered, so [String] and [string] count as the same section; a header
      // without ']' takes the rest of the line.
      current = Lower(line.substr(first + 1, line.find(']') - first - 1));
      EXPECT_TRUE(sections.insert(current).second) << where << ": section [" << current << "] appears twice";
      continue;
    }
    // The key is the text before '='; a line without '=' counts whole as a key.
    std::string name = line.substr(first, line.find('=') - first);
    name.erase(name.find_last_not_of(" \t") + 1);
    // Keys are lowered and tracked per section; keys before any header fall under the section "".
    EXPECT_TRUE(keys[current].insert(Lower(name)).second) << where << ": key " << name << " appears twice";
  }
}

std::string FileTitleParam(const ::testing::TestParamInfo<std::string>& info) {
  // Test names may hold only letters, digits and '_', so every other character of the file's stem
  // becomes '_'.
  std::string name = fs::path(info.param).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// One instance of every LanguageFileTest per file found in the resources folder when the program
// starts.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::ValuesIn(LanguageFiles()), FileTitleParam);

TEST(LanguageFiles, EnglishAndChineseShipWithDistinctNames) {
  const auto files = LanguageFiles();
  std::set<std::string> titles;
  std::map<std::string, std::string> byDisp;
  for (const auto& f : files) {
    titles.insert(fs::path(f).stem().string());
    const std::string disp = Value(f, section::kFace, key::kFaceDisp);
    // emplace keeps the first file with a given display name, so the message names both files that
    // share it.
    auto [it, added] = byDisp.emplace(disp, f);
    EXPECT_TRUE(added) << f << " and " << it->second << " both call themselves " << disp;
  }
  // The two stems are required so the set of shipped files can never shrink to one.
  EXPECT_TRUE(titles.count("english"));
  EXPECT_TRUE(titles.count("chinese"));
}

// The lists themselves: one entry per key or id, every English fallback a
// listed key, and no control both captioned and left alone.
TEST(TextKeyLists, AreCompleteAndFreeOfRepeats) {
  std::set<std::string_view> strings;
  // String keys and menu keys share one set, so a menu key that repeats a string key fails too.
  for (std::string_view k : StringKeys()) EXPECT_TRUE(strings.insert(k).second) << k << " listed twice";
  for (const gui::Command& c : gui::Commands()) {
    if (c.menuKey) {
      EXPECT_TRUE(strings.insert(c.menuKey).second) << c.menuKey << " listed twice";
    }
    if (c.toolbar != 0) {
      // A toolbar button needs an icon file.
      EXPECT_NE(c.iconFile, nullptr) << c.id << " is on the toolbar without an icon";
    }
  }
  // A fallback must never read like the text of a missing key.
  for (std::string_view k : StringKeys())
    if (!EnglishFallback(k).empty()) EXPECT_EQ(EnglishFallback(k).find("Not Found"), std::string_view::npos) << k;

  std::map<int, std::string> ids;
  // Captioned and uncaptioned ids go into one map, so an id that is repeated or appears in both
  // lists fails.
  for (auto list : {CaptionedResources(), UncaptionedResources()}) {
    for (const ResourceId& r : list) {
      auto [it, added] = ids.emplace(r.id, r.what);
      EXPECT_TRUE(added) << r.id << " is both \"" << it->second << "\" and \"" << r.what << "\"";
    }
  }
}

// ---------------------------------------------------------------------------
// setting.ini

TEST(SettingIni, SetupNamesAShippedLanguageAndAPort) {
  const std::string language = Value(kSettings, section::kSetup, "language");
  ASSERT_FALSE(language.empty()) << "setting.ini [setup] language";
  // The language value is a file stem, looked up as <stem>.lang in the resources folder.
  EXPECT_TRUE(fs::is_regular_file(kResources + "/" + language + ".lang"))
      << "setting.ini [setup] language=" << language << " names no shipped file";
  ASSERT_TRUE(ini::HasKey(kSettings, section::kSetup, "com")) << "setting.ini [setup] com";
  // The -1 default fails the range check if the value does not read as a number.
  const int com = ini::ReadInt(kSettings, section::kSetup, "com", -1);
  EXPECT_TRUE(com >= 1 && com <= 255) << "setting.ini [setup] com=" << com;
  const std::string search = Value(kSettings, section::kSetup, "searchcom");
  EXPECT_TRUE(search == "0" || search == "1") << "setting.ini [setup] searchcom=" << search;
}

TEST(SettingIni, FrequencyRangesHaveBandEdges) {
  int ranges = 0;
  while (ranges < 10 && !Value(kSettings, section::kModelInfo, "Freq" + std::to_string(ranges)).empty()) ++ranges;
  EXPECT_GE(ranges, 5) << "setting.ini [ModelInfo] offers only " << ranges << " frequency ranges";
  // The range list stops at the first gap and reads no more than Freq9.
  for (int i = ranges; i <= 10; ++i) {
    EXPECT_FALSE(ini::HasKey(kSettings, section::kModelInfo, "Freq" + std::to_string(i)))
        << "setting.ini [ModelInfo] Freq" << i << " would never be offered";
  }
  for (int i = 0; i < ranges; ++i) {
    const std::string key = "data" + std::to_string(i);
    const std::string name = Value(kSettings, section::kModelInfo, "Freq" + std::to_string(i));
    const std::string data = Value(kSettings, section::kModelInfo, key);
    // Six digits: the first three are the lower band edge and the last three the upper, in MHz.
    ASSERT_TRUE(data.size() == 6 && std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; }))
        << "setting.ini [ModelInfo] " << key << "=" << data << " should be six digits";
    // Round-tripping through stoi drops leading zeros: "088108" gives "88" and "108".
    const std::string lower = std::to_string(std::stoi(data.substr(0, 3)));
    const std::string upper = std::to_string(std::stoi(data.substr(3, 3)));
    EXPECT_LT(std::stoi(lower), std::stoi(upper)) << "setting.ini [ModelInfo] " << key << "=" << data;
    // The range's name must contain both edges, as "136-174MHz" does for data "136174".
    EXPECT_TRUE(name.find(lower) != std::string::npos && name.find(upper) != std::string::npos)
        << "setting.ini [ModelInfo] Freq" << i << "=" << name << " does not match " << key << "=" << data;
  }
}

}  // namespace
}  // namespace tq940
