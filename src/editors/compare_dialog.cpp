/*
 * Builds the compare dialog: an intro, the label naming the other side, a DifferencesView of the
 * differences, and an OK button that accepts. Each text depends on whether the other side is a
 * file or the radio.
 */
#include "editors/compare_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/ctrl_ids.h"
#include "editors/differences_view.h"
#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

QString Text(const Language& lang, std::string_view key) { return QString::fromStdString(lang.GetText(key)); }

}  // namespace

CompareDialog::CompareDialog(const Language& lang, CompareSource source, const QString& where,
                             std::vector<Difference> differences, QWidget* parent)
    : QDialog(parent) {
  SetDialogNumber(this, kDialogNumber);
  const bool file = source == CompareSource::File;
  intro_ = new QLabel(Text(lang, file ? key::kCompareFileIntro : key::kCompareRadioIntro), this);
  intro_->setWordWrap(true);
  auto* whereLabel = new QLabel(where, this);
  whereLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label is hidden when `where` is empty, which is the radio case.
  whereLabel->setVisible(!where.isEmpty());
  view_ = new DifferencesView(lang, std::move(differences),
                              Text(lang, file ? key::kCompareInFile : key::kCompareInRadio),
                              Text(lang, key::kCompareInDocument), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  SetCtrlId(ok_, rid::kOk);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro_);
  layout->addWidget(whereLabel);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);

  // Translation runs after every control exists, so the [Resource] captions reach all of them. The
  // title is set afterwards, so the compare title replaces any caption found under the dialog
  // number.
  TranslateDialog(this, kDialogNumber, lang);
  setWindowTitle(Text(lang, file ? key::kCompareFileTitle : key::kCompareRadioTitle));
}

}  // namespace tq940::gui
