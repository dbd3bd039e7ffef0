// What every tq940-cli command shares: its exit statuses and the texts of
// the language file.
#pragma once

#include <string>

#include "lang/language.h"
#include "lang/status.h"
#include "link/transfer_state.h"

namespace tq940 {

enum Exit {
  kExitOk = 0,
  kExitDifferent = 1,     // diff: the documents differ
  kExitNotConfirmed = 1,  // a write stopped by its warnings (no --yes)
  kExitRowsChanged = 1,   // an import changed or left out rows (the file is still written)
  kExitNoConnection = 2,
  kExitIncompleteId = 3,
  kExitTransferFailed = 4,
  kExitFile = 5,
  // ports: no port can be used (none exists, or each one is refused, held
  // or skipped). Apart from 2: nothing was sent to a radio.
  kExitNoUsablePort = 6,
  kExitUsage = 64,
};

// The language file's text of a key; the key itself where the file has none,
// so that a missing language file still gives a readable message.
inline std::string Text(const Language& lang, const std::string& key) {
  std::string text = lang.GetText(key);
  return text == "Not Found" ? key : text;
}

// The exit status a transfer that ended so deserves.
int ExitOf(const TransferState& state);

// A failed transfer's `result` on stderr after `prefix`: "Error: " with its
// text and detail ("cancelled" without a key); for no answer also the port
// and device that stayed silent.
void PrintTransferFailure(const std::string& prefix, const Status& result, int port, const std::string& settingsPath,
                          const Language& lang);

}  // namespace tq940
