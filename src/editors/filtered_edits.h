// Single-line fields that take only the characters their stored form can
// hold: a refused character (typed or pasted) leaves the text as it was,
// without a message. With upper-case conversion a lower-case letter that
// passes the filter is shown as its capital.
#pragma once

#include <QLineEdit>
#include <QValidator>

#include "rules/codes.h"

namespace tq940::gui {

// Accepts a text when every character passes `accepts`; optionally turns
// letters into capitals as they are typed.
class CharFilter : public QValidator {
  Q_OBJECT
 public:
  CharFilter(bool (*accepts)(char), bool upperCase, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  bool (*accepts_)(char);
  bool upperCase_;
};

// A code of up to 6 DTMF digits (PTT ID, ANI code): "0".."9", "A".."D",
// "*" and "#". "*" and "#" can be typed but end the stored code.
class DtmfCodeEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxChars = 6;
  explicit DtmfCodeEdit(bool upperCase, QWidget* parent = nullptr);
  // Shows the code of stored bytes, up to the first byte outside the code.
  void SetBytes(const DtmfBytes& bytes);
  // The stored form of the current text.
  DtmfBytes GetBytes() const;
};

// A text of up to 5 characters of the radio's character code: digits,
// letters, blank, "-", "_", "+" and "*".
class MessageEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxChars = 5;
  explicit MessageEdit(bool upperCase, QWidget* parent = nullptr);
  void SetBytes(const MessageBytes& bytes);
  MessageBytes GetBytes() const;
};

}  // namespace tq940::gui
