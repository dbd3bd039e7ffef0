#include "grid/cell_editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QValidator>
#include <algorithm>

namespace tq940::grid {

// --- the protocol ------------------------------------------------------------------------

InPlaceEditor::InPlaceEditor(QWidget* editor, std::function<void()> restore)
    : QObject(editor), editor_(editor), restore_(std::move(restore)) {
  editor->installEventFilter(this);
  editor->setVisible(false);
  editor->setEnabled(false);
}

void InPlaceEditor::Open(int left, int top, int right, int bottom) {
  editor_->setVisible(true);
  editor_->setEnabled(true);
  editor_->raise();
  editor_->setGeometry(left, top, right - left, bottom - top);
  editor_->setFocus(Qt::OtherFocusReason);
}

void InPlaceEditor::Close() {
  if (editor_->hasFocus()) HandFocusToOwner();
  editor_->setEnabled(false);
  editor_->setVisible(false);
}

void InPlaceEditor::HandFocusToOwner() {
  if (QWidget* owner = editor_->parentWidget()) owner->setFocus(Qt::OtherFocusReason);
}

namespace {

// False while the focus only went to a popup of the editor itself. Opening
// a drop-down takes the focus away twice on X11: first for the popup, then
// (with another reason) for the list view inside it. Neither ends the edit.
bool FocusStaysWith(const QWidget* editor) {
  for (const QWidget* w = QApplication::activePopupWidget(); w != nullptr; w = w->parentWidget())
    if (w == editor) return true;
  for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (w == editor) return true;
  return false;
}

}  // namespace

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      const bool ctrl = k->modifiers() & Qt::ControlModifier;
      if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (k->key() == Qt::Key_Escape && restore_) restore_();
        HandFocusToOwner();
        // Taken here: the key ends the edit and must not also close a dialog.
        return true;
      }
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !ctrl) {
        emit tabbed(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
        return true;
      }
      return false;
    }
    case QEvent::ShortcutOverride: {
      // Tab belongs to the editor, not to the window's focus chain.
      auto* k = static_cast<QKeyEvent*>(event);
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier))
        event->accept();
      return false;
    }
    case QEvent::FocusOut:
      if (editor_->isVisible() && !FocusStaysWith(editor_)) emit ended();
      return false;
    default:
      return false;
  }
}

int FindPrefix(const QComboBox* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
  return -1;
}

void FitPopup(QComboBox* list, int visibleRows) {
  // Styles that open a plain list as a menu over the whole screen ignore
  // the number of visible entries; the style sheet property turns that off.
  if (!list->styleSheet().contains(QStringLiteral("combobox-popup")))
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  list->setMaxVisibleItems(visibleRows);
  // A drop-down made while the list was still a menu keeps the menu's
  // setting: no scroll bar.
  list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  const QFontMetrics fm(list->view()->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(list->itemText(i)));
  const QStyle* style = list->style();
  const int bar = list->count() > visibleRows ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
  const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list);
  const int padding = 4 * fm.horizontalAdvance(QLatin1Char(' '));
  list->view()->setMinimumWidth(widest + bar + frame + padding);
}

// --- CCellDropList -----------------------------------------------------------------------

CCellDropList::CCellDropList(QWidget* owner)
    : QComboBox(owner), editing_(new InPlaceEditor(this, [this] {
        if (const int i = FindPrefix(this, remembered_); i >= 0) setCurrentIndex(i);
      })) {}

void CCellDropList::Fill(const QStringList& entries) {
  clear();
  addItems(entries);
  setCurrentIndex(-1);
  FitPopup(this, kPopupRows);
}

void CCellDropList::Show(int left, int top, int right, int bottom, const QString& text) {
  remembered_ = text;
  if (const int i = FindPrefix(this, text); i >= 0) setCurrentIndex(i);
  editing_->Open(left, top, right, bottom);
}

void CCellDropList::Hide() { editing_->Close(); }

void CCellDropList::wheelEvent(QWheelEvent* e) { e->ignore(); }

// --- CCellEdit -----------------------------------------------------------------------------

namespace {

// Pasted text obeys the same rule as typed keys.
class FilterValidator : public QValidator {
 public:
  explicit FilterValidator(const CCellEdit* edit) : QValidator(const_cast<CCellEdit*>(edit)), edit_(edit) {}
  State validate(QString& input, int&) const override { return edit_->Accepts(input) ? Acceptable : Invalid; }

 private:
  const CCellEdit* edit_;
};

}  // namespace

CCellEdit::CCellEdit(QWidget* owner, int maxLength, CharFilter filter)
    : QLineEdit(owner),
      maxLength_(maxLength),
      filter_(std::move(filter)),
      editing_(new InPlaceEditor(this, [this] { setText(remembered_); })) {
  setValidator(new FilterValidator(this));
}

bool CCellEdit::Accepts(const QString& text) const {
  if (!filter_) return true;
  QString before;
  for (QChar c : text) {
    if (!filter_(c, before)) return false;
    before += c;
  }
  return true;
}

void CCellEdit::Show(int left, int top, int right, int bottom, const QString& text) {
  setMaxLength(maxLength_);
  setText(text);
  selectAll();
  remembered_ = text;
  editing_->Open(left, top, right, bottom);
}

void CCellEdit::Hide() { editing_->Close(); }

void CCellEdit::keyPressEvent(QKeyEvent* e) {
  // Characters typed without Ctrl: only those the filter passes get through,
  // the others are dropped without a sound. Editing and moving keys carry
  // no printable text and pass.
  const QString typed = e->text();
  if (filter_ && !typed.isEmpty() && typed.at(0).isPrint() &&
      !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    for (QChar c : typed) {
      if (!filter_(c, text())) {
        e->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(e);
}

// --- CCellCombo --------------------------------------------------------------------------------

CCellCombo::CCellCombo(QWidget* owner)
    : QComboBox(owner), editing_(new InPlaceEditor(this, [this] {
        if (isEditable()) setEditText(remembered_);
      })) {}

void CCellCombo::Fill(const QStringList& entries) {
  clear();
  addItems(entries);
  setCurrentIndex(-1);
  FitPopup(this, kPopupRows);
}

void CCellCombo::Show(int left, int top, int right, int bottom, const QString& text) {
  inPlace_ = true;
  // The text field, when there is one, takes the text; a plain list only
  // selects the entry.
  if (isEditable()) lineEdit()->setMaxLength(kMaxLength);
  if (const int i = FindPrefix(this, text); i >= 0) setCurrentIndex(i);
  remembered_ = text;
  if (isEditable()) lineEdit()->selectAll();
  editing_->Open(left, top, right, bottom);
}

void CCellCombo::Hide() { editing_->Close(); }

void CCellCombo::wheelEvent(QWheelEvent* e) {
  if (inPlace_)
    e->ignore();
  else
    QComboBox::wheelEvent(e);
}

}  // namespace tq940::grid
