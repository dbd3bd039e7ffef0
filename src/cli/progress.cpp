/*
 * Keeps one progress line per port and draws it either in place on a terminal or as appended plain
 * lines. Set and SetLabel only store values and mark a line dirty, and Draw does all the output,
 * so callers set every line and then call Draw once per poll. Labels are padded to the widest
 * label seen so far.
 */
#include "cli/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "lang/text_table.h"

namespace tq940 {
namespace {

constexpr int kBarWidth = 20;

std::size_t TerminalColumns(std::FILE* out) {
  winsize size{};
  // Falls back to 80 columns when the stream is not a terminal or reports a width of zero.
  if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

PortLines::PortLines(std::FILE* out, bool terminal, std::vector<std::string> labels)
    : out_(out), terminal_(terminal) {
  for (std::string& label : labels) {
    labelWidth_ = std::max(labelWidth_, DisplayWidth(label));
    Line line;
    line.label = std::move(label);
    lines_.push_back(std::move(line));
  }
}

void PortLines::Set(std::size_t i, int percent, const std::string& text) {
  Line& line = lines_.at(i);
  // Unchanged values leave the dirty flag alone, so in plain output a poll that changes nothing
  // prints nothing.
  if (line.percent == percent && line.text == text) return;
  line.percent = percent;
  line.text = text;
  line.dirty = true;
}

void PortLines::SetLabel(std::size_t i, const std::string& label) {
  Line& line = lines_.at(i);
  if (line.label == label) return;
  line.label = label;
  // The width only grows: a shorter new label is padded to the old width, so the bar column stays
  // where it was.
  labelWidth_ = std::max(labelWidth_, DisplayWidth(label));
  line.dirty = true;
}

std::string PortLines::Format(const Line& line) const {
  std::string out = PadToWidth(line.label, labelWidth_);
  if (line.percent >= 0) {
    // Example: 50 percent gives 50*20/100 = 10 '#' and 10 spaces. Values outside 0..100 are
    // clamped for both the bar and the figure.
    const int filled = std::clamp(line.percent, 0, 100) * kBarWidth / 100;
    char figure[8];
    std::snprintf(figure, sizeof figure, "%3d%%", std::clamp(line.percent, 0, 100));
    out += "  [" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] " + figure;
  }
  if (!line.text.empty()) out += "  " + line.text;
  return out;
}

void PortLines::Draw() {
  if (terminal_) {
    // The first call always draws, to create the lines; after that, nothing is rewritten until
    // some line is dirty.
    if (std::none_of(lines_.begin(), lines_.end(), [](const Line& l) { return l.dirty; }) && drawn_) return;
    const std::size_t columns = TerminalColumns(out_);
    // Back to the first line, then every line rewritten and cleared to its end;
    // a line never reaches the last column, so none wraps.
    if (drawn_) std::fprintf(out_, "\x1b[%zuA", lines_.size());
    for (Line& line : lines_) {
      std::fprintf(out_, "\r%s\x1b[K\n", CutToWidth(Format(line), columns - 1).c_str());
      line.dirty = false;
    }
    drawn_ = true;
  } else {
    for (Line& line : lines_) {
      if (!line.dirty) continue;
      line.dirty = false;
      if (line.percent < 0 && line.text.empty()) continue;  // nothing to tell yet
      const std::string words = line.label + '\n' + line.text;  // all but the figure
      // Example: 37 then 43 percent with the same words prints again (tenth 3 to 4), while 43 then
      // 48 does not. The starting -100 never matches a real figure's tenth.
      if (words == line.shownText && line.percent / 10 == line.shownPercent / 10) continue;
      std::fprintf(out_, "%s\n", Format(line).c_str());
      line.shownText = words;
      line.shownPercent = line.percent;
    }
  }
  std::fflush(out_);
}

}  // namespace tq940
