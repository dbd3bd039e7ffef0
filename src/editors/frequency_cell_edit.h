// The in-place editor of the channel grid's frequency cells: digits and one
// decimal point, at most nine characters ("145.13125"). A point is refused
// while the text holds one, even one about to be replaced.
#pragma once

#include "grid/cell_editors.h"

namespace tq940::gui {

class FrequencyCellEdit : public grid::CCellEdit {
  Q_OBJECT
 public:
  explicit FrequencyCellEdit(QWidget* owner);
};

}  // namespace tq940::gui
