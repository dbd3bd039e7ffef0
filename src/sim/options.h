// Command-line options of tq940-sim.
#pragma once

#include <map>
#include <set>
#include <string>

namespace tq940::sim {

struct Options {
  std::string link;        // --link PATH: symlink to the pty slave
  std::string memory;      // --memory FILE: the radio's 4096 bytes
  std::string log;         // --log FILE: one line per frame received
  int baud = 0;            // --baud N: pace the line like N baud; 0 = at once
  bool silent = false;     // --silent: answer nothing
  int wakeOn = 1;          // --wake-on N: wake-ups before the N-th go unanswered
  int idBytes = 8;         // --id-bytes K: length of the identification answer
  std::set<int> wrongAddress;    // --wrong-address B,...: answer another block
  std::map<int, int> shortAnswer;  // --short B[:N],...: first N answers cut short
  std::map<int, int> noAck;        // --no-ack B[:N],...: first N writes unanswered
  std::set<int> lateAckAnswer;     // --late-ack-answer B,...: ack answer 80 ms late
  std::set<int> corruptWrite;      // --corrupt-write B,...: store block B with a byte changed
  int hangUpAfter = -1;    // --hangup-after K: hang up once block K is answered
};

// Parses argv; false with a message in `error` on a bad option.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

// The usage text.
const char* Usage();

}  // namespace tq940::sim
