// The cable doctor in the window: its report in a dialog, the message of a
// failed connection that offers it, and Help > Save diagnostics.
#pragma once

#include <string>

class QWidget;

namespace tq940 {
struct Status;
}

namespace tq940::gui {

class CCadrelApp;

// Runs the cable doctor on the application's settings and shows its report
// (CCadrelApp::showReport, a modal ReportDialog by default). The
// application's port is closed first: the doctor would find it held.
void ShowCableReport(CCadrelApp& app, QWidget* parent);

// The message of a failed transfer or test-mode exchange: the status's text
// and detail, then `more` (say, the backup a safe write kept), with the
// caption "IDS_ERROR". A failed connection (no answer, permission denied,
// port busy) offers Diagnose, which shows the report.
void ShowLinkFailure(CCadrelApp& app, const Status& status, const std::string& more = {});

}  // namespace tq940::gui
