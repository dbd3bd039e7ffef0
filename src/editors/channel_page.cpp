/*
 * Shows the 128 channels as rows of a grid, with the model name and a frequency range list above
 * it, and makes every change through the document editor. A cell edit request opens one of five
 * floating editors over the cell. The edit remembers the document's generation and is stored
 * through editor_.Change only if that generation is unchanged when focus loss, Tab or a list
 * choice ends it. Row commands (delete, insert, move, sort, apply, cut, paste) each make one named
 * step and then refill the whole grid through RowsChanged. Changes made elsewhere refill only the
 * rows they touch.
 */
#include "editors/channel_page.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <new>

#include "editors/ctrl_ids.h"
#include "codeplug/names.h"
#include "codeplug/tones.h"
#include "editors/document_editor.h"
#include "rules/channel_rows.h"
#include "rules/clipboard_text.h"
#include "editors/frequency_cell_edit.h"
#include "grid/cell_editors.h"
#include "grid/grid_ctrl.h"
#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

namespace ids = rid::channel_page;
using grid::CELL_READ_ONLY;

// The layout's sizes at the reference font; a larger desktop font or a
// language with longer texts makes columns and rows grow to fit.
constexpr int kColumnWidths[ChannelPage::kColumns] = {40, 70, 75, 70, 75, 45, 45, 45, 60, 70, 70, 45, 65, 65, 50};
// These are minimum header and row heights; FitSizes grows them to fit the font.
constexpr int kHeaderHeight = 28;
constexpr int kRowHeight = 21;

// Columns 1 to 4 and 13 wrap their titles over several lines, and FitSizes answers with a taller
// header instead of wider columns.
bool WrapsTitle(int column) { return (column >= 1 && column <= 4) || column == 13; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList ToList(const std::vector<std::string>& v) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(v.size()));
  for (const std::string& s : v) list << Q(s);
  return list;
}

}  // namespace

