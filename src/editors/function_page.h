// The Function tab (form 151): every general setting of the radio and the
// frequency-mode record 0. The page keeps no copy of the settings: each
// control shows a field of the image, and each change the user makes is
// written into the image at once and marks the document modified.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/form_page.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tq940 {
class CCadrelDoc;
class Language;
struct Field;
}  // namespace tq940

namespace tq940::gui {

class DocumentEditor;
class DtmfCodeEdit;
class MessageEdit;

class FunctionPage : public CFormPage {
  Q_OBJECT
 public:
  // Every change goes through `editor` as one undoable step.
  FunctionPage(DocumentEditor& editor, const Language& lang, QWidget* parent);

  // Reloads every caption, list and value from the language file and the image.
  void Refresh() override;
  // Stores a text field the user typed into and has not left yet.
  void FinishEdit() override;
  // After an undo or redo: reloads everything and gives the focus to the
  // first control whose value the step changed; that control, or null.
  QWidget* ShowRestored();
  // Rebuilds the priority channel list from the used channels; the channel
  // page calls it after each edit of a receive frequency.
  void RefreshPriorityChannels();

  // For printing: the text a control shows (a list's selected entry, an
  // edit's text, a label's or check box's caption), "" for an unknown id;
  // and whether a check box is ticked.
  QString ControlText(int id) const;
  bool IsChecked(int id) const;

 private:
  using Setter = std::function<void(CCadrelDoc&, int)>;
  // A drop-down list, the field it shows and the label naming it.
  struct ListField {
    QComboBox* box;
    int labelId;
    std::function<std::vector<std::string>()> entries;
    std::function<int()> get;
    Setter set;
  };
  // A check box and its check value.
  struct CheckField {
    QCheckBox* box;
    int id;
    std::function<int()> get;
    Setter set;
  };

  // A column of the page and its groups, top to bottom.
  struct Column {
    QWidget* widget;
    std::vector<QGroupBox*> groups;
  };

  QGroupBox* AddGroup(int column, int id, const char* caption);
  QLabel* AddLabel(QGroupBox* group, int id, const char* caption);
  // A label and its control on the next row of a group.
  void Place(QGroupBox* group, int labelId, const char* caption, QWidget* control);
  // The entries of a list section, as many as the field can keep.
  std::function<std::vector<std::string>()> SectionEntries(std::string_view name, const Field& field);
  QComboBox* AddList(QGroupBox* group, int labelId, const char* caption, int listId,
                     std::function<std::vector<std::string>()> entries, std::function<int()> get, Setter set);
  QCheckBox* AddCheck(QGroupBox* group, int row, int column, int id, const char* caption,
                      std::function<int()> get, Setter set);
  template <typename Edit>
  Edit* AddCodeEdit(QGroupBox* group, int labelId, const char* caption, int editId);
  QLineEdit* AddFrequencyEdit(QGroupBox* group, int labelId, const char* caption, int editId);

  void BuildFrequencyGroup(int column);
  void BuildScanAndKeyGroups(int column);
  void BuildMessageAndOtherGroups(int column);

  void StoreList(const ListField& field, int index);
  void StoreCheck(int which);
  void StorePriorityChannel(int index);
  void StoreCodes();
  void StoreFrequencies();
  void ShowFrequencies();
  // Lines up the lists of all groups in one column of the page.
  void AlignColumns();

  // A change of the setting labelled `labelId`, as one step.
  void Change(int labelId, const std::function<void(CCadrelDoc&)>& change);

  DocumentEditor& editor_;
  const CCadrelDoc& doc_;
  const Language& lang_;
  std::vector<ListField> lists_;
  std::vector<CheckField> checks_;
  // The check values of the seven check boxes (0 or 1), copied from the
  // boxes before each store.
  std::vector<int> checkValues_;
  std::vector<Column> columns_;
  QComboBox* priorityChannel_ = nullptr;
  QLineEdit* rxFrequency_ = nullptr;
  QLineEdit* txFrequency_ = nullptr;
  DtmfCodeEdit* pttId_ = nullptr;
  DtmfCodeEdit* aniCode_ = nullptr;
  MessageEdit* message_ = nullptr;
  // Typed into since last stored or shown: the label id of the frequency
  // edit typed into last (the step's name; 0: none), and the code fields.
  int frequencyEdited_ = 0;
  bool codesEdited_ = false;
};

}  // namespace tq940::gui
