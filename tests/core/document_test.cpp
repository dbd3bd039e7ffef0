/*
 * Checks CCadrelDoc, whose file is a 48-byte header followed by a 4096-byte image (4144 bytes in
 * all). The fixture writes a small settings file with the model's frequency ranges and then makes
 * a new document silently. The tests cover the defaults and the confirm prompt of New, and band
 * limits taken from the range byte and [ModelInfo]. They also cover getters that clamp
 * out-of-range values, setters that change only their own bits, frequency and receive-only rules,
 * and derived bytes. Finally they check a byte-exact save and open, bad files, short files, the
 * save prompt and a save that fails part-way.
 */
#include "codeplug/document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "test_support.h"
#include "doc_support.h"

namespace tq940 {
namespace {

using test::FakeMessages;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Each dataN gives the lower and upper MHz edge of range N, so 136174 means 136 to 174. There is
// no data2, data4 has only a lower edge, and data5 is not a number.
constexpr char kSettings[] =
    "[setup]\nlanguage=english\n"
    "[ModelInfo]\nFreq0=136-174MHz\ndata0=136174\nFreq1=400-470MHz\ndata1=400470\n"
    "Freq3=430-440MHz\ndata3=430440\ndata4=145\ndata5=abc\n";

class DocumentTest : public ::testing::Test {
 protected:
  // The settings file exists before New, so New's lower band limit (136.00000) comes from data0.
  DocumentTest() : settings_(dir_.path()) {
    WriteFile(settings_.SettingsPath(), kSettings);
    settings_.silentNew = true;
    doc_.OnNewDocument();
  }
  std::string Bytes(int offset, int count) const {
    std::string out;
    // Four bytes hold " XX" and the terminating NUL.
    char buf[4];
    for (int i = 0; i < count; ++i) {
      std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", doc_.image()[static_cast<std::size_t>(offset + i)]);
      out += buf;
    }
    return out;
  }
  std::string FileBytes() const {
    // The header followed by the image, as SaveTo writes them.
    std::string f(reinterpret_cast<const char*>(doc_.header().data()), kHeaderSize);
    f.append(reinterpret_cast<const char*>(doc_.image().data()), kImageSize);
    return f;
  }

