/*
 * Tests frequency text: parsing typed MHz text into an integer in 10 Hz units, storing it as four
 * bytes, and formatting stored bytes back. It also covers band checks and splitting a transmit
 * frequency into a direction and offset against the receive frequency. StoreFrequency's second
 * argument chooses rounding to the channel step, as for receive values. Offsets are stored with
 * false, so they stay unrounded.
 */
#include "codeplug/frequency.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tq940 {
namespace {

// Prints the four bytes in array order so that mismatches read clearly.
std::string Hex(const FreqBytes& b) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X %02X %02X %02X", b[0], b[1], b[2], b[3]);
  return buf;
}

TEST(Frequency, TypedParsedStoredShown) {
  struct Row {
    const char* typed;
    std::int32_t parsed;
    const char* stored;
    const char* shown;
  } rows[] = {
      {"145.125", 14512500, "00 25 51 14", "145.12500"},
      {"145.13", 14513000, "00 30 51 14", "145.13000"},
      {"145.131", 14513100, "25 31 51 14", "145.13125"},
      {"145.0062", 14500620, "25 06 50 14", "145.00625"},
      {"145.012", 14501200, "50 12 50 14", "145.01250"},
      {"145.003", 14500300, "00 05 50 14", "145.00500"},
      {"145.0025", 14500250, "00 00 50 14", "145.00000"},
      {"145.0055", 14500550, "00 05 50 14", "145.00500"},
      {"462.5625", 46256250, "50 62 25 46", "462.56250"},
      {"145.1234567", 14512345, "00 25 51 14", "145.12500"},
      {"145", 14500000, "00 00 50 14", "145.00000"},
      {"145.12", 14512000, "00 20 51 14", "145.12000"},
      {"66.125", 6612500, "00 25 61 06", "66.12500"},
  };
  // For example, "145.1234567" parses to 14512345, keeping five decimals, and is then stored
  // rounded to 145.12500.
  for (const Row& r : rows) {
    EXPECT_EQ(ParseFrequency(r.typed), r.parsed) << r.typed;
    FreqBytes stored = StoreFrequency(r.typed, true);
    EXPECT_EQ(Hex(stored), r.stored) << r.typed;
    EXPECT_EQ(FormatFrequency(stored), r.shown) << r.typed;
  }
}

