// The message service of the running application: a QMessageBox over the
// active window, texts and captions looked up by key in the current
// language file, the buttons labelled with the language file's captions of
// the OK and Cancel controls (ids 1 and 2), its texts for Yes and No, and
// the port dialog's Diagnose button's caption.
#pragma once

#include "lang/message_service.h"

namespace tq940 {
class Language;
}

namespace tq940::gui {

class QtMessageService : public MessageService {
 public:
  // Until a language is set, keys are shown as they stand (the start-up
  // message is a fixed text: no language file is chosen at that point).
  void SetLanguage(const Language* language) { language_ = language; }
  MsgResult Show(const Message& message) override;

 private:
  const Language* language_ = nullptr;
};

}  // namespace tq940::gui
