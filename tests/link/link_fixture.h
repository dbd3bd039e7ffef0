// Test subjects for the link: a temporary folder with a setting.ini whose
// [ports] map COM numbers to simulator links, and tq940-sim processes.
// Every port that no test maps names an absent file in the folder, so no
// test ever touches a real serial device.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codeplug/field_map.h"

namespace tq940::testing {

// One tq940-sim process on a pty, linked at `link`.
class Sim {
 public:
  Sim(std::string link, const std::vector<std::string>& args);
  ~Sim();  // stops it
  void Stop();
  const std::string& link() const { return link_; }

 private:
  std::string link_;
  pid_t pid_ = -1;
};

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rewrites setting.ini: [setup] com and searchcom; [ports] all 255 ports.
  void WriteSettings(int com, bool search);
  // Starts a simulator for port `com` (its memory file is MemoryPath(com)).
  Sim& StartSim(int com, std::vector<std::string> args = {});
  std::string MemoryPath(int com) const;
  std::string LogPath(int com) const;
  std::string LinkPath(int com) const;
  // The simulator's memory file as it is now.
  Image ReadMemory(int com) const;
  void WriteMemory(int com, const Image& image) const;
  // The simulator's frame log, one entry per line.
  std::vector<std::string> ReadLog(int com) const;
  // [setup] "com" as stored now.
  std::string StoredCom() const;

  std::string dir_;
  std::string settings_;
  std::map<int, std::unique_ptr<Sim>> sims_;
  int com_ = 1;
  bool search_ = false;
};

// A recognisable image: byte A = (A * 7 + seed) mod 256, skewed per block.
Image Pattern(int seed);

}  // namespace tq940::testing
