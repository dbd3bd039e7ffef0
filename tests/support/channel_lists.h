// Channel lists (CSV) for the tests of the import preview and the import
// command.
#pragma once

namespace tq940::test {

// Lines 2..6 by location: channel 10 taken, channel 11 changed (its name is
// cut), line 4 names channel 10 again, line 5 a Location that is no
// channel, and line 6 lies outside the band 136..174 MHz. In any other
// placement only line 6 is left out by itself.
inline constexpr char kSmallList[] =
    "Location,Name,Frequency\r\n"
    "10,CALL,145.5\r\n"
    "11,Repeater 2,146.52\r\n"
    "10,DUP,147\r\n"
    "200,FAR,145\r\n"
    "5,AIR,121.5\r\n";

}  // namespace tq940::test
