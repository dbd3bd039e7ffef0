/*
 * Writes the document to many radios at once and shows each radio's progress in its own table row.
 * Row i always belongs to ports_[i], which RowOf and accept rely on. Write (accept) collects the
 * ticked ports, closes the application's own port and starts a FleetWrite with a RadioWarningGate
 * shared with the radios' threads. A timer then polls every radio and fills its row until Finish
 * sees the fleet stopped. Cancel All, Close and the destructor cancel any radio still running.
 */
#include "app/several_radios_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cadrel_app.h"
#include "app/safe_writes_dialog.h"
#include "editors/ctrl_ids.h"
#include "link/connect.h"
#include "link/fleet.h"
#include "link/port_info.h"
#include "link/port_map.h"
#include "rules/write_warnings.h"

namespace tq940::gui {

namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

// The summary's short result for the message key SafeWriteResult gives.
struct ResultWord {
  std::string_view messageKey;
  std::string_view resultKey;
};
// ResultText scans this table in order and uses the first entry whose messageKey equals the
// Status's key. The empty key matches a Status without a message, which the summary calls
// cancelled. A key not listed here falls through to the full message.
constexpr ResultWord kResultWords[] = {
    {"", key::kResultCancelled},
    {key::kErrorPortConn, key::kResultNoConnection},
    {key::kErrorPortPerm, key::kResultPermission},
    {key::kErrorPortBusy, key::kResultPortBusy},
    {key::kErrorType, key::kResultIncompleteId},
    {key::kErrorBackupRead, key::kResultBackupRead},
    {key::kErrorFileSave, key::kResultBackupFile},
    {key::kPromptWriteFail, key::kResultWriteFailed},
    {key::kPromptReadFail, key::kResultReadBackFailed},
    {key::kErrorVerify, key::kResultDiffers},
};

}  // namespace

SeveralRadiosDialog::SeveralRadiosDialog(CCadrelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("Write to Several Radios"));
  SetDialogNumber(this, kDialogNumber);
  const std::string& settingsPath = app.Settings().SettingsPath();
  ports_ = ProbePorts(settingsPath);

  auto* intro = new QLabel(app.Text(ports_.empty() ? key::kFleetNoPorts : key::kFleetIntro), this);
  intro->setWordWrap(true);
  table_ = new QTableWidget(static_cast<int>(ports_.size()), kColumns, this);
  table_->setHorizontalHeaderLabels({app.Text(key::kFleetPort), app.Text(key::kFleetDevice),
                                     app.Text(key::kFleetProgress), app.Text(key::kFleetResult),
                                     app.Text(key::kFleetSeconds), app.Text(key::kFleetBackup)});
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  for (int row = 0; row < static_cast<int>(ports_.size()); ++row) {
    const int port = ports_[static_cast<std::size_t>(row)];
    auto* check = new QTableWidgetItem(QStringLiteral("COM%1").arg(port));
    // Enabled and checkable but not selectable, so the tick is the only thing a user changes in
    // the row. accept drops ItemIsEnabled to freeze it during a run.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    check->setCheckState(Qt::Unchecked);
    table_->setItem(row, kPort, check);
    table_->setItem(row, kDevice, new QTableWidgetItem(ToQ(PortDescription(PortDevice(port, settingsPath)))));
    for (int c : {kResult, kSeconds, kBackup}) table_->setItem(row, c, new QTableWidgetItem);
    table_->item(row, kSeconds)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bar = new QProgressBar(table_);
    bar->setRange(0, 100);
    bar->setValue(0);
    table_->setCellWidget(row, kProgress, bar);
  }
  table_->resizeColumnsToContents();
  table_->setCurrentCell(-1, -1);
  table_->setColumnWidth(kProgress, 120);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setMinimumSize(860, 200);
  table_->setVisible(!ports_.empty());
  // itemChanged fires on every tick of a check box, and also when UpdateRow or accept rewrites a
  // cell's text, so Write's state follows the ticks at all times.
  connect(table_, &QTableWidget::itemChanged, this, [this] { UpdateButtons(); });

  folder_ = new QLabel(this);
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  write_ = new QPushButton(app.Text(key::kButtonWrite), this);
  write_->setDefault(true);
  cancelAll_ = new QPushButton(app.Text(key::kFleetCancelAll), this);
  close_ = new QPushButton(app.Text(key::kButtonClose), this);
  // Write is routed to the overridden accept, which starts the writes but never calls
  // QDialog::accept, so the dialog stays open for the summary.
  connect(write_, &QPushButton::clicked, this, &SeveralRadiosDialog::accept);
  connect(cancelAll_, &QPushButton::clicked, this, &SeveralRadiosDialog::CancelAll);
  connect(close_, &QPushButton::clicked, this, &SeveralRadiosDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(write_);
  buttons->addWidget(cancelAll_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(table_, 1);
  layout->addWidget(folder_);
  layout->addLayout(buttons);

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, &SeveralRadiosDialog::OnTimer);

  TranslateDialog(this, kDialogNumber, app.Lang());
  const SafeWritePlan plan = SettingsWritePlan(app.Settings());
  folder_->setText(app.Text(key::kBackupFolderIs) + ToQ(plan.backupFolder));
  folder_->setVisible(plan.backup);
  UpdateButtons();
}

