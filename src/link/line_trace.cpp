#include "link/line_trace.h"

#include <string>

namespace tq940 {

LineTrace TraceToFile(std::FILE* out) {
  return [out](LineDirection dir, const std::uint8_t* bytes, std::size_t count) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line = dir == LineDirection::ToRadio ? ">" : "<";
    for (std::size_t i = 0; i < count; ++i) {
      line += ' ';
      line += kHex[bytes[i] >> 4];
      line += kHex[bytes[i] & 15];
    }
    line += '\n';
    std::fputs(line.c_str(), out);  // one call per line: lines of two threads never mix
  };
}

}  // namespace tq940
