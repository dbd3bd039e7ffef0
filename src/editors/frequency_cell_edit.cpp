#include "editors/frequency_cell_edit.h"

namespace tq940::gui {

FrequencyCellEdit::FrequencyCellEdit(QWidget* owner)
    : grid::CCellEdit(owner, kMaxLength, [](QChar c, const QString& text) {
        return (c >= u'0' && c <= u'9') || (c == u'.' && !text.contains(u'.'));
      }) {}

}  // namespace tq940::gui
