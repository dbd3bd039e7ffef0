/*
 * Previews a channel-list import before anything is applied. The constructor builds the placement
 * buttons with a first-channel spin box, a table over a model, a summary line and a detail line
 * for the current row. Each placement change calls Replan, which recomputes plan_ with PlanImport
 * against the document, tells the model that every cell changed, rewrites the summary and
 * refreshes the details. The model holds references to the dialog's rows_, plan_ and report_, so
 * assigning a new plan_ in place is enough for the table to show it on its next repaint.
 */
#include "editors/import_dialog.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "codeplug/document.h"
#include "editors/ctrl_ids.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "rules/channel_rules.h"

namespace tq940::gui {
namespace {

// Converts a UTF-8 std::string from the language and report code into a QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Row colours by outcome; the text is set dark with them, so that a dark
// desktop theme keeps it readable.
const QColor kChangedBackground(0xFF, 0xF0, 0xC2);
const QColor kLeftOutBackground(0xF2, 0xD4, 0xD4);
// Used for every row whose outcome is not Taken, which covers both coloured backgrounds.
const QColor kMarkedText(0x20, 0x20, 0x20);

// Widest a column is made from its contents; the tooltip and the line
// under the table show what does not fit.
constexpr int kMaxColumnWidth = 420;
// Narrowest the outcome column is made: other placements give longer texts.
constexpr int kMinStatusWidth = 240;
// Rows whose texts size the columns (a file may have thousands).
constexpr int kSizingRows = 200;

}  // namespace

// The rows and their plan as a table; every text is made when it is shown,
// so a new plan costs one repaint whatever the size of the file.
class ImportPreviewModel : public QAbstractTableModel {
 public:
  // Keeps references to rows, plan and report rather than copies, so the owner must keep them
  // alive and may replace their contents at any time; only the titles are stored.
  ImportPreviewModel(const std::vector<ImportRow>& rows, const ImportPlan& plan, const ImportReport& report,
                     QStringList titles, QObject* parent)
      : QAbstractTableModel(parent), rows_(rows), plan_(plan), report_(report), titles_(std::move(titles)) {}

