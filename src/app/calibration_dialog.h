// The test mode's calibration dialog (156): the six transmitter power
// calibration values (image 0x0FF0..0x0FF5), one horizontal scroll bar
// 0..255 each. Line steps wrap between 0 and 255; a value reaches the image
// (and in debug mode the radio) only when scrolling ends: the mouse released
// on a bar, or Left or Right released. Up and Down choose the row the arrow
// keys act on, whose label is red.
//
// A held arrow key repeats; under X the repeats may come as release and
// press pairs that are not flagged as repeats. So a release of Left or
// Right waits a moment: a press of the same key at once makes it a repeat,
// anything else (the time running out, another key, the mouse, a button)
// makes it the real release that commits.
#pragma once

#include <QDialog>
#include <QScrollBar>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tq940::gui {

class CCadrelApp;

// A calibration scroll bar: reports the end of every mouse interaction,
// and leaves the wheel and the context menu alone, which would move it
// without an end of scrolling.
class CalibrationBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit CalibrationBar(QWidget* parent);

 signals:
  void scrollEnded();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
};

class CalibrationDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = 156;
  static constexpr int kRows = 6;
  static constexpr int kMaxValue = 255;
  // Image byte after the six values: the row committed last.
  static constexpr int kLastRowIndex = 6;
  // How long a release of Left or Right waits for its repeat's press.
  static constexpr int kReleaseSettleMs = 50;

  CalibrationDialog(CCadrelApp& app, QWidget* parent);

  QScrollBar* Bar(int row) const { return rows_[row].bar; }
  QLineEdit* Readout(int row) const { return rows_[row].readout; }
  QLabel* RowLabel(int row) const { return rows_[row].label; }
  QPushButton* StartDebugButton() const { return startDebug_; }
  QPushButton* WriteAllButton() const { return writeAll_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* OkButton() const { return ok_; }
  int SelectedRow() const { return selectedRow_; }
  int CurrentBarRow() const { return currentRow_; }
  bool DebugMode() const { return debugMode_; }

 public slots:
  void accept() override;  // Enter: closes; nothing is sent
  void reject() override;  // Cancel, Escape: ends debug mode first

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QLabel* label;
    CalibrationBar* bar;
    QLineEdit* readout;
  };

  void OnAction(int row, int action);
  void LineStep(int row, int delta);
  // End of scrolling on a row's bar: its value into the image (and the radio).
  void Commit(int row);
  // The release waiting for a repeat is real: commit it now.
  void CommitPendingRelease();
  void SelectRow(int row);
  void OnStartDebug();
  void OnWriteAll();
  bool FilterKeyPress(QKeyEvent* e);
  bool FilterKeyRelease(QObject* watched, QKeyEvent* e);

  CCadrelApp& app_;
  std::array<Row, kRows> rows_{};
  QPushButton* startDebug_;
  QPushButton* writeAll_;
  QPushButton* cancel_;
  QPushButton* ok_;
  bool debugMode_ = false;
  int selectedRow_ = 0;
  int currentRow_ = 0;  // the bar the keyboard scrolls
  QTimer* releaseTimer_;
  int pendingKey_ = 0;  // Left or Right released, not yet committed; 0 when none
  int pendingRow_ = 0;
};

}  // namespace tq940::gui
