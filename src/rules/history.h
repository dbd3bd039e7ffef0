// Undo and redo: every change to the document is one step that knows the
// bytes it changed, so that undoing it restores the header and the image
// exactly and redoing it puts the change back, byte for byte.
//
//   history.Apply(doc, name, change)   runs change(doc) as one step
//   history.Undo(doc) / Redo(doc)      walk the steps back and forth
//   history.Clear()                    New and Open: no steps, clean
//   history.MarkClean()                Save: this is the saved state
//
// The document's modified flag is kept equal to "not at the clean point":
// undoing back to the saved state clears it, redoing past it sets it again.
// A step keeps only the runs of bytes that differ (with their old and new
// values), so a cell edit costs a few hundred bytes with its bookkeeping,
// not two 4 KB copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/document.h"
#include "lang/language.h"

namespace tq940 {

// A step's name as the user reads it: the [String] text of `key` with "%1",
// "%2", ... replaced by the arguments in order. An argument is a literal
// text; one that starts with '@' stands for the [String] text of the key
// after it, one that starts with '#' for the [Resource] caption of the
// control id after it (a label of the function page, without a colon at
// its end). So the names follow the language when it changes.
struct StepName {
  std::string key;
  std::vector<std::string> args;
  friend bool operator==(const StepName&, const StepName&) = default;
};
std::string FormatStepName(const StepName& name, const Language& lang);
// The arguments that stand for a [String] text and for a control's caption.
std::string TextArg(std::string_view key);
std::string CaptionArg(int controlId);

// A run of changed bytes at `offset`: in the image, or in the header when
// `header` is set.
struct ByteRun {
  bool header = false;
  int offset = 0;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
};

struct Step {
  StepName name;
  std::vector<ByteRun> runs;
  // Image offsets the step changed, for showing the user where it acted.
  std::vector<int> ChangedOffsets() const;
  // The channels (1..128) whose record or name the step changed, in order.
  std::vector<int> ChangedChannels() const;
};

class History {
 public:
  // Keeps at most `limit` steps; the oldest go first.
  explicit History(std::size_t limit = 1000);

  // Runs `change` on the document as one step named `name`. A change that
  // leaves every byte as it was is no step: the steps and the modified flag
  // stay as they were, whatever the change set it to. Otherwise any steps
  // that could have been redone are dropped and the modified flag is set.
  // Returns the step recorded (null when nothing changed); it stays valid
  // until the step is dropped.
  const Step* Apply(CCadrelDoc& doc, StepName name, const std::function<void(CCadrelDoc&)>& change);

  bool CanUndo() const;
  bool CanRedo() const;
  // The step Undo or Redo would act on; null when there is none.
  const Step* NextUndo() const;
  const Step* NextRedo() const;
  // Restore the bytes before (Undo) or after (Redo) the step, reload the
  // band limits and set the modified flag; the step acted on, or null.
  // The image is replaced as a whole, so the document's generation changes:
  // an edit left open across an undo does not commit into the new bytes.
  const Step* Undo(CCadrelDoc& doc);
  const Step* Redo(CCadrelDoc& doc);

  // No steps; the document as it is now is the clean state.
  void Clear();
  // The document as it is now is the saved state.
  void MarkClean();
  bool AtCleanPoint() const;

  std::size_t Size() const;  // steps kept
  std::size_t Limit() const { return limit_; }
  // The memory the steps hold, approximately, in bytes (with what the
  // heap adds to each block).
  std::size_t MemoryBytes() const;

 private:
  std::size_t limit_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are applied
  // The number of applied steps at the clean point; none when the clean
  // state was dropped off the end of the history or redone away.
  std::optional<std::size_t> clean_ = 0;
};

}  // namespace tq940
