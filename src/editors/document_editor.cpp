/*
 * Wraps each history operation and announces it. A step that changed bytes is announced as changed
 * or restored and then historyChanged; a null step announces nothing. Reset and MarkClean announce
 * historyChanged every time.
 */
#include "editors/document_editor.h"

namespace tq940::gui {

const Step* DocumentEditor::Change(const StepName& name, const std::function<void(CCadrelDoc&)>& change) {
  const Step* step = history_.Apply(doc_, name, change);
  if (step != nullptr) {
    emit changed(*step);
    emit historyChanged();
  }
  return step;
}

const Step* DocumentEditor::Undo() {
  const Step* step = history_.Undo(doc_);
  if (step != nullptr) {
    emit restored(*step, true);
    emit historyChanged();
  }
  return step;
}

const Step* DocumentEditor::Redo() {
  const Step* step = history_.Redo(doc_);
  if (step != nullptr) {
    emit restored(*step, false);
    emit historyChanged();
  }
  return step;
}

// Clearing drops every undo and redo step, so Undo and Redo return null until the next Change.
void DocumentEditor::Reset() {
  history_.Clear();
  emit historyChanged();
}

void DocumentEditor::MarkClean() {
  history_.MarkClean();
  emit historyChanged();
}

}  // namespace tq940::gui
