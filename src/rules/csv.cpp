#include "rules/csv.h"

#include <algorithm>

#include "lang/ascii_case.h"

namespace tq940 {
namespace {

// Control bytes other than tab, line feed, vertical tab, form feed and
// carriage return: a file holding them is binary, not text.
bool HasBinaryBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x09 || (c > 0x0D && c < 0x20) || c == 0x7F;
  });
}

// ';' when the first line has a ';' but no ',' outside quotes.
char SniffSeparator(std::string_view text) {
  bool quoted = false, semicolon = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    else if (quoted) continue;
    else if (c == ',') return ',';
    else if (c == ';') semicolon = true;
    else if (c == '\n' || c == '\r') break;
  }
  return semicolon ? ';' : ',';
}

// Reads records one by one, counting lines.
class Reader {
 public:
  Reader(std::string_view text, char separator) : text_(text), sep_(separator) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  int Line() const { return line_; }

  // The fields of the next record. False when a quoted field is never
  // closed; `openLine` is then the line its quote opens on.
  bool Next(std::vector<std::string>& fields, int& openLine) {
    fields.clear();
    std::string field;
    for (;;) {
      // A quoted field, possibly after blanks.
      std::size_t start = pos_;
      while (start < text_.size() && (text_[start] == ' ' || text_[start] == '\t')) ++start;
      if (start < text_.size() && text_[start] == '"') {
        openLine = line_;
        pos_ = start + 1;
        if (!QuotedPart(field)) return false;
      }
      // The rest of the field, up to a separator or the end of the line.
      while (pos_ < text_.size() && text_[pos_] != sep_ && text_[pos_] != '\n' && text_[pos_] != '\r')
        field += text_[pos_++];
      if (fields.size() < kCsvMaxColumns) fields.push_back(std::move(field));  // the rest is never read
      field.clear();
      if (pos_ < text_.size() && text_[pos_] == sep_) {
        ++pos_;
        continue;
      }
      EndOfLine();
      return true;
    }
  }

 private:
  bool QuotedPart(std::string& field) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          field += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return true;
      }
      if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
      field += c;
      ++pos_;
    }
    return false;
  }

  void EndOfLine() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  std::string_view text_;
  char sep_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Some tools add a byte-order mark to a file that has one.
void StripByteOrderMarks(std::string_view& text) {
  while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
}
void StripByteOrderMarks(std::string& text) {
  std::string_view rest = text;
  StripByteOrderMarks(rest);
  text.erase(0, text.size() - rest.size());
}

bool AllEmpty(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return TrimBlanks(f).empty(); });
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameWord(std::string_view field, std::string_view word) { return EqualsIgnoringCase(TrimBlanks(field), word); }

int CsvTable::Column(std::string_view name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (SameWord(columns[i], name)) return static_cast<int>(i);
  return -1;
}

CsvParse ParseCsv(std::string_view bytes) {
  CsvParse parse;
  if (bytes.size() > kCsvMaxBytes) {
    parse.status = Status::Fail("IDS_CSV_TOOLARGE");
    return parse;
  }
  StripByteOrderMarks(bytes);
  if (HasBinaryBytes(bytes)) {
    parse.status = Status::Fail("IDS_CSV_BINARY");
    return parse;
  }
  CsvTable& table = parse.table;
  const std::size_t firstLine = bytes.find_first_not_of("\r\n");
  table.separator = SniffSeparator(firstLine == std::string_view::npos ? bytes : bytes.substr(firstLine));
  Reader reader(bytes, table.separator);
  std::vector<std::string> fields;
  int openLine = 0;
  bool header = true;
  while (!reader.AtEnd()) {
    const int line = reader.Line();
    if (!reader.Next(fields, openLine)) {
      parse.status = Status::Fail("IDS_CSV_QUOTE", std::to_string(openLine));
      parse.table = {};
      return parse;
    }
    if (header) StripByteOrderMarks(fields.front());  // after blank lines too
    else fields.resize(table.columns.size());
    if (AllEmpty(fields)) continue;  // also a row with text only in columns without a name
    if (header) {
      table.columns = std::move(fields);
      header = false;
      continue;
    }
    table.rows.push_back({line, std::move(fields)});
  }
  if (header) parse.status = Status::Fail("IDS_CSV_EMPTY");
  return parse;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",;\"\r\n") == std::string::npos) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace tq940
