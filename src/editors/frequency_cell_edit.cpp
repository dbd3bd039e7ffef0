#include "editors/frequency_cell_edit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "grid/cell_editors.h"

namespace tq940::gui {

FrequencyCellEdit::FrequencyCellEdit(QWidget* owner) : QLineEdit(owner) {
  setVisible(false);
  setEnabled(false);
  // Pasted text obeys the same rule as typed keys.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this));
}

void FrequencyCellEdit::Show(int left, int top, int right, int bottom, const QString& text) {
  setVisible(true);
  setEnabled(true);
  raise();
  setMaxLength(kMaxLength);
  setGeometry(left, top, right - left, bottom - top);
  setText(text);
  selectAll();
  remembered_ = text;
  setFocus(Qt::OtherFocusReason);
}

void FrequencyCellEdit::Hide() {
  if (hasFocus()) grid::inplace::HandFocusToOwner(this);
  setEnabled(false);
  setVisible(false);
}

bool FrequencyCellEdit::event(QEvent* e) {
  const bool handled = QLineEdit::event(e);
  if (e->type() == QEvent::ShortcutOverride)
    grid::inplace::EndBeforeWindowShortcut(this, static_cast<QKeyEvent*>(e));
  return handled;
}

void FrequencyCellEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (e->key() == Qt::Key_Escape) setText(remembered_);
    grid::inplace::HandFocusToOwner(this);
    e->accept();
    return;
  }
  const QString typed = e->text();
  if (!typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    for (QChar c : typed) {
      // A point only while the field has none, even one about to be replaced.
      const bool ok = c.isDigit() ? c.unicode() < 128 : (c == u'.' && !text().contains(u'.'));
      if (!ok) {
        e->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(e);
}

void FrequencyCellEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (grid::inplace::EndsEdit(this, e)) emit focusLost();
}

}  // namespace tq940::gui
