// Every message box of the application goes through one service, so that the
// texts are fetched by key in one place and tests can answer the questions.
#pragma once

#include <string>

namespace tq940 {

// None: a plain report, as the test mode's write results.
enum class MsgIcon { Error, Warning, Information, None };
// YesNoCancel: the offer to save a modified document (save, discard, stay).
// OkDiagnose: a failed connection, with a button that runs the cable doctor.
enum class MsgButtons { Ok, OkCancel, YesNoCancel, OkDiagnose };
enum class MsgResult { Ok, Cancel, Yes, No, Diagnose };

struct Message {
  std::string textKey;     // [String] key of the text
  std::string suffix;      // appended to the text as it stands (a path, a count)
  std::string captionKey;  // [String] key of the caption
  MsgIcon icon = MsgIcon::Error;
  MsgButtons buttons = MsgButtons::Ok;
};

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MsgResult Show(const Message& message) = 0;
};

}  // namespace tq940
