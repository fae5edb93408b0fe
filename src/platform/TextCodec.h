#pragma once

#include <string>
#include <string_view>

// Conversion between the program's UTF-8 text and the windows-1251 bytes that
// every 8-bit file of the system holds (projects, fragment files, the camera
// database). Both directions never fail and never drop a line:
// - writing: a character windows-1251 cannot hold becomes "?", and so does
//   each byte of malformed UTF-8;
// - reading: every byte has a character. The one byte windows-1251 leaves
//   undefined (0x98) reads as U+0098 and writes back as 0x98, so a file passes
//   through a read and a write byte for byte, as it did on the original platform.
namespace TextCodec
{
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
}