  TempDir dir_;
  AppSettings settings_;
  FakeMessages messages_;
  CCadrelDoc doc_{settings_, messages_};
};

TEST_F(DocumentTest, NewDocumentDefaults) {
  // OnNewDocument also cleared silentNew.
  EXPECT_TRUE(messages_.shown.empty()) << "New at start-up asks nothing";
  EXPECT_FALSE(settings_.silentNew);
  EXPECT_EQ(Bytes(0x000, 16), "00 00 60 13 00 00 00 00 00 00 00 28 00 00 00 00");
  // Empty channels start with eight 0xFF bytes, up to record 128.
  EXPECT_EQ(Bytes(0x010, 16), "FF FF FF FF FF FF FF FF 00 00 00 28 00 00 00 00");
  EXPECT_EQ(Bytes(128 * 16, 16), "FF FF FF FF FF FF FF FF 00 00 00 28 00 00 00 00");
  // Names take 5 bytes each; the FM presets start at 0x9A0 with preset 1 at 0 and the rest empty.
  EXPECT_EQ(Bytes(0xA00, 5), "FF FF FF FF FF");
  EXPECT_EQ(Bytes(0xA00 + 127 * 5, 5), "FF FF FF FF FF");
  EXPECT_EQ(Bytes(0x9A0, 6), "00 00 FF FF FF FF");
  EXPECT_EQ(Bytes(0x9A0 + 62, 2), "FF FF");
  EXPECT_EQ(Bytes(0xD00, 0x11), "04 48 01 01 00 00 01 00 00 00 00 31 31 00 00 00 05");
  EXPECT_EQ(Bytes(0xD11, 5), "FF FF FF FF FF");
  EXPECT_EQ(Bytes(0xD20, 6), "FF FF FF FF FF FF");
  EXPECT_EQ(Bytes(0xD27, 6), "FF FF FF FF FF FF");
  // 0xF0 is range index 0; the calibration block at 0xFF0 starts all zero.
  EXPECT_EQ(Bytes(0xD56, 1), "F0");
  EXPECT_EQ(Bytes(0xFF0, 16), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(doc_.GetFrequencyText(0, FreqKind::Receive), "136.00000");
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(doc_.PathName(), "");
  // Untitled documents are called "Item".
  EXPECT_EQ(doc_.Title(), "Item");
  EXPECT_EQ(std::memcmp(doc_.header().data(), "TQ940 Radio Program data v1.11", 30), 0);
  EXPECT_EQ(DefaultImage(13600000), doc_.image());
  EXPECT_EQ(doc_.GetSquelchLevel(), 4);
  EXPECT_EQ(doc_.GetBeep(), 1);
  EXPECT_EQ(doc_.GetScanDelay(), 5);
}

TEST_F(DocumentTest, NewAsksAndCancelKeepsEverything) {
  doc_.SetName(1, "KEEP");
  doc_.SetModifiedFlag();
  Image before = doc_.image();
  // Cancel on IDS_WARN_CLEAR keeps the image and the modified flag; OK then clears them.
  messages_.answers = {MsgResult::Cancel};
  EXPECT_FALSE(doc_.OnNewDocument());
  ASSERT_EQ(messages_.Keys(), std::vector<std::string>{"IDS_WARN_CLEAR"});
  EXPECT_EQ(messages_.shown[0].captionKey, "IDS_PROMPT");
  EXPECT_EQ(messages_.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(doc_.image(), before);
  EXPECT_TRUE(doc_.IsModified());
  messages_.answers = {MsgResult::Ok};
  EXPECT_TRUE(doc_.OnNewDocument());
  EXPECT_EQ(doc_.GetName(1), "");
  EXPECT_FALSE(doc_.IsModified());
}

// The index is the range byte minus 0xF0. Limits are in 10 Hz units, and the upper limit is the
// top edge minus 5 kHz: data1 400470 gives 40000000 and 46999500.
TEST_F(DocumentTest, RangesAndBandLimits) {
  struct Row {
    int rangeByte;
    int index;
    std::int32_t lower, upper;
  } rows[] = {
      {0xF0, 0, 13600000, 17399500},
      {0xF1, 1, 40000000, 46999500},
      {0xF3, 3, 43000000, 43999500},
      {0xF2, 2, 13600000, 17399500},  // no data2: data0
      {0x00, -240, 13600000, 17399500},
  };
  for (const Row& r : rows) {
    test::Poke(doc_, 0xD56, static_cast<std::uint8_t>(r.rangeByte));
    EXPECT_EQ(doc_.GetRangeIndex(), r.index);
    doc_.LoadBandLimits();
    EXPECT_EQ(doc_.LowerLimit(), r.lower) << r.rangeByte;
    EXPECT_EQ(doc_.UpperLimit(), r.upper) << r.rangeByte;
  }
  doc_.SetRangeIndex(1);
  EXPECT_EQ(Bytes(0xD56, 1), "F1");
  EXPECT_EQ(doc_.LowerLimit(), 40000000);
  // data4 has no upper edge, so only the lower limit changes, to 14500000.
  doc_.SetRangeIndex(4);  // "145": no upper edge, the upper limit stays
  EXPECT_EQ(doc_.LowerLimit(), 14500000);
  EXPECT_EQ(doc_.UpperLimit(), 46999500);
  // The settings file is read again on each SetRangeIndex; without [ModelInfo] the old limits
  // remain.
  WriteFile(settings_.SettingsPath(), "[setup]\n");
  doc_.SetRangeIndex(0);  // no [ModelInfo] at all: limits unchanged
  EXPECT_EQ(doc_.LowerLimit(), 14500000);
}

// Each row overwrites one whole byte, then reads one field. Values beyond a field's list read 0,
// except that scan delay clamps to 18.
TEST_F(DocumentTest, ChannelFieldsAndReadClamps) {
  struct Row {
    const char* name;
    int offset;
    std::uint8_t byte;
    std::function<int(const CCadrelDoc&)> get;
    int expected;
  } rows[] = {
      {"shift 3 reads simplex", 16 + 11, 0x03, [](auto& d) { return d.GetShiftDirection(1); }, 0},
      {"shift plus", 16 + 11, 0x02, [](auto& d) { return d.GetShiftDirection(1); }, 2},
      {"high power", 16 + 11, 0x08, [](auto& d) { return d.GetHighPower(1); }, 1},
      {"busy lockout", 16 + 11, 0x10, [](auto& d) { return d.GetBusyLockout(1); }, 1},
      {"wide", 16 + 11, 0x20, [](auto& d) { return d.GetWideBand(1); }, 1},
      {"tx stop", 16 + 11, 0x40, [](auto& d) { return d.GetTxStop(1); }, 1},
      {"reverse", 16 + 11, 0x80, [](auto& d) { return d.GetReverse(1); }, 1},
      {"step 6 reads 0", 12, 6, [](auto& d) { return d.GetStep(0); }, 0},
      {"step 5", 12, 5, [](auto& d) { return d.GetStep(0); }, 5},
      {"scrambler", 16 + 13, 0x01, [](auto& d) { return d.GetScrambler(1); }, 1},
      {"compander", 16 + 13, 0x02, [](auto& d) { return d.GetCompander(1); }, 1},
      {"dtmf", 16 + 13, 0x04, [](auto& d) { return d.GetDtmfSignalling(1); }, 1},
      {"ani", 16 + 13, 0x08, [](auto& d) { return d.GetAni(1); }, 1},
      {"squelch 10 reads 0", 0xD00, 10, [](auto& d) { return d.GetSquelchLevel(); }, 0},
      {"scan type 3 reads 2", 0xD01, 0x03, [](auto& d) { return d.GetScanType(); }, 2},
      {"beep bit set is off", 0xD01, 0x10, [](auto& d) { return d.GetBeep(); }, 0},
      {"message mode 3 reads 2", 0xD02, 0x03, [](auto& d) { return d.GetMessageMode(); }, 2},
      {"channel display 3 reads 2", 0xD02, 0x30, [](auto& d) { return d.GetChannelDisplay(); }, 2},
      {"lock mode", 0xD02, 0x80, [](auto& d) { return d.GetLockMode(); }, 1},
      {"tx time limit 8 reads 0", 0xD03, 8, [](auto& d) { return d.GetTxTimeLimit(); }, 0},
      {"auto power off 16 reads 0", 0xD04, 16, [](auto& d) { return d.GetAutoPowerOff(); }, 0},
      {"vox level 10 reads 0", 0xD05, 10, [](auto& d) { return d.GetVoxLevel(); }, 0},
      {"vox delay 4 reads 0", 0xD06, 4, [](auto& d) { return d.GetVoxDelay(); }, 0},
      {"side key 2 long 7 reads 0", 0xD0B, 0x76, [](auto& d) { return d.GetSideKey2Long(); }, 0},
      {"side key 2 short 6", 0xD0B, 0x76, [](auto& d) { return d.GetSideKey2Short(); }, 6},
      {"side key 3 short 15 reads 0", 0xD0C, 0x3F, [](auto& d) { return d.GetSideKey3Short(); }, 0},
      {"scan delay 200 reads 18", 0xD10, 200, [](auto& d) { return d.GetScanDelay(); }, 18},
      {"priority channel", 0xD0D, 200, [](auto& d) { return d.GetPriorityChannel(); }, 200},
      {"kill type", 0xD2E, 0x04, [](auto& d) { return d.GetKillType(); }, 1},
      {"rx tone inverted", 16 + 9, 0x40, [](auto& d) { return d.GetRxTone(1); }, 64},
  };
  for (const Row& r : rows) {
    test::Poke(doc_, r.offset, r.byte);
    EXPECT_EQ(r.get(doc_), r.expected) << r.name;
  }
  // The tone bytes 8–10 work together; this builds on the 0x40 that the last row left in byte 9.
  test::Poke(doc_, 16 + 8, 0x10);
  EXPECT_EQ(doc_.GetRxTone(1), 168);
  test::Poke(doc_, 16 + 10, 0x9C);
  EXPECT_EQ(doc_.GetTxTone(1), 0);
}

TEST_F(DocumentTest, SettersTouchOnlyTheirBits) {
  // The unused bits set here must survive every setter below.
  test::Poke(doc_, 16 + 8, 0xCF);   // unused bits of the tone byte set
  test::Poke(doc_, 16 + 11, 0x04);  // unused bit 2
  test::Poke(doc_, 16 + 13, 0xF0);  // unused high bits
  doc_.SetTxTone(1, 155);
  // Tone 155 sets bit 0x20 of byte 8 (CF → EF); tone 154 clears it again.
  EXPECT_EQ(Bytes(16 + 8, 3), "EF 00 33");
  doc_.SetTxTone(1, 154);
  EXPECT_EQ(Bytes(16 + 8, 3), "CF 00 9A");
  doc_.SetRxTone(1, 258);
  EXPECT_EQ(Bytes(16 + 8, 2), "DF 9A");
  doc_.SetShiftDirection(1, 2);
  doc_.SetHighPower(1, 1);
  doc_.SetReverse(1, 1);
  // 0x04 kept, shift 2, power 0x08 and reverse 0x80 add up to 0x8E. Shift 1 then replaces the
  // shift bits rather than adding to them, giving 0x8D.
  EXPECT_EQ(Bytes(16 + 11, 1), "8E");
  doc_.SetShiftDirection(1, 1);
  EXPECT_EQ(Bytes(16 + 11, 1), "8D");
  doc_.SetAni(1, 1);
  // The kept 0xF0 plus the ANI bit 0x08 gives 0xF8.
  EXPECT_EQ(Bytes(16 + 13, 1), "F8");
  doc_.SetSideKey3Long(5);
  doc_.SetSideKey3Short(2);
  // The long press goes in the high nibble and the short press in the low one: 5 and 2 give 0x52.
  EXPECT_EQ(Bytes(0xD0C, 1), "52");
  doc_.SetBeep(0);
  // Beep off sets the inverted bit 0x10, so the default 0x48 becomes 0x58.
  EXPECT_EQ(Bytes(0xD01, 1), "58");
  doc_.SetFmPreset(4, 115);
  // Preset 4 is at 0x9A6, little-endian: 115 is 0x0073.
  EXPECT_EQ(Bytes(0x9A6, 2), "73 00");
  doc_.SetFmPreset(4, 321);
  // 321 is stored as empty, FF FF.
  EXPECT_EQ(Bytes(0x9A6, 2), "FF FF");
  doc_.SetCurrentFmFrequency(320);
  EXPECT_EQ(Bytes(0xD0E, 2), "40 01");
  test::Poke(doc_, 0xD0E, 0x50);
  EXPECT_EQ(doc_.GetCurrentFmFrequency(), 321) << "above 321 reads 321";
  // Names are upper-cased and padded with 0xFF to 5 bytes.
  doc_.SetName(2, "ab+1");
  EXPECT_EQ(Bytes(0xA05, 5), "0C 0D 27 01 FF");
  EXPECT_EQ(doc_.GetName(2), "AB+1");
}

TEST_F(DocumentTest, FrequenciesOfARecord) {
  doc_.SetFrequencyText(5, FreqKind::Receive, "145.131");
  doc_.SetFrequencyText(5, FreqKind::Offset, "000.60000");
  doc_.SetShiftDirection(5, 2);
  EXPECT_EQ(doc_.GetFrequencyText(5, FreqKind::Receive), "145.13125");
  EXPECT_EQ(doc_.GetTxFrequencyText(5), "145.73125");
  // The frequency value is in 10 Hz units.
  EXPECT_EQ(doc_.GetRxFrequencyValue(5), 14513125);
  EXPECT_FALSE(doc_.IsChannelEmpty(5));
  EXPECT_FALSE(doc_.IsReceiveOnly(5));
  // Minus an offset equal to RX leaves no TX frequency, so the channel becomes receive-only.
  doc_.SetFrequencyText(5, FreqKind::Offset, "145.13125");
  doc_.SetShiftDirection(5, 1);
  EXPECT_TRUE(doc_.IsReceiveOnly(5));
  EXPECT_EQ(doc_.GetTxFrequencyText(5), "");
  // An empty channel is receive-only with no offset, and its RX value is 0.
  EXPECT_TRUE(doc_.IsChannelEmpty(6));
  EXPECT_TRUE(doc_.IsReceiveOnly(6));
  EXPECT_TRUE(doc_.IsOffsetEmpty(6));
  EXPECT_EQ(doc_.GetRxFrequencyValue(6), 0);
  doc_.SetFrequencyText(5, FreqKind::Offset, "000.00000");
  EXPECT_FALSE(doc_.IsReceiveOnly(5)) << "simplex has offset 00 00 00 00";
  doc_.ClearRecord(5);
  // ClearRecord writes the same empty pattern as New.
  EXPECT_EQ(Bytes(5 * 16, 16), "FF FF FF FF FF FF FF FF 00 00 00 28 00 00 00 00");
}

TEST_F(DocumentTest, DerivedFields) {
  doc_.SetFrequencyText(5, FreqKind::Receive, "145");
  doc_.SetFrequencyText(9, FreqKind::Receive, "146");
  // 0xD30 holds one bit per used channel: channel 5 gives 0x10 in the first byte and channel 9
  // gives 0x01 in the second; any other bits are cleared.
  test::Poke(doc_, 0xD35, 0xFF);  // stale bits are cleared
  test::Poke(doc_, 0xD02, doc_.image()[0xD02] | 0x04);
  test::Poke(doc_, 0xD57, 7);
  doc_.SetFmPreset(1, 321);
  doc_.SetFmPreset(2, 321);
  doc_.SetFmPreset(3, 100);
  doc_.SetCurrentFmFrequency(0x123);
  doc_.RefreshDerivedFields();
  EXPECT_EQ(Bytes(0xD30, 16), "10 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  // The last two bytes are the current FM value 0x123, little-endian.
  EXPECT_EQ(Bytes(0xD07, 4), "05 02 23 01");
  EXPECT_EQ(Bytes(0xD02, 1), "01");
  // The range byte F0 is copied here, and 0xD57 is reset to 0.
  EXPECT_EQ(Bytes(0xD50, 8), "54 51 20 39 34 30 F0 00");
  doc_.SetCurrentFmFrequency(321);
  for (int n = 1; n <= 32; ++n) doc_.SetFmPreset(n, 321);
  doc_.SetFrequencyText(5, FreqKind::Receive, "");
  doc_.SetFrequencyText(9, FreqKind::Receive, "");
  doc_.RefreshDerivedFields();
  // With no channels and every FM value empty, these bytes become 00 00 FF FF.
  EXPECT_EQ(Bytes(0xD07, 4), "00 00 FF FF");
  EXPECT_EQ(Bytes(0xD30, 2), "00 00");
}

TEST_F(DocumentTest, SaveAndOpenRoundTripByteForByte) {
  doc_.SetFrequencyText(1, FreqKind::Receive, "145.5");
  doc_.SetName(1, "HOME");
  // Header bytes 30–47 are written so that the save and the open are shown to keep the whole
  // header.
  for (int i = 30; i < 48; ++i) test::PokeHeader(doc_, i, static_cast<std::uint8_t>(i));
  test::Poke(doc_, 0xFFF, 0xAB);
  doc_.SetModifiedFlag();
  std::string path = dir_ / "radio.pgm";
  ASSERT_TRUE(doc_.SaveTo(path).ok);
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(doc_.PathName(), path);
  EXPECT_EQ(doc_.Title(), "radio.pgm");
  std::string saved = ReadFile(path);
  ASSERT_EQ(saved.size(), 4144u);
  EXPECT_EQ(saved, FileBytes());

  FakeMessages otherMessages;
  AppSettings otherSettings(dir_.path());
  CCadrelDoc other(otherSettings, otherMessages);
  ASSERT_TRUE(other.OpenDocumentFile(path).ok);
  EXPECT_TRUE(otherMessages.shown.empty()) << "the open resets silently";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.header().data()), 48), saved.substr(0, 48));
  EXPECT_EQ(other.image(), doc_.image());
  EXPECT_FALSE(other.IsModified());
  EXPECT_EQ(other.PathName(), path);
  // After saving, only the document and the settings file are in the folder.
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"radio.pgm", "setting.ini"}));
}

