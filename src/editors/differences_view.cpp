/*
 * Shows a list of differences as a three-column list (what, value before, value after) with a
 * button that copies them as text. When there are no differences, a centred label takes the list's
 * place. The differences are kept in the view so that Text can format all of them again through
 * DifferencesText.
 */
#include "editors/differences_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

// The three cells of a line; FormatDifference makes the same line as text.
QStringList Cells(const Difference& d, const Language& lang) {
  // A difference of the OtherBytes kind has only its subject, and its row spans the first column.
  if (d.kind == DifferenceKind::OtherBytes) return {ToQ(d.subject), QString(), QString()};
  auto shown = [&lang](const std::string& text) {
    // An empty value is shown as the language's word for empty rather than as a blank cell.
    return ToQ(text.empty() ? lang.GetText(key::kCompareEmpty) : text);
  };
  // A subject "Channel 3" with the field "Name" reads "Channel 3: Name".
  const QString what = d.field.empty() ? ToQ(d.subject) : ToQ(d.subject + ": " + d.field);
  return {what, shown(d.before), shown(d.after)};
}

}  // namespace

DifferencesView::DifferencesView(const Language& lang, std::vector<Difference> differences,
                                 const QString& beforeTitle, const QString& afterTitle, QWidget* parent)
    : QWidget(parent), lang_(lang), differences_(std::move(differences)) {
  list_ = new QTreeWidget(this);
  list_->setColumnCount(kColumns);
  list_->setHeaderLabels({ToQ(lang.GetText(key::kCompareWhat)), beforeTitle, afterTitle});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumHeight(220);
  setMinimumWidth(560);
  for (const Difference& d : differences_) {
    auto* item = new QTreeWidgetItem(list_, Cells(d, lang));
    // A line too long for its column is read whole in the tool tip.
    item->setToolTip(kWhat, ToQ(FormatDifference(d, lang)));
    if (d.kind == DifferenceKind::OtherBytes) item->setFirstColumnSpanned(true);
  }
  // Room between the columns, so that a value does not run into the next.
  for (int c = 0; c < kColumns; ++c) {
    list_->resizeColumnToContents(c);
    // Adds 16 pixels to each column's fitted width.
    list_->setColumnWidth(c, list_->columnWidth(c) + 16);
  }
  // The last column takes whatever width remains.
  list_->header()->setStretchLastSection(true);

  none_ = new QLabel(ToQ(lang.GetText(key::kCompareNoDiff)), this);
  none_->setAlignment(Qt::AlignCenter);
  none_->setMinimumHeight(60);
  copy_ = new QPushButton(ToQ(lang.GetText(key::kCompareCopy)), this);
  connect(copy_, &QPushButton::clicked, this, &DifferencesView::CopyToClipboard);

  // The list and the label sit in the layout with equal stretch, but only one of them is ever
  // visible.
  const bool none = differences_.empty();
  list_->setVisible(!none);
  none_->setVisible(none);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(none_, 1);
  layout->addLayout(buttons);
}

QString DifferencesView::Text() const { return ToQ(DifferencesText(differences_, lang_)); }

// Copies every difference, whatever rows are selected.
void DifferencesView::CopyToClipboard() { QApplication::clipboard()->setText(Text()); }

}  // namespace tq940::gui
