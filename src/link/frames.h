// The frames exchanged with the radio. No frame carries a checksum;
// addresses go high byte first.
//
//   wake-up          "PROGRAM"                      radio: 0x06
//   identification   0x02                           radio: 8 bytes
//   acknowledgement  0x06                           radio: 1 byte (discarded)
//   ReadRequest      'R' addrHi addrLo 0x10         radio: DataFrame
//   DataFrame        'W' addrHi addrLo 0x10 d0..d15 radio: 0x06 (when written)
//   CalibrationFrame 'g' 0x0F 0xF0 0x10 image[0xFF0..0xFFF]   radio: 1 byte
//   end of debug     'b'                            radio: nothing
#pragma once

#include <array>
#include <cstdint>

namespace tq940::frame {

inline constexpr std::uint8_t kWakeUp[] = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
inline constexpr int kWakeUpSize = 7;
inline constexpr std::uint8_t kIdentify = 0x02;
inline constexpr int kIdentitySize = 8;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kRead = 'R';
inline constexpr std::uint8_t kData = 'W';
inline constexpr std::uint8_t kCalibration = 'g';
inline constexpr std::uint8_t kEndDebug = 'b';
inline constexpr std::uint8_t kLength = 0x10;
inline constexpr int kRequestSize = 4;
inline constexpr int kDataFrameSize = 20;
inline constexpr int kHeaderSize = 4;  // bytes before the 16 data bytes

using ReadRequestBytes = std::array<std::uint8_t, kRequestSize>;
using DataFrameBytes = std::array<std::uint8_t, kDataFrameSize>;

// The ReadRequest for the 16 bytes at `address`.
ReadRequestBytes ReadRequest(int address);
// The DataFrame that carries data[0..15] for `address`.
DataFrameBytes DataFrame(int address, const std::uint8_t* data);
// The CalibrationFrame carrying the 16 calibration bytes `data`.
DataFrameBytes CalibrationFrame(const std::uint8_t* data);
// True when a received 20-byte answer is the DataFrame for `address`: 'W'
// and the echoed address (the length byte is not examined).
bool IsDataFrameFor(const std::uint8_t* answer, int address);

}  // namespace tq940::frame
