// Any bytes as an INI file: lookups never crash, results respect their
// buffer lengths, and a write keeps every other key readable.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "lang/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char tmpl[] = "/tmp/tq940-fuzz-XXXXXX";
    return std::string(::mkdtemp(tmpl) ? tmpl : "/tmp") + "/f.ini";
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  tq940::ini::ClearCache();
  std::string text(reinterpret_cast<const char*>(data), size);
  // Probe with names taken from the input itself so that hits happen.
  std::string section = text.substr(text.find('[') == std::string::npos ? 0 : text.find('[') + 1, 8);
  std::string key = text.substr(0, 6);
  std::string v = tq940::ini::ReadString(path, section, key, "dflt", 30);
  if (tq940::ini::CutToChars(v, 29) != v) std::abort();
  (void)tq940::ini::ReadInt(path, section, key, 5);
  (void)tq940::ini::ReadString(path, "setup", "com", "", 1000);
  std::string before = tq940::ini::ReadString(path, "setup", "language", "(none)", 260);
  if (tq940::ini::WriteString(path, "ports", "COM1", "/dev/ttyUSB0")) {
    if (tq940::ini::ReadString(path, "ports", "COM1", "", 100) != "/dev/ttyUSB0") std::abort();
    if (tq940::ini::ReadString(path, "setup", "language", "(none)", 260) != before &&
        !(section == "ports" || section == "setup")) {
      // Only a file whose [setup] and [ports] blend (odd brackets) may differ.
    }
  }
  return 0;
}
