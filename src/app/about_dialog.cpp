/*
 * Builds the About box: the application icon beside a column holding a title line and a version
 * line, with the texts translated for the current language and the box fixed at the size they lay
 * out to.
 */
#include "app/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/ctrl_ids.h"
#include "lang/text_keys.h"

namespace tq940::gui {

AboutDialog::AboutDialog(const Language& language, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About TQ940"));
  SetDialogNumber(this, kDialogNumber);
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/icons/tq940-48.png")).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);
  auto* title = new QLabel(QStringLiteral("TQ940 radio program software, version 1.0"), this);
  SetCtrlId(title, rid::about::kTitleLine);
  auto* second = new QLabel(QStringLiteral("v1.0"), this);
  SetCtrlId(second, kStaticId);

  auto* text = new QVBoxLayout;
  text->addWidget(title);
  text->addWidget(second);
  text->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(20, 20, 28, 20);
  layout->setSpacing(16);
  layout->addWidget(icon);
  layout->addLayout(text, 1);
  // No buttons: the box is closed from its title bar or with Escape.
  TranslateDialog(this, kDialogNumber, language);
  // Fixed only after translation, so the size fits the texts as they stand then; the user cannot
  // resize the box.
  setFixedSize(sizeHint());
}

}  // namespace tq940::gui
