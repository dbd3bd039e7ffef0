/*
 * Builds and runs the FM radio dialog: a list for the current broadcast frequency above a
 * fixed-size grid of presets, whose value cells are edited with an in-place drop list. The grid
 * asks for an edit through OnGridNotify, which remembers the row and shows the list over the cell.
 * Choosing an entry hides the list, and the list's ended or tabbed signal runs CommitCell, which
 * stores the choice through the editor and redraws the cell from the document. editRow_ is the
 * state these three share, -1 while no cell edit is open.
 */
#include "editors/fm_radio_dialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "editors/ctrl_ids.h"
#include "codeplug/document.h"
#include "codeplug/names.h"
#include "editors/document_editor.h"
#include "grid/cell_editors.h"
#include "grid/grid_ctrl.h"
#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

namespace ids = rid::fm_radio;

// Smallest widths of the number and frequency columns; fonts with wider texts widen them.
constexpr int kColumnWidths[2] = {40, 100};
constexpr int kHeaderHeight = 28;
constexpr int kRowHeight = 21;
// Body rows the grid shows before it scrolls; the grid's fixed height is built from this.
constexpr int kVisibleRows = 10;
QString FmText(int value) { return QString::fromStdString(FmPresetText(value)); }

}  // namespace

// One entry per value below kFmEmpty, so an entry's index is the stored value; with withOff the
// last entry, at index kFmEmpty, stands for an empty preset.
QStringList FmRadioDialog::FrequencyTexts(bool withOff) {
  QStringList list;
  list.reserve(kFmEmpty + 1);
  for (int v = 0; v < kFmEmpty; ++v) list << QString::fromStdString(FormatFm(v));
  if (withOff) list << QString::fromLatin1(kFmOffText);
  return list;
}

