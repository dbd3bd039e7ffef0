// The preview of a channel-list import (File > Import channels...): the
// placement at the top, then one line per row of the file with the channel
// it becomes, its texts as the channel grid would show them and its outcome
// (taken, changed and how, left out and why), and the count. Every change of
// the placement plans the rows again at once. The dialog changes nothing:
// after OK the caller applies ChosenPlacement as one undoable step.
#pragma once

#include <QDialog>
#include <vector>

#include "rules/channel_csv.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace tq940 {
class CCadrelDoc;
class Language;
}  // namespace tq940

namespace tq940::gui {

class ImportPreviewModel;

class ImportDialog : public QDialog {
  Q_OBJECT
 public:
  // The table's columns: the file line, the channel ("—" when left out), the
  // outcome, then the grid's columns 1..14.
  static constexpr int kLineColumn = 0;
  static constexpr int kChannelColumn = 1;
  static constexpr int kStatusColumn = 2;
  static constexpr int kFirstGridColumn = 3;
  static constexpr int kColumns = kFirstGridColumn + kChannelColumns - 1;

  // `rows` as ReadChannelList read them against `doc`, which must stay as it
  // is while the dialog is open.
  ImportDialog(std::vector<ImportRow> rows, const CCadrelDoc& doc, const Language& lang, QWidget* parent);
  ~ImportDialog() override;

  Placement ChosenPlacement() const { return plan_.placement; }
  // Chooses `placement` in the controls, which plans the rows again.
  void SetPlacement(Placement placement);
  const std::vector<ImportRow>& Rows() const { return rows_; }
  const ImportPlan& Plan() const { return plan_; }

  QRadioButton* PlacementButton(Placement::Kind kind) const;
  QSpinBox* FirstChannel() const { return first_; }
  QTableView* Table() const { return table_; }
  QLabel* Summary() const { return summary_; }
  QLabel* Details() const { return details_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void Replan();
  void ShowDetails();
  void FitColumns();

  const std::vector<ImportRow> rows_;
  const CCadrelDoc& doc_;
  const Language& lang_;
  ImportReport report_;
  ImportPlan plan_;
  QButtonGroup* placements_;
  QSpinBox* first_;
  QTableView* table_;
  ImportPreviewModel* model_;
  QLabel* summary_;
  QLabel* details_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace tq940::gui
