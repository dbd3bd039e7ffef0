#include "grid/cell_editors.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "codeplug/names.h"

namespace tq940::grid {
namespace inplace {

void HandFocusToOwner(QWidget* editor) {
  if (QWidget* owner = editor->parentWidget()) owner->setFocus(Qt::OtherFocusReason);
}

bool EndsEdit(const QWidget* editor, const QFocusEvent*) {
  // The editor's own drop-down is a window of its own. Opening it takes the
  // focus away twice on X11: first for the popup, then (with another reason)
  // for the list view inside it. Neither ends the edit.
  for (const QWidget* w = QApplication::activePopupWidget(); w != nullptr; w = w->parentWidget())
    if (w == editor) return false;
  for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (w == editor) return false;
  return true;
}

void EndBeforeWindowShortcut(QWidget* editor, const QKeyEvent* e) {
  if (!editor->hasFocus() || e->isAccepted()) return;
  const QKeySequence typed(e->keyCombination());
  for (const QAction* a : editor->window()->findChildren<QAction*>()) {
    if (a->isEnabled() && a->shortcuts().contains(typed)) {
      HandFocusToOwner(editor);
      return;
    }
  }
}

int FindPrefix(const QComboBox* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
  return -1;
}

}  // namespace inplace

namespace {

bool IsEndKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

void Place(QWidget* w, int left, int top, int right, int bottom) {
  w->setGeometry(left, top, right - left, bottom - top);
}

}  // namespace

// --- CCellDropList ---------------------------------------------------------------

CCellDropList::CCellDropList(QWidget* owner) : QComboBox(owner) {
  setVisible(false);
  setEnabled(false);
  setMaxVisibleItems(12);
}

void CCellDropList::Fill(const QStringList& entries) {
  clear();
  addItems(entries);
  setCurrentIndex(-1);
}

void CCellDropList::Show(int left, int top, int right, int bottom, const QString& text) {
  setVisible(true);
  setEnabled(true);
  raise();
  remembered_ = text;
  if (const int i = inplace::FindPrefix(this, text); i >= 0) setCurrentIndex(i);
  Place(this, left, top, right, bottom);
  setFocus(Qt::OtherFocusReason);
}

void CCellDropList::Hide() {
  if (hasFocus()) inplace::HandFocusToOwner(this);
  setEnabled(false);
  setVisible(false);
}

bool CCellDropList::event(QEvent* e) {
  const bool handled = QComboBox::event(e);
  if (e->type() == QEvent::ShortcutOverride) inplace::EndBeforeWindowShortcut(this, static_cast<QKeyEvent*>(e));
  return handled;
}

void CCellDropList::keyPressEvent(QKeyEvent* e) {
  if (IsEndKey(e)) {
    if (e->key() == Qt::Key_Escape)
      if (const int i = inplace::FindPrefix(this, remembered_); i >= 0) setCurrentIndex(i);
    inplace::HandFocusToOwner(this);
    // Taken here: the key ends the edit and must not also close the dialog.
    e->accept();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void CCellDropList::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (inplace::EndsEdit(this, e)) emit focusLost();
}

void CCellDropList::wheelEvent(QWheelEvent* e) { e->ignore(); }

// --- CCellEdit ---------------------------------------------------------------------

CCellEdit::CCellEdit(QWidget* owner) : QLineEdit(owner) {
  setVisible(false);
  setEnabled(false);
  // The key filter below refuses single characters; this keeps pasted text
  // to the same characters.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-A-Za-z0-9 *+_]*")), this));
}

bool CCellEdit::IsAccepted(QChar c) {
  const char16_t u = c.unicode();
  return u == u'\b' || (u < 0x80 && IsNameChar(static_cast<char>(u)));
}

void CCellEdit::Show(int left, int top, int right, int bottom, const QString& text) {
  setVisible(true);
  setEnabled(true);
  raise();
  setMaxLength(kMaxLength);
  Place(this, left, top, right, bottom);
  setText(text);
  selectAll();
  remembered_ = text;
  setFocus(Qt::OtherFocusReason);
}

void CCellEdit::Hide() {
  if (hasFocus()) inplace::HandFocusToOwner(this);
  setEnabled(false);
  setVisible(false);
}

bool CCellEdit::event(QEvent* e) {
  const bool handled = QLineEdit::event(e);
  if (e->type() == QEvent::ShortcutOverride) inplace::EndBeforeWindowShortcut(this, static_cast<QKeyEvent*>(e));
  return handled;
}

void CCellEdit::keyPressEvent(QKeyEvent* e) {
  if (IsEndKey(e)) {
    if (e->key() == Qt::Key_Escape) setText(remembered_);
    inplace::HandFocusToOwner(this);
    e->accept();
    return;
  }
  // Characters typed without Ctrl: only those a name can hold get through,
  // the others are dropped without a sound. Editing and moving keys carry
  // no printable text and pass.
  const QString text = e->text();
  if (!text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    for (QChar c : text)
      if (!IsAccepted(c)) {
        e->accept();
        return;
      }
  }
  QLineEdit::keyPressEvent(e);
}

void CCellEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (inplace::EndsEdit(this, e)) emit focusLost();
}

// --- CCellCombo ------------------------------------------------------------------------

CCellCombo::CCellCombo(QWidget* owner) : QComboBox(owner) { setMaxVisibleItems(16); }

void CCellCombo::Fill(const QStringList& entries) {
  clear();
  addItems(entries);
  setCurrentIndex(-1);
}

void CCellCombo::Show(int left, int top, int right, int bottom, const QString& text) {
  inPlace_ = true;
  setVisible(true);
  setEnabled(true);
  raise();
  // The text field, when there is one, takes the text; a plain list
  // only selects the entry.
  if (isEditable()) lineEdit()->setMaxLength(kMaxLength);
  if (const int i = inplace::FindPrefix(this, text); i >= 0) setCurrentIndex(i);
  remembered_ = text;
  if (isEditable()) lineEdit()->selectAll();
  Place(this, left, top, right, bottom);
  setFocus(Qt::OtherFocusReason);
}

void CCellCombo::Hide() {
  if (hasFocus()) inplace::HandFocusToOwner(this);
  setEnabled(false);
  setVisible(false);
}

bool CCellCombo::event(QEvent* e) {
  const bool handled = QComboBox::event(e);
  if (e->type() == QEvent::ShortcutOverride) inplace::EndBeforeWindowShortcut(this, static_cast<QKeyEvent*>(e));
  return handled;
}

void CCellCombo::keyPressEvent(QKeyEvent* e) {
  if (IsEndKey(e)) {
    if (e->key() == Qt::Key_Escape && isEditable()) setEditText(remembered_);
    inplace::HandFocusToOwner(this);
    e->accept();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void CCellCombo::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (inplace::EndsEdit(this, e)) emit focusLost();
}

void CCellCombo::wheelEvent(QWheelEvent* e) {
  if (inPlace_)
    e->ignore();
  else
    QComboBox::wheelEvent(e);
}

}  // namespace tq940::grid
