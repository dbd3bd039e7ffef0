/*
 * Turns the cable doctor's findings into the user's language and delivers them three ways: as a
 * report dialog, as a Diagnose choice on a failed-link message, or saved with the settings and the
 * last transfer trace into a bundle file. All three paths build the report through
 * CableReportText, which closes the application's port as a side effect. The showReport,
 * askBundlePath and doctorUser hooks on the app replace the dialog, the file prompt and the user
 * when they are set.
 */
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>

#include "app/cadrel_app.h"
#include "app/diagnostics.h"
#include "app/main_frame.h"
#include "editors/report_dialog.h"
#include "lang/text_keys.h"
#include "link/connect.h"
#include "link/line_trace.h"
#include "link/support_bundle.h"

namespace tq940::gui {
namespace {

// The doctor's report on the application's settings, in its language.
std::string CableReportText(CCadrelApp& app) {
  app.Port().Close();  // our own open port would count as held
  DoctorSystem system = CurrentSystem();
  // The doctor examines the same system root the port uses, so both see one device tree.
  system.root = app.Port().SystemRoot();
  if (app.doctorUser) system.user = *app.doctorUser;
  return DoctorReportText(Diagnose(app.Settings().SettingsPath(), system), app.Lang());
}

}  // namespace

void ShowCableReport(CCadrelApp& app, QWidget* parent) {
  // The wait cursor covers only gathering the report and is restored before the modal dialog
  // opens.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString text = QString::fromStdString(CableReportText(app));
  QApplication::restoreOverrideCursor();
  ReportDialog dialog(app.Text(key::kDoctorTitle), text, app.Lang(), parent);
  if (app.showReport)
    app.showReport(dialog);
  else
    dialog.exec();
}

void ShowLinkFailure(CCadrelApp& app, const Status& status, const std::string& more) {
  // Only connection failures get the Diagnose button; any other failure shows Ok alone.
  const bool connection = IsConnectionFailure(status);
  const MsgResult answer = app.Messages().Show({status.messageKey, status.detail + more, std::string(key::kError),
                                                MsgIcon::Error, connection ? MsgButtons::OkDiagnose : MsgButtons::Ok});
  // The report's parent is whichever window is active once the message has closed.
  if (answer == MsgResult::Diagnose) ShowCableReport(app, QApplication::activeWindow());
}

void CCadrelApp::OnSaveDiagnostics() {
  // The timestamp in the name runs down to the second, so saves made in different seconds do not
  // propose the same file.
  const QString proposed = QDir::home().filePath(
      QStringLiteral("tq940-diagnostics-%1.tar.gz")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
  const QString path = askBundlePath ? askBundlePath(proposed)
                                     : QFileDialog::getSaveFileName(MainFrame(), QString(), proposed,
                                                                    Text(key::kDoctorFilter));
  // An empty path means the user cancelled, and nothing is gathered.
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The report is generated fresh here, which closes the port just as the report dialog does.
  const std::string report = CableReportText(*this);
  const Status saved = WriteSupportBundle(path.toStdString(), report, Settings(), LastTransferTracePath());
  QApplication::restoreOverrideCursor();
  if (saved)
    Messages().Show({std::string(key::kDoctorSaved), path.toStdString(), std::string(key::kPrompt),
                     MsgIcon::Information, MsgButtons::Ok});
  else
    Messages().Show({saved.messageKey, saved.detail, std::string(key::kError), MsgIcon::Error, MsgButtons::Ok});
}

}  // namespace tq940::gui
