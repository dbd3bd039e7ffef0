/*
 * Plays the radio's side of the programming protocol on bytes fed in one at a time, injecting the
 * faults the options list. Receive gathers bytes in pending_, drops any that start no frame, and
 * hands a complete frame to Frame. Frame logs it, updates memory and per-block attempt counts, and
 * queues answers through Reply. Reply runs while pending_ still holds the frame, because the
 * answer's time is counted from the frame's length.
 */
#include "sim/radio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "link/frames.h"

namespace tq940::sim {
namespace {

constexpr long long kPartialDropNs = 200'000'000;  // a stray partial frame is dropped
constexpr long long kLateNs = 80'000'000;          // later than the 50 ms the PC waits
constexpr std::uint8_t kIdentity[frame::kIdentitySize] = {'T', 'Q', '9', '4', '0', 0x01, 0x00, 0x00};
constexpr int kShortLength = 10;

std::string Hex4(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
  return text;
}

// Uses up one of the first `count` attempts of `block` listed in `faults`.
bool Faulty(const std::map<int, int>& faults, int block, int attempt) {
  // Attempts count from 1, so an entry 7:2 makes the first and second attempts on block 7 faulty
  // and the third normal; kAll makes every attempt faulty.
  auto it = faults.find(block);
  return it != faults.end() && attempt <= it->second;
}

}  // namespace

Radio::Radio(const Options& options, const Image& memory, long long byteNs)
    : options_(options), memory_(memory), byteNs_(byteNs) {}

bool Radio::TakeChanged() { return std::exchange(changed_, false); }

void Radio::Log(const std::string& line) {
  if (log) log(line);
}

int Radio::FrameLength() const {
  switch (pending_[0]) {
    case 'P': return frame::kWakeUpSize;
    case frame::kIdentify:
    case frame::kAck:
    case frame::kEndDebug: return 1;
    case frame::kRead: return frame::kRequestSize;
    case frame::kData:
    case frame::kCalibration: return frame::kDataFrameSize;
    default: return 0;
  }
}

long long Radio::PartialDeadline() const {
  return pending_.empty() ? -1 : lastByteNs_ + kPartialDropNs;
}

void Radio::Receive(std::uint8_t byte, long long nowNs, std::vector<Answer>& out) {
  if (pending_.empty()) frameStartNs_ = nowNs;
  lastByteNs_ = nowNs;
  pending_.push_back(byte);
  // Resynchronise on garbage: drop leading bytes that start no frame, and a
  // 'P' that does not go on as "PROGRAM".
  while (!pending_.empty()) {
    const int length = FrameLength();
    // A leading 'P' stays only while the bytes so far match the start of the wake-up string. On a
    // mismatch it is dropped and the scan restarts from the next byte.
    const bool wakeUpSoFar =
        pending_[0] != 'P' ||
        std::equal(pending_.begin(), pending_.begin() + std::min<std::size_t>(pending_.size(), 7),
                   frame::kWakeUp);
    if (length > 0 && wakeUpSoFar) break;
    pending_.erase(pending_.begin());
  }
  if (!pending_.empty() && static_cast<int>(pending_.size()) == FrameLength()) {
    Frame(out);
    pending_.clear();
  }
}

void Radio::Reply(std::vector<std::uint8_t> bytes, std::vector<Answer>& out, long long delayNs,
                  bool hangUp) {
  // Not before the whole frame could have arrived, counted from its first byte.
  const long long wire = static_cast<long long>(pending_.size()) * byteNs_;
  out.push_back({std::move(bytes), frameStartNs_ + wire + delayNs, hangUp});
}

void Radio::Frame(std::vector<Answer>& out) {
  const std::uint8_t command = pending_[0];
  // Big-endian address from the two bytes after the command; frames shorter than 3 bytes get 0.
  // The mask keeps the block in 0..255.
  const int address = pending_.size() >= 3 ? (pending_[1] << 8) | pending_[2] : 0;
  const int block = (address / kBlockSize) & 0xFF;
  switch (command) {
    case 'P':
      Log("PROGRAM");
      ++wakeUps_;
      // With --wake-on 3, two wake-ups go unanswered and the third is answered. Once awake, the
      // radio stays so.
      if (options_.silent || wakeUps_ < options_.wakeOn) return;
      awake_ = true;
      Reply({frame::kAck}, out);
      return;
    case frame::kEndDebug:
      Log("b");
      return;
    default: break;
  }
  if (options_.silent || !awake_) {
    Log("ignored " + std::to_string(command));
    return;
  }
  switch (command) {
    case frame::kIdentify: {
      Log("ID");
      std::vector<std::uint8_t> id(kIdentity, kIdentity + frame::kIdentitySize);
      // Pads with zeros or cuts to the requested length; a length of 0 sends nothing.
      id.resize(options_.idBytes, 0);
      if (!id.empty()) Reply(std::move(id), out);
      return;
    }
    case frame::kAck: {
      Log("ACK");
      // Only the first acknowledgement after a read of a listed block is late, since
      // lastReadBlock_ is cleared here.
      const bool late = lastReadBlock_ >= 0 && options_.lateAckAnswer.count(lastReadBlock_) > 0;
      Reply({frame::kAck}, out, late ? kLateNs : 0);
      lastReadBlock_ = -1;
      return;
    }
    case frame::kRead: {
      Log("R " + Hex4(address));
      const int attempt = ++readAttempts_[block];
      // A wrong-address answer carries the next block, wrapping within the 4096-byte image, and
      // its frame header names that block.
      const int source = options_.wrongAddress.count(block) ? (address + kBlockSize) & 0xFFF : address;
      std::vector<std::uint8_t> data(kBlockSize, 0);
      for (int i = 0; i < kBlockSize; ++i) data[i] = memory_[(source + i) & 0xFFF];
      const auto f = frame::DataFrame(source, data.data());
      std::vector<std::uint8_t> answer(f.begin(), f.end());
      if (Faulty(options_.shortAnswer, block, attempt)) answer.resize(kShortLength);
      lastReadBlock_ = block;
      Reply(std::move(answer), out, 0, block == options_.hangUpAfter);
      return;
    }
    case frame::kData: {
      Log("W " + Hex4(address));
      const int attempt = ++writeAttempts_[block];
      // A refused write is neither stored nor acknowledged.
      if (Faulty(options_.noAck, block, attempt)) return;
      if (address + kBlockSize <= kImageSize) {
        std::copy(pending_.begin() + frame::kHeaderSize, pending_.end(), memory_.begin() + address);
        if (options_.corruptWrite.count(block)) memory_[address] ^= 0x01;  // a weak memory cell
        changed_ = true;
      }
      Reply({frame::kAck}, out, 0, block == options_.hangUpAfter);
      return;
    }
    case frame::kCalibration:
      Log("g " + Hex4(address));
      std::copy(pending_.begin() + frame::kHeaderSize, pending_.end(),
                memory_.begin() + layout::kCalibration);
      changed_ = true;
      Reply({frame::kAck}, out);
      return;
    default: return;
  }
}

}  // namespace tq940::sim
