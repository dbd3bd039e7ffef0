// File > Compare with file and Program > Compare with radio: what the
// document changes against the other side, shown and never applied.
#include "app/cadrel_app.h"
#include "app/main_frame.h"
#include "app/transfer_dialog.h"
#include "editors/compare_dialog.h"

namespace tq940::gui {

void CCadrelApp::OnFileCompare() {
  const QString path = askOpenPath();
  if (path.isEmpty()) return;
  // A file that cannot be read has been reported by the document.
  CCadrelDoc file(settings_, *messages_);
  if (!file.OpenDocumentFile(path.toStdString())) return;
  CompareDialog dialog(language_, CompareSource::File, path, CompareDocuments(file, document_, language_),
                       frame_.get());
  dialog.exec();
}

void CCadrelApp::OnCompareRadio() {
  TransferDialog read(*this, TransferDialog::Job::ReadForCompare, frame_.get());
  if (read.exec() != QDialog::Accepted) return;
  CCadrelDoc radio(settings_, *messages_);
  radio.ReplaceImage(read.RadioImage());
  radio.LoadBandLimits();
  CompareDialog dialog(language_, CompareSource::Radio, QString(), CompareDocuments(radio, document_, language_),
                       frame_.get());
  dialog.exec();
}

}  // namespace tq940::gui