ChannelPage::ChannelPage(DocumentEditor& editor, const Language& lang, MessageService& messages, QWidget* parent)
    : CFormPage(kChannelPageNumber, parent), editor_(editor), doc_(editor.Doc()), lang_(lang), messages_(messages) {
  modelLabel_ = new QLabel(QStringLiteral("Model"), this);
  SetCtrlId(modelLabel_, ids::kModelLabel);
  modelName_ = new QLabel(QStringLiteral("TQ940"), this);
  SetCtrlId(modelName_, ids::kModelName);
  rangeLabel_ = new QLabel(QStringLiteral("Frequency Range"), this);
  SetCtrlId(rangeLabel_, ids::kRangeLabel);
  rangeList_ = new QComboBox(this);
  SetCtrlId(rangeList_, ids::kRangeList);
  rangeLabel_->setBuddy(rangeList_);
  QFont bold = modelName_->font();
  bold.setBold(true);
  modelName_->setFont(bold);

  grid_ = new grid::CGridCtrl(this);
  SetCtrlId(grid_, ids::kGrid);
  grid_->setAccessibleName(QStringLiteral("Channels"));
  // Every grid notification goes to OnGridNotify, which acts only on edit requests.
  grid_->owner = [this](const grid::GridNotify& n) { return OnGridNotify(n); };

  auto* top = new QHBoxLayout;
  top->addWidget(modelLabel_);
  top->addWidget(modelName_);
  top->addSpacing(24);
  top->addWidget(rangeLabel_);
  top->addWidget(rangeList_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 6, 4, 4);
  layout->addLayout(top);
  layout->addWidget(grid_, 1, Qt::AlignLeft);

  // The editors float over the grid, outside the layout, hidden until a
  // cell asks for one. Their owner is the page, whose focus goes to the
  // grid: handing the focus back ends the edit and leaves the keyboard in
  // the grid.
  frequencyEdit_ = new FrequencyCellEdit(this);
  SetCtrlId(frequencyEdit_, ids::kFrequencyEditor);
  rxToneList_ = new grid::CCellCombo(this);
  SetCtrlId(rxToneList_, ids::kRxToneEditor);
  txToneList_ = new grid::CCellCombo(this);
  SetCtrlId(txToneList_, ids::kTxToneEditor);
  twoValueList_ = new grid::CCellDropList(this);
  SetCtrlId(twoValueList_, ids::kTwoValueEditor);
  // The radio's character set, from the name codec.
  nameEdit_ = new grid::CCellEdit(this, kNameLength, [](QChar c, const QString&) {
    return c.unicode() < 0x80 && IsNameChar(static_cast<char>(c.unicode()));
  });
  SetCtrlId(nameEdit_, ids::kNameEditor);
  setFocusProxy(grid_);

  for (grid::InPlaceEditor* editing : {frequencyEdit_->Editing(), nameEdit_->Editing(), rxToneList_->Editing(),
                                       txToneList_->Editing(), twoValueList_->Editing()}) {
    // Whatever ends an editor's session commits it through CommitEdit, which returns at once when
    // no edit is open.
    connect(editing, &grid::InPlaceEditor::ended, this, &ChannelPage::CommitEdit);
    // Tab stores the value and moves on inside the grid, which keeps the keys.
    connect(editing, &grid::InPlaceEditor::tabbed, this, [this](bool backwards) {
      CommitEdit();
      grid_->setFocus(Qt::TabFocusReason);
      grid_->Navigate(backwards ? grid::NavKey::BackTab : grid::NavKey::Tab);
    });
  }
  // Choosing a tone only closes the list; the loss of focus stores it.
  connect(rxToneList_, &QComboBox::activated, this, [this] { rxToneList_->Hide(); });
  connect(txToneList_, &QComboBox::activated, this, [this] { txToneList_->Hide(); });
  // Unlike the tone lists, the two-value list stores its value as soon as an entry is chosen.
  connect(twoValueList_, &QComboBox::activated, this, &ChannelPage::OnTwoValueChosen);
  connect(rangeList_, &QComboBox::activated, this, &ChannelPage::OnRangeChosen);
  // Rows another part of the program changed show their new contents.
  connect(&editor_, &DocumentEditor::changed, this, [this](const Step& step) {
    const std::vector<int> channels = step.ChangedChannels();
    // Nothing is filled until FillGrid has given the grid its kRows rows.
    if (channels.empty() || grid_->TotalRows() != kRows) return;
    const ChannelTexts texts = ChannelTexts::From(lang_);
    for (int n : channels) FillRow(n, texts);
  });
}

// The editors lose the focus while the page's QWidget part destroys them;
// their commits must not reach a page that is no longer a ChannelPage.
ChannelPage::~ChannelPage() {
  for (QObject* editor : std::initializer_list<QObject*>{
           frequencyEdit_->Editing(), nameEdit_->Editing(), rxToneList_->Editing(), txToneList_->Editing(),
           twoValueList_->Editing(), twoValueList_, rxToneList_, txToneList_, rangeList_})
    editor->disconnect(this);
}

// --- filling ---------------------------------------------------------------------------

void ChannelPage::Refresh() {
  // The counter lets OnRangeChosen see whether updateAllViews has already refreshed this page.
  ++refreshCount_;
  // An edit still open is committed first, unless the document under it
  // has been replaced (then it is dropped with the old document).
  if (IsEditing()) CommitEdit();
  TranslateDialog(this, kChannelPageNumber, lang_);

  const QStringList ranges = ToList(FrequencyRangeNames(lang_.Settings()));
  QStringList shown;
  for (int i = 0; i < rangeList_->count(); ++i) shown << rangeList_->itemText(i);
  // The range list is rebuilt only when its texts differ, so an unchanged list keeps its items.
  if (shown != ranges) {
    rangeList_->clear();
    rangeList_->addItems(ranges);
  }
  // A stored range index past the end of the list leaves nothing selected.
  rangeList_->setCurrentIndex(doc_.GetRangeIndex() < ranges.size() ? doc_.GetRangeIndex() : -1);

  FillGrid();

  const QString off = Q(lang_.GetText(key::kOff));
  // Both tone lists are refilled, with all 259 names rebuilt, only when the off text has changed
  // or the lists are not yet complete.
  if (off != toneOffText_ || rxToneList_->count() != kToneCount) {
    const QStringList tones = ToList(ToneList(off.toStdString()));
    rxToneList_->Fill(tones);
    txToneList_->Fill(tones);
    toneOffText_ = off;
  }
}

