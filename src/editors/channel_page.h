// The Channel tab (form 150): the 128 channel memories as a grid of 128 rows
// and 14 value columns, edited cell by cell with in-place editors, and the
// radio's frequency range. The page keeps no copy of the data: each finished
// cell edit is written into the image at once (channel_rules.h says how)
// and marks the document modified.
#pragma once

#include <QString>
#include <functional>

#include "codeplug/document.h"
#include "rules/channel_rules.h"
#include "editors/form_page.h"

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

class FrequencyCellEdit;

class ChannelPage : public CFormPage {
  Q_OBJECT
 public:
  static constexpr int kRows = 129;  // row 0 holds the column titles
  static constexpr int kColumns = kChannelColumns;

  ChannelPage(CCadrelDoc& doc, const Language& lang, MessageService& messages, QWidget* parent);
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

  CCadrelDoc& doc_;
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
