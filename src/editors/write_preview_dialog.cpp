/*
 * Builds the confirmation shown before a write, top to bottom. First comes an optional warning
 * frame with the style's warning icon, a bold heading and one wrapped label per warning. Then an
 * intro line, the differences view taking the spare height, a selectable label naming the backup
 * file, and Write and Cancel buttons tied to accept and reject. TranslateDialog runs last, once
 * every child widget exists.
 */
#include "editors/write_preview_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editors/ctrl_ids.h"
#include "editors/differences_view.h"
#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

// Converts the language's std::string text for a key into a QString; every caption here except the
// window title and Cancel goes through it.
QString Text(const Language& lang, std::string_view key) { return QString::fromStdString(lang.GetText(key)); }

}  // namespace

WritePreviewDialog::WritePreviewDialog(const Language& lang, std::vector<Difference> differences,
                                       const std::vector<std::string>& warnings, const QString& backupFile,
                                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Write to Radio"));
  SetDialogNumber(this, kDialogNumber);
  auto* layout = new QVBoxLayout(this);

  if (!warnings.empty()) {
    // The warnings come first: they are what the user must not miss.
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto* boxLayout = new QHBoxLayout(box);
    auto* icon = new QLabel(box);
    // The icon takes the style's message-box icon size, so it matches the warning icon of the
    // platform's own message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    // The heading text is trimmed of surrounding whitespace before it becomes the bold first line
    // of the frame.
    auto* heading = new QLabel(Text(lang, key::kWarnBeforeWrite).trimmed(), box);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    lines->addWidget(heading);
    for (const std::string& w : warnings) {
      auto* label = new QLabel(QString::fromStdString(w), box);
      label->setWordWrap(true);
      lines->addWidget(label);
      // The labels are kept in warning order; Warnings() returns this list, which stays empty when
      // there are no warnings.
      warnings_ << label;
    }
    boxLayout->addWidget(icon);
    boxLayout->addLayout(lines, 1);
    layout->addWidget(box);
  }

  auto* intro = new QLabel(Text(lang, key::kPreviewIntro), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  // The differences are moved into the view, which gets the two column captions for the radio side
  // and the document side.
  view_ = new DifferencesView(lang, std::move(differences), Text(lang, key::kCompareInRadio),
                              Text(lang, key::kCompareInDocument), this);
  // Stretch factor 1 gives the view all extra height when the dialog grows.
  layout->addWidget(view_, 1);

  // The label text is the prompt followed directly by the file path. The label is always created,
  // so BackupLabel never returns null, and it is only hidden when the path is empty.
  backup_ = new QLabel(Text(lang, key::kPromptBackupKept) + backupFile, this);
  backup_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  backup_->setVisible(!backupFile.isEmpty());
  layout->addWidget(backup_);

  write_ = new QPushButton(Text(lang, key::kButtonWrite), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  SetCtrlId(cancel_, rid::kCancel);
  // With warnings a stray Enter must not write.
  (warnings.empty() ? write_ : cancel_)->setDefault(true);
  connect(write_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(write_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  // Run after all widgets exist, so it can reach every child of the dialog under this dialog
  // number.
  TranslateDialog(this, kDialogNumber, lang);
}

}  // namespace tq940::gui
