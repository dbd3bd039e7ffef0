/*
 * Runs the test mode's exchanges synchronously on the caller's thread. Each call that needs a
 * connection goes through Connect, which opens and identifies the radio. The RadioLink overloads
 * first pass through BeginExchange, so a cancelled transfer's worker has let go of the port before
 * anything touches it. Every send starts with DrainInput, so stale bytes are not taken for the
 * radio's answer.
 */
#include "link/test_mode_link.h"

#include <algorithm>

#include "lang/app_settings.h"
#include "link/connect.h"
#include "link/frames.h"

namespace tq940 {
namespace {

constexpr int kCalibrationAnswerMs = 500;
constexpr int kCalibrationAckMs = 50;
constexpr int kBlockAckMs = 50;

// ConnectToRadio, closing the port when it fails.
Status Connect(SerialPort& port, const std::string& settingsPath) {
  TransferState state;  // nobody cancels the test mode's connection
  const Status status = ConnectStatus(ConnectToRadio(port, settingsPath, state), state, settingsPath);
  // Closing here means every connection failure returns with the port closed, which both callers
  // pass on unchanged.
  if (!status) port.Close();
  return status;
}

// The worker of a cancelled transfer still holds the configured port.
Status PortBusy(const RadioLink& link) {
  // Reports the port number SetupCom takes from the settings as held busy, in the same form a
  // refused open would produce.
  return RefusedPortStatus(OpenError::Busy, SetupCom(link.settingsPath()), link.settingsPath());
}

}  // namespace

Status ReadCalibration(SerialPort& port, const std::string& settingsPath, Image& image) {
  if (Status status = Connect(port, settingsPath); !status) return status;
  const auto request = frame::ReadRequest(layout::kCalibration);
  std::uint8_t answer[frame::kDataFrameSize];
  port.DrainInput();
  port.Write(request.data(), frame::kRequestSize, 1);
  // A short read is the only failure checked. The port is closed here, so the caller never has to.
  if (port.Read(answer, frame::kDataFrameSize, kCalibrationAnswerMs) != frame::kDataFrameSize) {
    port.Close();
    return Status::Fail("IDS_PROMPT_READFAIL");
  }
  // Only the length counts here: the header bytes are not examined.
  std::copy(answer + frame::kHeaderSize, answer + frame::kDataFrameSize,
            image.begin() + layout::kCalibration);
  return Status::Ok();
}

Status ReadCalibration(RadioLink& link, Image& image) {
  if (!link.BeginExchange("test mode: calibration")) return PortBusy(link);
  return ReadCalibration(link.port(), link.settingsPath(), image);
}

CalibrationBlock CalibrationBlockOf(const Image& image) {
  CalibrationBlock block{};
  std::copy_n(image.begin() + layout::kCalibrationBlock, block.size(), block.begin());
  return block;
}

void SendCalibration(SerialPort& port, const Image& image) {
  const auto frame = frame::CalibrationFrame(image.data() + layout::kCalibration);
  port.DrainInput();
  port.Write(frame.data(), frame::kDataFrameSize, 1);
  // The byte is read only to wait for it. Its value, or a timeout, changes nothing.
  port.ReadByte(kCalibrationAckMs);
}

void SendEndOfDebug(SerialPort& port) {
  port.DrainInput();
  port.WriteByte(frame::kEndDebug, 1);
}

Status WriteAll(SerialPort& port, const std::string& settingsPath, const Image& image) {
  if (Status status = Connect(port, settingsPath); !status) return status;
  // Steps by kBlockSize over the whole kImageSize, so unlike WriteBlocks this covers the
  // calibration too. There is one attempt per block and no cancel check.
  for (int address = 0; address < kImageSize; address += kBlockSize) {
    const auto frame = frame::DataFrame(address, image.data() + address);
    port.DrainInput();
    port.Write(frame.data(), frame::kDataFrameSize, 1);
    // Returns with the port still open; only the success path below closes it.
    if (port.ReadByte(kBlockAckMs) != frame::kAck) return Status::Fail("IDS_PROMPT_WRITEFAIL");
  }
  port.Close();
  return Status::Ok();
}

Status WriteAll(RadioLink& link, const Image& image) {
  if (!link.BeginExchange("test mode: write all")) return PortBusy(link);
  return WriteAll(link.port(), link.settingsPath(), image);
}

}  // namespace tq940