  // A flat table: a valid parent has no children, so the view treats every row as top-level.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : ImportDialog::kColumns;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // Bounds are checked against the plan's rows and rows_ is read with the same index, so this
    // relies on the plan holding one entry per file row.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= plan_.rows.size()) return {};
    const ImportRow& row = rows_[static_cast<std::size_t>(index.row())];
    const PlannedRow& planned = plan_.rows[static_cast<std::size_t>(index.row())];
    const int c = index.column();
    switch (role) {
      case Qt::DisplayRole:
        if (c == ImportDialog::kLineColumn) return QString::number(row.line);
        if (c == ImportDialog::kChannelColumn)
          return planned.channel != 0 ? QString::number(planned.channel) : QStringLiteral("\u2014");
        if (c == ImportDialog::kStatusColumn) return Q(report_.OutcomeText(row, planned));
        // Grid columns are shifted by the table's own three columns: table column 3 reads
        // texts[1], column 4 reads texts[2], and so on; texts[0] is never shown, matching the
        // titles built from grid column 1.
        return Q(row.texts[static_cast<std::size_t>(c - ImportDialog::kFirstGridColumn + 1)]);
      case Qt::ToolTipRole:
        // Every cell of a row gives the full report line as its tooltip.
        return Q(report_.Line(row, planned));
      case Qt::TextAlignmentRole:
        return c == ImportDialog::kStatusColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                : QVariant(Qt::AlignCenter);
      case Qt::BackgroundRole:
        // Only Changed and LeftOut rows get a background; Taken rows keep the theme's colours.
        if (planned.outcome == ImportOutcome::Changed) return kChangedBackground;
        if (planned.outcome == ImportOutcome::LeftOut) return kLeftOutBackground;
        return {};
      case Qt::ForegroundRole:
        if (planned.outcome != ImportOutcome::Taken) return kMarkedText;
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Horizontal titles come from the list; anything else, including the hidden vertical header,
    // falls back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size())
      return titles_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  // The plan changed: channels, outcomes and colours of every row.
  void PlanChanged() {
    // One signal over the whole range costs one repaint however many rows there are; with no rows,
    // index(0, 0) would be invalid, so nothing is emitted.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

 private:
  const std::vector<ImportRow>& rows_;
  const ImportPlan& plan_;
  const ImportReport& report_;
  const QStringList titles_;
};

ImportDialog::ImportDialog(std::vector<ImportRow> rows, const CCadrelDoc& doc, const Language& lang,
                           QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), doc_(doc), lang_(lang), report_(lang) {
  auto text = [this](std::string_view key) { return Q(lang_.GetText(key)); };
  setWindowTitle(text(key::kImportCaption));

  // Placement, in the order the command line offers it.
  auto* placementBox = new QGroupBox(text(key::kImportPlacement), this);
  placements_ = new QButtonGroup(this);
  first_ = new QSpinBox(placementBox);
  // Limits the first channel to the valid channel numbers, 1 to kChannelCount.
  first_->setRange(1, kChannelCount);
  // Order here is the left-to-right order of the buttons; each button's id is its Placement::Kind,
  // so checkedId converts straight back in Replan.
  const std::array<std::pair<Placement::Kind, std::string_view>, 4> choices = {{
      {Placement::ReplaceAll, key::kImportReplace},
      {Placement::AfterLast, key::kImportAppend},
      {Placement::From, key::kImportFrom},
      {Placement::ByLocation, key::kImportByLocation},
  }};
  auto* placementRow = new QHBoxLayout(placementBox);
  for (const auto& [kind, textKey] : choices) {
    auto* button = new QRadioButton(text(textKey), placementBox);
    placements_->addButton(button, kind);
    placementRow->addWidget(button);
    // Puts the spin box right after the From button, with a gap before the next choice.
    if (kind == Placement::From) {
      placementRow->addWidget(first_);
      placementRow->addSpacing(12);
    }
  }
  placementRow->addStretch(1);

  // The table's column titles: ours, then the grid's.
  QStringList titles = {text(key::kImportLine), text(key::kImportChannel), text(key::kImportStatus)};
  const auto gridTitles = ChannelColumnTitles(lang_);
  // Grid column 0 is skipped, giving kChannelColumns - 1 grid titles after the three own titles,
  // which matches kColumns.
  for (int c = 1; c < kChannelColumns; ++c) titles << Q(gridTitles[static_cast<std::size_t>(c)]);
  model_ = new ImportPreviewModel(rows_, plan_, report_, titles, this);

  table_ = new QTableView(this);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  // A fixed row height means the view never has to measure each row, which matters for files with
  // thousands of rows.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setHighlightSections(false);
  // resizeColumnsToContents then looks at only kSizingRows rows, which bounds the time it takes
  // for large files.
  table_->horizontalHeader()->setResizeContentsPrecision(kSizingRows);
  table_->setModel(model_);

  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  details_ = new QLabel(this);
  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  details_->setMinimumHeight(2 * fontMetrics().lineSpacing());
  details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // No dialog number of its own: only the buttons take [Resource] captions.
  QDialogButtonBox* buttons = OkCancelButtons(this);
  // The casts assume that the controls with the OK and Cancel ids are push buttons.
  ok_ = static_cast<QPushButton*>(FindCtrl(buttons, kIdOk));
  cancel_ = static_cast<QPushButton*>(FindCtrl(buttons, kIdCancel));
  // The language file's caption replaces a button's text only when it is non-empty; otherwise the
  // default text stays.
  for (QPushButton* button : {ok_, cancel_})
    if (const std::string found = lang_.ResourceText(CtrlId(button)); !found.empty()) button->setText(Q(found));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(placementBox);
  layout->addWidget(table_, 1);
  layout->addWidget(summary_);
  layout->addWidget(details_);
  layout->addWidget(buttons);

  // The button is checked before the signals are connected below, so no Replan is triggered here;
  // the explicit call that follows makes the first plan.
  placements_->button(Placement::AfterLast)->setChecked(true);
  Replan();
  // Runs after Replan so that the channel and outcome columns are sized from planned texts rather
  // than an empty plan.
  FitColumns();
  if (!rows_.empty())
    table_->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  ShowDetails();

  // idToggled fires for both the button turned off and the one turned on; only the checked one
  // replans, so each switch plans once.
  connect(placements_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) Replan();
  });
  connect(first_, &QSpinBox::valueChanged, this, [this] {
    // The first channel matters only for From; in any other placement the spin box is disabled and
    // its value is ignored.
    if (placements_->checkedId() == Placement::From) Replan();
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ImportDialog::ShowDetails);
}

ImportDialog::~ImportDialog() = default;

QRadioButton* ImportDialog::PlacementButton(Placement::Kind kind) const {
  // The cast holds because every button added to the group is a QRadioButton.
  return static_cast<QRadioButton*>(placements_->button(kind));
}

void ImportDialog::SetPlacement(Placement placement) {
  // setChecked emits nothing when the button is already checked, so the explicit Replan makes sure
  // the plan follows even then; when From is already chosen, setValue also replans through its
  // connection.
  if (placement.kind == Placement::From) first_->setValue(placement.first);
  placements_->button(placement.kind)->setChecked(true);
  Replan();
}

void ImportDialog::Replan() {
  Placement placement;
  placement.kind = static_cast<Placement::Kind>(placements_->checkedId());
  // Only From uses a first channel; other kinds leave placement.first at its default.
  if (placement.kind == Placement::From) placement.first = first_->value();
  first_->setEnabled(placement.kind == Placement::From);
  plan_ = PlanImport(rows_, placement, doc_);
  model_->PlanChanged();

  // The count, and the channels in use the import would empty or overwrite.
  QString summary = Q(report_.Count(plan_));
  int inUse = 0;
  // Replace-all clears every channel, so all used channels are counted: with 40 channels in use
  // the text reports 40. Other placements count only rows that land on a used channel; left-out
  // rows have channel 0 and are skipped.
  if (placement.kind == Placement::ReplaceAll) {
    for (int n = 1; n <= kChannelCount; ++n) inUse += doc_.IsChannelEmpty(n) ? 0 : 1;
    if (inUse > 0) summary += u' ' + Q(FormatText(key::kImportEmptied, {std::to_string(inUse)}, lang_));
  } else {
    for (const PlannedRow& p : plan_.rows) inUse += p.channel != 0 && !doc_.IsChannelEmpty(p.channel) ? 1 : 0;
    if (inUse > 0)
      summary += u' ' + Q(FormatText(key::kImportOverwritten, {std::to_string(inUse)}, lang_));
  }
  summary_->setText(summary);
  ShowDetails();
}

void ImportDialog::ShowDetails() {
  // row() is -1 when there is no current index, which leaves the detail line empty.
  const int r = table_->currentIndex().row();
  details_->setText(r >= 0 && static_cast<std::size_t>(r) < rows_.size()
                        ? Q(report_.Line(rows_[static_cast<std::size_t>(r)], plan_.rows[static_cast<std::size_t>(r)]))
                        : QString());
}

void ImportDialog::FitColumns() {
  table_->resizeColumnsToContents();
  QHeaderView* header = table_->horizontalHeader();
  // The channel column must hold every number the placements give.
  const int channelWidth = fontMetrics().horizontalAdvance(QStringLiteral("128")) + 24;
  // The channel column must hold at least three digits plus padding, even when no row yet has a
  // channel; the outcome column is clamped to between 240 and 420 pixels.
  header->resizeSection(kChannelColumn, std::max(header->sectionSize(kChannelColumn), channelWidth));
  header->resizeSection(kStatusColumn,
                        std::clamp(header->sectionSize(kStatusColumn), kMinStatusWidth, kMaxColumnWidth));

  // Wide enough for every column when the screen allows, never below the
  // placement row.
  const int tableWidth = header->length() + 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
  // With a 1200-pixel header the table wants about 1250 pixels, which is capped at 980; the dialog
  // is never narrower than its size hint, and its height starts at 600.
  const int width = std::max(sizeHint().width(), std::min(tableWidth + 24, 980));
  resize(width, 600);
}

}  // namespace tq940::gui
