// A look at every byte that crosses the serial line, for a trace option
// (the way dmrconfig's -t prints the exchange with the radio).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace tq940 {

enum class LineDirection { ToRadio, FromRadio };

// Called with the bytes of each successful write (ToRadio) and each
// successful read (FromRadio), on the thread that moved them.
using LineTrace = std::function<void(LineDirection, const std::uint8_t* bytes, std::size_t count)>;

// A trace that prints one line per call to `out`: "> " or "< ", then the
// bytes in hexadecimal, e.g. "> 52 00 10 10". `out` must outlive the trace.
LineTrace TraceToFile(std::FILE* out);

}  // namespace tq940
