// A page of the main view: a form with a dialog number that reloads
// everything it shows from the codeplug image and the language file when
// asked to, and stores an edit still open when a command needs the data.
#pragma once

#include <QWidget>

namespace tq940::gui {

class CFormPage : public QWidget {
  Q_OBJECT
 public:
  CFormPage(int dialogNumber, QWidget* parent);
  // Reloads texts, lists and values. The base page shows nothing.
  virtual void Refresh() {}
  // Stores an edit the user has not finished (a cell editor still open,
  // a text field still being typed in); nothing when there is none.
  virtual void FinishEdit() {}
};

inline constexpr int kChannelPageNumber = 150;
inline constexpr int kFunctionPageNumber = 151;

}  // namespace tq940::gui
