/*
 * Builds LineTrace callbacks that format each chunk of bytes as one hex line, written to a given
 * FILE or to a new file with a header and timestamps. The new file is held by a shared_ptr inside
 * the callback and closed when the last copy goes. BothTraces chains two callbacks.
 */
#include "link/line_trace.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "lang/user_folders.h"

namespace tq940 {
namespace {

// "> 52 00 10 10" without the line end.
std::string HexLine(LineDirection dir, const std::uint8_t* bytes, std::size_t count) {
  // High nibble first, then low. Example: 0x52 becomes " 52".
  static const char kHex[] = "0123456789ABCDEF";
  std::string line = dir == LineDirection::ToRadio ? ">" : "<";
  for (std::size_t i = 0; i < count; ++i) {
    line += ' ';
    line += kHex[bytes[i] >> 4];
    line += kHex[bytes[i] & 15];
  }
  return line;
}

}  // namespace

LineTrace TraceToFile(std::FILE* out) {
  return [out](LineDirection dir, const std::uint8_t* bytes, std::size_t count) {
    // One call per line: lines of two threads never mix.
    std::fputs((HexLine(dir, bytes, count) + "\n").c_str(), out);
  };
}

std::string LastTransferTracePath() {
  const std::string state = XdgFolder("XDG_STATE_HOME", ".local/state");
  // Empty when XdgFolder yields no folder.
  return state.empty() ? std::string() : state + "/tq940/last-transfer.log";
}

LineTrace TraceToNewFile(const std::string& path, const std::string& title) {
  if (path.empty()) return {};
  MakeUserFolder(std::filesystem::path(path).parent_path().string());
  // "w" replaces an older file; "e" is glibc's flag for close-on-exec.
  std::FILE* raw = std::fopen(path.c_str(), "we");
  if (raw == nullptr) return {};
  std::shared_ptr<std::FILE> file(raw, [](std::FILE* f) { std::fclose(f); });
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(raw, "# %s, %s\n", title.c_str(), when);
  // The header is flushed at once, so it is in the file even if no byte is ever traced.
  std::fflush(raw);
  const auto start = std::chrono::steady_clock::now();
  return [file, start](LineDirection dir, const std::uint8_t* bytes, std::size_t count) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char stamp[32];
    // "%8.3f" pads the seconds to eight characters. Example: 0.012 becomes "   0.012 ".
    std::snprintf(stamp, sizeof stamp, "%8.3f ", seconds);
    std::fputs((stamp + HexLine(dir, bytes, count) + "\n").c_str(), file.get());
    // Flushed at once, so that the file holds the exchange up to a crash or
    // a transfer that never ends.
    std::fflush(file.get());
  };
}

LineTrace BothTraces(LineTrace first, LineTrace second) {
  // An empty trace hands back the other one unchanged, so two empty traces give an empty trace.
  if (!first) return second;
  if (!second) return first;
  return [first, second](LineDirection dir, const std::uint8_t* bytes, std::size_t count) {
    first(dir, bytes, count);
    second(dir, bytes, count);
  };
}

}  // namespace tq940
