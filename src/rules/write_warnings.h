// What a write to the radio would do that the user may not want, in plain
// language: checked before a write, shown in the window's preview and by
// tq940-cli, each one a [String] key with the values its text is followed by.
//
//   IDS_WARN_RANGE           the radio's frequency range is not the file's
//   IDS_WARN_NOCHANNELS      the file has no channels
//   IDS_WARN_INCOMPLETEFILE  the file was incomplete when it was opened
//   IDS_WARN_PRIORITYEMPTY   the priority channel is an empty channel
//   IDS_WARN_SAMECHANNELS    channels share receive frequency and tones
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"

namespace tq940 {

struct WriteWarning {
  std::string key;          // [String] key of the text
  std::vector<int> values;  // IDS_WARN_RANGE: radio's and file's range index;
                            // otherwise channel numbers (none for some keys)
  friend bool operator==(const WriteWarning&, const WriteWarning&) = default;
};

// The warnings for writing `document` over a radio that holds `radio` (its
// memory as the backup read found it; null when it is not known, which
// leaves out the warnings that need it). `incompleteFile`: the document's
// file ended before a whole image when it was opened (MissingBytes() > 0). Warnings come in the
// order of the table above; channels sharing receive frequency, receive
// tone and transmit tone make one warning per group, lowest channel first.
std::vector<WriteWarning> WriteWarnings(const CCadrelDoc& document, const CCadrelDoc* radio,
                                        bool incompleteFile);

// What knowing the radio's memory adds to the document's own warnings:
// WriteWarnings with `radio` less those without it. A write to several
// radios asks about the document's own once, and leaves alone a radio that
// adds one.
std::vector<WriteWarning> RadioWarnings(const CCadrelDoc& document, const CCadrelDoc& radio, bool incompleteFile);

// The gate of writes that read each radio first: what each radio's memory
// adds (RadioWarnings), kept by port for the report. The radios' threads
// call Approve at the same time.
class RadioWarningGate {
 public:
  RadioWarningGate(AppSettings& settings, const Image& document, bool incompleteFile);

  // Keeps what `memory` adds for `port`; true when it adds nothing.
  bool Approve(int port, const Image& memory);
  // What the radio on `port` added; none when it was not asked.
  std::vector<WriteWarning> Of(int port) const;

 private:
  AppSettings& settings_;
  const Image document_;
  const bool incompleteFile_;
  mutable std::mutex mutex_;
  std::map<int, std::vector<WriteWarning>> byPort_;
};

// The text of a warning: its [String] text followed by its values, range
// indices by their names from setting.ini [ModelInfo] (the index itself
// when the range has no name), channel numbers joined by ", ".
std::string WarningText(const WriteWarning& warning, const Language& lang);

}  // namespace tq940
