// Comma-separated text as spreadsheets and other programs write it:
//
//   - UTF-8 with or without a byte-order mark, CRLF, LF or CR line ends
//   - RFC 4180 quoting: a field that starts with " runs to the next lone ",
//     "" inside it is one ", and it may hold separators and line breaks
//   - the first line names the columns; the separator is ';' when that line
//     has no ',' outside quotes (spreadsheets in many locales save so)
//   - a row with more fields than the header loses the extra ones, a row
//     with fewer gets empty ones; rows with nothing in the header's columns
//     are skipped
//
// Text that does not read this way is refused as a whole with a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lang/status.h"

namespace tq940 {

// Larger files are no channel lists: refused before they are read.
inline constexpr std::size_t kCsvMaxBytes = 2 * 1024 * 1024;
// Header columns beyond this many are ignored.
inline constexpr std::size_t kCsvMaxColumns = 256;

struct CsvRow {
  int line = 0;  // the line the row starts on; the header is line 1
  std::vector<std::string> fields;  // exactly as many as the header has columns
};

struct CsvTable {
  char separator = ',';
  std::vector<std::string> columns;  // the header's names as written
  std::vector<CsvRow> rows;

  // The index of the first column whose name is SameWord as `name`; -1
  // when there is none.
  int Column(std::string_view name) const;
};

struct CsvParse {
  // Refusals: "IDS_CSV_TOOLARGE", "IDS_CSV_BINARY" (control bytes that no
  // text holds), "IDS_CSV_EMPTY" (no header line), "IDS_CSV_QUOTE" (a quote
  // never closed; the detail is the line it opens on).
  Status status;
  CsvTable table;
};

CsvParse ParseCsv(std::string_view bytes);

// A field without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view field);
// Whether a field reads as `word`: the same letters regardless of case, blanks
// around it aside (how column names and keyword values are matched).
bool SameWord(std::string_view field, std::string_view word);

// One line of fields separated by commas and ended by CRLF; a field holding
// a comma, a semicolon (which could make a reader take it for the
// separator), a quote or a line break is quoted.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace tq940