TEST_F(DocumentTest, OpenOfBadFiles) {
  std::string good(reinterpret_cast<const char*>(doc_.header().data()), 48);
  std::string image(4096, '\x11');
  std::string garbage;
  // Reproducible bytes that match no header.
  for (int i = 0; i < 4144; ++i) garbage += static_cast<char>(i * 131 % 251);
  struct Row {
    const char* name;
    std::string bytes;
    const char* messageKey;  // nullptr: opens
  } rows[] = {
      {"empty", "", "IDS_WARN_LOAD"},
      {"47 bytes of signature", good.substr(0, 47), nullptr},
      {"garbage 47", garbage.substr(0, 47), "IDS_WARN_LOAD"},
      {"garbage 4144", garbage, "IDS_WARN_LOAD"},
      {"other product", "XQ940 Radio Program data v1.11" + std::string(18, '\0') + image, "IDS_WARN_LOAD"},
      {"older version text", "TQ940 Radio Program data v1.10" + std::string(18, '\0') + image, nullptr},
      {"short image", good + image.substr(0, 100), nullptr},
      {"one megabyte", good + image + std::string(1 << 20, '\x22'), nullptr},
  };
  for (const Row& r : rows) {
    std::string path = dir_ / "in.pgm";
    WriteFile(path, r.bytes);
    doc_.SetName(3, "OLD");
    messages_.shown.clear();
    Status s = doc_.OpenDocumentFile(path);
    if (r.messageKey) {
      EXPECT_FALSE(s.ok) << r.name;
      EXPECT_EQ(messages_.Keys(), std::vector<std::string>{r.messageKey}) << r.name;
      EXPECT_EQ(messages_.shown[0].icon, MsgIcon::Error) << r.name;
      // A failed open leaves a fresh default document with no path.
      EXPECT_EQ(doc_.image(), DefaultImage(13600000)) << r.name << ": the fresh default document";
      EXPECT_EQ(doc_.PathName(), "") << r.name;
      continue;
    }
    EXPECT_TRUE(s.ok) << r.name;
    // A file longer than 4144 bytes opens without a warning, and its extra bytes are ignored.
    const bool whole = r.bytes.size() >= 4144;  // a shorter file opens with a warning
    EXPECT_EQ(messages_.Keys(), whole ? std::vector<std::string>{} : std::vector<std::string>{"IDS_WARN_SHORTFILE"})
        << r.name;
    EXPECT_EQ(doc_.PathName(), path) << r.name;
    // Image bytes actually present: a 148-byte file gives 100, and 47 or 48 bytes give none.
    std::size_t imageBytes = r.bytes.size() > 48 ? std::min<std::size_t>(r.bytes.size() - 48, 4096) : 0;
    for (std::size_t i = 0; i < 4096; ++i) {
      std::uint8_t expected = i < imageBytes ? static_cast<std::uint8_t>(r.bytes[48 + i]) : 0;
      ASSERT_EQ(doc_.image()[i], expected) << r.name << " byte " << i;
    }
  }
  messages_.shown.clear();
  EXPECT_FALSE(doc_.OpenDocumentFile(dir_ / "absent.pgm").ok);
  ASSERT_EQ(messages_.Keys(), std::vector<std::string>{"IDS_ERROR_FILEOPEN"});
  // The message suffix is the path of the missing file.
  EXPECT_EQ(messages_.shown[0].suffix, dir_ / "absent.pgm");
  EXPECT_FALSE(doc_.OpenDocumentFile(dir_.path()).ok) << "a folder";
}

