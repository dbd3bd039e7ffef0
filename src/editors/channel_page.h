// The Channel tab (form 150): the 128 channel memories as a grid of 128 rows
// and 14 value columns, edited cell by cell with in-place editors, and the
// radio's frequency range; whole rows are selected, moved, sorted, copied
// and pasted. The page keeps no copy of the data: each finished cell edit
// and each row command is written into the image at once as one undoable
// step (channel_rules.h and channel_rows.h say how).
#pragma once

#include <QString>
#include <functional>

#include "codeplug/document.h"
#include "editors/form_page.h"
#include "rules/channel_rules.h"
#include "rules/history.h"

class QComboBox;
class QLabel;

namespace tq940 {
class Language;
class MessageService;
}  // namespace tq940

namespace tq940::grid {
class CGridCtrl;
class CCellCombo;
class CCellDropList;
class CCellEdit;
struct GridNotify;
}  // namespace tq940::grid

namespace tq940::gui {

class DocumentEditor;
class FrequencyCellEdit;

class ChannelPage : public CFormPage {
  Q_OBJECT
 public:
  static constexpr int kRows = 129;  // row 0 holds the column titles
  static constexpr int kColumns = kChannelColumns;

  // Every change goes through `editor` as one undoable step.
  ChannelPage(DocumentEditor& editor, const Language& lang, MessageService& messages, QWidget* parent);
  ~ChannelPage() override;

  // Captions, the range list, all 128 rows and the tone lists, from the
  // image and the current language file.
  void Refresh() override;
  // Commits an open cell edit now (before a command reads the document).
  void FinishEdit() override;
  bool IsEditing() const { return editRow_ >= 0; }

  // After a change of frequency range the document is new: every view is
  // updated through this (the page refreshes itself when it is not set).
  std::function<void()> updateAllViews;

  // --- channels as rows (the Edit menu) ------------------------------------
  // The rows the commands act on: the selected rows, or the focus row when
  // none is selected (none when there is no focus cell either).
  std::vector<int> ChosenChannels() const;
  std::vector<int> SelectedChannels() const;
  int FocusChannel() const;  // 0 when there is no focus cell
  bool CanDelete() const;
  bool CanInsert() const;
  bool CanMove(int delta) const;
  // Apply to selected rows: several rows selected and the focus cell a list
  // cell of one of them.
  bool CanApplyToSelected() const;
  void DeleteChannels();
  void InsertEmptyChannel();
  void MoveChannels(int delta);
  void SortChannels();
  void ApplyToSelected();
  void SelectAll();
  // The chosen rows as tab-separated texts and as exact bytes.
  void Copy();
  void Cut();
  // From the focus row down: the exact form when the clipboard has it, else
  // its text; cells that could not be taken are reported.
  void Paste();
  bool CanPaste() const;
  // After an undo or redo: refill, bring the changed rows into view and
  // give the grid the focus on the first of them.
  void ShowRestored(const Step& step);
  grid::CGridCtrl* Grid() const { return grid_; }
  QComboBox* RangeList() const { return rangeList_; }
  FrequencyCellEdit* FrequencyEditor() const { return frequencyEdit_; }
  grid::CCellCombo* RxToneEditor() const { return rxToneList_; }
  grid::CCellCombo* TxToneEditor() const { return txToneList_; }
  grid::CCellDropList* TwoValueEditor() const { return twoValueList_; }
  grid::CCellEdit* NameEditor() const { return nameEdit_; }

 signals:
  // A receive frequency was edited: channels may have come or gone, so the
  // function page rebuilds its priority channel list.
  void channelsChanged();

 private:
  long OnGridNotify(const grid::GridNotify& n);
  void FillGrid();
  void FitSizes(const ChannelTexts& texts, const std::array<std::string, kChannelColumns>& titles);
  void FillRow(int n, const ChannelTexts& texts);
  void HideEditors();
  // The commit of whichever editor is open (on its loss of focus).
  void CommitEdit();
  void OnTwoValueChosen(int index);
  void OnRangeChosen(int index);
  bool EndSession();
  // Refills every row after a change of several, selecting `rows`.
  void RowsChanged(const std::vector<int>& rows);

  DocumentEditor& editor_;
  const CCadrelDoc& doc_;
  const Language& lang_;
  MessageService& messages_;

  QLabel* modelLabel_;
  QLabel* modelName_;
  QLabel* rangeLabel_;
  QComboBox* rangeList_;
  grid::CGridCtrl* grid_;
  FrequencyCellEdit* frequencyEdit_;
  grid::CCellCombo* rxToneList_;
  grid::CCellCombo* txToneList_;
  grid::CCellDropList* twoValueList_;
  grid::CCellEdit* nameEdit_;

  // The cell being edited (-1 when no editor is open), and the document's
  // generation when the editor opened: an edit is never stored into a
  // document that has been replaced meanwhile.
  int editRow_ = -1;
  int editColumn_ = -1;
  std::uint64_t editGeneration_ = 0;
  QString toneOffText_;
  int refreshCount_ = 0;
};

}  // namespace tq940::gui