SeveralRadiosDialog::~SeveralRadiosDialog() {
  // The radios' threads hold what they use; none goes on without its dialog.
  if (Running()) fleet_->CancelAll();
}

int SeveralRadiosDialog::RowOf(int port) const {
  const auto it = std::find(ports_.begin(), ports_.end(), port);
  return it == ports_.end() ? -1 : static_cast<int>(it - ports_.begin());
}

void SeveralRadiosDialog::SetChecked(int port, bool on) {
  if (const int row = RowOf(port); row >= 0) table_->item(row, kPort)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool SeveralRadiosDialog::Running() const { return fleet_ && fleet_->Running(); }

// Write needs at least one tick and no running fleet; Cancel All is enabled only while a fleet
// runs.
void SeveralRadiosDialog::UpdateButtons() {
  bool any = false;
  for (int row = 0; row < table_->rowCount(); ++row) any = any || table_->item(row, kPort)->checkState() == Qt::Checked;
  const bool running = Running();
  write_->setEnabled(any && !running);
  cancelAll_->setEnabled(running);
}

void SeveralRadiosDialog::accept() {
  std::vector<int> checked;
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, kPort)->checkState() == Qt::Checked) checked.push_back(ports_[static_cast<std::size_t>(row)]);
  // A silent return when nothing is ticked, a fleet already runs, or ConfirmDocumentWarnings
  // answers false; the table is left as it was.
  if (checked.empty() || Running() || !ConfirmDocumentWarnings(app_)) return;

  CCadrelDoc& doc = app_.Document();
  doc.RefreshDerivedFields();
  // The radios' threads open their ports themselves, the application's
  // port among them.
  app_.Port().Close();
  app_.Link().WaitUntilIdle();

  // A new gate for each Write, so ResultText reads only this run's warnings. It gets the document
  // image and whether the document lacks bytes.
  warnings_ = std::make_shared<RadioWarningGate>(app_.Settings(), doc.image(), doc.MissingBytes() > 0);
  // The lambda holds its own shared_ptr to the gate, so a radio's thread can still call Approve
  // after warnings_ is replaced or the dialog is gone.
  FleetWrite::Gate gate = [warnings = warnings_](int port, const Image& memory) {
    return warnings->Approve(port, memory);
  };
  const SafeWritePlan plan = SettingsWritePlan(app_.Settings());
  folder_->setText(app_.Text(key::kBackupFolderIs) + ToQ(plan.backupFolder));
  folder_->setVisible(plan.backup);

  for (int row = 0; row < table_->rowCount(); ++row) {
    static_cast<QProgressBar*>(table_->cellWidget(row, kProgress))->setValue(0);
    for (int c : {kResult, kSeconds, kBackup}) {
      table_->item(row, c)->setText(QString());
      table_->item(row, c)->setToolTip(QString());
    }
    table_->item(row, kPort)->setFlags(Qt::ItemIsUserCheckable);  // no change while writing
  }
  fleet_ = FleetWrite::Start(app_.Settings().SettingsPath(), checked, doc.image(), plan, gate, false);
  UpdateButtons();
  timer_->start();
}

