/*
 * Builds the language dialog: a label, a drop-down of language display names and OK/Cancel
 * buttons, translated by dialog number against the current language. The constructor fills the
 * list from LanguageDialogChoices and preselects the entry that matches the current choice. accept
 * maps the shown name back to a language file, stores that file and sets it, applies the language,
 * and reports whether the store succeeded.
 */
#include "app/language_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cadrel_app.h"
#include "editors/ctrl_ids.h"
#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {

LanguageDialog::LanguageDialog(CCadrelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("Language"));
  SetDialogNumber(this, kDialogNumber);
  auto* label = new QLabel(QStringLiteral("Choose the language of the program:"), this);
  SetCtrlId(label, rid::language::kLabel);
  list_ = new QComboBox(this);
  SetCtrlId(list_, rid::language::kList);
  list_->setMinimumWidth(240);
  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  TranslateDialog(this, kDialogNumber, app_.Lang());

  const AppSettings& settings = app.Settings();
  LanguageChoices choices = LanguageDialogChoices(settings.ExeDirectory(), settings.LanguagePath());
  QStringList entries;
  for (const std::string& e : choices.entries) entries << QString::fromStdString(e);
  // The list sorts its entries alphabetically, without regard to case.
  std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
    // The sort is stable, so names that differ only in case keep the order LanguageDialogChoices
    // gave them.
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  list_->addItems(entries);
  // With no matching entry the list starts with nothing chosen, and OK then passes an empty
  // display name to accept.
  list_->setCurrentIndex(-1);
  if (choices.selected) {
    const QString current = QString::fromStdString(*choices.selected);
    for (int i = 0; i < entries.size(); ++i) {
      // This is a case-insensitive prefix match, and the first hit in sorted order wins: a
      // selected "eng" picks "English" before any later entry that also begins with it.
      if (entries[i].startsWith(current, Qt::CaseInsensitive)) {
        list_->setCurrentIndex(i);
        break;
      }
    }
  }
}

void LanguageDialog::accept() {
  AppSettings& settings = app_.Settings();
  // Index -1 means nothing is chosen, and it becomes an empty name rather than whatever text the
  // combo box holds.
  const std::string disp = list_->currentIndex() < 0 ? std::string() : list_->currentText().toStdString();
  Status stored;
  // The setting is stored and set only when the display name maps to a file; otherwise `stored`
  // stays a default Status.
  if (const auto file = LanguageForDisp(settings.ExeDirectory(), disp)) {
    stored = settings.StoreLanguage(*file);
    settings.SetLanguagePath(*file);
  }
  // The language is applied even when nothing changed, and before the store result is checked.
  app_.ApplyLanguage();
  app_.CheckStored(stored);
  QDialog::accept();
}

}  // namespace tq940::gui
