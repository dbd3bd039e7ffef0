// The DTMF digit codes (PTT ID, ANI code) and the message text: six bytes of
// 0..9 and 10..13 ("A".."D") for a DTMF code, five bytes of the channel-name
// character code for the message. The first byte outside the code ends the
// text and every byte after it is 0xFF.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq940 {

using DtmfBytes = std::array<std::uint8_t, 6>;
using MessageBytes = std::array<std::uint8_t, 5>;

std::string DecodeDtmf(const DtmfBytes& bytes);
// "*", "#" and anything else outside 0-9, A-D (either case) end the code.
DtmfBytes EncodeDtmf(std::string_view text);
// Keys a DTMF field accepts besides backspace.
bool IsDtmfKey(char c);

std::string DecodeMessage(const MessageBytes& bytes);
MessageBytes EncodeMessage(std::string_view text);
// Keys the message field accepts besides backspace.
bool IsMessageKey(char c);

}  // namespace tq940
