// The radio's side of the programming protocol, without any I/O: bytes
// from the line go in, answers come out with the earliest time each may
// start on the line. Faults to inject come from the options.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "codeplug/field_map.h"
#include "sim/options.h"

namespace tq940::sim {

struct Answer {
  std::vector<std::uint8_t> bytes;
  long long earliestNs = 0;  // not on the line before this time
  bool hangUpAfter = false;  // hang up once these bytes are out
};

class Radio {
 public:
  // byteNs: wire time of one byte, 0 for an unpaced line.
  Radio(const Options& options, const Image& memory, long long byteNs);

  // One byte that arrived at nowNs; answers of a completed frame go to `out`.
  void Receive(std::uint8_t byte, long long nowNs, std::vector<Answer>& out);
  // A partial frame left longer than this is dropped: -1 when none waits.
  long long PartialDeadline() const;
  void DropPartial() { pending_.clear(); }

  const Image& memory() const { return memory_; }
  // True once after every change of the memory.
  bool TakeChanged();
  // Called with one line per frame received ("R 0FF0", "PROGRAM", ...).
  std::function<void(const std::string&)> log;

 private:
  void Frame(std::vector<Answer>& out);
  void Reply(std::vector<std::uint8_t> bytes, std::vector<Answer>& out, long long delayNs = 0,
              bool hangUp = false);
  int FrameLength() const;  // of the frame pending_ starts, 0 when unknown
  void Log(const std::string& line);

  const Options& options_;
  Image memory_;
  long long byteNs_;
  std::vector<std::uint8_t> pending_;
  long long frameStartNs_ = 0;
  long long lastByteNs_ = 0;
  bool awake_ = false;
  bool changed_ = false;
  int wakeUps_ = 0;
  int lastReadBlock_ = -1;
  std::map<int, int> readAttempts_;   // per block
  std::map<int, int> writeAttempts_;  // per block
};

}  // namespace tq940::sim