void ChannelPage::FillGrid() {
  try {
    // The grid's shape and selection mode are set only while its row count differs from kRows,
    // which is the case on the first fill.
    if (grid_->TotalRows() != kRows) {
      grid_->SetTotalRows(kRows);
      grid_->SetTotalColumns(kColumns);
      grid_->SetHeaderRows(1);
      grid_->SetHeaderColumns(1);
      grid_->AllowResize(false, false);
      grid_->ClearSelection();
      grid_->SetSelectable(false);
      grid_->SetRowSelection(true);
    }
  } catch (const std::bad_alloc&) {
    QMessageBox::critical(this, QString(), QStringLiteral("Out of memory."));
    return;
  }
  const ChannelTexts texts = ChannelTexts::From(lang_);
  const auto titles = ChannelColumnTitles(lang_);
  // Redraw stays off while all 128 rows are written, and the closing call repaints once.
  grid_->EnableRedraw(false);
  FitSizes(texts, titles);
  for (int c = 0; c < kColumns; ++c) {
    grid_->SetCellText(0, c, Q(titles[static_cast<std::size_t>(c)]));
    grid_->SetCellFormat(0, c, WrapsTitle(c) ? grid::kFormatWrapped : grid::kFormatCentred);
  }
  for (int n = 1; n <= kChannelCount; ++n) {
    grid_->SetCellText(n, 0, QString::number(n));
    grid_->SetCellFormat(n, 0, grid::kFormatCentred);
    for (int c = 1; c < kColumns; ++c) grid_->SetCellFormat(n, c, grid::kFormatCentred);
    FillRow(n, texts);
  }
  grid_->EnableRedraw(true, true);
}

// Each column gets the largest of its reference width, its widest sample text and its title, each
// plus padding. The samples are the widest texts a column can show, such as "000.00000" for
// frequencies, "D000N" for tones and "WWWWW" for names.
void ChannelPage::FitSizes(const ChannelTexts& texts, const std::array<std::string, kChannelColumns>& titles) {
  const QFontMetrics fm(grid_->GridFont());
  const int pad = 2 * grid_->Margin() + 3;  // margins, focus frame, grid line
  auto width = [&](const QString& s) { return fm.horizontalAdvance(s) + pad; };
  QStringList values[kColumns];
  values[0] << QStringLiteral("128");
  values[1] << QStringLiteral("000.00000");
  values[3] = values[1];
  values[2] << Q(texts.off) << QStringLiteral("D000N") << QStringLiteral("000.0");
  values[4] = values[2];
  for (int c = 5; c <= 13; ++c)
    for (const std::string& s : TwoValueTexts(texts, c)) values[c] << Q(s);
  values[14] << QStringLiteral("WWWWW");

  int header = std::max(kHeaderHeight, fm.height() + 6);
  for (int c = 0; c < kColumns; ++c) {
    const QString title = Q(titles[static_cast<std::size_t>(c)]);
    int need = kColumnWidths[c];
    for (const QString& v : values[c]) need = std::max(need, width(v));
    if (WrapsTitle(c)) {
      // Wrapped titles need room for their longest word.
      for (const QString& word : title.split(u' ', Qt::SkipEmptyParts)) need = std::max(need, width(word));
      // The title is laid out at the column's text width inside a tall box, which measures how
      // high the header must be.
      const QRect r = fm.boundingRect(QRect(0, 0, need - pad, 1000), Qt::AlignHCenter | Qt::TextWordWrap, title);
      header = std::max(header, r.height() + 6);
    } else {
      need = std::max(need, width(title));
    }
    grid_->SetColumnWidth(c, need);
  }
  grid_->SetRowHeight(0, header);
  const int row = std::max(kRowHeight, fm.height() + 8);
  for (int n = 1; n < kRows; ++n) grid_->SetRowHeight(n, row);
  // The grid is as wide as its columns and a vertical scroll bar.
  const int frame = 2 * grid_->frameWidth();
  const int bar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
  const int gridWidth = grid_->TotalWidth() + frame + bar;
  // A fixed width keeps the layout from stretching the grid; it is set again only when the
  // computed width changes.
  if (grid_->minimumWidth() != gridWidth || grid_->maximumWidth() != gridWidth) grid_->setFixedWidth(gridWidth);
}

