/*
 * Turns a finished transfer into the command line's answer. ExitOf maps the final TransferStatus
 * to an exit status, and PrintTransferFailure writes the failure to stderr in the user's language.
 */
#include "cli/console.h"

#include <cstdio>

#include "link/port_map.h"

namespace tq940 {

// Both done statuses give success; any status not named here counts as a failed transfer.
int ExitOf(const TransferState& state) {
  switch (state.status.load()) {
    case TransferStatus::StatusReadDone:
    case TransferStatus::StatusWriteDone: return kExitOk;
    case TransferStatus::StatusNotApproved: return kExitNotConfirmed;
    case TransferStatus::StatusPortError: return kExitNoConnection;
    case TransferStatus::StatusTypeError: return kExitIncompleteId;
    case TransferStatus::StatusBackupFailed: return kExitFile;
    default: return kExitTransferFailed;
  }
}

void PrintTransferFailure(const std::string& prefix, const Status& result, int port, const std::string& settingsPath,
                          const Language& lang) {
  std::string text = result.messageKey.empty() ? "cancelled" : Text(lang, result.messageKey);
  text += result.detail;  // a path, a block, the port that refused
  // A terminal user wants to know which device stayed silent.
  if (result.messageKey == "IDS_ERROR_PORTCONN") text.append("\n").append(PortLabel(port, settingsPath));
  std::fprintf(stderr, "%s%s: %s\n", prefix.c_str(), Text(lang, "IDS_ERROR").c_str(), text.c_str());
}

}  // namespace tq940
