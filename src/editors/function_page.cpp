/*
 * Builds the Function page: three columns of group boxes, each row a label and a control tied to a
 * getter and a setter of the document. Lists and check boxes are kept in lists_ and checks_ with
 * their getters and setters. Refresh refills every control from the document and the language file
 * without raising change signals. A user's choice becomes one undoable step named after the
 * control's label. Code and frequency fields are stored only when editing ends or FinishEdit asks
 * for it, tracked by codesEdited_ and frequencyEdited_. AlignColumns then lines up the labels of
 * each column.
 */
#include "editors/function_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "editors/ctrl_ids.h"
#include "codeplug/document.h"
#include "codeplug/tones.h"
#include "editors/document_editor.h"
#include "editors/filtered_edits.h"
#include "grid/cell_editors.h"
#include "rules/function_rules.h"
#include "lang/language.h"
#include "lang/text_keys.h"

namespace tq940::gui {
namespace {

namespace fp = rid::function_page;

// Dynamic property holding a group's next free grid row.
constexpr char kNextRowProperty[] = "nextRow";
constexpr int kFrequencyChars = 9;

// Returns the group's next free row and advances it; the property starts unset, which toInt reads
// as 0, so a group's first row is 0.
int NextRow(QGroupBox* group) {
  const int row = group->property(kNextRowProperty).toInt();
  group->setProperty(kNextRowProperty, row + 1);
  return row;
}

// The static_cast holds because AddGroup gives every group a QGridLayout.
QGridLayout* Grid(QGroupBox* group) { return static_cast<QGridLayout*>(group->layout()); }

// Empties a list and fills it without reporting a change; an index the
// list does not have selects nothing.
void Fill(QComboBox* box, const std::vector<std::string>& entries, int selected) {
  // With signals blocked, refilling never reaches StoreList, so a Refresh records no step.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const std::string& e : entries) box->addItem(QString::fromStdString(e));
  // Selecting 5 in a list of 3 entries, or a negative value, shows no selection.
  box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
  grid::FitPopup(box, grid::kPopupRows);
}

// The number of list entries a field can keep: a list of a language file
// that offers more is cut, so that no entry stores a value the field cannot
// hold (one bit: 2 entries, two bits: 0..2, a side key: 0..6, ...).
constexpr int Capacity(const Field& f) { return f.max + 1; }

QString Caption(const char* text) { return QString::fromUtf8(text); }

// A drop-down list that the mouse wheel changes only while it has the
// focus, so that wheeling over the page never changes a setting by itself.
class PageList : public QComboBox {
 public:
  // StrongFocus keeps a wheel turn from giving the list the focus, which the hasFocus test below
  // depends on.
  PageList(int id, QWidget* parent) : QComboBox(parent) {
    SetCtrlId(this, id);
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (hasFocus())
      QComboBox::wheelEvent(event);
    else
      event->ignore();  // the page scrolls instead, when it can
  }
};

}  // namespace

FunctionPage::FunctionPage(DocumentEditor& editor, const Language& lang, QWidget* parent)
    : CFormPage(kFunctionPageNumber, parent), editor_(editor), doc_(editor.Doc()), lang_(lang) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The groups keep their natural sizes; a window too small for them
  // scrolls instead of cutting texts.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(8, 4, 8, 4);
  row->setSpacing(12);
  // Each column keeps its groups, so AlignColumns can give all labels of one column a common
  // width.
  for (int c = 0; c < 3; ++c) {
    auto* column = new QWidget(content);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    row->addWidget(column, 0, Qt::AlignTop);
    columns_.push_back({column, {}});
  }
  // The stretch takes the spare width, so the columns keep their natural widths at the left.
  row->addStretch(1);
  BuildFrequencyGroup(0);
  BuildScanAndKeyGroups(1);
  BuildMessageAndOtherGroups(2);
  scroll->setWidget(content);
}

