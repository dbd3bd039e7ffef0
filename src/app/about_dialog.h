// The About box (form 100): the application icon and two lines of text.
#pragma once

#include <QDialog>

namespace tq940 {
class Language;
}

namespace tq940::gui {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = 100;
  AboutDialog(const Language& language, QWidget* parent);
};

}  // namespace tq940::gui
