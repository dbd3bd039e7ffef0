// What the core benchmarks share: a new document on the shipped setting.ini
// and English language file, which shows no messages.
#pragma once

#include <string>

#include "codeplug/document.h"
#include "lang/language.h"
#include "lang/message_service.h"

namespace tq940::bench {

struct Quiet : MessageService {
  MsgResult Show(const Message&) override { return MsgResult::Ok; }
};

struct ShippedDocument {
  AppSettings settings{TQ940_RESOURCES_DIR};
  Language lang{settings};
  Quiet messages;
  CCadrelDoc doc{settings, messages};

  ShippedDocument() {
    settings.SetLanguagePath(std::string(TQ940_RESOURCES_DIR) + "/english.lang");
    settings.silentNew = true;
    doc.OnNewDocument();
  }
};

}  // namespace tq940::bench
