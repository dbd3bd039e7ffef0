// Plain-text tables for a terminal or a fixed-pitch text box: columns
// padded by the width the text takes on screen, where a Chinese character
// takes two columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq940 {

// The columns `text` (UTF-8) takes in a fixed-pitch font: 2 for each
// character of the East Asian wide and full-width ranges, 1 for any other.
std::size_t DisplayWidth(std::string_view text);

// `text` padded with blanks to `width` display columns.
std::string PadToWidth(const std::string& text, std::size_t width);

// The start of `text` that takes at most `width` display columns, cut
// between characters.
std::string CutToWidth(std::string_view text, std::size_t width);

// `text` broken into lines of at most `width` display columns: at blanks,
// which go, and between two Chinese characters (never before a closing
// mark such as "，" or "。"). A word wider than `width` stands alone.
std::vector<std::string> WrapText(std::string_view text, std::size_t width);

// A table with a header row, columns left-aligned and padded to their
// widest cell, two blanks between columns, no blanks at the ends.
std::string FormatTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace tq940
