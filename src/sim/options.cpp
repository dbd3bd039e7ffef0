/*
 * Turns the tq940-sim command line into an Options value. Numbers go through ToInt, which accepts
 * only whole values from 0 to INT_MAX. Block lists go through ToBlockMap, and ToBlockSet keeps
 * only the blocks of such a list. ParseOptions walks argv once, filling fields as options come,
 * and checks the one required option only after the loop, so options may appear in any order.
 */
#include "sim/options.h"

#include <climits>
#include <cstdlib>

namespace tq940::sim {
namespace {

// The count a listed block gets without ":N", so that every attempt on it counts as faulty.
constexpr int kAll = INT_MAX;  // every attempt

bool ToInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 lets a value be written in decimal, in hex with 0x or in octal with a leading 0. A
  // trailing non-digit leaves `end` short of the terminator and is rejected, as are negative
  // values and any above INT_MAX.
  long v = std::strtol(text.c_str(), &end, 0);
  if (*end != '\0' || v < 0 || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// "5,7:2" -> {5: kAll, 7: 2}
bool ToBlockMap(const std::string& text, std::map<int, int>& out) {
  std::size_t start = 0;
  // The <= lets the loop reach an empty last item, so "" and a trailing comma as in "5," fail in
  // ToInt rather than being skipped.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t colon = item.find(':');
    int block = 0, count = kAll;
    if (!ToInt(item.substr(0, colon), block)) return false;
    if (colon != std::string::npos && !ToInt(item.substr(colon + 1), count)) return false;
    // A block listed twice keeps its last count. Entries are added to what `out` already holds, so
    // a repeated option extends the list.
    out[block] = count;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool ToBlockSet(const std::string& text, std::set<int>& out) {
  std::map<int, int> blocks;
  if (!ToBlockMap(text, blocks)) return false;
  for (const auto& [block, count] : blocks) out.insert(block);
  return true;
}

}  // namespace

const char* Usage() {
  return "usage: tq940-sim --link PATH [--memory FILE] [--baud 9600] [--log FILE]\n"
         "                 [--silent] [--wake-on N] [--id-bytes K]\n"
         "                 [--wrong-address B,...] [--short B[:N],...] [--no-ack B[:N],...]\n"
         "                 [--late-ack-answer B,...] [--corrupt-write B,...] [--hangup-after K]\n"
         "Simulates a TQ940 radio on a pseudo-terminal; PATH becomes a symlink to it.\n"
         "  --memory FILE         the radio's 4096-byte memory (a new file starts as a\n"
         "                        default image); saved after every written block\n"
         "  --baud N              as slow as a real line of N baud (10 bits a byte)\n"
         "  --log FILE            one line per frame received\n"
         "  --silent              answer nothing\n"
         "  --wake-on N           leave the wake-ups before the N-th unanswered\n"
         "  --id-bytes K          answer the identification request with K bytes\n"
         "  --wrong-address B     answer read requests for block B with another block\n"
         "  --short B[:N]         answer the first N read requests for block B short\n"
         "  --no-ack B[:N]        leave the first N writes of block B unanswered\n"
         "  --late-ack-answer B   answer the acknowledgement of block B 80 ms late\n"
         "  --corrupt-write B     store a written block B with its first byte changed,\n"
         "                        acknowledging it as usual\n"
         "  --hangup-after K      hang up the line once block K has been answered\n"
         "Blocks are numbered 0..255 (address / 16); lists are comma-separated.\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--silent") {
      o.silent = true;
      continue;
    }
    // Every option other than --silent takes the next argument as its value.
    if (i + 1 >= argc) {
      error = "missing value for " + name;
      return false;
    }
    const std::string value = argv[++i];
    bool ok = true;
    // Text options overwrite any earlier value. --baud must be above 0, while --wake-on,
    // --id-bytes and --hangup-after accept 0, and no option can set a negative value.
    if (name == "--link") o.link = value;
    else if (name == "--memory") o.memory = value;
    else if (name == "--log") o.log = value;
    else if (name == "--baud") ok = ToInt(value, o.baud) && o.baud > 0;
    else if (name == "--wake-on") ok = ToInt(value, o.wakeOn);
    else if (name == "--id-bytes") ok = ToInt(value, o.idBytes);
    else if (name == "--wrong-address") ok = ToBlockSet(value, o.wrongAddress);
    else if (name == "--short") ok = ToBlockMap(value, o.shortAnswer);
    else if (name == "--no-ack") ok = ToBlockMap(value, o.noAck);
    else if (name == "--late-ack-answer") ok = ToBlockSet(value, o.lateAckAnswer);
    else if (name == "--corrupt-write") ok = ToBlockSet(value, o.corruptWrite);
    else if (name == "--hangup-after") ok = ToInt(value, o.hangUpAfter);
    else {
      error = "unknown option " + name;
      return false;
    }
    if (!ok) {
      error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  // Checked after all options, so --link may come anywhere; an empty value given to --link also
  // fails here.
  if (o.link.empty()) {
    error = "--link PATH is required";
    return false;
  }
  return true;
}

}  // namespace tq940::sim
