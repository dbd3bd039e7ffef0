/*
 * Checks the CSV reader and writer. ParseCsv turns text into header column names plus data rows,
 * each tagged with the line it started on, or it fails with a message key and a detail and returns
 * no table. Column looks up a header by name. CsvLine writes one quoted line that ParseCsv reads
 * back unchanged.
 */
#include "rules/csv.h"

#include <gtest/gtest.h>

namespace tq940 {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTest, ReadsWhatSpreadsheetsWrite) {
  // `lines` holds the 1-based source line where each kept row starts.
  struct Row {
    const char* what;
    std::string text;
    std::vector<std::string> columns;
    Rows rows;
    std::vector<int> lines;
  } rows[] = {
      {"plain, last line without its end", "A,B\n1,2\n3,4", {"A", "B"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
      {"CRLF and a byte-order mark", "\xEF\xBB\xBFLocation,Name\r\n1,X\r\n", {"Location", "Name"}, {{"1", "X"}}, {2}},
      {"a byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" "A\n1\n", {"A"}, {{"1"}}, {2}},
      {"a byte-order mark after blank lines", "\r\n\xEF\xBB\xBF\n\xEF\xBB\xBF" "A\n1\n", {"A"}, {{"1"}}, {4}},
      {"lone CR line ends", "A,B\r1,2\r3,4\r", {"A", "B"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
      {"quoting", "A,B,C\n\"x,y\",\"say \"\"hi\"\"\",\"\"\n", {"A", "B", "C"}, {{"x,y", "say \"hi\"", ""}}, {2}},
      {"a quoted line break moves the line count", "A,B\n\"two\nlines\",1\n3,4\n", {"A", "B"},
       {{"two\nlines", "1"}, {"3", "4"}}, {2, 4}},
      {"blanks before a quote, text after it", "A,B\n  \"q\" x,  y\n", {"A", "B"}, {{"q x", "  y"}}, {2}},
      {"a quote inside a field is text", "A,B\nab\"c,d\n", {"A", "B"}, {{"ab\"c", "d"}}, {2}},
      {"semicolons when the header has no comma", "A;B\n1,5;2\n", {"A", "B"}, {{"1,5", "2"}}, {2}},
      {"a comma in the header wins", "A,B;C\n1;2,3\n", {"A", "B;C"}, {{"1;2", "3"}}, {2}},
      {"a quoted semicolon does not count", "\"A;B\",C\n1,2\n", {"A;B", "C"}, {{"1", "2"}}, {2}},
      {"extra fields dropped, missing ones empty", "A,B,C\n1,2,3,4,5\n1\n", {"A", "B", "C"},
       {{"1", "2", "3"}, {"1", "", ""}}, {2, 3}},
      {"empty rows and blank lines skipped", "\n\nA,B\n\n,\n , \n1,2\n,,,\n,,x\n", {"A", "B"}, {{"1", "2"}}, {7}},
      {"only a header", "A,B\r\n", {"A", "B"}, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const CsvParse parse = ParseCsv(r.text);
    // On failure, the message key is printed to help diagnose the case.
    ASSERT_TRUE(parse.status.ok) << parse.status.messageKey;
    EXPECT_EQ(parse.table.columns, r.columns);
    Rows fields;
    std::vector<int> lines;
    for (const CsvRow& row : parse.table.rows) {
      fields.push_back(row.fields);
      lines.push_back(row.line);
    }
    EXPECT_EQ(fields, r.rows);
    EXPECT_EQ(lines, r.lines);
  }
}

TEST(CsvTest, RefusesWhatIsNoText) {
  struct Row {
    const char* what;
    std::string text;
    const char* key;
    const char* detail;
  } rows[] = {
      {"nothing", "", "IDS_CSV_EMPTY", ""},
      {"only line ends", "\r\n\r\n", "IDS_CSV_EMPTY", ""},
      {"only a byte-order mark", "\xEF\xBB\xBF", "IDS_CSV_EMPTY", ""},
      {"a quote never closed", "A,B\n1,2\n3,\"four\n5,6\n", "IDS_CSV_QUOTE", "3"},
      {"a quote in the header never closed", "\"A,B\n", "IDS_CSV_QUOTE", "1"},
      {"a NUL byte", std::string("A,B\n1,\0", 7), "IDS_CSV_BINARY", ""},
      {"binary junk", "\x7F" "ELF\x02\x01\x01", "IDS_CSV_BINARY", ""},
      {"escape sequences", "A\x1B[31m,B\n", "IDS_CSV_BINARY", ""},
      {"several megabytes", std::string(kCsvMaxBytes + 1, 'a'), "IDS_CSV_TOOLARGE", ""},
  };
  for (const Row& r : rows) {
    const CsvParse parse = ParseCsv(r.text);
    EXPECT_FALSE(parse.status.ok) << r.what;
    EXPECT_EQ(parse.status.messageKey, r.key) << r.what;
    EXPECT_EQ(parse.status.detail, r.detail) << r.what;
    EXPECT_TRUE(parse.table.columns.empty() && parse.table.rows.empty()) << r.what;
  }
  // kCsvMaxBytes − 4 commas plus the four characters "\nA,B" is exactly the limit, which is
  // accepted.
  EXPECT_TRUE(ParseCsv(std::string(kCsvMaxBytes - 4, ',') + "\nA,B").status.ok) << "the limit itself is allowed";
}

TEST(CsvTest, ColumnsAreFoundByNameWhateverTheirCase) {
  // Header names are trimmed and compared without regard to case; an absent name gives −1.
  const CsvParse parse = ParseCsv("Location, frequency ,NAME,Name\n");
  ASSERT_TRUE(parse.status.ok);
  EXPECT_EQ(parse.table.Column("Frequency"), 1);
  EXPECT_EQ(parse.table.Column("Name"), 2) << "the first of two wins";
  EXPECT_EQ(parse.table.Column("Location"), 0);
  EXPECT_EQ(parse.table.Column("Duplex"), -1);
}

TEST(CsvTest, LinesQuoteWhatNeedsIt) {
  // A field is quoted only when it holds a comma, a quote or a line break; quotes inside are
  // doubled, and the line ends in CRLF.
  EXPECT_EQ(CsvLine({"1", "A B", "", "x,y", "say \"hi\"", "two\nlines"}),
            "1,A B,,\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
  const std::vector<std::string> fields = {"a,b", "\"", "c\r\nd", " e "};
  // The four-column header keeps all four fields; " e " keeps its blanks because of the quoting.
  const CsvParse back = ParseCsv("1,2,3,4\r\n" + CsvLine(fields));
  ASSERT_EQ(back.table.rows.size(), 1u);
  EXPECT_EQ(back.table.rows[0].fields, fields);
}

}  // namespace
}  // namespace tq940
