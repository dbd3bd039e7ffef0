// A program folder with two frequency ranges and the shipped English and
// Chinese language files, a document in it, and a channel list that holds
// every kind of channel the grid knows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug/document.h"
#include "doc_support.h"
#include "lang/language.h"
#include "rules/channel_rules.h"
#include "test_support.h"

namespace tq940::test {

class ChannelFixture : public ::testing::Test {
 protected:
  ChannelFixture() : settings_(dir_.path()) {
    WriteFile(settings_.SettingsPath(), "[ModelInfo]\nFreq0=136-174\ndata0=136174\nFreq1=400-470\ndata1=400470\n");
    for (const char* name : {"english.lang", "chinese.lang"})
      WriteFile(dir_ / name, ReadFile(std::string(TQ940_RESOURCES_DIR) + "/" + name));
    UseLanguage("english");
    settings_.silentNew = true;
    doc_.OnNewDocument();
  }

  void UseLanguage(const std::string& title) { settings_.SetLanguagePath(dir_ / (title + ".lang")); }
  ChannelTexts Texts() const { return ChannelTexts::From(lang_); }

  // A used channel: receive text, transmit text as the grid shows it ("" for
  // receive-only), tones and name.
  void SetChannel(int n, const char* rx, const char* tx, int rxTone = 0, int txTone = 0, const char* name = "") {
    CommitFrequency(doc_, n, 1, rx);
    CommitFrequency(doc_, n, 3, tx);
    doc_.SetRxTone(n, rxTone);
    if (*tx) doc_.SetTxTone(n, txTone);
    doc_.SetName(n, name);
  }

  // Simplex, plus and minus offsets, receive-only, inverted DCS codes,
  // names, every flag set, 6.25 kHz steps, the band edges, gaps between
  // them (one holding stray option bits), and a priority channel.
  void FillMixedChannels() {
    SetChannel(1, "145.5", "145.5", 13, 13, "RPT1");
    SetChannel(2, "145.6", "146.2", 0, 60, "UP");
    SetChannel(3, "147", "146.4", 200, 258, "DOWN");
    SetChannel(4, "150", "", 5, 0, "RXO");
    SetChannel(6, "151.00625", "151.00625", 155, 154, "ALLON");
    doc_.SetHighPower(6, 0);
    doc_.SetBusyLockout(6, 1);
    doc_.SetWideBand(6, 0);
    doc_.SetTxStop(6, 1);
    doc_.SetScrambler(6, 1);
    doc_.SetCompander(6, 1);
    doc_.SetDtmfSignalling(6, 1);
    doc_.SetAni(6, 1);
    doc_.SetReverse(6, 1);
    Poke(doc_, 7 * kRecordSize + 13, 0x0F);  // an empty channel with option bits left over
    SetChannel(10, "136", "136");
    SetChannel(11, "173.995", "173.995", 50, 50, "TOP");
    SetChannel(20, "145.5", "145.5", 0, 0, "SAME");
    SetChannel(40, "440", "435");  // clamped to the band
    doc_.SetPriorityChannel(3);
    doc_.SetModifiedFlag(false);
  }

  std::vector<ChannelSlot> Slots() const {
    std::vector<ChannelSlot> slots;
    for (int n = 1; n <= kChannelCount; ++n) slots.push_back(doc_.GetChannelSlot(n));
    return slots;
  }

  TempDir dir_;
  AppSettings settings_;
  FakeMessages messages_;
  CCadrelDoc doc_{settings_, messages_};
  Language lang_{settings_};
};

}  // namespace tq940::test
