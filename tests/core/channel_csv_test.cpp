/*
 * Tests the path a channel list takes between CSV text and a document built from the fixture's
 * settings and English language file. ReadChannelList turns text into rows and records what it
 * changed while reading. PlanImport then assigns each row a channel under a Placement, with an
 * outcome and a possible placement reason. ApplyImport writes the planned rows into the document,
 * and ImportReport turns rows and plans into text lines and a count. ExportChannelList goes the
 * other way; the round-trip test expects export, import by location and a second export to
 * reproduce both the channels and the text.
 */
#include "rules/channel_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "codeplug/tones.h"
#include "rules/csv.h"
#include "test_support.h"

namespace tq940 {
namespace {

using test::FakeMessages;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A record as 16 hexadecimal bytes, "00 20 65 14 ...".
RecordBytes Record(const std::string& hex) {
  // Reads pairs of hex digits and skips single spaces. The ++p in the body together with the
  // loop's own ++p moves past both digits of a pair. Reading stops after the record's 16 bytes or
  // near the end of the text, and any bytes it never reaches stay zero.
  RecordBytes r{};
  std::size_t i = 0;
  for (std::size_t p = 0; p + 1 < hex.size() && i < r.size(); ++p) {
    if (hex[p] == ' ') continue;
    r[i++] = static_cast<std::uint8_t>(std::stoi(hex.substr(p, 2), nullptr, 16));
    ++p;
  }
  return r;
}

// Each byte becomes two uppercase hex digits and a space, so a failed comparison prints the whole
// record. buf holds those three characters plus the terminator.
std::string Hex(const RecordBytes& r) {
  std::string s;
  char buf[4];
  for (std::uint8_t b : r) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    s += buf;
  }
  return s;
}

// Every column the import reads, with the values the layout's writers put
// where nothing is set (a simplex FM channel on 146.52 MHz without tone).
std::vector<std::string> AllColumns() {
  // The layout's columns come first and the program's own columns follow, which is also the order
  // the export header shows.
  std::vector<std::string> c(std::begin(kChirpColumns), std::end(kChirpColumns));
  c.insert(c.end(), std::begin(kOwnColumns), std::end(kOwnColumns));
  return c;
}
const std::map<std::string, std::string> kPlainRow = {
    {"Frequency", "146.520000"}, {"Offset", "0.000000"},    {"rToneFreq", "88.5"},      {"cToneFreq", "88.5"},
    {"DtcsCode", "023"},         {"DtcsPolarity", "NN"},    {"RxDtcsCode", "023"},      {"CrossMode", "Tone->Tone"},
    {"Mode", "FM"},              {"TStep", "5.00"},         {"Power", "High"}};

// A CSV line of every column: the plain row with the changes of `spec`,
// "Column=value|Column=value".
std::string RowLine(int location, const std::string& spec) {
  // Location always comes from the argument. Each spec part is split at its first '=' into column
  // and value, so a value may hold further '=' signs but no '|'. A later part for the same column
  // replaces an earlier one.
  std::map<std::string, std::string> values = kPlainRow;
  values["Location"] = std::to_string(location);
  for (std::size_t p = 0; p < spec.size();) {
    std::size_t bar = spec.find('|', p);
    if (bar == std::string::npos) bar = spec.size();
    const std::string part = spec.substr(p, bar - p);
    values[part.substr(0, part.find('='))] = part.substr(part.find('=') + 1);
    p = bar + 1;
  }
  std::vector<std::string> fields;
  // A column that neither the plain row nor the spec sets comes out as an empty field, because
  // operator[] inserts an empty string.
  for (const std::string& c : AllColumns()) fields.push_back(values[c]);
  return CsvLine(fields);
}

// Each test gets a fresh temporary folder, settings, language and a new document. The only bands
// the settings name are the two written in the constructor.
class ChannelCsvTest : public ::testing::Test {
 protected:
  // The settings file and the copied English language file must exist before anything is read from
  // them. NewDocument runs in the body, after every member including doc_ has been constructed.
  ChannelCsvTest() : settings_(dir_.path()) {
    WriteFile(settings_.SettingsPath(), "[ModelInfo]\nFreq0=VHF\ndata0=136174\nFreq1=UHF\ndata1=400470\n");
    WriteFile(dir_ / "english.lang", ReadFile(std::string(TQ940_RESOURCES_DIR) + "/english.lang"));
    settings_.SetLanguagePath(dir_ / "english.lang");
    NewDocument(doc_);
  }
  // silentNew is set before every OnNewDocument, and the tests make each of their documents new
  // through this helper.
  void NewDocument(CCadrelDoc& doc) {
    settings_.silentNew = true;
    doc.OnNewDocument();
  }
  // Rows are always read against doc_, with texts taken from whichever language is set when the
  // call is made.
  ChannelListRead Read(const std::string& text) { return ReadChannelList(text, doc_, ChannelTexts::From(lang_)); }
  // Channels 1..count of the document as (record, name) pairs.
  void ExpectSameChannels(const CCadrelDoc& a, const CCadrelDoc& b) {
    // Records are compared through Hex so that a mismatch shows the bytes. Names are compared as
    // raw bytes, so filler bytes count as well as the visible text.
    for (int n = 1; n <= kChannelCount; ++n) {
      EXPECT_EQ(Hex(a.GetChannelSlot(n).record), Hex(b.GetChannelSlot(n).record)) << "channel " << n;
      EXPECT_EQ(a.GetNameBytes(n), b.GetNameBytes(n)) << "channel " << n;
    }
  }