// An id of 0 leaves the group without a control id; column 1 takes the spare width so the controls
// line up at the right of the labels.
QGroupBox* FunctionPage::AddGroup(int column, int id, const char* caption) {
  Column& c = columns_[static_cast<std::size_t>(column)];
  auto* group = new QGroupBox(Caption(caption), c.widget);
  if (id != 0) SetCtrlId(group, id);
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(1, 1);
  c.widget->layout()->addWidget(group);
  c.groups.push_back(group);
  return group;
}

// Puts the label in column 0 and the control in column 1 of the group's next row; the buddy lets
// the label's shortcut focus the control.
void FunctionPage::Place(QGroupBox* group, int labelId, const char* caption, QWidget* control) {
  const int row = NextRow(group);
  QLabel* label = AddLabel(group, labelId, caption);
  label->setBuddy(control);
  Grid(group)->addWidget(label, row, 0);
  Grid(group)->addWidget(control, row, 1);
}

// Returns a function rather than entries, so each Refresh reads the section again from the current
// language file. A field with max 2 keeps at most 3 of a section's entries, e.g. 3 of 5.
std::function<std::vector<std::string>()> FunctionPage::SectionEntries(std::string_view name, const Field& field) {
  return [this, name, capacity = static_cast<std::size_t>(Capacity(field))] {
    std::vector<std::string> entries = lang_.FillFromSection(name);
    if (entries.size() > capacity) entries.resize(capacity);
    return entries;
  };
}

QLabel* FunctionPage::AddLabel(QGroupBox* group, int id, const char* caption) {
  auto* label = new QLabel(Caption(caption), group);
  SetCtrlId(label, id);
  return label;
}

QComboBox* FunctionPage::AddList(QGroupBox* group, int labelId, const char* caption, int listId,
                                 std::function<std::vector<std::string>()> entries, std::function<int()> get,
                                 Setter set) {
  auto* box = new PageList(listId, group);
  Place(group, labelId, caption, box);
  lists_.push_back({box, labelId, std::move(entries), std::move(get), std::move(set)});
  const std::size_t index = lists_.size() - 1;
  // The lambda keeps an index, not a reference, because later push_backs can move the elements of
  // lists_; lists_[index] is looked up when the signal arrives.
  connect(box, &QComboBox::currentIndexChanged, this, [this, index](int i) { StoreList(lists_[index], i); });
  return box;
}

// The row and column are given by the caller, so two check boxes can share one row; checkValues_
// grows alongside checks_ and keeps their indices equal.
QCheckBox* FunctionPage::AddCheck(QGroupBox* group, int row, int column, int id, const char* caption,
                                  std::function<int()> get, Setter set) {
  auto* box = new QCheckBox(Caption(caption), group);
  SetCtrlId(box, id);
  Grid(group)->addWidget(box, row, column);
  checks_.push_back({box, id, std::move(get), std::move(set)});
  checkValues_.push_back(0);
  const int which = static_cast<int>(checks_.size()) - 1;
  // clicked comes only from the user, not from setChecked, so Refresh records no step.
  connect(box, &QCheckBox::clicked, this, [this, which] { StoreCheck(which); });
  return box;
}

template <typename Edit>
Edit* FunctionPage::AddCodeEdit(QGroupBox* group, int labelId, const char* caption, int editId) {
  auto* edit = new Edit(/*upperCase=*/true, group);
  SetCtrlId(edit, editId);
  Place(group, labelId, caption, edit);
  // Stored when the user leaves the field or presses Enter (or a command
  // needs the data: FinishEdit), not at every key.
  connect(edit, &QLineEdit::textEdited, this, [this] { codesEdited_ = true; });
  connect(edit, &QLineEdit::editingFinished, this, &FunctionPage::StoreCodes);
  return edit;
}

QLineEdit* FunctionPage::AddFrequencyEdit(QGroupBox* group, int labelId, const char* caption, int editId) {
  auto* edit = new QLineEdit(group);
  SetCtrlId(edit, editId);
  edit->setMaxLength(kFrequencyChars);
  Place(group, labelId, caption, edit);
  // frequencyEdited_ holds the label id of the last frequency field typed in; it names the stored
  // step, and 0 means nothing to store.
  connect(edit, &QLineEdit::textEdited, this, [this, labelId] { frequencyEdited_ = labelId; });
  connect(edit, &QLineEdit::editingFinished, this, &FunctionPage::StoreFrequencies);
  return edit;
}

