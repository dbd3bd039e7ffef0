/*
 * Tags each page with its dialog number when it is built.
 */
#include "editors/form_page.h"

#include "editors/ctrl_ids.h"

namespace tq940::gui {

CFormPage::CFormPage(int dialogNumber, QWidget* parent) : QWidget(parent) {
  SetDialogNumber(this, dialogNumber);
}

}  // namespace tq940::gui
