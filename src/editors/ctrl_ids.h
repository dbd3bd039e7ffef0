// Control ids on Qt widgets, so that a language file's [Resource] captions
// reach them: every form has a dialog number, every control that takes a
// caption has a control id. Static texts without an id of their own share
// kStaticId.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace tq940 {
class Language;
}

namespace tq940::gui {

inline constexpr int kStaticId = 65535;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Also the id a grid's notifications carry.
void SetCtrlId(QWidget* widget, int id);
// 0 when the widget has no id.
int CtrlId(const QWidget* widget);
// A form's dialog number; TranslateDialog does not walk into a child form.
void SetDialogNumber(QWidget* form, int number);
int DialogNumber(const QWidget* form);

// The first control of `window` with the id, or null.
QWidget* FindCtrl(QWidget* window, int id);

// Applies [Resource] to a form: its own caption from the key `dialogNumber`
// and each control's text from the key of its id, in creation order. Controls
// inside group boxes and other containers count as the form's controls;
// separate windows and child forms are left to themselves. Missing or empty
// keys leave the built-in texts.
void TranslateDialog(QWidget* window, int dialogNumber, const Language& language);

// OK and Cancel (ids 1 and 2, OK the default) for the foot of `dialog`,
// wired to its accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

// Sets the text of a control the way a caption is set: a button's or label's
// text, a group box's title, an edit field's content.
void SetCtrlText(QWidget* widget, const QString& text);

}  // namespace tq940::gui
