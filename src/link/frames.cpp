/*
 * Builds the fixed-size frames: a command byte, the address high byte then low byte, and the
 * length 0x10, followed by the 16 data bytes in data and calibration frames.
 */
#include "link/frames.h"

#include <algorithm>

#include "codeplug/field_map.h"

namespace tq940::frame {
namespace {

// Example: address 0x0120 gives 'W' 0x01 0x20 0x10 then data[0..15]. `data` must hold 16 bytes.
DataFrameBytes Frame(std::uint8_t command, int address, const std::uint8_t* data) {
  DataFrameBytes f{command, static_cast<std::uint8_t>(address >> 8),
                   static_cast<std::uint8_t>(address & 0xFF), kLength};
  std::copy(data, data + kBlockSize, f.begin() + kHeaderSize);
  return f;
}

}  // namespace

ReadRequestBytes ReadRequest(int address) {
  return {kRead, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
          kLength};
}

DataFrameBytes DataFrame(int address, const std::uint8_t* data) { return Frame(kData, address, data); }

DataFrameBytes CalibrationFrame(const std::uint8_t* data) {
  return Frame(kCalibration, layout::kCalibration, data);
}

bool IsDataFrameFor(const std::uint8_t* answer, int address) {
  // Only the low 16 bits of `address` are compared.
  return answer[0] == kData && answer[1] == ((address >> 8) & 0xFF) && answer[2] == (address & 0xFF);
}

}  // namespace tq940::frame
