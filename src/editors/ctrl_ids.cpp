/*
 * Stores control ids and dialog numbers as Qt dynamic properties and uses them to find controls
 * and to apply language captions. ForEachControl walks the widget tree depth first, in child
 * order. It skips separate windows and child forms, which are the widgets with a nonzero dialog
 * number, together with everything inside them. FindCtrl and TranslateDialog both go through this
 * walk.
 */
#include "editors/ctrl_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "grid/grid_ctrl.h"
#include "lang/language.h"

namespace tq940::gui {
namespace {

constexpr char kCtrlIdProperty[] = "ctrlId";
constexpr char kDialogProperty[] = "dialogNumber";

template <typename Fn>
void ForEachControl(QWidget* parent, Fn&& fn) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr || w->isWindow() || DialogNumber(w) != 0) continue;
    // A false result ends the loop at this level only. FindCtrl's callback keeps returning false
    // once it has a match, so each enclosing level also stops at its next control.
    if (!fn(w)) return;
    ForEachControl(w, fn);
  }
}

}  // namespace

void SetCtrlId(QWidget* widget, int id) {
  widget->setProperty(kCtrlIdProperty, id);
  // A grid also keeps the id so that its notifications carry it.
  if (auto* grid = qobject_cast<grid::CGridCtrl*>(widget)) grid->SetControlId(id);
}

// A widget without the property gives an invalid QVariant, which converts to 0.
int CtrlId(const QWidget* widget) { return widget->property(kCtrlIdProperty).toInt(); }

void SetDialogNumber(QWidget* form, int number) { form->setProperty(kDialogProperty, number); }

int DialogNumber(const QWidget* form) { return form->property(kDialogProperty).toInt(); }

QWidget* FindCtrl(QWidget* window, int id) {
  QWidget* found = nullptr;
  ForEachControl(window, [&](QWidget* w) {
    // The result is the first match in depth-first order.
    if (CtrlId(w) == id) found = w;
    return found == nullptr;
  });
  return found;
}

void SetCtrlText(QWidget* widget, const QString& text) {
  // A combo box takes the text only when it is editable. Any other kind of widget is left
  // unchanged.
  if (auto* box = qobject_cast<QGroupBox*>(widget))
    box->setTitle(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
    combo->setEditText(text);
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  SetCtrlId(ok, kIdOk);
  SetCtrlId(cancel, kIdCancel);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void TranslateDialog(QWidget* window, int dialogNumber, const Language& language) {
  const std::string caption = language.ResourceText(dialogNumber);
  // An empty or missing caption keeps the title the window already has.
  if (!caption.empty()) window->setWindowTitle(QString::fromStdString(caption));
  ForEachControl(window, [&](QWidget* w) {
    // Controls without an id are skipped. The callback returns true so that the whole tree is
    // visited.
    if (const int id = CtrlId(w); id != 0) {
      const std::string text = language.ResourceText(id);
      if (!text.empty()) SetCtrlText(w, QString::fromStdString(text));
    }
    return true;
  });
}

}  // namespace tq940::gui
