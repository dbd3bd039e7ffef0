// File > Import channels... and File > Export channels...: channel lists in
// the CSV layout of channel_csv.h. An import is previewed with its
// placement and applied as one undoable step; a file that is no channel
// list is refused with its message and changes nothing.
#include <QFileDialog>
#include <QFileInfo>

#include "app/cadrel_app.h"
#include "app/main_frame.h"
#include "editors/import_dialog.h"
#include "lang/text_keys.h"
#include "rules/channel_csv.h"
#include "rules/channel_rows.h"
#include "view/cadrel_view.h"

namespace tq940::gui {

void CCadrelApp::OnFileImport() {
  const QString path = askCsvOpenPath ? askCsvOpenPath()
                                      : QFileDialog::getOpenFileName(frame_.get(), Text(key::kImportCaption),
                                                                     QString(), Text(key::kCsvFilter));
  if (path.isEmpty()) return;
  ChannelListRead list = ReadChannelListFile(path.toStdString(), document_, ChannelTexts::From(language_));
  if (!list.status) {
    messages_->Show({list.status.messageKey, list.status.detail, std::string(key::kError), MsgIcon::Error,
                     MsgButtons::Ok});
    return;
  }

  ImportDialog dialog(std::move(list.rows), document_, language_, frame_.get());
  if (dialog.exec() != QDialog::Accepted) return;
  const ImportPlan& plan = dialog.Plan();
  std::vector<int> channels;
  for (const PlannedRow& p : plan.rows)
    if (p.channel != 0) channels.push_back(p.channel);
  const Step* step = editor_.Change(RowsStepName(key::kStepImport, channels),
                                    [&](CCadrelDoc& d) { ApplyImport(d, dialog.Rows(), plan); });
  if (step != nullptr && frame_) frame_->View()->ShowChangedChannels(*step);
}

void CCadrelApp::OnFileExport() {
  // The document's name with ".csv", beside the document when it has a file.
  const QFileInfo document(QString::fromStdString(document_.PathName().empty() ? document_.Title()
                                                                                : document_.PathName()));
  const QString name = document.completeBaseName() + QStringLiteral(".csv");
  const QString proposed = document_.PathName().empty() ? name : document.dir().filePath(name);
  QString path;
  if (askCsvSavePath) {
    path = askCsvSavePath(proposed);
  } else {
    QFileDialog dialog(frame_.get(), Text(key::kExportCaption), QString(), Text(key::kCsvFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(proposed);
    if (dialog.exec() == QDialog::Accepted) path = dialog.selectedFiles().value(0);
  }
  if (path.isEmpty()) return;
  const Status saved = SaveChannelList(document_, path.toStdString());
  if (!saved)
    messages_->Show({saved.messageKey, saved.detail, std::string(key::kError), MsgIcon::Error, MsgButtons::Ok});
}

}  // namespace tq940::gui