TEST(Frequency, ParseAndFormatEdges) {
  EXPECT_EQ(ParseFrequency(""), 0);
  EXPECT_EQ(ParseFrequency("abc"), 0);
  EXPECT_EQ(ParseFrequency("  145.5"), 14550000);
  EXPECT_EQ(ParseFrequency("99999999.9"), 2147483647);  // saturates, no overflow
  EXPECT_EQ(FormatAmount(14512500), "145.12500");
  // FormatAmount always prints three integer digits, while FormatFrequency in the rows below drops
  // a leading zero, giving "05.00000".
  EXPECT_EQ(FormatAmount(500000), "005.00000");
  EXPECT_EQ(FormatAmount(0), "000.00000");
  struct Row {
    FreqBytes bytes;
    const char* shown;
  } rows[] = {
      {{0x00, 0x00, 0x50, 0x00}, "05.00000"},
      {{0x00, 0x25, 0x61, 0x06}, "66.12500"},
      {{0x00, 0x00, 0x00, 0x99}, "990.00000"},
      {{0x0A, 0xBC, 0xDE, 0x1F}, "1fd.ebc0a"},  // nibbles above 9 print as letters
      {{0x00, 0x00, 0x00, 0x9A}, ""},
      {{0x12, 0x34, 0x56, 0xFF}, ""},
      {{0xFF, 0xFF, 0xFF, 0xFF}, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatFrequency(r.bytes), r.shown) << Hex(r.bytes);
  // Empty text stores kEmptyFrequency whether or not rounding is asked for.
  EXPECT_EQ(StoreFrequency("", true), kEmptyFrequency);
  EXPECT_EQ(StoreFrequency("", false), kEmptyFrequency);
  // Without rounding, the typed value is stored exactly, so "145.13125" keeps its 6.25 kHz
  // remainder.
  EXPECT_EQ(Hex(StoreFrequency("000.00000", false)), "00 00 00 00");
  EXPECT_EQ(Hex(StoreFrequency("000.60000", false)), "00 00 06 00");
  EXPECT_EQ(Hex(StoreFrequency("145.13125", false)), "25 31 51 14");
}

TEST(Frequency, RoundingMovesLittle) {
  // The 6.25 kHz step moves a value by less than 1 kHz, else the 5 kHz
  // step by at most 2.5 kHz; results lie on one of the two grids.
  for (std::int32_t v = 13600000; v < 13700000; v += 7) {
    std::int32_t r = RoundToChannelStep(v);
    bool on625 = r % 625 == 0, on500 = r % 500 == 0;
    ASSERT_TRUE(on625 || on500) << v;
    // Values are in 10 Hz units, so dividing by 100 compares whole kHz, and the limit of 250 below
    // is 2.5 kHz.
    if (on625 && r / 100 == v / 100) continue;
    ASSERT_LE(std::abs(r - v), 250) << v;
  }
}

TEST(Frequency, CheckBand) {
  const std::int32_t lower = 13600000, upper = 17399500;
  struct Row {
    const char* text;
    int expected;
  } rows[] = {{"135.995", -1}, {"136", 0}, {"173.995", 0}, {"174", 1}, {"", 0}, {"0", -1}, {"999", 1}};
  // Empty text counts as inside the band, while "0" is below it.
  for (const Row& r : rows) EXPECT_EQ(CheckBand(r.text, lower, upper), r.expected) << r.text;
  // A result of -1 or 0 gives the lower limit's text; only 1 gives the upper one.
  EXPECT_EQ(BandLimitText(-1, lower, upper), "136.00000");
  EXPECT_EQ(BandLimitText(0, lower, upper), "136.00000");
  EXPECT_EQ(BandLimitText(1, lower, upper), "173.99500");
}

TEST(Frequency, TransmitSplitAndBack) {
  struct Row {
    const char* rx;
    const char* tx;
    int direction;
    const char* offset;
  } rows[] = {
      {"145.50000", "145.00000", 1, "000.50000"},
      {"145.50000", "146.10000", 2, "000.60000"},
      {"145.50000", "145.50000", 0, "000.00000"},
      {"145.50000", "", 1, "145.50000"},  // receive only: transmit 0
      {"", "", 0, ""},
      {"66.12500", "70.00000", 2, "003.87500"},
  };
  for (const Row& r : rows) {
    TransmitSplit s = SplitTransmitFrequency(r.rx, r.tx);
    EXPECT_EQ(s.direction, r.direction) << r.rx << " " << r.tx;
    EXPECT_EQ(s.offset, r.offset) << r.rx << " " << r.tx;
    // An empty receive has nothing to store, so there is no round trip to check.
    if (*r.rx == '\0') continue;
    // Stored as the editors store them, the transmit text comes back.
    FreqBytes rx = StoreFrequency(r.rx, true);
    FreqBytes off = StoreFrequency(s.offset, false);
    std::string back = TransmitFrequencyText(rx, off, s.direction);
    // Expected text uses FormatAmount's three digits, but for simplex the stored receive is shown
    // through FormatFrequency.
    std::string expected = *r.tx ? FormatAmount(ParseFrequency(r.tx)) : "";
    if (s.direction == 0) expected = FormatFrequency(rx);
    EXPECT_EQ(back, expected) << r.rx << " " << r.tx;
  }
  FreqBytes rx = StoreFrequency("145.50000", true);
  EXPECT_EQ(TransmitFrequencyText(rx, kEmptyFrequency, 0), "145.50000");
  // Direction 3 shows the receive frequency, just as simplex does.
  EXPECT_EQ(TransmitFrequencyText(rx, StoreFrequency("000.60000", false), 3), "145.50000");
  EXPECT_EQ(TransmitFrequencyText(kEmptyFrequency, kEmptyFrequency, 1), "");
}

}  // namespace
}  // namespace tq940
