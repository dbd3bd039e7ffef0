// The test mode's exchanges with the radio: the calibration block
// (image 0x0FF0..0x0FFF) read, sent live in debug mode, and the write of
// the whole image including it. These run synchronously on the caller's
// thread; the results carry the message keys the test-mode dialogs show.
//
//   calibration read   'R' 0x0F 0xF0 0x10       radio: 20 bytes, no ack after
//   CalibrationFrame   'g' 0x0F 0xF0 0x10 + 16  radio: 1 byte, ignored
//   end of debug       'b'                      radio: nothing
//   write all          256 DataFrames           radio: 0x06 within 50 ms each
#pragma once

#include <string>

#include "codeplug/field_map.h"
#include "lang/status.h"
#include "link/serial_port.h"
#include "link/transfer_worker.h"

namespace tq940 {

// Connects (with the port search) and reads the calibration block into
// image 0x0FF0..0x0FFF. Fails with the connection's status (ConnectStatus:
// "IDS_ERROR_PORTCONN", "IDS_ERROR_PORTPERM", "IDS_ERROR_PORTBUSY",
// "IDS_ERROR_TYPE") or "IDS_PROMPT_READFAIL" (fewer than 20 bytes in
// 500 ms), having closed the port. On success the port stays open.
Status ReadCalibration(SerialPort& port, const std::string& settingsPath, Image& image);
// As above, after waiting for a cancelled transfer's worker to end
// ("IDS_ERROR_PORTBUSY" when it does not), with the link's trace file.
Status ReadCalibration(RadioLink& link, Image& image);

// The calibration block of an image read by ReadCalibration.
CalibrationBlock CalibrationBlockOf(const Image& image);

// Sends the CalibrationFrame of image 0x0FF0..0x0FFF and waits up to 50 ms
// for the radio's one-byte answer, which is ignored.
void SendCalibration(SerialPort& port, const Image& image);

// Sends 'b', which ends the radio's debug mode; no answer is awaited.
void SendEndOfDebug(SerialPort& port);

// Connects and writes all 256 blocks, calibration included, one attempt
// each. Connection failures as ReadCalibration (port closed). A block not
// answered 0x06 within 50 ms gives "IDS_PROMPT_WRITEFAIL" with the port
// left open. On success the port is closed and the caller shows
// "IDS_PROMPT_WRITESUCC". The caller refreshes the derived fields first.
Status WriteAll(SerialPort& port, const std::string& settingsPath, const Image& image);
// As above, after waiting for a cancelled transfer's worker to end
// ("IDS_ERROR_PORTBUSY" when it does not), with the link's trace file.
Status WriteAll(RadioLink& link, const Image& image);

}  // namespace tq940
