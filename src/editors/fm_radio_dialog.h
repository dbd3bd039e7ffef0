// The FM radio dialog (dialog 155, Program menu): the current FM broadcast
// frequency in a list and the 32 presets in a two-column grid whose cells
// are edited with an in-place list. Every choice is written into the image
// at once as an undoable step; OK and Cancel only close the dialog, so
// Cancel undoes nothing (Edit > Undo does).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace tq940 {
class CCadrelDoc;
class Language;
}  // namespace tq940

namespace tq940::grid {
class CGridCtrl;
class CCellDropList;
struct GridNotify;
}  // namespace tq940::grid

namespace tq940::gui {

class DocumentEditor;

class FmRadioDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRows = 33;  // row 0 holds the titles
  // Every choice goes through `editor` as one undoable step.
  FmRadioDialog(DocumentEditor& editor, const Language& lang, QWidget* parent);
  ~FmRadioDialog() override;

  // "76M0" .. "108M0" for the values 0..320 (the current-frequency list),
  // and with "OFF" for 321 (the preset list).
  static QStringList FrequencyTexts(bool withOff);

  grid::CGridCtrl* PresetGrid() const { return grid_; }
  grid::CCellDropList* CellList() const { return cellList_; }
  QComboBox* CurrentList() const { return currentList_; }

 private:
  long OnGridNotify(const grid::GridNotify& n);
  void RefreshCell(int n);
  void OnCellChosen();
  void CommitCell();

  DocumentEditor& editor_;
  const CCadrelDoc& doc_;
  const Language& lang_;
  QWidget* form_;  // owner of the in-place list; its focus goes to the grid
  QLabel* currentLabel_;
  QComboBox* currentList_;
  grid::CGridCtrl* grid_;
  grid::CCellDropList* cellList_;
  QPushButton* ok_;
  QPushButton* cancel_;
  int editRow_ = -1;
};

}  // namespace tq940::gui
