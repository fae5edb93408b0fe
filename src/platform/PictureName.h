#pragma once

#include <cstdint>
#include <string>

// The name of a picture, which is also the name of its stream in project and
// fragment files: the file name, "*" and the file's modification time in seconds
// since 1970, cut from the front to at most 31 characters (the compound-file
// limit for element names).
//
// The name is formed from the windows-1251 form of the file name, in which it is
// written to the XML of those files, so it reads back exactly as it was formed:
// a character windows-1251 cannot hold is "?" from the start, and the 31 are
// counted in characters, not in UTF-8 bytes. "/", "\", ":" and "!" (possible in
// Linux file names, forbidden in compound-file names) become "_", so that such a
// photograph can still be saved. Text in and out is UTF-8.
std::string FormPictureName(const std::string& fileNameUtf8, std::int64_t modifiedSeconds);

// Last-modification time of a file in seconds since 1970; 0 when the file's
// status cannot be read.
std::int64_t FileModifiedSeconds(const std::string& pathUtf8);
