/*
 * Limits the DTMF and message fields to the characters their stored form can hold, and converts
 * between their text and stored bytes. CharFilter refuses a text holding any non-ASCII character
 * or one the field's test rejects, and can capitalise what passes. Each edit installs the filter
 * and caps its length.
 */
#include "editors/filtered_edits.h"

namespace tq940::gui {

CharFilter::CharFilter(bool (*accepts)(char), bool upperCase, QObject* parent)
    : QValidator(parent), accepts_(accepts), upperCase_(upperCase) {}

QValidator::State CharFilter::validate(QString& input, int&) const {
  // Returning Invalid makes QLineEdit refuse the whole edit, so a paste with one bad character
  // changes nothing.
  for (QChar c : input)
    if (c.unicode() > 0x7F || !accepts_(static_cast<char>(c.unicode()))) return Invalid;
  // Only ASCII letters are left, so the text keeps its length and the caret its place.
  if (upperCase_) input = input.toUpper();
  return Acceptable;
}

DtmfCodeEdit::DtmfCodeEdit(bool upperCase, QWidget* parent) : QLineEdit(parent) {
  setValidator(new CharFilter(&IsDtmfKey, upperCase, this));
  setMaxLength(kMaxChars);
}

void DtmfCodeEdit::SetBytes(const DtmfBytes& bytes) {
  // The cap is set again before setText, so decoded bytes longer than the field are cut to
  // kMaxChars when shown.
  setMaxLength(kMaxChars);
  setText(QString::fromStdString(DecodeDtmf(bytes)));
}

// left(kMaxChars) bounds what reaches the encoder to the field's size.
DtmfBytes DtmfCodeEdit::GetBytes() const { return EncodeDtmf(text().left(kMaxChars).toStdString()); }

MessageEdit::MessageEdit(bool upperCase, QWidget* parent) : QLineEdit(parent) {
  setValidator(new CharFilter(&IsMessageKey, upperCase, this));
  setMaxLength(kMaxChars);
}

void MessageEdit::SetBytes(const MessageBytes& bytes) {
  setMaxLength(kMaxChars);
  setText(QString::fromStdString(DecodeMessage(bytes)));
}

MessageBytes MessageEdit::GetBytes() const { return EncodeMessage(text().left(kMaxChars).toStdString()); }

}  // namespace tq940::gui
