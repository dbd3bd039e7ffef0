// tq940-cli write: one file to the configured radio, or to several radios
// at once, with the backup and the read-back of the settings.
//
//   write FILE.pgm [--backup OLD.pgm | --no-backup] [--verify | --no-verify]
//                  [--yes] [--ports 1,3,4 | --all]
//
//   --backup OLD.pgm   keep what the radio held in OLD.pgm (one radio only)
//   --no-backup        write at once ([setup] "backup" otherwise decides)
//   --verify           read back and compare ([setup] "verify" otherwise)
//   --no-verify
//   --yes              write even when the file or a radio gives warnings
//   --ports 1,3,4      these ports at the same time, one thread each
//   --all              every mapped port on which a radio answers
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"
#include "link/serial_port.h"

namespace tq940 {

// True for the options above; WriteOptionTakesValue for those followed by
// a value (--backup, --ports).
bool IsWriteOption(const std::string& arg);
bool WriteOptionTakesValue(const std::string& arg);

// Runs the write command; `options` are the options above with their
// values, as they stood. `port` serves a write to one radio, and
// `traceOnePort` is called as that write begins; every radio of --ports or
// --all gets a port of its own.
// Returns the exit status: 0 when every radio was written, otherwise the
// highest failure status (1 when warnings stopped a write, 64 bad options).
int RunWriteCommand(CCadrelDoc& doc, SerialPort& port, AppSettings& settings, const Language& lang,
                    const std::string& file, const std::vector<std::string>& options,
                    const std::function<void()>& traceOnePort);

}  // namespace tq940