void ChannelPage::FillRow(int n, const ChannelTexts& texts) {
  // ChannelRowOf supplies both the texts and which cells may be edited. Read-only cells are drawn
  // in the palette's disabled text colour.
  const ChannelRow row = ChannelRowOf(doc_, n, texts);
  const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
  for (int c = 1; c < kColumns; ++c) {
    const unsigned state = grid_->CellState(n, c);
    if (row.editable[static_cast<std::size_t>(c)]) {
      grid_->SetCellState(n, c, state & ~CELL_READ_ONLY);
      grid_->SetCellTextColour(n, c, grid::COLOUR_DEFAULT);
    } else {
      grid_->SetCellState(n, c, state | CELL_READ_ONLY);
      grid_->SetCellTextColour(n, c, grey);
    }
  }
  // For a channel that is not empty, every floating editor is hidden before the row's texts are
  // replaced.
  if (!doc_.IsChannelEmpty(n)) HideEditors();
  for (int c = 1; c < kColumns; ++c) grid_->SetCellText(n, c, Q(row.texts[static_cast<std::size_t>(c)]));
  grid_->RepaintRow(n);
}

void ChannelPage::HideEditors() {
  frequencyEdit_->Hide();
  rxToneList_->Hide();
  txToneList_->Hide();
  twoValueList_->Hide();
  nameEdit_->Hide();
}

// --- editing ------------------------------------------------------------------------------------

long ChannelPage::OnGridNotify(const grid::GridNotify& n) {
  if (n.code != grid::GRID_EDIT_REQUEST) return 0;
  // A request that arrives while another cell is open commits that edit first.
  if (IsEditing()) CommitEdit();
  const int r = n.item.row, c = n.item.col;
  // The header row, the number column and anything outside the 128 channels open no editor.
  if (r < 1 || r > kChannelCount || c < 1 || c >= kColumns) return 0;
  // The grid reports the cell in global coordinates. The editors are children of the page, so the
  // rectangle is mapped into page coordinates.
  const QRect rect(mapFromGlobal(n.cellRect.topLeft()), n.cellRect.size());
  // The editor covers the cell up to its grid lines.
  const int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
  editRow_ = r;
  editColumn_ = c;
  // EndSession compares against this generation. If the document was replaced in the meantime, the
  // edit is dropped instead of being written into the new document.
  editGeneration_ = doc_.Generation();
  grid_->editInProgress = true;
  const QString text = n.item.text;
  // Columns 1 and 3 are frequencies, 2 and 4 are the receive and transmit tones, 5 to 13 are
  // two-entry lists filled with that column's texts, and 14 is the name.
  if (c == 1 || c == 3) {
    frequencyEdit_->Show(left, top, right, bottom, text);
  } else if (c == 2) {
    rxToneList_->Show(left, top, right, bottom, text);
  } else if (c == 4) {
    txToneList_->Show(left, top, right, bottom, text);
  } else if (c <= 13) {
    const auto entries = TwoValueTexts(ChannelTexts::From(lang_), c);
    twoValueList_->Fill({Q(entries[0]), Q(entries[1])});
    twoValueList_->Show(left, top, right, bottom, text);
  } else {
    nameEdit_->Show(left, top, right, bottom, text);
  }
  return 0;
}