// Every field of this group reads and writes record 0 of the document.
void FunctionPage::BuildFrequencyGroup(int column) {
  QGroupBox* g = AddGroup(column, fp::kVfoGroup, "频率编辑");
  rxFrequency_ = AddFrequencyEdit(g, fp::kRxFrequencyLabel, "接收频率", fp::kRxFrequency);
  txFrequency_ = AddFrequencyEdit(g, fp::kTxFrequencyLabel, "发射频率", fp::kTxFrequency);

  // The texts are looked up each time the entries are built, so the lists follow the language file
  // loaded at Refresh.
  auto text = [this](std::string_view key) { return lang_.GetText(key); };
  auto twoTexts = [text](std::string_view first, std::string_view second) {
    // Two entries, so index 0 is the first key's text and index 1 the second's.
    return [text, first, second] { return std::vector<std::string>{text(first), text(second)}; };
  };
  auto offOn = twoTexts(key::kOff, key::kOn);
  auto tones = [text] { return ToneList(text(key::kOff)); };
  using Get = int (CCadrelDoc::*)(int) const;
  using Set = void (CCadrelDoc::*)(int, int);
  // Binds the getter to the document with record 0, and the setter to record 0 as well.
  auto list = [&](int labelId, const char* caption, int listId, std::function<std::vector<std::string>()> entries,
                  Get get, Set set) {
    AddList(g, labelId, caption, listId, std::move(entries), std::bind_front(get, &doc_, 0),
            [set](CCadrelDoc& d, int v) { (d.*set)(0, v); });
  };
  list(fp::kRxToneLabel, "CTC/DCS解码", fp::kRxTone, tones, &CCadrelDoc::GetRxTone, &CCadrelDoc::SetRxTone);
  list(fp::kTxToneLabel, "CTC/DCS编码", fp::kTxTone, tones, &CCadrelDoc::GetTxTone, &CCadrelDoc::SetTxTone);
  list(fp::kPowerLabel, "功率", fp::kPower, twoTexts(key::kLow, key::kHigh), &CCadrelDoc::GetHighPower,
       &CCadrelDoc::SetHighPower);
  list(fp::kBusyLockoutLabel, "BCL", fp::kBusyLockout, offOn, &CCadrelDoc::GetBusyLockout,
       &CCadrelDoc::SetBusyLockout);
  list(fp::kBandwidthLabel, "宽/窄", fp::kBandwidth, twoTexts(key::kNarrow, key::kWide), &CCadrelDoc::GetWideBand,
       &CCadrelDoc::SetWideBand);
  list(fp::kTxStopLabel, "Tx Stop", fp::kTxStop, twoTexts(key::kTx, key::kTxStop), &CCadrelDoc::GetTxStop,
       &CCadrelDoc::SetTxStop);
  list(fp::kStepLabel, "步进", fp::kStep,
SectionEntries(section::kStep, layout::record::kStep),
       &CCadrelDoc::GetStep, &CCadrelDoc::SetStep);
  list(fp::kCompanderLabel, "压扩", fp::kCompander, offOn, &CCadrelDoc::GetCompander, &CCadrelDoc::SetCompander);
  list(fp::kScramblerLabel, "扰频", fp::kScrambler, offOn, &CCadrelDoc::GetScrambler, &CCadrelDoc::SetScrambler);
  list(fp::kDtmfSignallingLabel, "DTMF信令", fp::kDtmfSignalling, offOn, &CCadrelDoc::GetDtmfSignalling,
       &CCadrelDoc::SetDtmfSignalling);
  list(fp::kAniLabel, "ANI", fp::kAni, offOn, &CCadrelDoc::GetAni, &CCadrelDoc::SetAni);
  list(fp::kReverseLabel, "倒频", fp::kReverse, offOn, &CCadrelDoc::GetReverse, &CCadrelDoc::SetReverse);
}

namespace {
using GeneralGet = int (CCadrelDoc::*)() const;
using GeneralSet = void (CCadrelDoc::*)(int);
}  // namespace

