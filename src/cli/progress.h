// The progress of writes to one or more radios, one line per port, and the
// summary table after them.
//
//   COM1  /dev/ttyUSB0 (pci-...-port0)  [##########          ]  50%  Writing to the radio...
//   COM2  /dev/ttyUSB1 (pci-...-port0)  [####                ]  21%  Reading the radio's memory for a backup...
//
// On a terminal the lines are redrawn in place (ANSI cursor moves); written
// to a file or a pipe, a port gets a new plain line when its text changes
// other than in its figure, or its figure passes a tenth.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tq940 {

class PortLines {
 public:
  // `out` must outlive the lines; `terminal`: redraw in place.
  PortLines(std::FILE* out, bool terminal, std::vector<std::string> labels);

  // The line of port i: its percent (none when negative) and what it is doing.
  void Set(std::size_t i, int percent, const std::string& text);
  // A new label for line i (a port found by the search); same width as before.
  void SetLabel(std::size_t i, const std::string& label);
  // Draws what changed (all lines on a terminal).
  void Draw();

 private:
  struct Line {
    std::string label;
    int percent = -1;
    std::string text;
    int shownPercent = -100;  // plain output: the last figure printed
    std::string shownText;    // plain output: label and text last printed
    bool dirty = true;
  };
  std::string Format(const Line& line) const;

  std::FILE* out_;
  bool terminal_;
  std::size_t labelWidth_ = 0;
  std::vector<Line> lines_;
  bool drawn_ = false;  // the terminal's lines exist below the cursor
};

}  // namespace tq940
