// A new document in an application folder of its own, with the shipped
// English language file: where the tests of a page or dialog start.
#pragma once

#include "codeplug/document.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "qt_support.h"

namespace tq940::test {

struct NewDocument {
  AppFolder folder;
  AppSettings settings{folder.path()};
  Language lang{settings};
  FakeMessages messages;
  CCadrelDoc doc{settings, messages};

  NewDocument() {
    settings.SetLanguagePath(folder / "english.lang");
    settings.silentNew = true;
    doc.OnNewDocument();
  }
};

}  // namespace tq940::test