// Clears the grid's edit flag and tells whether the value may be stored. It returns false when no
// edit is open, otherwise true only when the document's generation is unchanged.
bool ChannelPage::EndSession() {
  if (!IsEditing()) return false;
  grid_->editInProgress = false;
  return doc_.Generation() == editGeneration_;
}

void ChannelPage::CommitEdit() {
  if (!IsEditing()) return;
  // Row and column are copied here because they are cleared before the change is made.
  const int r = editRow_, c = editColumn_;
  const bool commit = EndSession();
  editRow_ = editColumn_ = -1;
  if (commit) {
    const StepName name = CellStepName(r, c);
    if (c == 1 || c == 3) {
      const std::string text = frequencyEdit_->text().toStdString();
      editor_.Change(name, [&](CCadrelDoc& d) { CommitFrequency(d, r, c, text); });
    } else if (c == 2 || c == 4) {
      const int index = (c == 2 ? rxToneList_ : txToneList_)->currentIndex();
      editor_.Change(name, [&](CCadrelDoc& d) { CommitTone(d, r, c, index); });
    } else if (c == 14) {
      const std::string text = nameEdit_->text().toStdString();
      editor_.Change(name, [&](CCadrelDoc& d) { CommitName(d, r, text); });
    }
    // Two-value lists store on their selection; losing the focus only closes them.
  }
  // The editors are hidden whether or not the value was stored.
  HideEditors();
  if (commit) {
    FillRow(r, ChannelTexts::From(lang_));
    // Only a receive frequency change emits channelsChanged.
    if (c == 1) emit channelsChanged();
  }
  grid_->RepaintRow(r);
}

void ChannelPage::OnTwoValueChosen(int index) {
  // A choice made while no two-value cell is being edited is ignored.
  if (!IsEditing() || editColumn_ < 5 || editColumn_ > 13) return;
  const int r = editRow_, c = editColumn_;
  const bool commit = EndSession();
  editRow_ = editColumn_ = -1;
  // Choosing the entry the cell already shows changes nothing.
  if (commit && index >= 0 && index != grid::FindPrefix(twoValueList_, twoValueList_->RememberedText())) {
    editor_.Change(CellStepName(r, c), [&](CCadrelDoc& d) { CommitTwoValue(d, r, c, index); });
    FillRow(r, ChannelTexts::From(lang_));
  }
  twoValueList_->Hide();
  grid_->RepaintRow(r);
}

void ChannelPage::FinishEdit() {
  if (IsEditing()) CommitEdit();
}

// ChangeFrequencyRange may decline the new range and report through messages_; in that case the
// list goes back to the document's range.
void ChannelPage::OnRangeChosen(int index) {
  bool changed = false;
  editor_.Change({std::string(key::kStepRange), {}},
                 [&](CCadrelDoc& d) { changed = ChangeFrequencyRange(d, index, messages_); });
  if (!changed) {
    rangeList_->setCurrentIndex(doc_.GetRangeIndex() < rangeList_->count() ? doc_.GetRangeIndex() : -1);
    return;
  }
  const int before = refreshCount_;
  if (updateAllViews) updateAllViews();
  // If updateAllViews is unset or did not refresh this page, the counter is unchanged and the page
  // refreshes itself, so it is refreshed at least once.
  if (refreshCount_ == before) Refresh();
}

}  // namespace tq940::gui

// --- channels as rows ------------------------------------------------------------------------

