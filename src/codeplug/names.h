// Channel names in the radio's own character code, five bytes each:
// 0x00-0x09 "0".."9", 0x0A "-", 0x0B blank, 0x0C-0x25 "A".."Z", 0x26 "_",
// 0x27 "+", 0x28 "*"; any byte from 0x29 ends the name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/field_map.h"

namespace tq940 {

// The text of stored name bytes, up to the first end byte.
std::string DecodeName(const NameBytes& bytes);
// The bytes of a text; lower-case letters are stored as capitals and the
// first character the radio cannot show ends the name (the rest are 0xFF).
NameBytes EncodeName(std::string_view text);
// True for the characters a name can hold (either case).
bool IsNameChar(char c);
// What the name cell keeps of a text: the characters a name can hold, in
// order, at most five (the others are dropped as the cell drops the keys).
std::string FilterNameText(std::string_view text);

// FM broadcast presets: 0..320 are 76.0 + v * 0.1 MHz, 321 is empty (FF FF).
inline constexpr int kFmEmpty = 321;
// "87M5" for 115, "" for empty.
std::string FormatFm(int value);
// What the FM radio list shows for a value: "87M5", or the fixed text "OFF"
// (not from the language file) for an empty one.
inline constexpr char kFmOffText[] = "OFF";
std::string FmPresetText(int value);

}  // namespace tq940