  // The declaration order matters: settings_ is built from dir_'s path, and lang_ and doc_ are
  // built from settings_, so dir_ has to come first.
  TempDir dir_;
  AppSettings settings_;
  Language lang_{settings_};
  FakeMessages messages_;
  CCadrelDoc doc_{settings_, messages_};
};

// Each row lands on its Location; its record, name and report line.
TEST_F(ChannelCsvTest, RowsBecomeChannelsAsTypedIntoTheGrid) {
  // Every out-of-band report in the table ends with this band text.
  constexpr char kBand[] = "136.00000 to 173.99500 MHz";
  // spec goes through RowLine, so each row differs from the plain row only in the columns it
  // lists.
  struct Row {
    const char* spec;
    const char* record;  // "" when the row is left out
    const char* name;
    std::string report;  // after "Line L, channel C: " or "Line L: "; "" when taken as is
  } rows[] = {
      // Tone modes and cross modes.
      {"Name=RPT1|Frequency=146.940000|Duplex=-|Offset=0.600000|Tone=Tone|rToneFreq=100.0",
       "00 40 69 14 00 00 06 00 00 00 0D 29 00 00 00 00", "RPT1", ""},
      {"Tone=TSQL|rToneFreq=67.0|cToneFreq=103.5", "00 20 65 14 00 00 00 00 00 0E 0E 28 00 00 00 00", "", ""},
      {"Tone=TSQL|cToneFreq= 88.50 ", "00 20 65 14 00 00 00 00 00 09 09 28 00 00 00 00", "", ""},
      {"Tone=DTCS|DtcsCode=23|DtcsPolarity=NR", "00 20 65 14 00 00 00 00 10 33 33 28 00 00 00 00", "", ""},
      {"Tone=Cross|CrossMode=Tone->Tone|rToneFreq=67.0|cToneFreq=254.1",
       "00 20 65 14 00 00 00 00 00 32 01 28 00 00 00 00", "", ""},
      {"Tone=Cross|CrossMode=Tone->DTCS|rToneFreq=88.5|RxDtcsCode=754|DtcsPolarity=NR",
       "00 20 65 14 00 00 00 00 10 9A 09 28 00 00 00 00", "", ""},
      {"Tone=Cross|CrossMode=DTCS->Tone|DtcsCode=025|DtcsPolarity=RN|cToneFreq=88.5",
       "00 20 65 14 00 00 00 00 20 09 34 28 00 00 00 00", "", ""},
      {"Tone=Cross|CrossMode=->Tone|cToneFreq=100.0", "00 20 65 14 00 00 00 00 00 0D 00 28 00 00 00 00", "", ""},
      {"Tone=Cross|CrossMode=->DTCS|RxDtcsCode=031", "00 20 65 14 00 00 00 00 00 36 00 28 00 00 00 00", "", ""},
      {"Tone=Cross|CrossMode=DTCS->|DtcsCode=032", "00 20 65 14 00 00 00 00 00 00 37 28 00 00 00 00", "", ""},
      {"Tone=cross|CrossMode=dtcs->dtcs|DtcsCode=043|RxDtcsCode=047|DtcsPolarity=rr",
       "00 20 65 14 00 00 00 00 30 3A 39 28 00 00 00 00", "", ""},
      {"Tone=TSQL-R|cToneFreq=100.0", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: reverse squelch (TSQL-R) does not exist on this radio: taken without tone"},
      {"Tone=DTCS-R", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: reverse squelch (DTCS-R) does not exist on this radio: taken without tone"},
      {"Tone=Tone|rToneFreq=69.4", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: transmit tone 69.4 is not in the radio's tables: it transmits without tone"},
      {"Tone=DTCS|DtcsCode=17", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: receive tone D017N is not in the radio's tables: the receiver stays open; transmit tone D017N is "
       "not in the radio's tables: it transmits without tone"},
      {"Tone=Cross|CrossMode=->Tone|cToneFreq=88.45", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: receive tone 88.45 is not in the radio's tables: the receiver stays open"},
      {"Tone=Cross|CrossMode=Tone->X", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: cross mode \"Tone->X\" is unknown: taken without tone"},
      {"Tone=Digital", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: tone mode \"Digital\" is unknown: taken without tone"},
      {"Tone=DTCS|DtcsPolarity=XY", "00 20 65 14 00 00 00 00 00 33 33 28 00 00 00 00", "",
       "changed: DCS polarity \"XY\" is unknown: normal taken both ways"},
      {"Tone=Tone|DtcsPolarity=XY", "00 20 65 14 00 00 00 00 00 00 09 28 00 00 00 00", "", ""},
      // Duplex kinds.
      {"Frequency=147.000000|Duplex=+|Offset=0.600000", "00 00 70 14 00 00 06 00 00 00 00 2A 00 00 00 00", "", ""},
      {"Frequency=146.000000|Duplex=split|Offset=147.500000", "00 00 60 14 00 00 15 00 00 00 00 2A 00 00 00 00", "",
       ""},
      {"Frequency=146.000000|Duplex=Split|Offset=145.400000", "00 00 60 14 00 00 06 00 00 00 00 29 00 00 00 00", "",
       ""},
      {"Duplex=+|Offset=", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Frequency=162.550000|Duplex=off|Tone=Tone|rToneFreq=88.5", "00 50 25 16 00 50 25 16 00 00 00 29 00 00 00 00",
       "", "changed: receive only: transmit tone 88.5 dropped"},
      {"Frequency=162.550000|Duplex=OFF|Tone=Cross|CrossMode=->Tone",
       "00 50 25 16 00 50 25 16 00 09 00 29 00 00 00 00", "", ""},
      {"Duplex=x", "", "", "left out: duplex \"x\" is unknown"},
      {"Duplex=+|Offset=abc", "", "", "left out: Offset \"abc\" is not a number"},
      {"Duplex=split|Offset=", "", "", "left out: Offset \"\" is not a number"},
      // Power and mode.
      {"Power=Low", "00 20 65 14 00 00 00 00 00 00 00 20 00 00 00 00", "", ""},
      {"Power=l", "00 20 65 14 00 00 00 00 00 00 00 20 00 00 00 00", "", ""},
      {"Power=0.5W", "00 20 65 14 00 00 00 00 00 00 00 20 00 00 00 00", "", ""},
      {"Power=2,99", "00 20 65 14 00 00 00 00 00 00 00 20 00 00 00 00", "", ""},
      {"Power=3", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Power=5.0 W", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Power=", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Power=Mid", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: power \"Mid\" is not understood: high power taken"},
      {"Mode=NFM", "00 20 65 14 00 00 00 00 00 00 00 08 00 00 00 00", "", ""},
      {"Mode=", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Mode=AM", "", "", "left out: mode AM cannot be used by this FM radio"},
      {"Mode=DV|Name=D-STAR", "", "", "left out: mode DV cannot be used by this FM radio"},
      // Names.
      {"Name=ab+1", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "AB+1", ""},
      {"Name=Repeater", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "REPEA",
       "changed: name \"Repeater\" became \"REPEA\""},
      {"Name=Café 2", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "CAF 2",
       "changed: name \"Café 2\" became \"CAF 2\""},
      {"Name=WX, \"NOAA\"", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "WX NO",
       "changed: name \"WX, \"NOAA\"\" became \"WX NO\""},
      {"Name= AB ", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", " AB ", ""},
      // Frequencies: out of band, rounded, exact, not numbers.
      {"Frequency=440.000000", "", "",
       std::string("left out: receive frequency 440.00000 MHz lies outside the band ") + kBand},
      {"Frequency=173.500000|Duplex=+|Offset=1.000000", "", "",
       std::string("left out: transmit frequency 174.50000 MHz lies outside the band ") + kBand},
      {"Frequency=146.000000|Duplex=-|Offset=146.000000", "", "",
       std::string("left out: transmit frequency 0.00000 MHz lies outside the band ") + kBand},
      {"Frequency=135.999999", "", "",
       std::string("left out: receive frequency 135.999999 MHz lies outside the band ") + kBand},
      {"Frequency=173.995000", "00 95 39 17 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Frequency=145.131", "25 31 51 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: receive frequency 145.131 became 145.13125"},
      {"Frequency=145.006250", "25 06 50 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Frequency=162.2", "00 00 22 16 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Frequency=145.500001", "00 00 55 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: receive frequency 145.500001 became 145.50000"},
      {"Frequency=145.500000|Duplex=split|Offset=146.1013", "00 00 55 14 00 00 06 00 00 00 00 2A 00 00 00 00", "",
       "changed: transmit frequency 146.10130 became 146.10000"},
      {"Frequency=145,5", "00 00 55 14 00 00 00 00 00 00 00 28 00 00 00 00", "", ""},
      {"Frequency=", "", "", "left out: no receive frequency"},
      {"Frequency=abc", "", "", "left out: Frequency \"abc\" is not a number"},
      {"Frequency=1.46e2", "", "", "left out: Frequency \"1.46e2\" is not a number"},
      {"Frequency=-146.5", "", "", "left out: Frequency \"-146.5\" is not a number"},
      // Our own columns.
      {"BusyLockout=On|Scrambler=on|Compander=Yes|DTMF=1|ANI=true|Reverse=ON|TxAllowed=No",
       "00 20 65 14 00 00 00 00 00 00 00 F8 00 0F 00 00", "", ""},
      {"TxAllowed=off|Reverse=0", "00 20 65 14 00 00 00 00 00 00 00 68 00 00 00 00", "", ""},
      {"Scrambler=maybe", "00 20 65 14 00 00 00 00 00 00 00 28 00 00 00 00", "",
       "changed: Scrambler \"maybe\" is not understood: left at its default"},
  };
  std::string csv = CsvLine(AllColumns());
  for (std::size_t i = 0; i < std::size(rows); ++i) csv += RowLine(static_cast<int>(i) + 1, rows[i].spec);
  // ByLocation needs a separate channel for each row, so the table must not have more rows than
  // kChannelCount.
  ASSERT_LE(std::size(rows), static_cast<std::size_t>(kChannelCount));

  const ChannelListRead read = Read(csv);
  ASSERT_TRUE(read.status.ok) << read.status.messageKey;
  ASSERT_EQ(read.rows.size(), std::size(rows));
  // ByLocation puts each row that is taken on its Location, which here is channel i+1. The checks
  // below rely on that.
  const ImportPlan plan = PlanImport(read.rows, {Placement::ByLocation}, doc_);
  ApplyImport(doc_, read.rows, plan);
  const ChannelTexts texts = ChannelTexts::From(lang_);
  const ImportReport report(lang_);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const int n = static_cast<int>(i) + 1;
    SCOPED_TRACE(r.spec);
    // An empty expected record means the row has to be left out.
    const bool takes = *r.record != '\0';
    EXPECT_EQ(plan.rows[i].channel, takes ? n : 0);
    const std::string prefix = "Line " + std::to_string(n + 1) + (takes ? ", channel " + std::to_string(n) : "") + ": ";
    EXPECT_EQ(report.Line(read.rows[i], plan.rows[i]), prefix + (r.report.empty() ? "taken" : r.report));
    // The expected outcome follows from the table: no record means LeftOut, a record without a
    // report means Taken, and any other row is Changed.
    EXPECT_EQ(plan.rows[i].outcome, !takes ? ImportOutcome::LeftOut
                                    : r.report.empty() ? ImportOutcome::Taken : ImportOutcome::Changed);
    if (!takes) {
      // A row that is left out writes nothing, so its channel stays empty in the new document.
      EXPECT_TRUE(doc_.IsChannelEmpty(n));
      continue;
    }
    EXPECT_EQ(Hex(doc_.GetChannelSlot(n).record), Hex(Record(r.record)));
    EXPECT_EQ(doc_.GetName(n), r.name);
    // The preview shows the channel as the grid will.
    ChannelRow shown = ChannelRowOf(doc_, n, texts);
    // The first text of the shown row is cleared before the comparison, because the read row is
    // expected to hold it empty.
    shown.texts[0].clear();
    EXPECT_EQ(read.rows[i].texts, shown.texts);
  }
}

TEST_F(ChannelCsvTest, ColumnsInAnyOrderAndSeparator) {
  // The header is preceded by extra bytes, is separated by ';', ends lines with CRLF, uses other
  // capitalisation and includes a column the import does not know. Numbers use a decimal comma,
  // quoted fields contain the separator, and a blank line sits between the rows.
  const std::string csv =
      "\xEF\xBB\xBF" "comment;FREQUENCY;tone;Name;Unknown;rtonefreq\r\n"
      "\"a; b\";146,52;Tone;\"Q;1\";x;100,0\r\n"
      "\r\n"
      ";147.0;;;\r\n";
  const ChannelListRead read = Read(csv);
  ASSERT_TRUE(read.status.ok);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].line, 2);
  EXPECT_EQ(read.rows[1].line, 4);
  // The name "Q;1" loses its ';' while it is read, and the change is recorded at once with the old
  // and the new name. The second row changed nothing.
  EXPECT_EQ(read.rows[0].changes, (std::vector<CsvReason>{{"IDS_CSV_NAME", {"Q;1", "Q1"}}}));
  EXPECT_TRUE(read.rows[1].changes.empty());
  // From 7 puts the rows on consecutive channels starting at 7, so the second row lands on channel
  // 8.
  const ImportPlan plan = PlanImport(read.rows, {Placement::From, 7}, doc_);
  ApplyImport(doc_, read.rows, plan);
  EXPECT_EQ(Hex(doc_.GetChannelSlot(7).record), Hex(Record("00 20 65 14 00 00 00 00 00 00 0D 28 00 00 00 00")));
  EXPECT_EQ(doc_.GetName(7), "Q1");
  // The second row gives only a frequency, so its record matches the plain channel except for the
  // frequency bytes.
  EXPECT_EQ(Hex(doc_.GetChannelSlot(8).record), Hex(Record("00 00 70 14 00 00 00 00 00 00 00 28 00 00 00 00")));
  EXPECT_EQ(read.rows[0].location, std::nullopt) << "no Location column";
}

TEST_F(ChannelCsvTest, PlacementKinds) {
  // Channels 2 and 10 are in use; the list has five rows, one of them left
  // out, Locations 3, 3, 200, 128 and none.
  for (int n : {2, 10}) CommitFrequency(doc_, n, 1, "150");
  CommitName(doc_, 2, "OLD");
  // Under every placement, the row with 999 is left out, so its channel is 0 in each expectation
  // below.
  const std::string csv =
      "Location,Frequency,Name\n"
      "3,146.1,A\n"
      "3,146.2,B\n"
      "4,999,BAND\n"
      "200,146.3,C\n"
      "128,146.4,D\n"
      ",146.5,E\n";
  const ChannelListRead read = Read(csv);
  ASSERT_TRUE(read.status.ok);
  // channels and placementKeys have one entry per row; usedAfter lists the non-empty channels
  // after ApplyImport.
  struct Row {
    const char* what;
    Placement placement;
    std::vector<int> channels;  // per row, 0 when left out
    std::vector<std::string> placementKeys;
    std::vector<int> usedAfter;
  } rows[] = {
      {"replace all", {Placement::ReplaceAll}, {1, 2, 0, 3, 4, 5}, {"", "", "", "", "", ""}, {1, 2, 3, 4, 5}},
      {"after the last used", {Placement::AfterLast}, {11, 12, 0, 13, 14, 15}, {"", "", "", "", "", ""},
       {2, 10, 11, 12, 13, 14, 15}},
      {"from 126", {Placement::From, 126}, {126, 127, 0, 128, 0, 0},
       {"", "", "", "", "IDS_CSV_PAST128", "IDS_CSV_PAST128"}, {2, 10, 126, 127, 128}},
      {"by location", {Placement::ByLocation}, {3, 0, 0, 0, 128, 0},
       {"", "IDS_CSV_TAKENBY", "", "IDS_CSV_LOCATION", "", "IDS_CSV_LOCATION"}, {2, 3, 10, 128}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each placement works on its own copy of doc_, so a placement never sees the changes another
    // one made.
    CCadrelDoc doc = doc_;
    const ImportPlan plan = PlanImport(read.rows, r.placement, doc);
    std::vector<int> channels;
    std::vector<std::string> keys;
    for (const PlannedRow& p : plan.rows) {
      channels.push_back(p.channel);
      keys.push_back(p.placementReason ? p.placementReason->key : "");
    }
    EXPECT_EQ(channels, r.channels);
    EXPECT_EQ(keys, r.placementKeys);
    // The three counts together cover all six rows, whatever the placement.
    EXPECT_EQ(plan.taken + plan.changed + plan.leftOut, 6);
    // The flag is cleared first so that the next check proves ApplyImport itself marks the
    // document as modified.
    doc.SetModifiedFlag(false);
    ApplyImport(doc, read.rows, plan);
    EXPECT_TRUE(doc.IsModified());
    std::vector<int> used;
    for (int n = 1; n <= kChannelCount; ++n)
      if (!doc.IsChannelEmpty(n)) used.push_back(n);
    EXPECT_EQ(used, r.usedAfter);
    for (std::size_t i = 0; i < plan.rows.size(); ++i)
      if (plan.rows[i].channel) {
        // Every planned channel must hold exactly the slot that its read row carries.
        EXPECT_EQ(doc.GetChannelSlot(plan.rows[i].channel), read.rows[i].slot);
      }
  }
  const ImportPlan byLocation = PlanImport(read.rows, {Placement::ByLocation}, doc_);
  EXPECT_EQ(ReasonsOf(read.rows[1], byLocation.rows[1]),
            (std::vector<CsvReason>{{"IDS_CSV_TAKENBY", {"3", "2"}}}));
  EXPECT_EQ(ReasonsOf(read.rows[3], byLocation.rows[3]), (std::vector<CsvReason>{{"IDS_CSV_LOCATION", {"200"}}}));
  // Only the rows at Locations 3 and 128 are taken, which makes two taken and four left out.
  EXPECT_EQ(ImportReport(lang_).Count(byLocation), "6 rows: 2 taken as they are, 0 changed, 4 left out.");

  // Replacing all empties the channels the list does not fill, names too.
  CCadrelDoc doc = doc_;
  // On this copy, ReplaceAll puts the second row ("B") on channel 2 in place of "OLD". Channel 10,
  // which the list does not fill, is emptied to the record shown, with its name set to 0xFF bytes.
  ApplyImport(doc, read.rows, PlanImport(read.rows, {Placement::ReplaceAll}, doc));
  EXPECT_EQ(doc.GetName(2), "B");
  EXPECT_EQ(doc.GetChannelSlot(10), (ChannelSlot{Record("FF FF FF FF FF FF FF FF 00 00 00 28 00 00 00 00"),
                                                 NameBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}));
  // A full document leaves no room after its last channel.
  CommitFrequency(doc, kChannelCount, 1, "150");
  const ImportPlan full = PlanImport(read.rows, {Placement::AfterLast}, doc);
  EXPECT_EQ(full.leftOut, 6);
  const Image before = doc.image();
  doc.SetModifiedFlag(false);
  ApplyImport(doc, read.rows, full);
  // With every row left out, the image is byte for byte the same and the document is not marked as
  // modified.
  EXPECT_EQ(doc.image(), before);
  EXPECT_FALSE(doc.IsModified()) << "nothing changed, nothing marked";
}

TEST_F(ChannelCsvTest, BadFilesChangeNothing) {
  // Each text must fail as a whole with its own message key and give no rows, so nothing ever
  // reaches ApplyImport.
  struct Row {
    const char* what;
    std::string text;
    const char* key;
  } rows[] = {
      {"no Frequency column", "Location,Name\n1,A\n", "IDS_CSV_NOFREQUENCY"},
      {"prose", "Dear dealer, here are the channels.\n", "IDS_CSV_NOFREQUENCY"},
      {"unclosed quote", "Frequency,Name\n146.5,\"A\n", "IDS_CSV_QUOTE"},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0", 10), "IDS_CSV_BINARY"},
      {"empty", "", "IDS_CSV_EMPTY"},
  };
  for (const Row& r : rows) {
    const ChannelListRead read = Read(r.text);
    EXPECT_EQ(read.status.messageKey, r.key) << r.what;
    EXPECT_TRUE(read.rows.empty()) << r.what;
  }
  // Header and kCsvMaxBytes digits together exceed the limit by the header's length. Only the file
  // reader checks the size.
  WriteFile(dir_ / "big.csv", "Frequency\n" + std::string(kCsvMaxBytes, '1'));
  const ChannelTexts texts = ChannelTexts::From(lang_);
  EXPECT_EQ(ReadChannelListFile(dir_ / "big.csv", doc_, texts).status.messageKey, "IDS_CSV_TOOLARGE");
  // A file that does not exist reports the open error, with the path as its detail.
  const ChannelListRead absent = ReadChannelListFile(dir_ / "absent.csv", doc_, texts);
  EXPECT_EQ(absent.status.messageKey, "IDS_ERROR_FILEOPEN");
  EXPECT_EQ(absent.status.detail, dir_ / "absent.csv");
}

// A document with every kind of channel the grid can make.
void FillEveryKind(CCadrelDoc& doc) {
  // tx is typed into the transmit cell. The export below shows what each entry becomes: an empty
  // transmit cell (channel 12) gives Duplex off. Channel 15's 66.5 comes out as 136.000000.
  // Channel 13's transmit 173.995 is written as "+" with an offset of 173.995000 - 145.131250 =
  // 28.863750.
  struct Channel {
    int n;
    const char* rx;
    const char* tx;  // as typed into the transmit cell; nullptr: simplex
    int rxTone, txTone;
    const char* name;
  } channels[] = {
      {1, "146.52", nullptr, 0, 0, "CALL"},       {2, "146.94", "146.34", 0, 13, "RPT-1"},
      {3, "147.0", "147.6", 14, 14, "TSQL"},      {4, "145.5", nullptr, 155, 51, "DCS"},
      {5, "145.0", nullptr, 50, 1, "X+T"},        {6, "145.1", nullptr, 258, 9, "T_DCS"},
      {7, "145.2", nullptr, 9, 156, "DCS*T"},     {8, "145.3", nullptr, 13, 0, ""},
      {9, "145.4", nullptr, 54, 0, "RXDCS"},      {10, "145.6", nullptr, 0, 55, "TXDCS"},
      {11, "145.7", nullptr, 58, 161, "DD"},      {12, "162.55", "", 0, 0, "WX"},
      {13, "145.13125", "173.995", 0, 0, "SPLIT"}, {14, "136.0", nullptr, 0, 0, " LOW "},
      {15, "66.5", nullptr, 0, 0, "CLAMP"},       {128, "173.995", nullptr, 0, 0, "LAST"},
  };
  for (const Channel& c : channels) {
    // The tones go into columns 2 and 4 after the receive frequency. A transmit frequency is typed
    // only when tx is not nullptr, so the other channels stay simplex.
    CommitFrequency(doc, c.n, 1, c.rx);
    CommitTone(doc, c.n, 2, c.rxTone);
    CommitTone(doc, c.n, 4, c.txTone);
    if (c.tx) CommitFrequency(doc, c.n, 3, c.tx);
    CommitName(doc, c.n, c.name);
  }
  for (int column = 5; column <= 13; ++column) {
    const int n = 20 + column;  // 25..33: one option away from a new channel each
    CommitFrequency(doc, n, 1, "146.0125");
    // Columns 5 and 7 get 0 and the other columns get 1. According to the export, channel 25
    // becomes Low power, 27 becomes NFM, and each of the rest turns on one of the program's own
    // columns.
    CommitTwoValue(doc, n, column, column == 5 || column == 7 ? 0 : 1);
  }
}

TEST_F(ChannelCsvTest, ExportWritesTheLayoutThenOurColumns) {
  FillEveryKind(doc_);
  // Only channels in use produce a line, in channel order, so channels 16..24 and 34..127 do not
  // appear. Every line ends with CRLF.
  const std::string csv = ExportChannelList(doc_);
  const std::string expected =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
      "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,"
      "BusyLockout,Scrambler,Compander,DTMF,ANI,Reverse,TxAllowed\r\n"
      "1,CALL,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "2,RPT-1,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "3,TSQL,147.000000,+,0.600000,TSQL,88.5,103.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "4,DCS,145.500000,,0.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "5,X+T,145.000000,,0.000000,Cross,67.0,254.1,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "6,T_DCS,145.100000,,0.000000,Cross,88.5,88.5,023,NR,754,Tone->DTCS,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "7,DCS*T,145.200000,,0.000000,Cross,88.5,88.5,025,RN,023,DTCS->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "8,,145.300000,,0.000000,Cross,88.5,100.0,023,NN,023,->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "9,RXDCS,145.400000,,0.000000,Cross,88.5,88.5,023,NN,031,->DTCS,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "10,TXDCS,145.600000,,0.000000,Cross,88.5,88.5,032,NN,023,DTCS->,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "11,DD,145.700000,,0.000000,Cross,88.5,88.5,043,RN,047,DTCS->DTCS,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "12,WX,162.550000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "13,SPLIT,145.131250,+,28.863750,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "14, LOW ,136.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "15,CLAMP,136.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "25,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,Low,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "26,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,On,Off,Off,Off,Off,Off,Yes\r\n"
      "27,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n"
      "28,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,Off,Off,Off,Off,Off,No\r\n"
      "29,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,On,Off,Off,Off,Off,Yes\r\n"
      "30,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,Off,On,Off,Off,Off,Yes\r\n"
      "31,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,Off,Off,On,Off,Off,Yes\r\n"
      "32,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,Off,Off,Off,On,Off,Yes\r\n"
      "33,,146.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,Off,Off,Off,Off,On,Yes\r\n"
      "128,LAST,173.995000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off,Off,Yes\r\n";
  EXPECT_EQ(csv, expected);

  // The saved file must equal the exported text byte for byte. Saving into a folder that does not
  // exist gives the save error key.
  ASSERT_TRUE(SaveChannelList(doc_, dir_ / "list.csv").ok);
  EXPECT_EQ(ReadFile(dir_ / "list.csv"), csv);
  EXPECT_EQ(SaveChannelList(doc_, dir_ / "no/such/folder.csv").messageKey, "IDS_ERROR_FILESAVE");
}

// Export, then import by location into a new document: the same records
// and names, empty channels included.
TEST_F(ChannelCsvTest, ExportThenImportGivesTheSameChannels) {
  FillEveryKind(doc_);
  // Every channel is filled. Receive rises by 28125 per channel and transmit falls by 1250 per
  // channel, and every third channel has an empty transmit cell. The tone indices step through the
  // table modulo kToneCount. Columns 5..13 take the low nine bits of n: channel 5 (binary 101)
  // sets columns 5 and 7.
  CCadrelDoc full{settings_, messages_};
  NewDocument(full);
  for (int n = 1; n <= kChannelCount; ++n) {  // every tone on both sides, every frequency step
    CommitFrequency(full, n, 1, FormatAmount(13600000 + n * 28125));
    CommitTone(full, n, 2, n * 2 % kToneCount);
    CommitTone(full, n, 4, (n * 2 + 1) % kToneCount);
    CommitFrequency(full, n, 3, n % 3 == 0 ? "" : FormatAmount(17399500 - n * 1250));
    CommitName(full, n, std::to_string(n * 7) + "N");
    for (int column = 5; column <= 13; ++column) CommitTwoValue(full, n, column, (n >> (column - 5)) & 1);
  }
  for (CCadrelDoc* source : {&doc_, &full}) {
    const std::string csv = ExportChannelList(*source);
    CCadrelDoc target{settings_, messages_};
    NewDocument(target);
    // Each source is read into a fresh target, so channels the source leaves empty must stay
    // empty.
    const ChannelListRead read = ReadChannelList(csv, target, ChannelTexts::From(lang_));
    ASSERT_TRUE(read.status.ok);
    const ImportPlan plan = PlanImport(read.rows, {Placement::ByLocation}, target);
    // Everything the export writes must read back with no row changed or left out.
    EXPECT_EQ(plan.taken, static_cast<int>(read.rows.size())) << "every row taken as it is";
    ApplyImport(target, read.rows, plan);
    ExpectSameChannels(target, *source);
    // A second export of the target must give the same text, so no column is lost in either
    // direction.
    EXPECT_EQ(ExportChannelList(target), csv);
  }
}

TEST_F(ChannelCsvTest, ReportFollowsTheLanguage) {
  // The first row's name gets shortened, the row with 999 is left out, and so is the AM row, which
  // gives 0 taken, 1 changed and 2 left out.
  const ChannelListRead read = Read("Frequency,Name,Mode\n146.5,Repeater,\n999,,\n146.6,,AM\n");
  ASSERT_TRUE(read.status.ok);
  const ImportPlan plan = PlanImport(read.rows, {Placement::AfterLast}, doc_);
  // The plan is made before the language changes; only the ImportReport built afterwards reads the
  // new language.
  WriteFile(dir_ / "chinese.lang", ReadFile(std::string(TQ940_RESOURCES_DIR) + "/chinese.lang"));
  settings_.SetLanguagePath(dir_ / "chinese.lang");
  const ImportReport report(lang_);
  EXPECT_EQ(report.Line(read.rows[0], plan.rows[0]), "第 2 行，信道 1：有改动：名称 \"Repeater\" 改为 \"REPEA\"");
  EXPECT_EQ(report.Line(read.rows[2], plan.rows[2]), "第 4 行：未导入：本机为调频对讲机，不能使用 AM 模式");
  EXPECT_EQ(report.Count(plan), "共 3 行：0 行原样导入，1 行有改动，2 行未导入。");
  // A language file without the keys falls back to English.
  WriteFile(dir_ / "old.lang", "[String]\nIDS_OFF=Off\n");
  settings_.SetLanguagePath(dir_ / "old.lang");
  EXPECT_EQ(ImportReport(lang_).Count(plan), "3 rows: 0 taken as they are, 1 changed, 2 left out.");
}

}  // namespace
}  // namespace tq940
