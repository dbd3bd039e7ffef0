/*
 * Checks the conversion between text and the five bytes a name takes, the filter applied to text
 * typed into the name cell, and FormatFm's text for a stored value.
 */
#include "codeplug/names.h"

#include <gtest/gtest.h>

namespace tq940 {
namespace {

TEST(Names, DecodeAndEncode) {
  EXPECT_EQ(DecodeName({0x0C, 0x0D, 0x00, 0x0A, 0xFF}), "AB0-");
  EXPECT_EQ(DecodeName({0x0B, 0x26, 0x27, 0x28, 0x25}), " _+*Z");
  // These two rows show decoding stops at the first byte that has no character, dropping every
  // byte after it.
  EXPECT_EQ(DecodeName({0x01, 0x29, 0x02, 0x03, 0x04}), "1");
  EXPECT_EQ(DecodeName({0xFF, 0x01, 0x02, 0x03, 0x04}), "");
  // Encoding also stops at the first character it cannot encode, so "A.B" keeps only its first
  // byte. Text with nothing encodable gives the same bytes as the empty name, and longer text is
  // cut to five.
  struct Row {
    const char* text;
    NameBytes bytes;
  } rows[] = {
      {"ab+1", {0x0C, 0x0D, 0x27, 0x01, 0xFF}},
      {"A.B", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"Zz 9_", {0x25, 0x25, 0x0B, 0x09, 0x26}},
      {"TOOLONG", {0x1F, 0x1A, 0x1A, 0x17, 0x1A}},
      {"信道", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Row& r : rows) EXPECT_EQ(EncodeName(r.text), r.bytes) << r.text;
  for (int b = 0; b <= 0x28; ++b) {  // every code the radio shows survives a round trip
    NameBytes bytes{static_cast<std::uint8_t>(b), 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(EncodeName(DecodeName(bytes)), bytes) << b;
  }
}

TEST(Names, WhatTheNameCellKeeps) {
  struct Row {
    const char* text;
    const char* kept;
  } rows[] = {{"ab+1", "ab+1"}, {"A.B", "AB"}, {"Repeater", "Repea"}, {"Café 12", "Caf 1"},
              {"信道1", "1"},   {"", ""},      {" _*-+x", " _*-+"}};
  // Unlike EncodeName, the filter drops characters it cannot keep and goes on, so "A.B" keeps "AB"
  // and "信道1" keeps "1", then cuts to five.
  for (const Row& r : rows) EXPECT_EQ(FilterNameText(r.text), r.kept) << r.text;
}

// The rows fit 76 plus value tenths with the tenth after the M: 115 gives 87.5, written "87M5".
// Values outside 0 to 320 give "".
TEST(Names, FmTexts) {
  struct Row {
    int value;
    const char* text;
  } rows[] = {{0, "76M0"}, {115, "87M5"}, {319, "107M9"}, {320, "108M0"}, {321, ""}, {-1, ""}};
  for (const Row& r : rows) EXPECT_EQ(FormatFm(r.value), r.text) << r.value;
}

}  // namespace
}  // namespace tq940