void FunctionPage::BuildScanAndKeyGroups(int column) {
  // Adapters for the document's settings that take no record number, in the shapes AddList and
  // AddCheck expect.
  auto get = [this](GeneralGet g) { return std::bind_front(g, &doc_); };
  auto set = [](GeneralSet s) -> Setter { return [s](CCadrelDoc& d, int v) { (d.*s)(v); }; };

  QGroupBox* scan = AddGroup(column, fp::kScanGroup, "扫描信息");
  // Its own row, in column 1, so the box lines up with the controls and not with the labels.
  AddCheck(scan, NextRow(scan), 1, fp::kPriorityScan, "优先信道扫描", get(&CCadrelDoc::GetPriorityScan),
           set(&CCadrelDoc::SetPriorityScan));
  AddList(scan, fp::kScanTypeLabel, "扫描模式", fp::kScanType, SectionEntries(section::kScanType, layout::kScanType),
          get(&CCadrelDoc::GetScanType), set(&CCadrelDoc::SetScanType));
  // Not kept in lists_: its entries come from the channels, so RefreshPriorityChannels fills it,
  // and StorePriorityChannel stores the entry's number.
  priorityChannel_ = new PageList(fp::kPriorityChannel, scan);
  Place(scan, fp::kPriorityChannelLabel, "优先信道", priorityChannel_);
  connect(priorityChannel_, &QComboBox::currentIndexChanged, this, &FunctionPage::StorePriorityChannel);
  AddList(scan, fp::kScanDelayLabel, "扫描延迟时间[秒]", fp::kScanDelay, &ScanDelayEntries,
          get(&CCadrelDoc::GetScanDelay), set(&CCadrelDoc::SetScanDelay));

  QGroupBox* ptt = AddGroup(column, 0, "PTT ID");
  pttId_ = AddCodeEdit<DtmfCodeEdit>(ptt, fp::kPttIdLabel, "PTT ID", fp::kPttId);

  QGroupBox* kill = AddGroup(column, fp::kKillGroup, "遥毙和遥晕");
  aniCode_ = AddCodeEdit<DtmfCodeEdit>(kill, fp::kAniCodeLabel, "ANI码", fp::kAniCode);
  AddList(kill, fp::kKillTypeLabel, "遥毙类型", fp::kKillType, SectionEntries(section::kKillType, layout::kKillType),
          get(&CCadrelDoc::GetKillType), set(&CCadrelDoc::SetKillType));
  AddCheck(kill, NextRow(kill), 1, fp::kDtmfDecode, "DTMF Dec Active", get(&CCadrelDoc::GetDtmfDecode),
           set(&CCadrelDoc::SetDtmfDecode));
  AddCheck(kill, NextRow(kill), 1, fp::kKillActive, "Kill Active", get(&CCadrelDoc::GetKillActive),
           set(&CCadrelDoc::SetKillActive));

  // One entry function serves all four side-key lists; their capacity is that of side key 2's
  // short press.
  auto keys = SectionEntries(section::kKeyData, layout::kSideKey2Short);
  QGroupBox* key2 = AddGroup(column, fp::kSideKey2Group, "侧键2");
  AddList(key2, fp::kSideKey2ShortLabel, "短按", fp::kSideKey2Short, keys, get(&CCadrelDoc::GetSideKey2Short),
          set(&CCadrelDoc::SetSideKey2Short));
  AddList(key2, fp::kSideKey2LongLabel, "长按", fp::kSideKey2Long, keys, get(&CCadrelDoc::GetSideKey2Long),
          set(&CCadrelDoc::SetSideKey2Long));
  QGroupBox* key3 = AddGroup(column, fp::kSideKey3Group, "侧键3");
  AddList(key3, fp::kSideKey3ShortLabel, "短按", fp::kSideKey3Short, keys, get(&CCadrelDoc::GetSideKey3Short),
          set(&CCadrelDoc::SetSideKey3Short));
  AddList(key3, fp::kSideKey3LongLabel, "长按", fp::kSideKey3Long, keys, get(&CCadrelDoc::GetSideKey3Long),
          set(&CCadrelDoc::SetSideKey3Long));
}

