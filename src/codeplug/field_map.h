// Where every setting lives in the radio's 4096-byte configuration memory.
//
//   0x000  record 0: frequency-mode record (16 bytes)
//   0x010  channels 1..128, 16 bytes each, channel n at n * 16
//   0x9A0  FM radio presets 1..32, 16-bit little endian each
//   0xA00  channel names 1..128, 5 bytes each
//   0xD00  general settings (table below)
//   0xFF0  test-mode calibration bytes 0xFF0..0xFF6
//
// Channel record (offsets within the record):
//
//    0   1   2   3   4   5   6   7   8     9     10    11    12    13    14  15
//   +---------------+---------------+-----+-----+-----+-----+-----+-----+------+
//   | receive freq  | transmit offs | inv | RxT | TxT | flg | stp | opt | 0  0 |
//   +---------------+---------------+-----+-----+-----+-----+-----+-----+------+
//   packed decimal, low pair first   inv: bit 4 rx, bit 5 tx inverted DCS
//                                    flg: 0-1 shift, 3 high power, 4 BCL,
//                                         5 wide, 6 tx stop, 7 reverse
//                                    opt: 0 scrambler, 1 compander, 2 DTMF, 3 ANI
#pragma once

#include <array>
#include <cstdint>

namespace tq940 {

inline constexpr int kImageSize = 4096;
inline constexpr int kHeaderSize = 48;
inline constexpr int kFileSize = kHeaderSize + kImageSize;
inline constexpr int kRecordSize = 16;
inline constexpr int kChannelCount = 128;
// A channel number, 1..kChannelCount.
inline constexpr bool IsChannel(int n) { return n >= 1 && n <= kChannelCount; }
inline constexpr int kFmPresetCount = 32;
inline constexpr int kNameLength = 5;
inline constexpr int kBlockSize = 16;
inline constexpr int kBlockCount = kImageSize / kBlockSize;

using Image = std::array<std::uint8_t, kImageSize>;
using RecordBytes = std::array<std::uint8_t, kRecordSize>;
using NameBytes = std::array<std::uint8_t, kNameLength>;
using CalibrationBlock = std::array<std::uint8_t, kBlockSize>;

// A channel as it moves between rows: its record and its name.
struct ChannelSlot {
  RecordBytes record{};
  NameBytes name{};
  friend bool operator==(const ChannelSlot&, const ChannelSlot&) = default;
};

// A field of one or more bits inside one byte. Reading a value above `max`
// gives `replacement` instead (the read clamp); writing stores the value as
// given, replacing only the field's bits.
struct Field {
  std::uint16_t offset;  // in the image, or within the record for record fields
  std::uint8_t shift;
  std::uint8_t width;
  std::uint8_t max;
  std::uint8_t replacement;
};

constexpr Field Bits(std::uint16_t offset, std::uint8_t shift, std::uint8_t width) {
  return {offset, shift, width, static_cast<std::uint8_t>((1u << width) - 1), 0};
}
constexpr Field Bit(std::uint16_t offset, std::uint8_t shift) { return Bits(offset, shift, 1); }
constexpr Field Clamped(Field f, std::uint8_t max, std::uint8_t replacement) {
  return {f.offset, f.shift, f.width, max, replacement};
}

namespace layout {

inline constexpr int kFmPresets = 0x9A0;
inline constexpr int kNames = 0xA00;
inline constexpr int kCalibration = 0xFF0;
inline constexpr int kCalibrationCount = 7;
inline constexpr int kCalibrationBlock = 0xFF0;  // the block the test mode reads and sends
// The write to the radio stops before this address: the calibration block
// is the radio's own and only the test mode writes it.
inline constexpr int kWriteEnd = 0xFE0;

// Channel record fields, offsets within the record.
namespace record {
inline constexpr int kRxFrequency = 0;
inline constexpr int kTxOffset = 4;
inline constexpr Field kRxToneInverted = Bit(8, 4);
inline constexpr Field kTxToneInverted = Bit(8, 5);
inline constexpr int kRxTone = 9;
inline constexpr int kTxTone = 10;
inline constexpr Field kShiftDirection = Clamped(Bits(11, 0, 2), 2, 0);
inline constexpr Field kHighPower = Bit(11, 3);
inline constexpr Field kBusyLockout = Bit(11, 4);
inline constexpr Field kWideBand = Bit(11, 5);
inline constexpr Field kTxStop = Bit(11, 6);
inline constexpr Field kReverse = Bit(11, 7);
inline constexpr Field kStep = Clamped(Bits(12, 0, 8), 5, 0);
inline constexpr Field kScrambler = Bit(13, 0);
inline constexpr Field kCompander = Bit(13, 1);
inline constexpr Field kDtmfSignalling = Bit(13, 2);
inline constexpr Field kAni = Bit(13, 3);
// Bytes 8..12, which a deleted channel resets as a whole.
inline constexpr int kOptions = 8;
inline constexpr std::uint8_t kDeletedOptions[] = {0x00, 0x00, 0x00, 0x28, 0x00};
}  // namespace record

// General settings, image offsets.
inline constexpr Field kSquelchLevel = Clamped(Bits(0x0D00, 0, 8), 9, 0);
inline constexpr Field kScanType = Clamped(Bits(0x0D01, 0, 2), 2, 2);
inline constexpr Field kRogerTone = Bit(0x0D01, 3);
inline constexpr Field kBeepOff = Bit(0x0D01, 4);  // stored inverted: clear = beep on
inline constexpr Field kBacklight = Bit(0x0D01, 5);
inline constexpr Field kPowerSave = Bit(0x0D01, 6);
inline constexpr Field kPriorityScan = Bit(0x0D01, 7);
inline constexpr Field kMessageMode = Clamped(Bits(0x0D02, 0, 2), 2, 2);
inline constexpr Field kDerivedFlag = Bit(0x0D02, 2);
inline constexpr Field kFmRadioMode = Bit(0x0D02, 3);
inline constexpr Field kChannelDisplay = Clamped(Bits(0x0D02, 4, 2), 2, 2);
inline constexpr Field kRadioWorkMode = Bit(0x0D02, 6);
inline constexpr Field kLockMode = Bit(0x0D02, 7);
inline constexpr Field kTxTimeLimit = Clamped(Bits(0x0D03, 0, 8), 7, 0);
inline constexpr Field kAutoPowerOff = Clamped(Bits(0x0D04, 0, 8), 15, 0);
inline constexpr Field kVoxLevel = Clamped(Bits(0x0D05, 0, 8), 9, 0);
inline constexpr Field kVoxDelay = Clamped(Bits(0x0D06, 0, 8), 3, 0);
inline constexpr int kFirstUsedChannel = 0x0D07;
inline constexpr int kFirstFmPreset = 0x0D08;
inline constexpr int kFmFrequencyCopy = 0x0D09;
inline constexpr Field kSideKey2Short = Clamped(Bits(0x0D0B, 0, 4), 6, 0);
inline constexpr Field kSideKey2Long = Clamped(Bits(0x0D0B, 4, 4), 6, 0);
inline constexpr Field kSideKey3Short = Clamped(Bits(0x0D0C, 0, 4), 6, 0);
inline constexpr Field kSideKey3Long = Clamped(Bits(0x0D0C, 4, 4), 6, 0);
inline constexpr Field kPriorityChannel = Bits(0x0D0D, 0, 8);
inline constexpr int kCurrentFmFrequency = 0x0D0E;
inline constexpr Field kScanDelay = Clamped(Bits(0x0D10, 0, 8), 18, 18);
inline constexpr int kMessageText = 0x0D11;
inline constexpr int kMessageTextLength = 5;
inline constexpr int kPttId = 0x0D20;
inline constexpr int kPttIdLength = 6;
inline constexpr int kAniCode = 0x0D27;
inline constexpr int kAniCodeLength = 6;
inline constexpr Field kDtmfDecode = Bit(0x0D2E, 0);
inline constexpr Field kKillActive = Bit(0x0D2E, 1);
inline constexpr Field kKillType = Bit(0x0D2E, 2);
inline constexpr int kUsedChannelBitmap = 0x0D30;
inline constexpr int kModelId = 0x0D50;
inline constexpr int kRangeIndex = 0x0D56;
inline constexpr int kDerivedZero = 0x0D57;

}  // namespace layout
}  // namespace tq940
