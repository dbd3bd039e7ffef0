#include "view/print_layout.h"

#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>

namespace tq940::print {

int PageCount(int usedChannels) {
  if (usedChannels <= kFirstPageChannels) return 1;
  const int more = (usedChannels - kFirstPageChannels + kChannelsPerPage - 1) / kChannelsPerPage;
  return std::min(1 + more, kMaxPages);
}

ChannelRange PageRange(int page) {
  if (page <= 1) return {1, kFirstPageChannels};
  const int first = kFirstPageChannels + (page - 2) * kChannelsPerPage + 1;
  // The last page takes every channel that is left.
  return {first, page >= kMaxPages ? INT_MAX : first + kChannelsPerPage - 1};
}

std::vector<int> RowsOnPage(const std::vector<int>& usedRows, int page) {
  const ChannelRange range = PageRange(page);
  std::vector<int> rows;
  for (std::size_t i = 0; i < usedRows.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    if (k >= range.first && k <= range.last) rows.push_back(usedRows[i]);
  }
  return rows;
}

std::vector<int> RowTops(int page, int count, int headerHeight, int rowHeight) {
  std::vector<int> tops;
  // The first offset below the titles; every row is then preceded by a
  // move of R, except the first row of page 5.
  int y = page <= 3 ? headerHeight - 20 : headerHeight;
  for (int i = 0; i < count; ++i) {
    if (!(page >= kMaxPages && i == 0)) y += rowHeight;
    tops.push_back(y);
  }
  return tops;
}

int PageGeometry::PageHeight() const {
  if (printerWidth <= 0) return 0;
  const std::int64_t product = static_cast<std::int64_t>(PageWidth()) * printerHeight;
  return static_cast<int>((product + printerWidth / 2) / printerWidth);
}

const SettingsTable& PrintedSettings() {
  static constexpr SettingsTable kTable{{
      {{{1055, 0}, {1027, 1028}, {1035, 1036}}},  // priority scan, scan mode, priority channel
      {{{1072, 1073}, {1060, 1061}, {1062, 1063}}},  // ANI code, side key 2 short / long
      {{{1068, 1069}, {1070, 1071}, {1033, 1034}}},  // side key 3 short / long, message mode
      {{{1065, 1064}, {1037, 1038}, {1039, 1040}}},  // message, channel display, work mode
      {{{1041, 1042}, {1043, 1044}, {1045, 1046}}},  // lock mode, time limit, auto power-off
      {{{1047, 1048}, {1049, 1050}, {1056, 1057}}},  // VOX level, VOX delay, FM radio mode
      {{{1030, 0}, {1032, 0}, {1029, 0}}},           // beep, power saving, end tone
      {{{1025, 1026}, {1066, 1067}, {1031, 0}}},     // squelch, PTT ID, backlight
  }};
  return kTable;
}

std::string ItemText(const std::string& label, const std::string& value) {
  return label + " : " + value;
}

std::string DateLine(const std::tm& localTime) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&localTime, kDateFormat);
  return out.str();
}

}  // namespace tq940::print
