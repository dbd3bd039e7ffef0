#include "editors/frequency_cell_edit.h"

#include "rules/channel_rules.h"

namespace tq940::gui {

// The typing rule of the frequency cells is the one pasting uses too.
FrequencyCellEdit::FrequencyCellEdit(QWidget* owner)
    : grid::CCellEdit(owner, kFrequencyCellChars, [](QChar c, const QString& text) {
        return c.unicode() < 0x80 && FrequencyCellAccepts(static_cast<char>(c.unicode()), text.toStdString());
      }) {}

}  // namespace tq940::gui