// Cancels before closing, and stops the timer so no tick reads the fleet while the dialog goes
// away.
void SeveralRadiosDialog::reject() {
  CancelAll();
  timer_->stop();
  QDialog::reject();
}

void SeveralRadiosDialog::CancelAll() {
  if (Running()) fleet_->CancelAll();
}

void SeveralRadiosDialog::OnTimer() {
  // Read before the rows, so that the last pass shows every radio ended.
  const bool running = fleet_->Running();
  for (const auto& radio : fleet_->radios()) UpdateRow(RowOf(radio->port), *radio);
  if (!running) Finish();
}

// The bar follows every tick. The result column shows the current phase until the radio ends, and
// only then gets its result, time and backup.
void SeveralRadiosDialog::UpdateRow(int row, const FleetRadio& radio) {
  const TransferState& s = *radio.state;
  static_cast<QProgressBar*>(table_->cellWidget(row, kProgress))->setValue(s.overall);
  QTableWidgetItem* result = table_->item(row, kResult);
  if (!radio.Ended()) {
    const std::string_view phase = PhaseTextKey(s.phase);
    result->setText(phase.empty() ? QString() : app_.Text(phase));
    return;
  }
  QString detail;
  result->setText(ResultText(radio, detail));
  result->setToolTip(detail);
  table_->item(row, kSeconds)->setText(QString::number(radio.Seconds(), 'f', 1));
  const std::string backup = s.KeptBackupFile();
  // Only the file name fits the column; the full path goes in the tool tip. A radio without a kept
  // backup shows a dash.
  table_->item(row, kBackup)->setText(backup.empty() ? QStringLiteral("-") : QFileInfo(ToQ(backup)).fileName());
  table_->item(row, kBackup)->setToolTip(ToQ(backup));
}

// A radio stopped by its own warnings is reported first, with the gate's warning texts for its
// port joined line by line as the tool tip. Otherwise SafeWriteResult decides: OK, a short word
// from kResultWords, or the whole message when no word matches. Only the differs word carries the
// detail along.
QString SeveralRadiosDialog::ResultText(const FleetRadio& radio, QString& detail) const {
  const TransferState& s = *radio.state;
  const Language& lang = app_.Lang();
  if (s.status == TransferStatus::StatusNotApproved) {
    QStringList lines;
    for (const std::string& text : WarningTexts(warnings_->Of(radio.port), lang)) lines << ToQ(text);
    detail = lines.join(u'\n');
    return app_.Text(key::kResultWarnings);
  }
  const Status result = SafeWriteResult(s, app_.Settings().SettingsPath());
  if (result.ok) return app_.Text(key::kResultOk);
  detail = result.messageKey.empty() ? QString() : app_.Text(result.messageKey) + ToQ(result.detail);
  for (const ResultWord& w : kResultWords) {
    if (w.messageKey != result.messageKey) continue;
    return app_.Text(w.resultKey) + (w.resultKey == key::kResultDiffers ? ToQ(result.detail) : QString());
  }
  return detail;
}

// Runs once per run, from OnTimer. UpdateButtons now sees no running fleet, so Write follows the
// ticks again.
void SeveralRadiosDialog::Finish() {
  timer_->stop();
  for (int row = 0; row < table_->rowCount(); ++row)
    table_->item(row, kPort)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  table_->resizeColumnToContents(kResult);
  table_->resizeColumnToContents(kSeconds);
  UpdateButtons();
}

}  // namespace tq940::gui
