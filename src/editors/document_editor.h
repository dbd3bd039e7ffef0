// The one path every change to the document takes: each change is run as
// one step of the history (so it can be undone byte for byte) and then
// announced, so that the Edit menu, the toolbar and the pages follow.
//
//   editor.Change(name, [](CCadrelDoc& d) { ... })   one undoable step
//   editor.Undo() / Redo()                           and their announcements
//   editor.Reset()                                    New and Open: no steps
//   editor.MarkClean()                                Save
#pragma once

#include <QObject>
#include <functional>

#include "codeplug/document.h"
#include "rules/history.h"

namespace tq940::gui {

class DocumentEditor : public QObject {
  Q_OBJECT
 public:
  explicit DocumentEditor(CCadrelDoc& doc, QObject* parent = nullptr) : QObject(parent), doc_(doc) {}

  const CCadrelDoc& Doc() const { return doc_; }
  const tq940::History& Steps() const { return history_; }

  // Runs `change` as one step named `name`; the step, or null when no byte
  // changed (then nothing is announced and the modified flag stays).
  const Step* Change(const StepName& name, const std::function<void(CCadrelDoc&)>& change);
  const Step* Undo();
  const Step* Redo();
  // The document was replaced as a whole (New, Open): no steps, clean.
  void Reset();
  // The document was saved: this is the clean state.
  void MarkClean();

 signals:
  // After a change made through Change.
  void changed(const tq940::Step& step);
  // After Undo or Redo restored the bytes of `step`.
  void restored(const tq940::Step& step, bool undone);
  // The steps that can be undone or redone, or the clean point, changed.
  void historyChanged();

 private:
  CCadrelDoc& doc_;
  tq940::History history_;
};

}  // namespace tq940::gui
