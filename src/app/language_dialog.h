// The language dialog (131): the display names of the language files in a
// sorted drop-down list; OK makes the chosen one the language.
#pragma once

#include <QDialog>

class QComboBox;

namespace tq940::gui {

class CCadrelApp;

class LanguageDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = 131;
  LanguageDialog(CCadrelApp& app, QWidget* parent);

  QComboBox* List() const { return list_; }

 public slots:
  void accept() override;

 private:
  CCadrelApp& app_;
  QComboBox* list_;
};

}  // namespace tq940::gui