void FunctionPage::BuildMessageAndOtherGroups(int column) {
  auto get = [this](GeneralGet g) { return std::bind_front(g, &doc_); };
  auto set = [](GeneralSet s) -> Setter { return [s](CCadrelDoc& d, int v) { (d.*s)(v); }; };
  // offThen(last) yields an entry function built at Refresh from the current Off text and the last
  // number of the list.
  auto offThen = [this](int last) { return [this, last] { return OffThenNumbers(lang_.GetText(key::kOff), last); }; };

  QGroupBox* msg = AddGroup(column, 0, "MSG");
  AddList(msg, fp::kMessageModeLabel, "信息模式", fp::kMessageMode, SectionEntries(section::kMsgMode, layout::kMessageMode),
          get(&CCadrelDoc::GetMessageMode), set(&CCadrelDoc::SetMessageMode));
  message_ = AddCodeEdit<MessageEdit>(msg, fp::kMessageLabel, "MSG", fp::kMessage);

  QGroupBox* other = AddGroup(column, fp::kOtherGroup, "其他功能");
  AddList(other, fp::kChannelDisplayLabel, "信道显示", fp::kChannelDisplay,
          SectionEntries(section::kChShowed, layout::kChannelDisplay), get(&CCadrelDoc::GetChannelDisplay),
          set(&CCadrelDoc::SetChannelDisplay));
  AddList(other, fp::kRadioWorkModeLabel, "对讲机工作方式", fp::kRadioWorkMode,
          SectionEntries(section::kRadioWorkMode, layout::kRadioWorkMode), get(&CCadrelDoc::GetRadioWorkMode),
          set(&CCadrelDoc::SetRadioWorkMode));
  AddList(other, fp::kLockModeLabel, "锁定方式", fp::kLockMode, SectionEntries(section::kLockMode, layout::kLockMode),
          get(&CCadrelDoc::GetLockMode), set(&CCadrelDoc::SetLockMode));
  AddList(other, fp::kTxTimeLimitLabel, "发射限时", fp::kTxTimeLimit, offThen(7), get(&CCadrelDoc::GetTxTimeLimit),
          set(&CCadrelDoc::SetTxTimeLimit));
  AddList(other, fp::kAutoPowerOffLabel, "APO[小时]", fp::kAutoPowerOff, offThen(15),
          get(&CCadrelDoc::GetAutoPowerOff), set(&CCadrelDoc::SetAutoPowerOff));
  AddList(other, fp::kVoxLevelLabel, "VOX等级", fp::kVoxLevel, offThen(9), get(&CCadrelDoc::GetVoxLevel),
          set(&CCadrelDoc::SetVoxLevel));
  AddList(other, fp::kVoxDelayLabel, "VOX 延迟[秒]", fp::kVoxDelay, &VoxDelayEntries, get(&CCadrelDoc::GetVoxDelay),
          set(&CCadrelDoc::SetVoxDelay));
  // The FM radio work mode and the backlight are kept but neither shown
  // nor changeable: their stored values survive every edit.
  QComboBox* fmMode = AddList(other, fp::kFmRadioModeLabel, "收音机工作方式", fp::kFmRadioMode,
                              SectionEntries(section::kRadioWorkMode, layout::kFmRadioMode),
                              get(&CCadrelDoc::GetFmRadioMode), set(&CCadrelDoc::SetFmRadioMode));
  // The label and the list are both hidden, and disabled so that focus and keyboard shortcuts
  // cannot reach them.
  for (QWidget* w : {static_cast<QWidget*>(fmMode), FindCtrl(other, fp::kFmRadioModeLabel)}) {
    w->setVisible(false);
    w->setEnabled(false);
  }
  AddList(other, fp::kSquelchLabel, "静噪等级", fp::kSquelch, &SquelchEntries, get(&CCadrelDoc::GetSquelchLevel),
          set(&CCadrelDoc::SetSquelchLevel));
  // Two rows, each with two check boxes; AddCheck does not advance the row counter.
  const int row = NextRow(other);
  AddCheck(other, row, 0, fp::kPowerSave, "省电功能", get(&CCadrelDoc::GetPowerSave), set(&CCadrelDoc::SetPowerSave));
  AddCheck(other, row, 1, fp::kBeep, "哔音", get(&CCadrelDoc::GetBeep), set(&CCadrelDoc::SetBeep));
  AddCheck(other, row + 1, 0, fp::kRogerTone, "发话结束音", get(&CCadrelDoc::GetRogerTone),
           set(&CCadrelDoc::SetRogerTone));
  QCheckBox* backlight = AddCheck(other, row + 1, 1, fp::kBacklight, "背景灯", get(&CCadrelDoc::GetBacklight),
                                  set(&CCadrelDoc::SetBacklight));
  backlight->setVisible(false);
  backlight->setEnabled(false);
  // Moves the counter past row + 1, so any row added after these boxes goes below them.
  NextRow(other);
}

