// A page of the main view: a form with a dialog number that reloads
// everything it shows from the codeplug image and the language file when
// asked to.
#pragma once

#include <QWidget>

namespace tq940::gui {

class CCadrelApp;

class CFormPage : public QWidget {
  Q_OBJECT
 public:
  CFormPage(int dialogNumber, QWidget* parent);
  // Reloads texts, lists and values. The base page shows nothing.
  virtual void Refresh() {}
};

// The two pages of the main view (form 150 and form 151). Each refreshes
// itself once when it is created.
CFormPage* CreateChannelPage(CCadrelApp& app, QWidget* parent);
CFormPage* CreateFunctionPage(CCadrelApp& app, QWidget* parent);

inline constexpr int kChannelPageNumber = 150;
inline constexpr int kFunctionPageNumber = 151;

}  // namespace tq940::gui
