/*
 * Shows a report as read-only, unwrapped text in a fixed-width font, with Copy and OK buttons. The
 * dialog translates its controls by dialog number, keeps the caller's title, and sizes the text
 * area to the longest line and the line count within screen limits.
 */
#include "editors/report_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "editors/ctrl_ids.h"
#include "lang/text_keys.h"
#include "lang/text_table.h"

namespace tq940::gui {

ReportDialog::ReportDialog(const QString& title, const QString& text, const Language& language, QWidget* parent)
    : QDialog(parent) {
  SetDialogNumber(this, kDialogNumber);
  text_ = new QPlainTextEdit(this);
  SetCtrlId(text_, rid::report::kText);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The columns of a table line up only where a Chinese character is
  // exactly two Latin ones wide, as in this face.
  const std::string utf8 = text.toStdString();
  // When the display width differs from the number of code points, some characters take two
  // columns, so a CJK mono family is tried first, with the system fixed font as a fallback.
  if (DisplayWidth(utf8) != static_cast<std::size_t>(text.toUcs4().size()))
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), font.family()});
  text_->setFont(font);
  text_->setPlainText(text);

  copy_ = new QPushButton(QStringLiteral("Copy"), this);
  SetCtrlId(copy_, rid::report::kCopy);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  SetCtrlId(ok, rid::kOk);
  ok->setDefault(true);
  connect(copy_, &QPushButton::clicked, this, &ReportDialog::Copy);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);

  TranslateDialog(this, kDialogNumber, language);
  // Set after TranslateDialog so that the caller's title is the one that stays.
  setWindowTitle(title);

  // Wide and tall enough for the whole report where the screen allows.
  const QFontMetrics metrics(font);
  int width = 0;
  for (const QString& line : text.split(u'\n')) width = std::max(width, metrics.horizontalAdvance(line));
  // One more line for the last line, which has no newline, and one spare: a text with 10 newlines
  // is sized for 12 lines.
  const int lines = static_cast<int>(text.count(u'\n')) + 2;
  QSize wanted(width + 48, lines * metrics.lineSpacing() + 24);
  if (const QScreen* screen = QApplication::primaryScreen())
    wanted = wanted.boundedTo(screen->availableSize() * 9 / 10);
  text_->setMinimumSize(wanted.boundedTo(QSize(1100, 700)));
}

// Copies the whole report text, not only the selected part.
void ReportDialog::Copy() { QApplication::clipboard()->setText(text_->toPlainText()); }

}  // namespace tq940::gui
