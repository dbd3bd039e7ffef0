// The in-place editors an owner places over a grid cell: CCellDropList (a
// drop-down list), CCellEdit (a short text field with a character filter)
// and CCellCombo (a list that may have a text field). They share one
// protocol, InPlaceEditor:
//
//   Show   the editor covers the cell, remembers the cell's text and takes
//          the keyboard focus
//   Esc    puts the remembered text back, then ends the edit
//   Enter  ends the edit
//   Tab    ends the edit and asks the owner to move on (Shift+Tab: back)
//   focus  lost to anything but the editor's own drop-down ends the edit
//
// Ending the edit hands the keyboard focus to the owner (the editor's
// parent widget) and emits ended(); the owner reads the editor, stores the
// value and calls Hide. The editors know nothing of what they edit.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>

namespace tq940::grid {

class InPlaceEditor : public QObject {
  Q_OBJECT
 public:
  // Watches `editor`; `restore` puts the remembered text back (Esc).
  InPlaceEditor(QWidget* editor, std::function<void()> restore);

  // Shows, enables and raises the editor over the rectangle (owner
  // coordinates, right and bottom exclusive) and gives it the focus.
  void Open(int left, int top, int right, int bottom);
  // Hands the focus back if the editor has it, then disables and hides it.
  void Close();

 signals:
  // The edit is over (Enter, Esc, or the focus went elsewhere): commit.
  void ended();
  // Tab or Shift+Tab: commit, then move to the next or previous cell.
  void tabbed(bool backwards);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HandFocusToOwner();
  QWidget* editor_;
  std::function<void()> restore_;
};

// The first entry of a list that begins with the text, ignoring case; -1 if none.
int FindPrefix(const QComboBox* list, const QString& text);

// A drop-down list's popup at least as wide as its longest entry and at
// most `visibleRows` entries tall, with a scroll bar beyond that.
void FitPopup(QComboBox* list, int visibleRows);
// The entries a long list shows at once (the tone list has 259).
inline constexpr int kPopupRows = 20;

class CCellDropList : public QComboBox {
  Q_OBJECT
 public:
  explicit CCellDropList(QWidget* owner);
  // Empties the list and fills it; no entry is selected afterwards.
  void Fill(const QStringList& entries);
  // Opens over the rectangle with the entry that begins with the text selected.
  void Show(int left, int top, int right, int bottom, const QString& text);
  void Hide();
  const QString& RememberedText() const { return remembered_; }
  InPlaceEditor* Editing() const { return editing_; }

 protected:
  void wheelEvent(QWheelEvent* e) override;

 private:
  QString remembered_;
  InPlaceEditor* editing_;
};

class CCellEdit : public QLineEdit {
  Q_OBJECT
 public:
  // Whether `c` may be typed into `text` (the text before the key).
  using CharFilter = std::function<bool(QChar c, const QString& text)>;

  // Takes at most `maxLength` characters, each one passing `filter`; refused
  // characters are dropped without a sound, typed or pasted.
  CCellEdit(QWidget* owner, int maxLength, CharFilter filter);
  void Show(int left, int top, int right, int bottom, const QString& text);
  void Hide();
  const QString& RememberedText() const { return remembered_; }
  InPlaceEditor* Editing() const { return editing_; }
  // True when every character of `text` passes the filter typed in order.
  bool Accepts(const QString& text) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  const int maxLength_;
  CharFilter filter_;
  QString remembered_;
  InPlaceEditor* editing_;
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
  InPlaceEditor* Editing() const { return editing_; }

 protected:
  void wheelEvent(QWheelEvent* e) override;

 private:
  QString remembered_;
  InPlaceEditor* editing_;
  bool inPlace_ = false;  // opened over a cell rather than standing on a form
};

}  // namespace tq940::grid