namespace tq940::gui {

std::vector<int> ChannelPage::SelectedChannels() const { return grid_->SelectedRows(); }

int ChannelPage::FocusChannel() const {
  const grid::CellId f = grid_->FocusCell();
  // Returns 0 when the focus is on the header row or outside the channels.
  return f.row >= 1 && f.row <= kChannelCount ? f.row : 0;
}

std::vector<int> ChannelPage::ChosenChannels() const {
  std::vector<int> rows = SelectedChannels();
  // With no rows selected, the focus row alone is the choice.
  if (rows.empty() && FocusChannel() > 0) rows.push_back(FocusChannel());
  return rows;
}

bool ChannelPage::CanDelete() const {
  for (int n : ChosenChannels())
    if (!doc_.IsChannelEmpty(n)) return true;
  return false;
}

bool ChannelPage::CanInsert() const { return FocusChannel() > 0; }

bool ChannelPage::CanMove(int delta) const { return CanMoveChannels(ChosenChannels(), delta); }

bool ChannelPage::CanApplyToSelected() const {
  const std::vector<int> rows = SelectedChannels();
  const grid::CellId f = grid_->FocusCell();
  // Applying needs several selected rows, the focus on a list column in one of them, and a
  // non-empty focus channel to copy from.
  return rows.size() > 1 && IsListColumn(f.col) && grid_->IsRowSelected(f.row) && !doc_.IsChannelEmpty(f.row);
}

bool ChannelPage::CanPaste() const {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  // Either the exact channel format or plain text can be pasted.
  return FocusChannel() > 0 && mime != nullptr &&
         (mime->hasFormat(QString::fromLatin1(kChannelsMimeType)) || mime->hasText());
}

void ChannelPage::RowsChanged(const std::vector<int>& rows) {
  // Refills the whole grid, notifies listeners, then makes the given rows the selection.
  FillGrid();
  emit channelsChanged();
  grid_->SetSelectedRows(rows);
}

void ChannelPage::DeleteChannels() {
  const std::vector<int> rows = ChosenChannels();
  if (rows.empty()) return;
  editor_.Change(RowsStepName(key::kStepDelete, rows), [&](CCadrelDoc& d) { tq940::DeleteChannels(d, rows); });
  // The selection read after the step is applied again after the refill.
  RowsChanged(SelectedChannels());
}

void ChannelPage::InsertEmptyChannel() {
  const int at = FocusChannel();
  if (at == 0) return;
  Status status;
  editor_.Change({std::string(key::kStepInsert), {std::to_string(at)}},
                 [&](CCadrelDoc& d) { status = tq940::InsertEmptyChannel(d, at); });
  // A failed insert shows its message and leaves the grid as it was.
  if (!status) {
    messages_.Show({status.messageKey, status.detail, std::string(key::kError), MsgIcon::Warning, MsgButtons::Ok});
    return;
  }
  RowsChanged({});
}

void ChannelPage::MoveChannels(int delta) {
  const std::vector<int> rows = ChosenChannels();
  if (!CanMoveChannels(rows, delta)) return;
  std::vector<int> moved;
  editor_.Change(RowsStepName(delta < 0 ? key::kStepMoveUp : key::kStepMoveDown, rows),
                 [&](CCadrelDoc& d) { moved = tq940::MoveChannels(d, rows, delta); });
  const grid::CellId f = grid_->FocusCell();
  // The moved rows are selected again only when a selection existed before; a single focus row
  // moves without becoming selected.
  RowsChanged(SelectedChannels().empty() ? std::vector<int>{} : moved);
  // The focus goes with the row it was on.
  if (f.row >= 1 && f.row + delta >= 1 && f.row + delta <= kChannelCount) {
    grid_->MoveFocusTo(f.row + delta, f.col);
    grid_->EnsureCellVisible(f.row + delta, f.col);
  }
}

void ChannelPage::SortChannels() {
  const std::vector<int> rows = SelectedChannels();
  editor_.Change({std::string(key::kStepSort), {}}, [&](CCadrelDoc& d) { tq940::SortChannels(d, rows); });
  RowsChanged(rows);
}

void ChannelPage::ApplyToSelected() {
  if (!CanApplyToSelected()) return;
  const grid::CellId f = grid_->FocusCell();
  const std::vector<int> rows = SelectedChannels();
  // The value of the focus cell, as its list holds it.
  int index = 0;
  // The value comes from the focus row: the stored tone for columns 2 and 4, otherwise the
  // column's two-value index.
  if (f.col == 2) index = doc_.GetRxTone(f.row);
  else if (f.col == 4) index = doc_.GetTxTone(f.row);
  else index = TwoValueIndex(doc_, f.row, f.col);
  editor_.Change(ApplyStepName(f.col, rows), [&](CCadrelDoc& d) { ApplyToChannels(d, rows, f.col, index); });
  RowsChanged(rows);
}

void ChannelPage::SelectAll() { grid_->SelectAllRows(); }

void ChannelPage::Copy() {
  const std::vector<int> rows = ChosenChannels();
  if (rows.empty()) return;
  // The clipboard gets both a text and the exact bytes under kChannelsMimeType; setMimeData takes
  // ownership of mime.
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(ChannelRowsText(doc_, rows, ChannelTexts::From(lang_))));
  const std::string bytes = ChannelRowsBytes(doc_, rows);
  mime->setData(QString::fromLatin1(kChannelsMimeType), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QApplication::clipboard()->setMimeData(mime);
}

void ChannelPage::Cut() {
  const std::vector<int> rows = ChosenChannels();
  if (rows.empty()) return;
  Copy();
  // Copy has already put the rows on the clipboard before this separate step deletes them.
  editor_.Change(RowsStepName(key::kStepCut, rows), [&](CCadrelDoc& d) { tq940::DeleteChannels(d, rows); });
  RowsChanged(SelectedChannels());
}

void ChannelPage::Paste() {
  const int first = FocusChannel();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (first == 0 || mime == nullptr) return;
  PasteResult result;
  const QByteArray exact = mime->data(QString::fromLatin1(kChannelsMimeType));
  // The exact bytes are used whenever they parse. Otherwise the plain text is read, with the
  // channel texts of every language passed along.
  const auto exactSlots = exact.isEmpty() ? std::nullopt
                                     : ParseChannelRowsBytes(std::string_view(exact.constData(), exact.size()));
  const std::string text = mime->text().toStdString();
  // The step is named after the rows the paste will write.
  const int count = exactSlots ? static_cast<int>(exactSlots->size()) : static_cast<int>(SplitRowsText(text).size());
  std::vector<int> rows;
  for (int i = 0; i < count; ++i) rows.push_back(first + i);
  if (rows.empty()) return;
  editor_.Change(RowsStepName(key::kStepPaste, rows), [&](CCadrelDoc& d) {
    result = exactSlots ? PasteRowsExact(d, first, *exactSlots)
                   : PasteRowsText(d, first, text, ChannelTextsOfEveryLanguage(lang_.Settings()));
  });
  if (!result.status) {
    messages_.Show({result.status.messageKey, result.status.detail, std::string(key::kError), MsgIcon::Warning,
                    MsgButtons::Ok});
    return;
  }
  // Several pasted rows become the selection; a single pasted row is left unselected.
  RowsChanged(result.channels.size() > 1 ? result.channels : std::vector<int>{});
  if (!result.problems.empty()) {
    // The heading is the message's own text; the cells follow it.
    const std::string report = PasteProblemsText(result.problems, lang_);
    const std::string heading = lang_.GetText(key::kPasteSkipped);
    // The report begins with the heading's text. Cutting that many characters leaves only the
    // cells for the message body, while the heading comes from the message key.
    messages_.Show({std::string(key::kPasteSkipped), report.substr(std::min(heading.size(), report.size())),
                    std::string(key::kPrompt), MsgIcon::Warning, MsgButtons::Ok});
  }
}

// Shows the document after a step is restored. The page is refilled, the changed rows are selected
// when there are several, and the focus goes to the first of them.
void ChannelPage::ShowRestored(const Step& step) {
  Refresh();
  const std::vector<int> channels = step.ChangedChannels();
  if (channels.empty()) return;
  // The focus keeps its column but never lands in the number column.
  const int column = std::max(1, grid_->FocusCell().col);
  grid_->SetSelectedRows(channels.size() > 1 ? channels : std::vector<int>{});
  // Scrolling to the last changed row and then to the first leaves the first in view, along with
  // as many of the others as fit.
  grid_->EnsureCellVisible(channels.back(), column);
  grid_->EnsureCellVisible(channels.front(), column);
  grid_->MoveFocusTo(channels.front(), column);
  grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace tq940::gui