// Captions come first, because the list entries and AlignColumns read texts that TranslateDialog
// sets; AlignColumns comes last, once every label shows its final text.
void FunctionPage::Refresh() {
  TranslateDialog(this, kFunctionPageNumber, lang_);
  for (const ListField& f : lists_) Fill(f.box, f.entries(), f.get());
  RefreshPriorityChannels();
  // A pending code edit is dropped before the fields show the stored bytes.
  codesEdited_ = false;
  message_->SetBytes(doc_.GetMessageText());
  pttId_->SetBytes(doc_.GetPttId());
  aniCode_->SetBytes(doc_.GetAniCode());
  for (std::size_t i = 0; i < checks_.size(); ++i) {
    // checkValues_ mirrors the document's values; StoreCheck reads the boxes into it again.
    checkValues_[i] = checks_[i].get() ? 1 : 0;
    checks_[i].box->setChecked(checkValues_[i] != 0);
  }
  ShowFrequencies();
  AlignColumns();
}

// The list's entries and selection come from the document's channels; signals are blocked while
// filling, as for the other lists.
void FunctionPage::RefreshPriorityChannels() {
  const PriorityChannels list = PriorityChannelList(doc_);
  Fill(priorityChannel_, list.entries, list.selected);
}

// Finds the control with that id and returns what it shows, by its kind. An unknown id, or a
// control of another kind, gives an empty text.
QString FunctionPage::ControlText(int id) const {
  QWidget* w = FindCtrl(const_cast<FunctionPage*>(this), id);
  if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  return {};
}

bool FunctionPage::IsChecked(int id) const {
  auto* box = qobject_cast<QCheckBox*>(FindCtrl(const_cast<FunctionPage*>(this), id));
  return box != nullptr && box->isChecked();
}

// Used after Undo or Redo: records what each control shows, reloads, and focuses the first visible
// control whose shown text changed, returning it or null. shown() pushes the controls in the same
// order both times, so before[i] and after[i] are the same control. A list that went from "Low" to
// "High" is focused.
QWidget* FunctionPage::ShowRestored() {
  // What each control shows, before and after the reload.
  auto shown = [this] {
    std::vector<std::pair<QWidget*, QString>> states;
    for (const ListField& f : lists_) states.emplace_back(f.box, f.box->currentText());
    states.emplace_back(priorityChannel_, priorityChannel_->currentText());
    for (const CheckField& c : checks_) states.emplace_back(c.box, c.box->isChecked() ? "1" : "0");
    for (QLineEdit* e : {rxFrequency_, txFrequency_, static_cast<QLineEdit*>(pttId_),
                         static_cast<QLineEdit*>(aniCode_), static_cast<QLineEdit*>(message_)})
      states.emplace_back(e, e->text());
    return states;
  };
  const auto before = shown();
  Refresh();
  const auto after = shown();
  for (std::size_t i = 0; i < before.size(); ++i) {
    QWidget* w = before[i].first;
    if (before[i].second == after[i].second || !w->isVisibleTo(this)) continue;
    w->setFocus(Qt::OtherFocusReason);
    return w;
  }
  return nullptr;
}

