// A look at every byte that crosses the serial line, for a trace option
// (the way dmrconfig's -t prints the exchange with the radio), and the
// trace of the last transfer that a support bundle takes along.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace tq940 {

enum class LineDirection { ToRadio, FromRadio };

// Called with the bytes of each successful write (ToRadio) and each
// successful read (FromRadio), on the thread that moved them.
using LineTrace = std::function<void(LineDirection, const std::uint8_t* bytes, std::size_t count)>;

// A trace that prints one line per call to `out`: "> " or "< ", then the
// bytes in hexadecimal, e.g. "> 52 00 10 10". `out` must outlive the trace.
LineTrace TraceToFile(std::FILE* out);

// Where the trace of the last transfer is kept:
// $XDG_STATE_HOME/tq940/last-transfer.log (by default
// ~/.local/state/tq940/last-transfer.log, user_folders.h); empty without a
// home.
std::string LastTransferTracePath();

// A trace into a new file at `path` (its folder is made as a user folder;
// an older file is replaced): a first line "# " + `title` + ", " + the local date and time,
// then one line per call as
// TraceToFile's, after the seconds since the trace began:
// "   0.012 > 50 52 4F 47 52 41 4D". No trace (empty) when the file cannot
// be made. The file is closed when the last copy of the trace goes.
LineTrace TraceToNewFile(const std::string& path, const std::string& title);

// A trace that hands every call to `first` and then to `second`; either
// may be empty.
LineTrace BothTraces(LineTrace first, LineTrace second);

}  // namespace tq940
