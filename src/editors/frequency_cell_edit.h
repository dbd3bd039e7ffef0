// The in-place editor of the channel grid's frequency cells: digits and one
// decimal point, at most nine characters ("145.13125"). Like the other
// in-place editors it remembers the text it was opened with, Esc restores
// it, and Esc or Enter hand the focus back to the owner, which commits.
#pragma once

#include <QLineEdit>
#include <QString>

namespace tq940::gui {

class FrequencyCellEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 9;
  explicit FrequencyCellEdit(QWidget* owner);
  void Show(int left, int top, int right, int bottom, const QString& text);
  void Hide();
  const QString& RememberedText() const { return remembered_; }

 signals:
  void focusLost();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QString remembered_;
};

}  // namespace tq940::gui