// Each store returns at once when its field has no pending edit.
void FunctionPage::FinishEdit() {
  StoreCodes();
  StoreFrequencies();
}

// Each setting is named by the step key with the caption of its label as argument.
void FunctionPage::Change(int labelId, const std::function<void(CCadrelDoc&)>& change) {
  editor_.Change({std::string(key::kStepSetting), {CaptionArg(labelId)}}, change);
}

// Index -1 means no selection, e.g. a list just cleared, and stores nothing.
void FunctionPage::StoreList(const ListField& field, int index) {
  if (index < 0) return;
  Change(field.labelId, [&](CCadrelDoc& d) { field.set(d, index); });
}

// Reads every box again before taking the value of the clicked one.
void FunctionPage::StoreCheck(int which) {
  for (std::size_t i = 0; i < checks_.size(); ++i) checkValues_[i] = checks_[i].box->isChecked() ? 1 : 0;
  const CheckField& check = checks_[static_cast<std::size_t>(which)];
  const int value = checkValues_[static_cast<std::size_t>(which)];
  Change(check.id, [&](CCadrelDoc& d) { check.set(d, value); });
}

// Index -1 means no selection and stores nothing.
void FunctionPage::StorePriorityChannel(int index) {
  if (index < 0) return;
  // The entry's number, not its place in the list.
  const int channel = priorityChannel_->itemText(index).toInt();
  Change(fp::kPriorityChannelLabel, [&](CCadrelDoc& d) { d.SetPriorityChannel(channel); });
}

// A text field is stored only when its bytes differ from the image:
// retyping the stored code leaves the document as it was.
void FunctionPage::StoreCodes() {
  // Any edit in one code field stores all three, as up to three separate steps; unchanged ones
  // record nothing.
  if (!codesEdited_) return;
  codesEdited_ = false;
  const DtmfBytes ptt = pttId_->GetBytes(), ani = aniCode_->GetBytes();
  const MessageBytes message = message_->GetBytes();
  Change(fp::kPttIdLabel, [&](CCadrelDoc& d) { d.SetPttId(ptt); });
  Change(fp::kAniCodeLabel, [&](CCadrelDoc& d) { d.SetAniCode(ani); });
  Change(fp::kMessageLabel, [&](CCadrelDoc& d) { d.SetMessageText(message); });
}

// The edits then show the stored, rounded values.
void FunctionPage::StoreFrequencies() {
  // The label id of the last edited field names the step; 0 means no pending edit.
  const int edited = frequencyEdited_;
  if (edited == 0) return;
  frequencyEdited_ = 0;
  const std::string rx = rxFrequency_->text().toStdString(), tx = txFrequency_->text().toStdString();
  // Both frequencies are stored in one step, whichever field was edited.
  Change(edited, [&](CCadrelDoc& d) { StoreRecord0Frequencies(d, rx, tx); });
  // Reloading the fields from the document also clears frequencyEdited_.
  ShowFrequencies();
}

void FunctionPage::ShowFrequencies() {
  rxFrequency_->setText(QString::fromStdString(doc_.GetFrequencyText(0, FreqKind::Receive)));
  txFrequency_->setText(QString::fromStdString(Record0TransmitText(doc_)));
  // The fields now match the document, so there is no pending edit.
  frequencyEdited_ = 0;
}

// For each column, finds the widest shown label in column 0 of its groups and makes it the minimum
// label width of every group there, so the controls of a column start at the same place. Hidden
// labels, such as the FM work mode's, do not count.
void FunctionPage::AlignColumns() {
  for (const Column& c : columns_) {
    int width = 0;
    for (QGroupBox* g : c.groups)
      for (int r = 0; r < Grid(g)->rowCount(); ++r)
        if (QLayoutItem* item = Grid(g)->itemAtPosition(r, 0); item && item->widget() && !item->widget()->isHidden())
          width = std::max(width, item->widget()->sizeHint().width());
    for (QGroupBox* g : c.groups) Grid(g)->setColumnMinimumWidth(0, width);
  }
}

}  // namespace tq940::gui
