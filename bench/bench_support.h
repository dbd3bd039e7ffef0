// What the core benchmarks share: a message service that answers OK, the
// shipped settings and language, and a document with every channel in use.
#pragma once

#include <string>

#include "codeplug/document.h"
#include "lang/message_service.h"

namespace tq940::bench {

struct Quiet : MessageService {
  MsgResult Show(const Message&) override { return MsgResult::Ok; }
};

// The shipped files, as the application folder holds them.
inline AppSettings ShippedSettings() {
  AppSettings settings(TQ940_RESOURCES_DIR);
  settings.SetLanguagePath(std::string(TQ940_RESOURCES_DIR) + "/english.lang");
  return settings;
}

// Every channel in use, with tones, names and options set; another
// `variant` gives every channel other values.
inline void FillChannels(CCadrelDoc& doc, int variant = 0) {
  for (int n = 1; n <= kChannelCount; ++n) {
    const int k = n + variant;
    doc.SetFrequencyText(n, FreqKind::Receive, FormatAmount(14400000 + k * 1250));
    doc.SetFrequencyText(n, FreqKind::Offset, variant ? "001.00000" : "000.60000");
    doc.SetShiftDirection(n, k % 3);
    doc.SetRxTone(n, k * 2 % 259);
    doc.SetTxTone(n, k * 7 % 259);
    std::string name = variant ? "X" : "CH";
    name += std::to_string(n);
    doc.SetName(n, name);
    doc.SetReverse(n, k & 1);
  }
}

}  // namespace tq940::bench
