/*
 * Shows a Message as a modal QMessageBox over the active window and turns the clicked button into
 * a MsgResult. Texts are looked up by key in the language once one is set. The button set follows
 * message.buttons, and the same ok and cancel pointers are reused so that default, escape and
 * result handling share one path.
 */
#include "editors/qt_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: return QMessageBox::NoIcon;
  }
  // Reached only for a value outside the listed enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

MsgResult QtMessageService::Show(const Message& message) {
  // An empty key gives an empty text with no lookup; without a language the key itself is shown.
  auto lookup = [this](const std::string& key) {
    if (key.empty()) return QString();
    return QString::fromStdString(language_ ? language_->GetText(key) : key);
  };
  // The suffix is appended after the translated text without any lookup.
  QMessageBox box(ToQtIcon(message.icon), lookup(message.captionKey),
                  lookup(message.textKey) + QString::fromStdString(message.suffix),
                  QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* no = nullptr;
  QPushButton* diagnose = nullptr;
  if (message.buttons == MsgButtons::YesNoCancel) {
    // For Yes/No/Cancel, ok holds the Yes button so that the default button and the result mapping
    // can reuse it.
    ok = box.addButton(QMessageBox::Yes);
    no = box.addButton(QMessageBox::No);
    cancel = box.addButton(QMessageBox::Cancel);
    if (language_ != nullptr) {
      ok->setText(QString::fromStdString(language_->GetText(key::kYes)));
      no->setText(QString::fromStdString(language_->GetText(key::kNo)));
    }
  } else {
    ok = box.addButton(QMessageBox::Ok);
    if (message.buttons == MsgButtons::OkCancel) cancel = box.addButton(QMessageBox::Cancel);
    if (message.buttons == MsgButtons::OkDiagnose) {
      const std::string t = language_ ? language_->ResourceText(rid::port::kDiagnose) : std::string();
      // Falls back to an English caption when there is no language or its text is empty.
      diagnose = box.addButton(t.empty() ? QStringLiteral("Diagnose...") : QString::fromStdString(t),
                               QMessageBox::ActionRole);
    }
    if (language_ != nullptr) {
      if (const std::string t = language_->ResourceText(1); !t.empty())
        ok->setText(QString::fromStdString(t));
    }
  }
  if (language_ != nullptr && cancel != nullptr) {
    if (const std::string t = language_->ResourceText(2); !t.empty())
      cancel->setText(QString::fromStdString(t));
  }
  box.setDefaultButton(ok);
  if (cancel != nullptr) box.setEscapeButton(cancel);
  // Overrides any escape button set before, so Escape on a Diagnose message gives Ok.
  if (diagnose != nullptr) box.setEscapeButton(ok);  // Escape does not start the doctor
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (message.buttons == MsgButtons::YesNoCancel)
    return clicked == ok ? MsgResult::Yes : clicked == no ? MsgResult::No : MsgResult::Cancel;
  if (clicked != nullptr && clicked == diagnose) return MsgResult::Diagnose;
  // A box with no Cancel button always reports Ok, even when it is closed without a click.
  return clicked == ok || cancel == nullptr ? MsgResult::Ok : MsgResult::Cancel;
}

}  // namespace tq940::gui
