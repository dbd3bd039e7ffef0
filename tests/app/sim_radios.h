// Simulated radios for the window's transfer tests: an application folder
// whose setting.ini maps ports to tq940-sim processes (every other port to
// an absent file), each radio with a memory file of its own, and backups in
// a data folder of the test's own.
#pragma once

#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "codeplug/backups.h"
#include "codeplug/document.h"
#include "qt_support.h"
#include "sim_process.h"

namespace tq940::test {

// A recognisable radio memory in frequency range 1 (400..470 MHz).
inline Image RadioMemory() {
  Image m = DefaultImage();
  for (int a = 0x10; a < 0x800; ++a) m[a] = static_cast<std::uint8_t>(a * 7 + a / 16);
  m[0x0D56] = 0xF1;
  return m;
}

inline void WriteImage(const std::string& path, const Image& image) {
  WriteFile(path, std::string(image.begin(), image.end()));
}

inline Image ReadImage(const std::string& path) {
  const std::string bytes = ReadFile(path);
  Image image{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  return image;
}

// The image of a .pgm file (a backup); all zero when it cannot be read.
inline Image ImageOfPgm(const std::string& path) {
  PgmContents contents;
  return ReadPgmFile(path, contents) ? contents.image : Image{};
}

class SimRadios {
 public:
  // `setup`: lines for [setup]; the language is English unless they name
  // another (the first of repeated keys counts).
  explicit SimRadios(const std::string& setup, std::vector<int> ports = {1}) : ports_(std::move(ports)) {
    Configure(setup);
  }

  const AppFolder& folder() const { return folder_; }
  std::string Link(int port) const { return folder_ / ("radio-" + std::to_string(port)); }
  std::string MemoryFile(int port) const { return folder_ / ("memory-" + std::to_string(port) + ".bin"); }
  std::string BackupDir() const { return BackupFolder(); }
  std::vector<std::string> Backups() const { return BackupFiles(BackupFolder()); }

  void Configure(const std::string& setup) {
    std::map<int, std::string> mapped;
    for (int p : ports_) mapped[p] = Link(p);
    folder_.Write("setting.ini", "[setup]\n" + setup + "\nlanguage=english\n" +
                                     "[ModelInfo]\nFreq0=136-174MHz\ndata0=136174\nFreq1=400-470MHz\ndata1=400470\n" +
                                     PortsSection(folder_.path(), mapped));
  }
  // Starts the radio of `port` holding `memory`; false when it did not come up.
  bool Start(int port, const Image& memory, const QStringList& args = {}) {
    WriteImage(MemoryFile(port), memory);
    auto sim = std::make_unique<SimProcess>(
        Link(port), QStringList{QStringLiteral("--memory"), QString::fromStdString(MemoryFile(port))} + args);
    const bool ready = sim->ready();
    sims_[port] = std::move(sim);
    return ready;
  }
  // What the radio of `port` holds, once it has been stopped.
  Image Memory(int port) {
    if (auto it = sims_.find(port); it != sims_.end()) it->second->Stop();
    return ReadImage(MemoryFile(port));
  }

 private:
  AppFolder folder_;
  std::vector<int> ports_;
  // Backups go to the run's own folder while this lives.
  EnvVar dataHome_{"XDG_DATA_HOME", folder_ / "data"};
  std::map<int, std::unique_ptr<SimProcess>> sims_;
};

// What a transfer sends of `image`: a copy with the derived fields refreshed.
inline Image Refreshed(AppSettings& settings, const Image& image) {
  FakeMessages quiet;
  CCadrelDoc doc(settings, quiet);
  doc.ReplaceImage(image);
  doc.RefreshDerivedFields();
  return doc.image();
}

// What a radio holds after `sent` was written over `before`: the
// calibration block is never written.
inline Image WrittenOver(const Image& sent, const Image& before) {
  Image after = before;
  std::copy(sent.begin(), sent.begin() + layout::kWriteEnd, after.begin());
  return after;
}

}  // namespace tq940::test