TEST_F(DocumentTest, ShortFilesOpenWithAWarning) {
  std::string whole(reinterpret_cast<const char*>(doc_.header().data()), 48);
  // The image bytes run 1–250 and are never 0, so a 0 can only come from the missing part.
  for (int i = 0; i < 4096 + 900; ++i) whole += static_cast<char>(i % 250 + 1);
  struct Row {
    std::size_t length;
    int missing;  // image bytes the document notes as missing
  } rows[] = {{47, 4096}, {48, 4096}, {60, 4084}, {4143, 1}, {4144, 0}, {5000, 0}};
  for (const Row& r : rows) {
    std::string path = dir_ / (std::to_string(r.length) + ".pgm");
    WriteFile(path, whole.substr(0, r.length));
    messages_.shown.clear();
    ASSERT_TRUE(doc_.OpenDocumentFile(path).ok) << r.length;
    EXPECT_EQ(doc_.MissingBytes(), r.missing) << r.length;
    EXPECT_EQ(doc_.PathName(), path) << r.length;
    EXPECT_FALSE(doc_.IsModified()) << r.length;
    if (r.missing == 0) {
      EXPECT_TRUE(messages_.shown.empty()) << r.length;
      continue;
    }
    ASSERT_EQ(messages_.Keys(), std::vector<std::string>{"IDS_WARN_SHORTFILE"}) << r.length;
    const Message& m = messages_.shown[0];
    // The suffix reports the bytes read out of 4144.
    EXPECT_EQ(m.suffix, path + " (" + std::to_string(r.length) + "/4144)") << r.length;
    EXPECT_EQ(m.captionKey, "IDS_PROMPT") << r.length;
    EXPECT_EQ(m.icon, MsgIcon::Warning) << r.length;
    EXPECT_EQ(m.buttons, MsgButtons::Ok) << r.length;
    const std::size_t present = 4096 - static_cast<std::size_t>(r.missing);
    if (present > 0) {
      EXPECT_EQ(doc_.image()[present - 1], (present - 1) % 250 + 1) << r.length << ": the last byte read";
    }
    EXPECT_EQ(doc_.image()[present], 0) << r.length << ": the missing part is empty";
  }

  // New and a later complete open forget it; a failed open leaves a new document.
  WriteFile(dir_ / "short.pgm", whole.substr(0, 100));
  ASSERT_TRUE(doc_.OpenDocumentFile(dir_ / "short.pgm").ok);
  ASSERT_EQ(doc_.MissingBytes(), 4044);
  messages_.answers = {MsgResult::Ok};
  ASSERT_TRUE(doc_.OnNewDocument());
  EXPECT_EQ(doc_.MissingBytes(), 0) << "after New";
  ASSERT_TRUE(doc_.OpenDocumentFile(dir_ / "short.pgm").ok);
  ASSERT_TRUE(doc_.OpenDocumentFile(dir_ / "5000.pgm").ok);
  EXPECT_EQ(doc_.MissingBytes(), 0) << "after a complete open";
  ASSERT_TRUE(doc_.OpenDocumentFile(dir_ / "short.pgm").ok);
  EXPECT_FALSE(doc_.OpenDocumentFile(dir_ / "absent.pgm").ok);
  EXPECT_EQ(doc_.MissingBytes(), 0) << "after a failed open";
}

