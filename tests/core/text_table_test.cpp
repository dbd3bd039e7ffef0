// Tables and wrapped text by the columns a fixed-pitch screen gives them,
// where a Chinese character takes two.
#include "lang/text_table.h"

#include <gtest/gtest.h>

namespace tq940 {
namespace {

TEST(TextTable, DisplayWidthCountsWideCharactersTwice) {
  struct Row {
    const char* text;
    std::size_t width;
  } rows[] = {
      {"", 0},           {"COM1", 4},         {"端口", 4},          {"否：不在 dialout 组", 19},
      {"COM2–COM16", 10}, {"→ /dev/ttyUSB0", 14}, {"ＡＢ", 4},          {"한국", 4},
  };
  for (const Row& r : rows) EXPECT_EQ(DisplayWidth(r.text), r.width) << r.text;
}

// A progress line cut to the terminal: never wider than asked, never inside
// a character.
TEST(TextTable, CutToWidthCountsColumns) {
  struct Row {
    const char* text;
    std::size_t width;
    const char* cut;
  } rows[] = {
      {"COM1 ok", 4, "COM1"},  {"COM1", 10, "COM1"},    {"正在写入", 5, "正在"},
      {"正在写入", 4, "正在"}, {"a正在", 2, "a"},       {"", 3, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(CutToWidth(r.text, r.width), r.cut) << r.text << " to " << r.width;
}

TEST(TextTable, ColumnsLineUpOnScreen) {
  EXPECT_EQ(FormatTable({{"端口", "设备", "存在"}, {"COM1", "/dev/ttyUSB0", "是"}, {"COM33", "/dev/ttyS0", ""}}),
            "端口   设备          存在\n"
            "COM1   /dev/ttyUSB0  是\n"
            "COM33  /dev/ttyS0\n");
}

TEST(TextTable, WrapBreaksAtBlanksAndBetweenChineseCharacters) {
  struct Row {
    const char* text;
    std::size_t width;
    std::vector<std::string> lines;
  } rows[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"a verylongwordindeed b", 8, {"a", "verylongwordindeed", "b"}},
      // Chinese breaks anywhere, but never before a closing mark.
      {"写频线在端口上。请选择", 10, {"写频线在端", "口上。请选", "择"}},
      {"端口上，请选择", 6, {"端口", "上，请", "选择"}},
      {"COM1（/dev/ttyUSB0）属于 \"dialout\" 组", 20, {"COM1（/dev/ttyUSB0）", "属于 \"dialout\" 组"}},
  };
  for (const Row& r : rows) EXPECT_EQ(WrapText(r.text, r.width), r.lines) << r.text;
}

}  // namespace
}  // namespace tq940
