#include "rules/history.h"

#include <algorithm>
#include <cstdlib>

namespace tq940 {

namespace {

// Changed bytes closer than this are kept in one run: a run's own cost (its
// record and two heap blocks) is larger than the unchanged bytes it carries.
constexpr std::size_t kJoinGap = 24;
// What the heap adds to every block it hands out, roughly.
constexpr std::size_t kBlockOverhead = 16;

template <std::size_t N>
void AddRuns(const std::array<std::uint8_t, N>& before, const std::array<std::uint8_t, N>& after, bool header,
             std::vector<ByteRun>& runs) {
  std::size_t i = 0;
  while (i < N) {
    if (before[i] == after[i]) {
      ++i;
      continue;
    }
    // One past the last changed byte of the run; the run grows while the
    // next change lies within the gap after it.
    std::size_t end = i + 1;
    for (std::size_t j = end; j < N && j < end + kJoinGap; ++j)
      if (before[j] != after[j]) end = j + 1;
    ByteRun run;
    run.header = header;
    run.offset = static_cast<int>(i);
    run.before.assign(before.begin() + static_cast<std::ptrdiff_t>(i), before.begin() + static_cast<std::ptrdiff_t>(end));
    run.after.assign(after.begin() + static_cast<std::ptrdiff_t>(i), after.begin() + static_cast<std::ptrdiff_t>(end));
    runs.push_back(std::move(run));
    i = end;
  }
}

// Writes the before or after bytes of every run into a copy of the
// document's bytes and replaces them as a whole. Only the bytes the step
// changed are written: the unchanged ones inside a run keep whatever they
// hold now (the derived fields a save recomputed, say).
void Restore(CCadrelDoc& doc, const Step& step, bool after) {
  Image image = doc.image();
  CCadrelDoc::Header header = doc.header();
  bool headerChanged = false;
  for (const ByteRun& run : step.runs) {
    std::uint8_t* target = (run.header ? header.data() : image.data()) + run.offset;
    for (std::size_t i = 0; i < run.before.size(); ++i)
      if (run.before[i] != run.after[i]) target[i] = after ? run.after[i] : run.before[i];
    headerChanged = headerChanged || run.header;
  }
  doc.ReplaceImage(image);
  if (headerChanged) doc.ReplaceHeader(header);
  // The range byte may have changed with the bytes.
  doc.LoadBandLimits();
}

std::size_t StringBytes(const std::string& s) {
  // Short texts live inside the string object itself.
  return s.capacity() > 15 ? s.capacity() + 1 + kBlockOverhead : 0;
}

std::size_t StepBytes(const Step& step) {
  std::size_t bytes = sizeof(Step) + StringBytes(step.name.key);
  bytes += step.name.args.capacity() * sizeof(std::string) + kBlockOverhead;
  for (const std::string& a : step.name.args) bytes += StringBytes(a);
  bytes += step.runs.capacity() * sizeof(ByteRun) + kBlockOverhead;
  for (const ByteRun& run : step.runs)
    bytes += run.before.capacity() + run.after.capacity() + 2 * kBlockOverhead;
  return bytes;
}

std::string ArgumentText(const std::string& arg, const Language& lang) {
  if (arg.starts_with('@')) return lang.GetText(std::string_view(arg).substr(1));
  if (arg.starts_with('#')) {
    // A label's caption, without the colon that introduces its control.
    std::string text = lang.ResourceText(std::atoi(arg.c_str() + 1));
    for (;;) {
      if (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
        text.pop_back();
      } else if (text.ends_with("\xEF\xBC\x9A")) {  // full-width colon
        text.resize(text.size() - 3);
      } else {
        break;
      }
    }
    return text;
  }
  return arg;
}

}  // namespace

std::string TextArg(std::string_view key) {
  std::string arg(1, '@');
  arg += key;
  return arg;
}

std::string CaptionArg(int controlId) {
  std::string arg(1, '#');
  arg += std::to_string(controlId);
  return arg;
}

std::string FormatStepName(const StepName& name, const Language& lang) {
  std::vector<std::string> args;
  args.reserve(name.args.size());
  for (const std::string& arg : name.args) args.push_back(ArgumentText(arg, lang));
  return FormatText(name.key, args, lang);
}

std::vector<int> Step::ChangedOffsets() const {
  std::vector<int> offsets;
  for (const ByteRun& run : runs) {
    if (run.header) continue;
    for (std::size_t i = 0; i < run.before.size(); ++i)
      if (run.before[i] != run.after[i]) offsets.push_back(run.offset + static_cast<int>(i));
  }
  std::sort(offsets.begin(), offsets.end());
  return offsets;
}

std::vector<int> Step::ChangedChannels() const {
  std::vector<bool> changed(kChannelCount + 1, false);
  for (int offset : ChangedOffsets()) {
    int channel = 0;
    if (offset >= kRecordSize && offset < (kChannelCount + 1) * kRecordSize)
      channel = offset / kRecordSize;
    else if (offset >= layout::kNames && offset < layout::kNames + kChannelCount * kNameLength)
      channel = (offset - layout::kNames) / kNameLength + 1;
    if (channel != 0) changed[static_cast<std::size_t>(channel)] = true;
  }
  std::vector<int> channels;
  for (int n = 1; n <= kChannelCount; ++n)
    if (changed[static_cast<std::size_t>(n)]) channels.push_back(n);
  return channels;
}

History::History(std::size_t limit) : limit_(limit) {}

const Step* History::Apply(CCadrelDoc& doc, StepName name, const std::function<void(CCadrelDoc&)>& change) {
  const Image image = doc.image();
  const CCadrelDoc::Header header = doc.header();
  const bool modified = doc.IsModified();
  change(doc);
  Step step;
  AddRuns(header, doc.header(), true, step.runs);
  AddRuns(image, doc.image(), false, step.runs);
  if (step.runs.empty()) {
    doc.SetModifiedFlag(modified);
    return nullptr;
  }
  step.name = std::move(name);
  step.runs.shrink_to_fit();
  // What could have been redone is gone, and with it a clean point there.
  if (clean_ && *clean_ > done_) clean_.reset();
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back(std::move(step));
  ++done_;
  while (steps_.size() > limit_) {
    steps_.pop_front();
    --done_;
    if (clean_) {
      if (*clean_ == 0)
        clean_.reset();  // the saved state can no longer be reached
      else
        --*clean_;
    }
  }
  doc.SetModifiedFlag(!AtCleanPoint());
  return steps_.empty() ? nullptr : &steps_.back();
}

bool History::CanUndo() const { return done_ > 0; }
bool History::CanRedo() const { return done_ < steps_.size(); }
const Step* History::NextUndo() const { return CanUndo() ? &steps_[done_ - 1] : nullptr; }
const Step* History::NextRedo() const { return CanRedo() ? &steps_[done_] : nullptr; }

const Step* History::Undo(CCadrelDoc& doc) {
  if (!CanUndo()) return nullptr;
  const Step& step = steps_[--done_];
  Restore(doc, step, false);
  doc.SetModifiedFlag(!AtCleanPoint());
  return &step;
}

const Step* History::Redo(CCadrelDoc& doc) {
  if (!CanRedo()) return nullptr;
  const Step& step = steps_[done_++];
  Restore(doc, step, true);
  doc.SetModifiedFlag(!AtCleanPoint());
  return &step;
}

void History::Clear() {
  steps_.clear();
  done_ = 0;
  clean_ = 0;
}

void History::MarkClean() { clean_ = done_; }

bool History::AtCleanPoint() const { return clean_ && *clean_ == done_; }

std::size_t History::Size() const { return steps_.size(); }

std::size_t History::MemoryBytes() const {
  std::size_t bytes = 0;
  for (const Step& step : steps_) bytes += StepBytes(step);
  return bytes;
}

}  // namespace tq940
