// Any bytes as an INI text: lookups never crash and respect their buffer
// lengths, and setting one key changes that key and no other.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lang/ini_file.h"

using tq940::ini::Parsed;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Parsed parsed(text);
  // Probe with names taken from the input itself so that hits happen.
  const std::size_t open = text.find('[');
  const std::string section = text.substr(open == std::string::npos ? 0 : open + 1, 8);
  const std::string key = text.substr(0, 6);
  const std::string value = parsed.ReadString(section, key, "dflt", 30);
  if (tq940::ini::CutToChars(value, 29) != value) std::abort();
  if (parsed.ReadString(section, key, "dflt", 0) != "") std::abort();
  (void)parsed.ReadInt(section, key, 5);

  const Parsed written(tq940::ini::WithValue(text, "ports", "COM1", "/dev/ttyUSB0"));
  if (written.ReadString("ports", "COM1", "", 100) != "/dev/ttyUSB0") std::abort();
  std::size_t keysBefore = 0, keysAfter = 0;
  parsed.ForEachKey([&](std::string_view s, std::string_view k, std::string_view v) {
    ++keysBefore;
    if (tq940::EqualsIgnoringCase(s, "ports") && tq940::EqualsIgnoringCase(k, "COM1")) return;
    if (written.Find(s, k) != v) std::abort();  // every other key as it was
  });
  written.ForEachKey([&](std::string_view, std::string_view, std::string_view) { ++keysAfter; });
  if (keysAfter != keysBefore + (parsed.HasKey("ports", "COM1") ? 0 : 1)) std::abort();  // and no new one
  return 0;
}
