// The text form of ANI items: every header word, the name, each command's ten
// words and its raw sound list, and whatever follows the last command. Dump
// and pack turn one into the other byte for byte.
//
//   # comment
//   header W0 W1 FLAGS COUNT NAMELEN W5 W6 W7   (COUNT and NAMELEN may be "auto")
//   name "TEXT"
//   cmd FLAGS ACTION STATE COORD IMAGE DELAY USER X Y RESERVED
//   sounds "RAW"                                (after a cmd with flag 0x2)
//   tail "RAW"
//
// Quoted text holds printable ASCII; \" \\ and \xNN stand for other bytes.
#pragma once

#include <string>
#include <vector>

namespace tvtool
{

// The text of an item; false with the reason when its name or a command runs
// past the data.
bool AniDump(const std::vector<unsigned char>& data, std::string* text, std::string& err);
// The item of a text; false with "line N: reason".
bool AniPack(const std::string& text, std::vector<unsigned char>* data, std::string& err);

} // namespace tvtool