TEST_F(DocumentTest, SaveQuestionAndFailedSave) {
  // With no path there is nothing to overwrite, so nothing is asked.
  EXPECT_TRUE(doc_.ConfirmSave()) << "no path: no question";
  EXPECT_TRUE(messages_.shown.empty());
  std::string path = dir_ / "radio.pgm";
  ASSERT_TRUE(doc_.SaveTo(path).ok);
  std::string before = ReadFile(path);
  messages_.answers = {MsgResult::Cancel};
  EXPECT_FALSE(doc_.ConfirmSave());
  ASSERT_EQ(messages_.Keys(), std::vector<std::string>{"IDS_WARN_SAVE"});
  EXPECT_EQ(messages_.shown[0].suffix, path);

  // A write that fails part-way (file-size limit) leaves the old file.
  doc_.SetName(1, "NEW");
  doc_.SetModifiedFlag();
  messages_.shown.clear();
  // The file-size limit drops to 1000 bytes so the 4144-byte write fails. SIGXFSZ is ignored so
  // the write returns an error instead of ending the process, and both settings are restored right
  // after.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  Status s = doc_.SaveTo(path);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(messages_.Keys(), std::vector<std::string>{"IDS_ERROR_FILESAVE"});
  EXPECT_TRUE(doc_.IsModified());
  // The old file is unchanged and no other entry is left in the folder.
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"radio.pgm", "setting.ini"}));
  // A save into a folder that does not exist fails.
  EXPECT_FALSE(doc_.SaveTo(dir_ / "no/such/dir/x.pgm").ok);
}

}  // namespace
}  // namespace tq940
