// What the benchmarks share: a message service that answers OK, the shipped
// settings and language, a new document on them, every channel in use, and
// a channel list of 10,000 rows.
#pragma once

#include <string>

#include "codeplug/document.h"
#include "lang/language.h"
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

// A new document on the shipped files.
struct ShippedDocument {
  AppSettings settings = ShippedSettings();
  Language lang{settings};
  Quiet quiet;
  CCadrelDoc doc{settings, quiet};
  ShippedDocument() {
    settings.silentNew = true;
    doc.OnNewDocument();
  }
};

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

// A list as repeater directories export them: every tone mode, some rows
// out of the band or of another mode, names longer than the radio keeps.
inline std::string TenThousandRows() {
  static const char* kTones[] = {",88.5,88.5,023,NN,023,Tone->Tone",    "Tone,100.0,88.5,023,NN,023,Tone->Tone",
                                 "TSQL,88.5,123.0,023,NN,023,Tone->Tone", "DTCS,88.5,88.5,754,NR,023,Tone->Tone",
                                 "Cross,67.0,88.5,023,NN,047,Tone->DTCS", "Tone,69.4,88.5,023,NN,023,Tone->Tone"};
  std::string csv =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
      "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
  for (int i = 0; i < 10000; ++i) {
    const int khz = 136000 + (i * 7) % 40000;  // 136 to 176 MHz: some above the band
    csv += std::to_string(i + 1) + ",Repeater " + std::to_string(i) + "," + std::to_string(khz / 1000) + "." +
           std::to_string(1000 + khz % 1000).substr(1) + "000," + (i % 3 ? "+,0.600000," : ",0.000000,") +
           kTones[i % 6] + "," + (i % 50 == 0 ? "AM" : "FM") + ",5.00,,High,\"City, State\",,,,\r\n";
  }
  return csv;
}

}  // namespace tq940::bench
