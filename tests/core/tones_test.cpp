#include "codeplug/tones.h"

#include <gtest/gtest.h>

#include <set>

namespace tq940 {
namespace {

TEST(Tones, ListEntries) {
  struct Row {
    int index;
    const char* name;
  } rows[] = {{0, "Off"},      {1, "67.0"},     {13, "100.0"},   {50, "254.1"},  {51, "D023N"},
              {52, "D025N"},   {154, "D754N"},  {155, "D023I"},  {258, "D754I"}, {259, "Off"}, {-1, "Off"}};
  for (const Row& r : rows) EXPECT_EQ(ToneName(r.index, "Off"), r.name) << r.index;
  std::vector<std::string> list = ToneList("OFF");
  ASSERT_EQ(list.size(), 259u);
  EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 259u) << "names are unique";
}

TEST(Tones, IndexOfAName) {
  for (int i = 1; i < kToneCount; ++i) EXPECT_EQ(ToneIndexOf(ToneName(i, "")), i) << ToneName(i, "");
  // Only the list's own spelling: other texts of a tone are the reader's business.
  for (const char* name : {"", "Off", "88.50", "088.5", "88", "88.4", "69.4", ".5", "D023", "D23N", "d023n",
                           "D017N", "D023X", "D0234N", "D08N", "1000.0"})
    EXPECT_EQ(ToneIndexOf(name), -1) << name;
}

TEST(Tones, StoredCodes) {
  struct Row {
    int code;
    bool inverted;
    int index;
  } rows[] = {
      {0x40, true, 168}, {0x40, false, 64}, {0x9B, false, 155}, {0x9B, true, 155},
      {0x9C, false, 0},  {0xFF, true, 0},   {0x32, true, 50},   {0x00, true, 0},
      {0x33, true, 155}, {154, true, 258},  {154, false, 154},
  };
  // The inverted flag adds 104 only to codes 51 to 154, so 0x40 = 64 becomes 168 and 154 becomes
  // 258. Code 155 and codes below 51 ignore the flag, and codes above 155 read as 0, off.
  for (const Row& r : rows)
    EXPECT_EQ(ToneIndexFromStored(static_cast<std::uint8_t>(r.code), r.inverted), r.index)
        << r.code << (r.inverted ? " inverted" : "");
  EXPECT_EQ(StoredFromToneIndex(155).code, 51);
  EXPECT_TRUE(StoredFromToneIndex(155).inverted);
  EXPECT_EQ(StoredFromToneIndex(154).code, 154);
  EXPECT_FALSE(StoredFromToneIndex(154).inverted);
  for (int i = 0; i < kToneCount; ++i) {
    StoredTone t = StoredFromToneIndex(i);
    EXPECT_EQ(ToneIndexFromStored(t.code, t.inverted), i);
  }
}

}  // namespace
}  // namespace tq940