FmRadioDialog::FmRadioDialog(DocumentEditor& editor, const Language& lang, QWidget* parent)
    : QDialog(parent), editor_(editor), doc_(editor.Doc()), lang_(lang) {
  SetDialogNumber(this, ids::kDialog);
  setWindowTitle(QStringLiteral("收音机频率"));
  currentLabel_ = new QLabel(QStringLiteral("收音机频率"), this);
  SetCtrlId(currentLabel_, ids::kCurrentLabel);
  currentList_ = new QComboBox(this);
  SetCtrlId(currentList_, ids::kCurrentList);
  currentLabel_->setBuddy(currentList_);

  form_ = new QWidget(this);
  grid_ = new grid::CGridCtrl(form_);
  SetCtrlId(grid_, ids::kPresetGrid);
  // The grid reports its events through this callback; only edit requests are handled.
  grid_->owner = [this](const grid::GridNotify& n) { return OnGridNotify(n); };
  cellList_ = new grid::CCellDropList(form_);
  SetCtrlId(cellList_, ids::kCellList);
  // Focus given to the form passes to the grid, so the in-place list, a child of form_, is never
  // the form's own focus target.
  form_->setFocusProxy(grid_);
  auto* formLayout = new QHBoxLayout(form_);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->addWidget(grid_, 0, Qt::AlignHCenter);

  ok_ = new QPushButton(QStringLiteral("确定"), this);
  SetCtrlId(ok_, kIdOk);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  SetCtrlId(cancel_, kIdCancel);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(currentLabel_);
  top->addWidget(currentList_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(form_, 1);
  layout->addLayout(buttons);

  // 1. Captions.
  TranslateDialog(this, ids::kDialog, lang_);
  // 2. The grid's shape.
  bool filled = true;
  // Sizing the grid allocates its cells and can throw; after a failure the grid is left unfilled
  // but the lists below are still filled and connected.
  try {
    grid_->SetTotalRows(kRows);
    grid_->SetTotalColumns(2);
    grid_->SetHeaderRows(1);
    grid_->SetHeaderColumns(1);
  } catch (const std::bad_alloc&) {
    QMessageBox::critical(this, QString(), QStringLiteral("Out of memory."));
    filled = false;
  }
  if (filled) {
    grid_->AllowResize(false, false);
    grid_->ClearSelection();
    grid_->SetSelectable(false);
    const QFontMetrics fm(grid_->GridFont());
    // Padding for a cell's margins on both sides plus 4 pixels; with a margin of 2 it is 8.
    const int pad = 2 * grid_->Margin() + 4;
    // 3. Titles: a missing one repeats the one before.
    QString title;
    int widths[2] = {kColumnWidths[0], kColumnWidths[1]};
    for (int c = 0; c < 2; ++c) {
      const std::string found = lang_.RadiogramTitle(c);
      // An empty title keeps the previous one, so a language file with only the first title puts
      // it over both columns.
      if (!found.empty()) title = QString::fromStdString(found);
      grid::CellItem item;
      item.row = 0;
      item.col = c;
      item.mask = grid::ITEM_TEXT | grid::ITEM_FORMAT;
      item.text = title;
      item.format = grid::kFormatCentred;
      grid_->SetCell(item);
      widths[c] = std::max(widths[c], fm.horizontalAdvance(title) + pad);
    }
    // The number column must fit "32", the widest row number.
    widths[0] = std::max(widths[0], fm.horizontalAdvance(QStringLiteral("32")) + pad);
    // The value column fits the widest frequency plus 24 pixels for the drop arrow; with an
    // advance of 40 and a pad of 8 that is 72, so the 100-pixel minimum holds.
    widths[1] = std::max(widths[1], fm.horizontalAdvance(QStringLiteral("108M0")) + pad + 24);
    grid_->SetColumnWidth(0, widths[0]);
    grid_->SetColumnWidth(1, widths[1]);
    // Rows grow with the font: with a 16-pixel font the header is 28 (max of 28 and 22) and each
    // body row 24 (max of 21 and 24).
    grid_->SetRowHeight(0, std::max(kHeaderHeight, fm.height() + 6));
    const int rowHeight = std::max(kRowHeight, fm.height() + 8);
    for (int n = 1; n < kRows; ++n) grid_->SetRowHeight(n, rowHeight);
    // 4. The rows.
    grid_->EnableRedraw(false);
    for (int n = 1; n < kRows; ++n) {
      grid::CellItem item;
      item.row = n;
      item.col = 0;
      item.mask = grid::ITEM_TEXT | grid::ITEM_FORMAT;
      item.text = QString::number(n);
      item.format = grid::kFormatCentred;
      grid_->SetCell(item);
      // The value cell comes from the document, so it shows the stored preset.
      RefreshCell(n);
    }
    grid_->EnableRedraw(true, true);
    const int bar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    // The width adds a vertical scroll bar's extent; the height shows the header and kVisibleRows
    // body rows, e.g. 28 + 10 × 21 = 238 plus both frames.
    grid_->setFixedSize(grid_->TotalWidth() + 2 * grid_->frameWidth() + bar,
                        grid_->RowHeight(0) + kVisibleRows * rowHeight + 2 * grid_->frameWidth());
  }
  // 5. and 6. The lists.
  cellList_->Fill(FrequencyTexts(true));
  // Without the OFF entry, index equals the stored current frequency.
  currentList_->addItems(FrequencyTexts(false));
  grid::FitPopup(currentList_, grid::kPopupRows);
  const int current = doc_.GetCurrentFmFrequency();
  // A stored value of kFmEmpty or more has no entry here, so the list then shows no selection.
  currentList_->setCurrentIndex(current < kFmEmpty ? current : -1);

  // Choosing an entry only hides the list; the store happens in CommitCell when editing ends.
  connect(cellList_, &QComboBox::activated, this, &FmRadioDialog::OnCellChosen);
  connect(cellList_->Editing(), &grid::InPlaceEditor::ended, this, &FmRadioDialog::CommitCell);
  // Tab stores the cell first, then hands the focus back to the grid and moves to the next or
  // previous cell.
  connect(cellList_->Editing(), &grid::InPlaceEditor::tabbed, this, [this](bool backwards) {
    CommitCell();
    grid_->setFocus(Qt::TabFocusReason);
    grid_->Navigate(backwards ? grid::NavKey::BackTab : grid::NavKey::Tab);
  });
  connect(currentList_, &QComboBox::activated, this, [this](int index) {
    // Only real frequencies are stored; the change is one undoable step.
    if (index < 0 || index >= kFmEmpty) return;
    editor_.Change({std::string(key::kStepFmCurrent), {}},
                   [index](CCadrelDoc& d) { d.SetCurrentFmFrequency(index); });
  });
}

// The cell list loses the focus while the QDialog part destroys it; its
// commit must not reach a dialog that is no longer an FmRadioDialog.
FmRadioDialog::~FmRadioDialog() {
  if (cellList_) cellList_->Editing()->disconnect(this);
  if (currentList_) currentList_->disconnect(this);
}

// Rewrites the value cell of row n from the document, so the cell always shows what is stored, not
// what was chosen.
void FmRadioDialog::RefreshCell(int n) {
  grid::CellItem item;
  item.row = n;
  item.col = 1;
  item.mask = grid::ITEM_TEXT | grid::ITEM_FORMAT;
  item.text = FmText(doc_.GetFmPreset(n));
  item.format = grid::kFormatCentred;
  grid_->SetCell(item);
}

// Acts only on edit requests for a body row of the value column; anything else is declined with 0.
long FmRadioDialog::OnGridNotify(const grid::GridNotify& n) {
  if (n.code != grid::GRID_EDIT_REQUEST || n.item.row < 1 || n.item.row >= kRows || n.item.col != 1) return 0;
  // The notice gives the cell in global coordinates; the list is a child of form_, so the corner
  // is mapped into form_.
  const QRect rect(form_->mapFromGlobal(n.cellRect.topLeft()), n.cellRect.size());
  // editRow_ marks an edit as open; CommitCell stores only while it is set.
  editRow_ = n.item.row;
  grid_->editInProgress = true;
  // Refilled each time, so the list holds the full set of texts before being shown with the cell's
  // text.
  cellList_->Fill(FrequencyTexts(true));
  cellList_->Show(rect.left(), rect.top(), rect.right(), rect.bottom(), n.item.text);
  return 0;
}

void FmRadioDialog::OnCellChosen() {
  grid_->editInProgress = false;
  cellList_->Hide();  // the list loses the focus, which stores the value
}

// Runs for ended and tabbed alike; clearing editRow_ first makes the second call of one edit a
// no-op.
void FmRadioDialog::CommitCell() {
  if (editRow_ < 0) return;
  const int n = editRow_;
  editRow_ = -1;
  grid_->editInProgress = false;
  const int index = cellList_->currentIndex();
  // With no selected entry nothing is stored; the cell is still redrawn from the document.
  if (index >= 0)
    editor_.Change({std::string(key::kStepFmPreset), {std::to_string(n)}},
                   [n, index](CCadrelDoc& d) { d.SetFmPreset(n, index); });
  // When Change stored nothing, because no byte changed, this still restores the cell's stored
  // text.
  RefreshCell(n);
  grid_->RepaintRow(n);
  cellList_->Hide();
}

}  // namespace tq940::gui
