/*
 * Runs the test-mode calibration dialog: kRows rows, each a bar from 0 to kMaxValue with a
 * readout, taken from and stored back into the document's calibration block. A bar's value is
 * committed, as one undoable step that also records the row as the last one touched, only when a
 * mouse drag ends or a Left/Right key stays released for kReleaseSettleMs. In debug mode every
 * commit also sends the image to the radio. An event filter on the dialog and all its children
 * handles the keys, whatever has the focus.
 */
#include "app/calibration_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cadrel_app.h"
#include "app/diagnostics.h"
#include "editors/ctrl_ids.h"
#include "lang/text_keys.h"
#include "link/test_mode_link.h"

namespace tq940::gui {
namespace {

constexpr const char* kBuiltInLabels[CalibrationDialog::kRows] = {
    "低功率(低频点)", "低功率(中频点)", "低功率(高频点)",
    "高功率(低频点)", "高功率(中频点)", "高功率(高频点)"};

// The value left or right of `value`, wrapping between 0 and 255.
int Wrapped(int value, int delta) {
  // Adding kMaxValue + 1 keeps the sum non-negative before %: Wrapped(0, -1) = (0 - 1 + 256) % 256
  // = 255, and Wrapped(255, +1) = 0.
  return (value + delta + CalibrationDialog::kMaxValue + 1) % (CalibrationDialog::kMaxValue + 1);
}

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CalibrationBar::CalibrationBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setRange(0, CalibrationDialog::kMaxValue);
  setSingleStep(1);
  setPageStep(16);  // the thumb's size only: page steps do nothing
  setFocusPolicy(Qt::NoFocus);
}

void CalibrationBar::mouseReleaseEvent(QMouseEvent* e) {
  QScrollBar::mouseReleaseEvent(e);
  // A left-button release ends a click or drag; that is when the value is committed.
  if (e->button() == Qt::LeftButton) emit scrollEnded();
}

// Wheel and context menu are ignored, so no change bypasses the step-and-commit path.
void CalibrationBar::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CalibrationBar::contextMenuEvent(QContextMenuEvent* e) { e->ignore(); }

CalibrationDialog::CalibrationDialog(CCadrelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("测试模式"));
  SetDialogNumber(this, kDialogNumber);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  for (int r = 0; r < kRows; ++r) {
    Row& row = rows_[r];
    row.label = new QLabel(QString::fromUtf8(kBuiltInLabels[r]), this);
    SetCtrlId(row.label, rid::calibration::kRowLabel[r]);
    auto* low = new QLabel(QStringLiteral("0"), this);
    SetCtrlId(low, kStaticId);
    row.bar = new CalibrationBar(this);
    SetCtrlId(row.bar, rid::calibration::kScrollBar[r]);
    row.bar->setMinimumWidth(260);
    auto* high = new QLabel(QStringLiteral("255"), this);
    SetCtrlId(high, kStaticId);
    auto* current = new QLabel(QStringLiteral("Curren:"), this);
    SetCtrlId(current, rid::calibration::kCurrentLabel[r]);
    row.readout = new QLineEdit(this);
    SetCtrlId(row.readout, rid::calibration::kReadout[r]);
    row.readout->setReadOnly(true);
    row.readout->setEnabled(false);
    row.readout->setAlignment(Qt::AlignRight);
    row.readout->setFixedWidth(row.readout->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    grid->addWidget(row.label, r, 0);
    grid->addWidget(low, r, 1, Qt::AlignRight);
    grid->addWidget(row.bar, r, 2);
    grid->addWidget(high, r, 3);
    grid->addWidget(current, r, 4);
    grid->addWidget(row.readout, r, 5);
  }
  grid->setColumnStretch(2, 1);
  grid->setColumnMinimumWidth(4, 0);

  startDebug_ = new QPushButton(QStringLiteral("启动调试模式"), this);
  SetCtrlId(startDebug_, rid::calibration::kStartDebug);
  writeAll_ = new QPushButton(QStringLiteral("全部写入"), this);
  SetCtrlId(writeAll_, rid::calibration::kWriteAll);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  SetCtrlId(cancel_, rid::kCancel);
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  SetCtrlId(ok_, rid::kOk);
  ok_->hide();
  // Enter always means the hidden OK, never the button that has the focus.
  for (QPushButton* b : {startDebug_, writeAll_, cancel_, ok_}) b->setAutoDefault(false);
  connect(startDebug_, &QPushButton::clicked, this, &CalibrationDialog::OnStartDebug);
  connect(writeAll_, &QPushButton::clicked, this, &CalibrationDialog::OnWriteAll);
  connect(cancel_, &QPushButton::clicked, this, &CalibrationDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &CalibrationDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(startDebug_);
  buttons->addWidget(writeAll_);
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(12);
  layout->addLayout(buttons);

  TranslateDialog(this, kDialogNumber, app_.Lang());

  const CCadrelDoc& doc = app_.Document();
  // Bars are set from the document before their signals are connected, so the initial setValue
  // commits nothing.
  for (int r = 0; r < kRows; ++r) {
    CalibrationBar* bar = rows_[r].bar;
    const int value = doc.GetCalibration(r);
    bar->setValue(value);
    rows_[r].readout->setText(QString::number(value));
    // actionTriggered comes before the bar applies the new position to its value, so OnAction can
    // replace that position; valueChanged then keeps the readout live during a drag.
    connect(bar, &QScrollBar::actionTriggered, this, [this, r](int action) { OnAction(r, action); });
    connect(bar, &QScrollBar::valueChanged, this,
            [this, r](int value) { rows_[r].readout->setText(QString::number(value)); });
    connect(bar, &CalibrationBar::scrollEnded, this, [this, r] { Commit(r); });
  }
  app_.RefreshViews();
  SelectRow(0);

  // A Left/Right release starts this single-shot timer; its timeout commits the row unless a press
  // of the same key stops it first.
  releaseTimer_ = new QTimer(this);
  releaseTimer_->setSingleShot(true);
  releaseTimer_->setInterval(kReleaseSettleMs);
  connect(releaseTimer_, &QTimer::timeout, this, &CalibrationDialog::CommitPendingRelease);

  // Keys are handled before the controls see them, whichever has the focus.
  installEventFilter(this);
  // Also on every child, since key events go to the focused widget rather than to the dialog.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void CalibrationDialog::OnAction(int row, int action) {
  QScrollBar* bar = rows_[row].bar;
  // Single steps wrap at the ends: Left at 0 gives 255, Right at 255 gives 0. Page steps and jumps
  // to the ends are undone by putting the position back at the current value; a drag is left
  // alone.
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: bar->setSliderPosition(Wrapped(bar->value(), -1)); break;
    case QAbstractSlider::SliderSingleStepAdd: bar->setSliderPosition(Wrapped(bar->value(), +1)); break;
    case QAbstractSlider::SliderMove: break;  // the thumb being dragged
    default: bar->setSliderPosition(bar->value()); break;  // page steps, ends: nothing
  }
}

void CalibrationDialog::LineStep(int row, int delta) {
  // Through triggerAction, so keys take the same wrapping path as the bar's arrow buttons.
  rows_[row].bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
}

void CalibrationDialog::Commit(int row) {
  const int value = rows_[row].bar->value();
  // One undoable change stores the value and records the row in slot kLastRowIndex, with the row's
  // label in the step's caption.
  app_.Editor().Change({std::string(key::kStepCalibration), {CaptionArg(rid::calibration::kRowLabel[row])}},
                       [&](CCadrelDoc& d) {
                         d.SetCalibration(row, value);
                         d.SetCalibration(kLastRowIndex, row);
                       });
  // The whole image is sent only once the document holds the new value.
  if (debugMode_) SendCalibration(app_.Port(), app_.Document().image());
  rows_[row].readout->setText(QString::number(value));
}

void CalibrationDialog::CommitPendingRelease() {
  // A zero pendingKey_ means no release awaits its commit; it is cleared before Commit, so a
  // nested call commits nothing twice.
  if (pendingKey_ == 0) return;
  pendingKey_ = 0;
  releaseTimer_->stop();
  Commit(pendingRow_);
}

void CalibrationDialog::SelectRow(int row) {
  selectedRow_ = row;
  for (int r = 0; r < kRows; ++r) {
    QPalette pal = palette();
    if (r == row) pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    rows_[r].label->setPalette(pal);
  }
}

void CalibrationDialog::OnStartDebug() {
  // A pending release is committed first, so the value shown is in the document before the block
  // is merged.
  CommitPendingRelease();
  debugMode_ = true;
  CCadrelDoc& doc = app_.Document();
  // A new connection and block read, as entering the test mode. The values
  // the bars show stay in the image; only the further bytes of the block
  // are taken from the radio, so that the frame sent next carries what the
  // dialog shows.
  Image read = doc.image();
  Status status;
  {
    WaitCursor wait;
    status = ReadCalibration(app_.Link(), read);
  }
  app_.SetPortText(app_.Settings().Com());
  if (!status) {
    ShowLinkFailure(app_, status);
    return;
  }
  CalibrationBlock block = doc.GetCalibrationBlock();
  const CalibrationBlock radio = CalibrationBlockOf(read);
  // Bytes after kLastRowIndex come from the radio; the row values and the last-row byte stay as
  // the dialog has them.
  std::copy(radio.begin() + kLastRowIndex + 1, radio.end(), block.begin() + kLastRowIndex + 1);
  doc.SetCalibrationBlock(block);
  // The merged block is sent at once, so the radio runs with the dialog's values.
  SendCalibration(app_.Port(), doc.image());
}

void CalibrationDialog::OnWriteAll() {
  CommitPendingRelease();
  SerialPort& port = app_.Port();
  if (debugMode_) {
    SendEndOfDebug(port);
    debugMode_ = false;
  }
  CCadrelDoc& doc = app_.Document();
  doc.RefreshDerivedFields();
  Status status;
  {
    WaitCursor wait;
    status = WriteAll(app_.Link(), doc.image());
  }
  app_.SetPortText(app_.Settings().Com());
  // kPromptWriteFail is shown as a plain prompt below; any other failure goes through
  // ShowLinkFailure.
  if (!status && status.messageKey != key::kPromptWriteFail) {
    ShowLinkFailure(app_, status);
    return;
  }
  app_.Messages().Show({status ? std::string(key::kPromptWriteSucc) : status.messageKey, {},
                        std::string(key::kPrompt), MsgIcon::None, MsgButtons::Ok});
}

void CalibrationDialog::accept() {
  CommitPendingRelease();
  QDialog::accept();
}

void CalibrationDialog::reject() {
  CommitPendingRelease();
  if (debugMode_) {
    SendEndOfDebug(app_.Port());
    app_.Port().Close();
    debugMode_ = false;
  }
  QDialog::reject();
}

bool CalibrationDialog::FilterKeyPress(QKeyEvent* e) {
  if (pendingKey_ != 0 && e->key() == pendingKey_) {
    // The key is still held: the release before was its repeat.
    pendingKey_ = 0;
    releaseTimer_->stop();
  }
  // Any other key, or a press after the timer ran out, commits the pending row before acting.
  CommitPendingRelease();
  switch (e->key()) {
    case Qt::Key_Up: SelectRow((selectedRow_ + kRows - 1) % kRows); return true;
    case Qt::Key_Down: SelectRow((selectedRow_ + 1) % kRows); return true;
    default: break;
  }
  // currentRow_ pins the row that Left/Right acts on, so its release commits that row even if the
  // selection moves meanwhile.
  currentRow_ = selectedRow_;
  switch (e->key()) {
    case Qt::Key_Left: LineStep(currentRow_, -1); return true;
    case Qt::Key_Right: LineStep(currentRow_, +1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return true;
    default: return false;
  }
}

bool CalibrationDialog::FilterKeyRelease(QObject* watched, QKeyEvent* e) {
  // Releases marked as auto-repeat are swallowed; only a real release reaches the timer logic.
  if (e->isAutoRepeat()) return true;
  if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
    CommitPendingRelease();
    // The commit waits kReleaseSettleMs: a press of the same key in between cancels it and treats
    // the release as a repeat.
    pendingKey_ = e->key();
    pendingRow_ = currentRow_;
    releaseTimer_->start();
    return true;
  }
  // The space bar still works the button that has the focus.
  if (e->key() == Qt::Key_Space && qobject_cast<QPushButton*>(watched) != nullptr) return false;
  return true;
}

bool CalibrationDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) return FilterKeyPress(static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) return FilterKeyRelease(watched, static_cast<QKeyEvent*>(event));
  // A mouse press commits a pending release before it can start a click or drag.
  if (event->type() == QEvent::MouseButtonPress) CommitPendingRelease();
  return QDialog::eventFilter(watched, event);
}

}  // namespace tq940::gui
