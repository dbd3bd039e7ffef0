// The in-place editors an owner places over a grid cell: CCellDropList (a
// drop-down list), CCellEdit (a five-character field with a character
// filter) and CCellCombo (a list that may have a text field). Each remembers
// the text it was opened with; Esc puts it back, and Esc or Enter hand the
// keyboard focus to the owner (the editor's parent widget). The editors
// report nothing else: the owner commits when focusLost() arrives.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>

class QFocusEvent;
class QKeyEvent;

namespace tq940::grid {

// What every in-place editor shares.
namespace inplace {
// Gives the keyboard focus to the editor's owner, if it has one.
void HandFocusToOwner(QWidget* editor);
// False while the focus only went to a popup of the editor itself (its
// drop-down list or context menu); the edit goes on then.
bool EndsEdit(const QWidget* editor, const QFocusEvent* e);
// A key that runs a command of the window (Ctrl+S, ...) ends the edit
// first, so that the command sees the committed value. Call with a
// ShortcutOverride the editor did not take for itself.
void EndBeforeWindowShortcut(QWidget* editor, const QKeyEvent* e);
// The first entry that begins with the text, ignoring case; -1 if none.
int FindPrefix(const QComboBox* list, const QString& text);
}  // namespace inplace

class CCellDropList : public QComboBox {
  Q_OBJECT
 public:
  explicit CCellDropList(QWidget* owner);
  // Empties the list and fills it; no entry is selected afterwards.
  void Fill(const QStringList& entries);
  // Opens over the rectangle (owner coordinates, right and bottom exclusive)
  // with the entry that begins with the text selected; takes the focus.
  void Show(int left, int top, int right, int bottom, const QString& text);
  void Hide();
  const QString& RememberedText() const { return remembered_; }

 signals:
  void focusLost();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QString remembered_;
};

class CCellEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 5;
  explicit CCellEdit(QWidget* owner);
  void Show(int left, int top, int right, int bottom, const QString& text);
  void Hide();
  const QString& RememberedText() const { return remembered_; }
  // Backspace, blank, "*", "+", "-", digits, letters and "_".
  static bool IsAccepted(QChar c);

 signals:
  void focusLost();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QString remembered_;
};

class CCellCombo : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 5;
  explicit CCellCombo(QWidget* owner);
  void Fill(const QStringList& entries);
  void Show(int left, int top, int right, int bottom, const QString& text);
  void Hide();
  const QString& RememberedText() const { return remembered_; }

 signals:
  void focusLost();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QString remembered_;
  bool inPlace_ = false;  // opened over a cell rather than standing on a form
};

}  // namespace tq940::grid
